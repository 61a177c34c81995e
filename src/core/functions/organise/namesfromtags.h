#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "functions/organise/laufhilfen.h"
#include "functions/organise/organiserun.h"
#include "processing/operations.h"
#include "processing/statusmodel.h"
#include "tables/dyngrid.h"
#include "tags/filetags.h"

// Renaming files after their tags: up to four tag fields joined by separators, with a fixed text
// before and after. A file keeps its folder and its extension; an existing file is never
// replaced (a counter "(n)" is added instead), and a file already named as its tags say is left
// alone, also when it carries a counter from an earlier run.
namespace kb {

struct RNamenAusTagsOptionen {
  std::string anfang;  // fixed text at the start
  std::array<RSortFeld, 4> felder{RSortFeld::artist, RSortFeld::titel, RSortFeld::keins,
                                  RSortFeld::keins};
  // trenner[k] goes before felder[k + 1]; one character each.
  std::array<std::string, 3> trenner{"-", "-", "-"};
  std::string ende;                 // fixed text at the end
  bool mitleerzeichen = false;      // a blank before and after each separator
  bool auchunvollstaendig = false;  // rename also when a chosen field is empty
  // Only files whose name (not their folder) holds this character; empty: every file.
  std::string nurmitzeichen;
  std::string ersatz = " ";  // "ReplaceFileChar" of the settings
};

// The start checks before the question: the file list, a separator for every field after the
// first, exactly one character when `nurmitzeichen` is asked for. `nurmitzeichenaktiv` is the
// state of its box: checked with an edit that is not exactly one character is refused.
std::optional<RStartfehler> pruefenamenaustags(const TdynGrid& dateien,
                                               const RNamenAusTagsOptionen& optionen,
                                               bool nurmitzeichenaktiv);

// The new name (without folder and extension) the tags give, made a usable file name; empty
// when the scheme gives nothing. `vollstaendig` tells whether every chosen field had a value.
std::string namenaustags(const TFileTags& tags, const RNamenAusTagsOptionen& optionen,
                         bool& vollstaendig);

// The engine over column 0 of `dateien` (from row 0); progress, pause, abort and log in
// `status`. False when it was aborted.
bool dateinamenaustags(const TdynGrid& dateien, const RNamenAusTagsOptionen& optionen,
                       iDateioperationen& ops, TStatusModel& status);

std::vector<RLaufeinstellung> einstellungen(const RNamenAusTagsOptionen& optionen);

}  // namespace kb
