#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tags/filetags.h"

// What an organising function does to the disk, as one interface: every question about what
// exists and every change goes through it. The real disk writes a journal before each change
// (`TEchteOperationen`); the dry run answers from the real disk overlaid with its own planned
// changes and changes nothing (`TSimulation`). An engine cannot tell the two apart, so the list of
// a dry run is the list of the real run.
namespace kb {

// `trash`: a file moved into the desktop trash; `del`: a file deleted for good.
enum class ROpArt { mkdir, move, rename, tags, copy, defer, skip, trash, del };
inline constexpr std::size_t opartzahl = 9;  // the number of kinds above

// "mkdir", "move", "rename", "tags", "copy", "defer", "skip", "trash", "delete": the names of the
// CLI and the journal.
std::string_view opname(ROpArt art);
std::optional<ROpArt> opart(std::string_view name);

struct ROperation {
  ROpArt art = ROpArt::skip;
  std::string von;    // the file or folder before (mkdir: the folder created)
  std::string nach;   // where it goes; empty for mkdir, tags, defer without target, skip
  std::string grund;  // defer/skip: why; a failed change: the failure's text
  bool ok = true;     // false: the change failed (the disk is as before it)
  bool operator==(const ROperation&) const = default;
};

class iDateioperationen {
 public:
  virtual ~iDateioperationen() = default;

  // What exists, as it would stand after the changes made (or planned) so far.
  virtual bool dateiexistiert(const std::string& pfad) = 0;
  virtual bool ordnerexistiert(const std::string& pfad) = 0;
  // The names of the subfolders of `ordner` (no path), in no particular order.
  virtual std::vector<std::string> unterordner(const std::string& ordner) = 0;

  // The changes. Each returns false with `fehler` set to the failure's text when it failed; the
  // disk is then as before. Each is recorded in `protokoll` (with `ok` false when it failed).
  // Creates the folder with every missing parent (each created level is one mkdir), or only the
  // last level when `alleebenen` is false. True when the folder exists afterwards.
  virtual bool ordneranlegen(const std::string& ordner, bool alleebenen, std::string& fehler) = 0;
  // Moves a file into another folder, or renames it (`ROpArt::rename` when both are in one
  // folder); never replaces an existing target, also across file systems.
  virtual bool verschieben(const std::string& von, const std::string& nach,
                           std::string& fehler) = 0;
  // Copies a file with its mode and modification time; never replaces an existing target.
  virtual bool kopieren(const std::string& von, const std::string& nach, std::string& fehler) = 0;
  // Creates the new file `datei` with `inhalt` taken out of the file `quelle` (a cover out of
  // its tag), complete or not at all; never replaces an existing entry. Listed, journaled and
  // undone as a copy from `quelle`; `grund` says what it is, for the list.
  virtual bool dateianlegen(const std::string& quelle, const std::string& datei,
                            const Tbytes& inhalt, const std::string& grund,
                            std::string& fehler) = 0;
  // Saves `tags` into `datei` under `regel` (the settings decide Unicode). `inhalt` says what
  // the write puts in, for the list ("Titel: Waterloo"); it is the operation's `grund`.
  virtual bool tagsschreiben(const std::string& datei, TFileTags& tags, const RTagRegel& regel,
                             bool writeunicode, const std::string& inhalt, std::string& fehler) = 0;

  // Removes the file `datei` (a link itself, not what it points to): with `papierkorb` into the
  // desktop trash of its file system (`trash`, taken back by undo), else for good (`del`: on
  // record, but nothing brings it back). A trash that cannot be used fails the change; the file
  // is never deleted instead.
  virtual bool loeschen(const std::string& datei, bool papierkorb, std::string& fehler) = 0;

  // A decision that changes nothing (defer, skip), for the list and the journal.
  virtual void vermerken(ROpArt art, const std::string& von, const std::string& nach,
                         const std::string& grund) = 0;

  // Everything done or planned so far, in order.
  const std::vector<ROperation>& protokoll() const { return protokoll_; }
  std::int32_t fehlgeschlagen() const { return fehlgeschlagen_; }

 protected:
  void aufnehmen(ROperation op) {
    if (!op.ok) ++fehlgeschlagen_;
    protokoll_.push_back(std::move(op));
  }

 private:
  std::vector<ROperation> protokoll_;
  std::int32_t fehlgeschlagen_ = 0;
};

}  // namespace kb
