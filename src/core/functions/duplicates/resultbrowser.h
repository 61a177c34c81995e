#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "processing/operations.h"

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
// The path shortened until `passt` accepts it: ".." + its tail, cut between characters.
std::string kurzpfad(const std::string& path, const std::function<bool(const std::string&)>& passt);

// Replaces `ziel` (the selected file) by `quelle`, another member of its group.
enum class RErsetzen { dateiundtag, dateiohnetag, nurtag };
// The name the replaced file gets: `ziel`, with the source's extension when the two differ.
std::string ersatzname(const std::string& ziel, const std::string& quelle);
// Carries out the replacement; every failure is reported to the user as a warning, the rest of
// the work goes on. `unicode` decides how an advanced tag is written.
void ersetze(const std::string& ziel, const std::string& quelle, RErsetzen art, bool unicode);

// Whether the path of a row still names the file the result recorded.
enum class RDateiZustand { vorhanden, fehlt, veraendert };

// The name in the journal of a run that is one action of the browser.
inline constexpr const char* browserfunktion = "browser";

// The browser's actions on the files of the loaded list (open, delete, keep only this, move ...).
// Before one touches a file it checks that the row's path still names the file the result
// recorded: a regular file of the stored size (column 2; a blank size is not checked), or of the
// size this browser left when it changed the file itself. A file that fails is never touched.
class TAuswertenAktionen {
 public:
  RDateiZustand zustand(std::int32_t row) const;
  // The state of `row`; unless it is there, the user is warned ("% nicht gefunden ...").
  bool pruefe(std::int32_t row) const;
  // The browser changed the file itself (tag editor, replacement): its size now is accepted too.
  void geaendert(const std::string& path);
  void vergessen() { eigene_.clear(); }

  // The changes go through `ops` (the real disk with the journal of the action, so it can be
  // taken back); `papierkorb` deletes into the desktop trash instead of for good.
  // Deletes the file of `row`; false (and a warning) when it was not deleted.
  bool loesche(std::int32_t row, iDateioperationen& ops, bool papierkorb) const;
  // The other members of the group of `row` that keeping only it would delete: those whose file
  // exists and is not the kept file itself under another path.
  std::vector<std::int32_t> andere(std::int32_t row) const;
  // Keeps the file of `row` and deletes `andere`, each checked again just before: one that is
  // the kept file, is gone or has changed is skipped with a warning. Nothing is deleted when the
  // kept file itself is not there.
  void behalte(std::int32_t row, const std::vector<std::int32_t>& andere, iDateioperationen& ops,
               bool papierkorb) const;
  // Moves the file of `row` to `ziel`. An existing file there is replaced only with `ersetzen`:
  // it is deleted first (into the trash with `papierkorb`), then the file moved.
  bool verschiebe(std::int32_t row, const std::string& ziel, bool ersetzen, iDateioperationen& ops,
                  bool papierkorb) const;

 private:
  bool passendegroesse(const std::string& path, std::int64_t size, std::string_view stored) const;
  std::map<std::string, std::int64_t> eigene_;
};

}  // namespace kb
