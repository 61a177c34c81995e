#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What the result browser shows of a group of the loaded duplicate list and what its file
// actions do to the files; the list itself is never changed.
namespace kb {

// The highest group number of the loaded duplicate list (0 when there is none).
std::int32_t hoechstegruppe();
// The rows of a group, in list order.
std::vector<std::int32_t> gruppenzeilen(std::int32_t gruppe);
// "Keine Daten", "Datei entsprechen Suchparametern gefunden", "Doppelte Dateien gefunden" or
// empty for more than 9999 files.
std::string gruppentext(std::size_t dateien);

// The info line of a row: its detail text, the size in MB and the media header.
std::string infozeile(std::int32_t row);
// The tag line of a file (the tag readers' error text when one cannot load it); `vorspann` is
// what the line starts with (the size of a picture).
std::string tagzeile(const std::string& path, const std::string& vorspann);
// The path shortened until `passt` accepts it: ".." + its tail.
std::string kurzpfad(const std::string& path, const std::function<bool(const std::string&)>& passt);

// Replaces `ziel` (the selected file) by `quelle`, another member of its group.
enum class RErsetzen { dateiundtag, dateiohnetag, nurtag };
// The name the replaced file gets: `ziel`, with the source's extension when the two differ.
std::string ersatzname(const std::string& ziel, const std::string& quelle);
// Carries out the replacement; every failure is reported to the user as a warning, the rest of
// the work goes on. `unicode` decides how an advanced tag is written.
void ersetze(const std::string& ziel, const std::string& quelle, RErsetzen art, bool unicode);

}  // namespace kb
