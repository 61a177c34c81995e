#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "processing/statusmodel.h"
#include "tables/dyngrid.h"
#include "tags/filetags.h"

// What every organising engine shares: the fields of the drop-down lists, the check of the file
// list, the step from one file to the next, and counting characters of UTF-8 names.
namespace kb {

// The fields of the drop-down lists, by their index there.
enum class RSortFeld { keins = 0, track, titel, artist, album, jahr, genre, kommentar };

// A refused start: the text of the message and whether it is a warning (else an information).
struct RStartfehler {
  std::string text;
  bool warnung = false;
};

// The item of a drop-down list as the journal names it ("Artist"; "" for none).
std::string feldname(RSortFeld feld);
// The item as the user reads it, translated.
std::string feldanzeige(RSortFeld feld);
// The tag field a list item reads (not for `keins`).
RTagFeld tagfeld(RSortFeld feld);
// The value of the field as `TFileTags::wert` gives it; "" for `keins`.
std::string feldwert(const TFileTags& tags, RSortFeld feld);

// Characters, not bytes: a UTF-8 continuation byte starts none.
std::size_t zeichenzahl(std::string_view text);
// The characters of a UTF-8 text, each as its bytes.
std::vector<std::string_view> zeichenliste(std::string_view text);

// The check every function makes first: a file list whose first entry is more than one
// character.
std::optional<RStartfehler> pruefedateiliste(const TdynGrid& dateien);

// Progress for row `i` of `rows`, then waits while paused; false when the user aborted.
bool naechstedatei(TStatusModel& status, std::int32_t i, std::int32_t rows,
                   const std::string& pfad);

// Every row of column 0 of `dateien` with progress, pause and abort: after the trace `spur` +
// path, `datei` for each path that is not blank. The status frame is closed at the end, also
// after an abort; false when aborted.
bool jededatei(const TdynGrid& dateien, TStatusModel& status, std::string_view spur,
               const std::function<void(const std::string& pfad)>& datei);

}  // namespace kb
