#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/dyngrid.h"

// Copying the files of a missing list: its paths browsed folder level by folder level, some
// entries of a level chosen, and the files below them copied into a target folder, optionally
// with their folders below the level. A copy never replaces a file: it is written under a
// temporary name, keeps mode and modification time, and takes its name only when nothing is
// there. A list made elsewhere is read with "\" as "/" (a Windows path "D:\Musik\a.mp3" is
// browsed as "D:/Musik/a.mp3") and its paths can be mapped from an old prefix to a new one.
namespace kb {

// Whether `pfad` lies below the folder level `ebene` ("" the top), and with `bilden` the next
// folder below it: `ordner` its path, `anzeige` "[" + its name + "]". A file directly in the level
// gives true with both empty. "/m/Mus" does not contain "/m/Music/a.mp3".
bool naechsteebene(std::string_view pfad, std::string_view ebene, bool bilden, std::string& anzeige,
                   std::string& ordner);
// The level above `ebene`: its text before the last "/", "" from a level without one.
std::string ebenehoch(std::string_view ebene);

// One entry of a level: a folder with the size and number of the missing files below it, or the
// back entry ("<--", "..") first when the level is not the top.
struct REbeneneintrag {
  std::string anzeige;
  std::string ordner;
  std::int64_t bytes = 0;
  std::int32_t dateien = 0;
  bool zurueck() const { return ordner == ".."; }
};
// The entries of `ebene`, each folder once, in the order of its first file in the list.
std::vector<REbeneneintrag> ebenezeigen(const TdynGrid& liste, std::string_view ebene);

// Sizes as the page shows them: bytes / 1048576 rounded to a whole number (halves to even) +
// " MB"; and the size of every row of the list.
std::string mbtext(std::int64_t bytes);
std::int64_t listenbytes(const TdynGrid& liste);

// Reads a list made elsewhere as this system's paths: "\" becomes "/" in a path that starts with
// a drive ("D:\") or a network name ("\\server").
void pfadeeinlesen(TdynGrid& liste);

// "OLD=NEW": a path that starts with OLD (read as `pfadeeinlesen` reads paths) followed by "/" or
// its end gets NEW in its place. The first mapping that applies wins; false for a text without
// "=" or with an empty OLD.
struct RPfadabbildung {
  std::string alt;
  std::string neu;
};
bool abbildunglesen(std::string_view text, RPfadabbildung& abbildung);
std::string abbilden(std::string_view pfad, const std::vector<RPfadabbildung>& abbildungen);
void abbilden(TdynGrid& liste, const std::vector<RPfadabbildung>& abbildungen);

struct RKopierOptionen {
  std::string ziel;                  // an existing folder
  std::string ebene;                 // the level shown
  std::vector<std::string> auswahl;  // folders of the chosen entries; a file below one is copied
  bool struktur = true;              // rebuild the folders below the level under `ziel`
};

// One file of the list that is chosen: where it goes, and why it is not copied (empty: it is).
struct RKopierPosten {
  std::string quelle;
  std::string ziel;
  std::string grund;
};
// The chosen files with their targets, in list order; refused: a path with a ".." or "."
// component (it could reach outside the target), a source that is missing, a target that
// exists, a source that is the target itself.
std::vector<RKopierPosten> kopierplan(const TdynGrid& liste, const RKopierOptionen& o);

struct RKopierStand {
  std::int32_t kopiert = 0;
  std::int32_t uebersprungen = 0;
  std::int32_t fehlgeschlagen = 0;
};
// Copies the plan's files, with the log lines of the simple status dialog through `log` and
// `weiter(i)` after each list row (false: stopped by the user).
RKopierStand fehlbestandkopieren(const TdynGrid& liste, const RKopierOptionen& o,
                                 const std::function<void(const std::string&)>& log,
                                 const std::function<bool(std::int32_t)>& weiter);

}  // namespace kb
