#pragma once

#include <optional>
#include <string>
#include <vector>

#include "functions/organise/laufhilfen.h"
#include "functions/organise/organiserun.h"
#include "functions/organise/schema.h"
#include "processing/operations.h"
#include "processing/statusmodel.h"
#include "tables/dyngrid.h"

// Editing the file names, or one tag field, of many files by a scheme of editing steps. A file
// keeps its folder and extension and never replaces another; a tag field the scheme fails on
// keeps its value (the failure is logged and nothing is written).
namespace kb {

enum class RSchemaziel { dateiname, titel, artist, album, kommentar };

struct RSchemaOptionen {
  RSchema schema;
  RSchemaziel ziel = RSchemaziel::dateiname;
  bool immerschreiben = false;  // write a tag field back also when it did not change
  std::string ersatz = " ";     // "ReplaceFileChar" of the settings
  bool unicode = true;          // "UnicodeTagsErzeugen" of the settings
};

// The start check before the question: a file list.
std::optional<RStartfehler> pruefeschema(const TdynGrid& dateien);

// The engine over column 0 of `dateien` (from row 0); progress, pause, abort and log in
// `status`. False when it was aborted.
bool schemabearbeiten(const TdynGrid& dateien, const RSchemaOptionen& optionen,
                      iDateioperationen& ops, TStatusModel& status);

std::vector<RLaufeinstellung> einstellungen(const RSchemaOptionen& optionen);

}  // namespace kb
