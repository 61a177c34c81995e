#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "mediainfo/headerinf.h"
#include "tags/tagdefinitions.h"

// What the tag editor window shows and decides, without the window: the call record, the texts
// of the file and format boxes, the genre list, the user groups with their origin markers, the
// display name, names from a file name and for a rename, and the walk of the standalone editor.
namespace kb {

enum class Rtageditextautorunaktion { ia_ManLoad };
enum class Rtageditextoutaktion { oa_Cancel, oa_Prev, oa_Next, oa_Ok };

// The call record of one editor call; every field is optional.
struct RTagEditExt {
  Rtageditextautorunaktion i_aktion = Rtageditextautorunaktion::ia_ManLoad;
  std::string i_posinf;  // "3/17", shown when not empty
  bool i_prevnext = false;
  std::string i_gruppen;  // names joined by "/"
  std::int32_t i_wertung = 0;
  Rtageditextoutaktion o_aktion = Rtageditextoutaktion::oa_Cancel;
  std::string o_anzeigename;
  std::string o_gruppen;
  std::int32_t o_wertung = 0;
  std::string o_dateinameneu;
  std::string d_dbpath;   // folder of the fingerprint store
  std::string d_ininame;  // settings file with the decoder settings
};
using PTageditext = RTagEditExt*;
using gruppenarray = std::vector<std::string>;

// File box: "MP3 (Audio)", "12.34 MB", "31.12.2026 23:59:58".
std::string dateitypttext(const std::string& path);
std::string groessetext(std::int64_t bytes);
std::string datumtext(const std::string& path);

// The labels of the format box, "" where the format has no such value.
struct RFormatTexte {
  std::string spieldauer, frames, version, layer, pruefsumme, bitrate, samplingrate, gepuffert,
      freiesbit, modus, erweiterung, geschuetzt, original, betonung;
};
RFormatTexte formattexte(const RHeaderinf& hi);

// An empty item and the 148 genre names in alphabetical order, in the drop-downs' spelling.
const std::vector<std::string>& genreliste();
// Position in the list whose upper-cased, trimmed text, or its ID3v1 table spelling, equals the
// genre; 0 (the empty item) when none does.
std::size_t genreposition(const std::string& genre);
// The genre of a list position as the ID3v1 table spells it (so that a chosen "Alt. Rock" is
// written as that genre); empty for the empty item.
std::string genretabellenname(std::size_t position);

// The user groups of a file: the name and a marker "[" + letters + "]" telling where it came
// from (D: the file, I: the caller); rows added by hand have an empty marker.
class TGruppenliste {
 public:
  struct RZeile {
    std::string name;
    std::string marker;
  };
  void clear() { zeilen_.clear(); }
  // Names joined by "/", each with the letter of its origin.
  void uebernehmen(const std::string& gruppen, char herkunft);
  // A group added by the user: false when a row (upper-cased) already has that name.
  bool hinzufuegen(const std::string& name);
  void leeren(std::size_t zeile);
  // The non-empty names, trimmed, joined by "/".
  std::string text() const;
  const std::vector<RZeile>& zeilen() const { return zeilen_; }

 private:
  std::vector<RZeile> zeilen_;
};

// Artist + " - " + title (advanced values win when not empty), or the one there is; the file
// name without folder and extension when neither is known.
std::string anzeigename(const std::string& path, const RSimpleTags& simple,
                        const RAdvancedTags& advanced);
// The name split at its first "-": artist before it, the rest without further "-" the title.
std::pair<std::string, std::string> ausdateiname(const std::string& path);
// The new name a rename proposes: "artist - title" made fit for a file name, plus the old
// extension; the current name when the tag gives nothing.
std::string umbenennenvorschlag(const std::string& path, const std::string& artist,
                                const std::string& title);
// A kept frame as the list shows it: id, blank, its text reduced to the characters 32-126.
std::string framezeile(const RAdvancedRawTag& frame);
// The first line of a text.
std::string ersteszeile(const std::string& text);

// The standalone editor's walk: the next index after the window was left with `aktion`; false
// when the walk ends.
bool naechsterindex(Rtageditextoutaktion aktion, std::size_t anzahl, std::size_t& index);

}  // namespace kb
