#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "functions/organise/laufhilfen.h"
#include "functions/organise/organiserun.h"
#include "processing/operations.h"
#include "processing/statusmodel.h"
#include "tables/dyngrid.h"
#include "tags/tagdefinitions.h"

// Whole-tag work on many files at once: copying one tag into the other, removing either tag,
// exporting and removing covers, and one operation on a single field of both tags. Each file's
// tags are read once and written once (one journal entry, one rewrite); covers are exported from
// that first read, before anything is removed, as new files that never replace another.
namespace kb {

// The fields of the single-field lists, by their index there.
enum class RBatchFeld { track = 0, titel, artist, album, jahr, genre, kommentar };
inline constexpr int batchfelder = 7;

// The operations of the single-field list, by their index there.
enum class RBatchVorgang { loeschen = 0, kopieren, verschieben, tauschen };

struct RTagsBatchOptionen {
  bool v1nachv2 = false;     // copy the whole ID3v1 tag into the advanced tag
  bool v2nachv1 = false;     // copy the advanced tag's seven fields into the ID3v1 tag
  bool v1weg = false;        // remove the ID3v1 tag
  bool v2weg = false;        // remove the advanced tag
  bool coverexport = false;  // save each cover beside the file as a picture file
  bool coverweg = false;     // remove the covers
  // The single-field operation; a list without a choice is none.
  bool einzeltag = false;
  std::optional<RBatchFeld> quelle;
  std::optional<RBatchVorgang> vorgang;
  std::optional<RBatchFeld> ziel;
  bool unicode = true;       // "UnicodeTagsErzeugen" of the settings
  std::string ersatz = " ";  // "ReplaceFileChar" of the settings, for cover names
};

// The start checks before the question, in their order: the file list, the contradicting
// pairs, the single-field lists.
std::optional<RStartfehler> pruefetagsbatch(const TdynGrid& dateien,
                                            const RTagsBatchOptionen& optionen);

// The extension a cover's stored bytes are saved with (".jpg", ".png", ".bmp", ".gif", ".tiff",
// ".wdp"); empty when they are no picture this program knows.
std::string coverendung(const Tbytes& bild);

// The name a cover is exported under, beside `pfad`: the path without its extension +
// "_Cover" + the type text (a type above 20 is "Other"; a text that is no valid file name
// part is made one with `ersatz`) + " k" for every cover after the first + `endung`.
std::string covername(const std::string& pfad, std::uint8_t covertyp, std::size_t k,
                      std::string_view endung, std::string_view ersatz);

// The engine over column 0 of `dateien` (from row 0); progress, pause, abort and log in
// `status`. False when it was aborted.
bool tagsbatch(const TdynGrid& dateien, const RTagsBatchOptionen& optionen, iDateioperationen& ops,
               TStatusModel& status);

std::vector<RLaufeinstellung> einstellungen(const RTagsBatchOptionen& optionen);

}  // namespace kb
