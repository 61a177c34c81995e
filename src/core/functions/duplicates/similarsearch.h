#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "functions/duplicates/phaserunner.h"
#include "functions/duplicates/searchsupport.h"
#include "functions/duplicates/similarity.h"
#include "functions/duplicates/similarityindex.h"
#include "tags/filetags.h"

// The search for files with similar file information: a comparison text per file (artist and
// title from the tags, else the file name), tiny files each in a group of their own, then pairs
// of similar texts of the same media kind that are not merely numbered parts of one series.
namespace kb {

struct RAehnlichOptionen {
  std::int32_t prozent = 90;      // similarity threshold, 75..100
  bool tagsverwenden = true;      // build the text from the tags when there are any
  std::int32_t mingroessekb = 3;  // files of at most this many KiB form a group of their own
  RIgnoreWords woerter{"Various",  "Track",     "Artist",  "Audiotrack", "Title", "Titel",
                       "untitled", "unbekannt", "unknown", "",           "",      ""};
  int threads = 0;  // 0: one per processor
};

// The comparison text of a file: artist, a blank and the title from the tags when `tags` and
// there are any, else the file name without folder and extension. `leser` is reused from file to
// file. The collection inventories read their texts with it too.
std::string vergleichstext(const std::string& pfad, bool tags, TFileTags& leser);

// Media kind of a file for this search: 1 audio, 2 video (video wins), 0 anything else.
std::int32_t medienart(const std::string& path);

class TSimilarSearch {
 public:
  // The checks, (the question when `fragen`), the reset and phase 1. False when it did not
  // start. `upcased` receives the exclusion words upper-cased before the comparison phase.
  bool start(const RAehnlichOptionen& optionen, RSuchHooks hooks, bool fragen,
             std::function<void(const RIgnoreWords&)> upcased = nullptr);
  bool running() const { return lauf_.running(); }

  // The comparison phase's engine, on the texts as they stand in the file list (upper-cased):
  // prepares the index, then the pairs of one row, in ascending order of the partner row.
  void prepare(std::int32_t prozent, const RIgnoreWords& woerter);
  void pairsof(std::int32_t row, std::vector<std::int32_t>& out) const;

 private:
  std::vector<RPhase> phasen();
  bool readtext(std::int32_t row, Rthreadrundata& data, bool& dosynexec);
  bool smallfile(std::int32_t row) const;
  bool pairs(std::int32_t row, Rthreadrundata& data, bool& dosynexec) const;
  void upcase();

  RAehnlichOptionen optionen_;
  std::function<void(const RIgnoreWords&)> upcased_;
  TPhasenlauf lauf_;
  TSimilarityIndex index_;
  std::vector<std::string> ansi_;
  std::int32_t prozent_ = 90;
};

TSimilarSearch& similarsearch();

}  // namespace kb
