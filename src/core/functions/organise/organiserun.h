#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "processing/operations.h"

// One run of an organising engine, for real or as a dry run. A real run first opens its journal
// in the data folder (folder "Journal"); when that fails nothing is done. The dry run changes
// nothing and writes no journal.
namespace kb {

// A setting of the run as the journal's head names it ("feld1" = "Artist").
using RLaufeinstellung = std::pair<std::string, std::string>;

struct RLaufergebnis {
  std::vector<ROperation> operationen;  // in the order they were done or planned
  std::int32_t fehler = 0;              // failed changes
  bool abgebrochen = false;             // the engine ended early (abort in the status frame)
  std::string journal;                  // the journal written; empty for a dry run or no change
  std::string fehlertext;               // the run could not start (journal not writable)
  bool gestartet() const { return fehlertext.empty(); }
};

// The engine does its work through `ops`; false when it was aborted.
using PcbOrganisieren = std::function<bool(iDateioperationen& ops)>;

// `funktion` names the function in the journal and the undo dialog ("sort tags").
RLaufergebnis organisieren(std::string_view funktion,
                           const std::vector<RLaufeinstellung>& einstellungen, bool probelauf,
                           const PcbOrganisieren& engine);

}  // namespace kb
