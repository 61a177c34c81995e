#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tags/advancedtag.h"
#include "tags/simpletag.h"

// A media file's two tags, the simple one (ID3v1) and the advanced one, read and written
// together. Which tag a save writes, removes or leaves alone is decided here, by the rule the
// caller names, so that no function decides it again by hand.
namespace kb {

enum class RTagArt { einfach, erweitert };

// How a tag stood after the last load.
enum class RTagStand {
  fehlt,     // read: the file has none, also when its type cannot carry one
  da,        // read: the file has one
  unlesbar,  // not read (the read failed, or the load left it out): no save writes it
};

// What a load reads and a save does. The rules the program uses are named in `tagregel`.
struct RTagRegel {
  bool einfach = true;    // the simple tag takes part
  bool erweitert = true;  // the advanced tag takes part
  // Each tag as it was read: one read as absent is removed from the file saved to (where its
  // type can carry it) instead of written. Otherwise the fields are written, which creates a
  // tag the file lacked.
  bool wiegelesen = false;
  // A tag the type of the file saved to cannot write is passed over; otherwise its writer is
  // asked and fails.
  bool nurschreibbare = false;
  // The read-only state of the file is cleared first, also when no tag ends up written.
  bool schreibschutzweg = false;
  // All or nothing in order: a tag taking part that could not be read stops the save before
  // anything is written, and the first failed write ends it. Otherwise an unreadable tag is
  // left as it is and a failure does not keep the other tag from being written.
  bool abbruch = false;
};

namespace tagregel {
// The tag editor: both tags from the window's fields, each where the type can write it.
inline constexpr RTagRegel editor{
    .nurschreibbare = true, .schreibschutzweg = true, .abbruch = true};
// A command that changes the advanced tag alone.
inline constexpr RTagRegel nurerweitert{.einfach = false, .abbruch = true};
// The replacement in the result browser: the file saved to ends up with exactly the tags the
// file they were read from has.
inline constexpr RTagRegel wiegelesen{.wiegelesen = true};
}  // namespace tagregel

// Fields a list or a comparison takes from whichever tag gives them (`wert`).
enum class RTagFeld { titel, interpret, album, track, jahr, genre, kommentar };

struct RTagFehler {
  RTagArt art;
  std::string text;  // the tag reader's or writer's error text; empty when it gave none
};

class TFileTags {
 public:
  TFileTags() = default;
  TFileTags(const TFileTags&) = delete;
  TFileTags& operator=(const TFileTags&) = delete;

  // Reads the tags the rule takes part in; true when each was read. A tag its type cannot
  // carry reads as absent. Without the binary objects the advanced tag lacks its covers and is
  // therefore never saved.
  bool loadfromfile(const std::string& filename, bool readbinaryobjects,
                    const RTagRegel& regel = RTagRegel{});
  // Writes the tags to `filename` (the file read, or another one) as the rule says; true when
  // nothing failed. `schritt` is told before each tag is written or removed.
  bool savetofile(const std::string& filename, const RTagRegel& regel, bool writeunicode,
                  const PcbTagUserProcess& userprocess = nullptr,
                  const std::function<void(RTagArt)>& schritt = nullptr);
  // Removes the tag from the file at once and reads back how it stands afterwards. False, with
  // the failure in `fehler()`, when it could not be removed.
  bool entferne(RTagArt art, const std::string& filename);
  void cleanup();
  // Starts from empty tags for `filename` instead of reading them: both count as read and
  // absent (with their covers), so a save writes exactly the fields set afterwards.
  void neu(const std::string& filename);
  // The next save removes the tag from the file (where its type carries it) instead of writing
  // it, whatever the rule says; `cleanup` and a load forget this.
  void wegnehmen(RTagArt art);

  RTagStand stand(RTagArt art) const {
    return art == RTagArt::einfach ? standeinfach_ : standerweitert_;
  }
  bool present(RTagArt art) const { return stand(art) == RTagStand::da; }
  // What the type of the file last loaded supports.
  bool lesbar(RTagArt art) const { return art == RTagArt::einfach ? liesteinfach_ : liest_; }
  bool schreibbar(RTagArt art) const {
    return art == RTagArt::einfach ? schreibteinfach_ : schreibt_;
  }
  bool coverbar() const { return cover_; }
  bool wertbar() const { return wertung_; }
  // The failures of the last load or save, simple tag first.
  const std::vector<RTagFehler>& fehler() const { return fehler_; }

  // The advanced tag's value when it is there and the value is not blank, else the simple
  // tag's when that is there and not blank, else "".
  std::string wert(RTagFeld feld) const;

  TSimpleTag& simple() { return simple_; }
  const TSimpleTag& simple() const { return simple_; }
  TAdvancedTag& advanced() { return advanced_; }
  const TAdvancedTag& advanced() const { return advanced_; }

 private:
  bool schreibe(RTagArt art, const std::string& filename, const RTagRegel& regel, bool writeunicode,
                const PcbTagUserProcess& userprocess, const std::function<void(RTagArt)>& schritt);
  // Removes the tag from the file where its type carries it; true also when it cannot.
  bool nimmweg(RTagArt art, const std::string& filename, const PcbTagUserProcess& userprocess,
               const std::function<void(RTagArt)>& schritt);
  void fehlschlag(RTagArt art);

  TSimpleTag simple_;
  TAdvancedTag advanced_;
  RTagStand standeinfach_ = RTagStand::unlesbar;
  RTagStand standerweitert_ = RTagStand::unlesbar;
  bool binaer_ = false;
  bool liesteinfach_ = false;
  bool schreibteinfach_ = false;
  bool liest_ = false;
  bool schreibt_ = false;
  bool cover_ = false;
  bool wertung_ = false;
  // Set by `wegnehmen`: the next save removes the tag instead of writing it.
  bool wegeinfach_ = false;
  bool wegerweitert_ = false;
  std::vector<RTagFehler> fehler_;
};

}  // namespace kb
