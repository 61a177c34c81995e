#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "functions/organise/laufhilfen.h"
#include "functions/organise/organiserun.h"
#include "processing/operations.h"
#include "processing/statusmodel.h"
#include "tables/dyngrid.h"

// Writing tags for files: fields cut out of the file name by a scheme, the album from the
// folder, fixed values, a cover picture. The simple tag is written where the file's type
// carries one, the advanced tag on request; with merging the other fields, frames and covers of
// the file stay. A tag that could not be read is never written back.
namespace kb {

// The seven fields by the index of the drop-down lists (RSortFeld); [0] is unused.
using RFelder = std::array<std::string, 8>;

// The cover source that means the first picture in the media file's folder.
inline constexpr std::string_view erstesbildimordner = "<firstimageinfolder>";

struct RTagsAusNamenOptionen {
  bool zerlegen = false;  // cut the file name by the scheme
  std::array<RSortFeld, 4> felder{RSortFeld::titel, RSortFeld::artist, RSortFeld::keins,
                                  RSortFeld::keins};
  // trenner[k] ends segment k + 1; only its first character counts; empty: none.
  std::array<std::string, 3> trenner{"-", "-", "-"};
  bool nurmitleerzeichen = false;      // a separator counts only between two blanks
  RSortFeld sonst = RSortFeld::titel;  // the whole name when no separator was found
  bool albumausordner = false;         // album from the folder (above a disc subfolder)
  std::optional<std::string> album;    // a fixed album (when not empty)
  std::optional<std::string> jahr;     // a fixed year (when not empty)
  std::optional<std::string> genre;    // a fixed genre (when not empty)
  std::optional<int> wertung;          // 1 to 5, with `gruppe`, advanced tag only
  std::string gruppe;
  // Empty: no cover; `erstesbildimordner`; else a picture file (a relative name is looked for
  // in the media file's folder).
  std::string cover;
  bool zusammenfuehren = true;  // merge with the tags the file has
  bool erweitert = true;        // write the advanced tag
  bool erweiterteweg = false;   // remove the advanced tag (only while `erweitert` is off)
  bool unicode = true;          // "UnicodeTagsErzeugen" of the settings
};

// The start checks before the question: the file list, a separator before every field after
// the first.
std::optional<RStartfehler> pruefetagsausnamen(const TdynGrid& dateien,
                                               const RTagsAusNamenOptionen& optionen);

// The fields the scheme cuts out of `name` (a file name without folder and extension).
RFelder dateinamezerlegen(std::string_view name, const RTagsAusNamenOptionen& optionen);

// The engine over column 0 of `dateien` (from row 0); progress, pause, abort and log in
// `status`. False when it was aborted.
bool tagsausdateinamen(const TdynGrid& dateien, const RTagsAusNamenOptionen& optionen,
                       iDateioperationen& ops, TStatusModel& status);

std::vector<RLaufeinstellung> einstellungen(const RTagsAusNamenOptionen& optionen);

}  // namespace kb
