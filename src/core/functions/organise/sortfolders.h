#pragma once

#include <array>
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

// Sorting files into folders: by one or two tag fields (with an optional subfolder), or by the
// leading part of their file names. Both defer the first file of a new folder until a second file
// for it arrives (or move at once with `einzeln`), never replace a file and leave a file alone
// that already sits in the folder it would go to.
namespace kb {

struct RSortTagsOptionen {
  RSortFeld feld1 = RSortFeld::artist;
  RSortFeld feld2 = RSortFeld::keins;      // joined with " - "
  RSortFeld unterfeld = RSortFeld::keins;  // names a subfolder inside the folder
  bool einzeln = false;                    // move single files at once
  std::string basis;                       // empty: the folders go into each file's own folder
  std::string ersatz = " ";                // "ReplaceFileChar" of the settings
};

struct RSortNamenOptionen {
  std::array<std::string, 4> trenner{"-", "_", "", ""};
  std::string mindestzeichen = "3";  // as typed; not a number counts as 0
  bool nurmitleerzeichen = false;    // a separator counts only with a blank on both sides
  bool einzeln = false;
  std::string basis;
  std::string ersatz = " ";
};

// The start checks of each function, before any question: the file list, the options and the
// common base folder (which they normalise, as the page writes it back).
std::optional<RStartfehler> pruefesorttags(const TdynGrid& dateien, RSortTagsOptionen& optionen);
std::optional<RStartfehler> pruefesortnamen(const TdynGrid& dateien, RSortNamenOptionen& optionen);

// The group name of a file name (with extension) by the separators: the text before the first
// separator that counts, made a usable folder name; empty when there is none.
std::string gruppenname(std::string_view dateiname, const RSortNamenOptionen& optionen);

// The engines: the files of column 0 of `dateien` (from row 0), progress, pause, abort and log
// in `status`. False when the run was aborted.
bool sortierenachtags(const TdynGrid& dateien, const RSortTagsOptionen& optionen,
                      iDateioperationen& ops, TStatusModel& status);
bool sortierenachnamen(const TdynGrid& dateien, const RSortNamenOptionen& optionen,
                       iDateioperationen& ops, TStatusModel& status);

// The settings as the journal's head records them.
std::vector<RLaufeinstellung> einstellungen(const RSortTagsOptionen& optionen);
std::vector<RLaufeinstellung> einstellungen(const RSortNamenOptionen& optionen);

}  // namespace kb
