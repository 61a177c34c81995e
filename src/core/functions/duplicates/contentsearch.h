#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fingerprint/afpcomp.h"
#include "fingerprint/afpmemory.h"
#include "fingerprint/decoderconfig.h"
#include "functions/duplicates/phaserunner.h"
#include "functions/duplicates/searchsupport.h"

// The search that listens to and looks at the files: a fingerprint of every file of the file list
// (taken from the fingerprint store when it knows the file, added to it otherwise), then every
// pair of fingerprints compared, coarsely first and in full for the pairs that pass.
namespace kb {

// For each row of a comparison table, the later rows that can pass the quick test at all: rows of
// the same type whose coarse series lengths pass its length test. Rows are sorted by that length
// per type, so a row looks only at the window of lengths around its own.
class TLengthIndex {
 public:
  void build(const TAFPComp& comp);
  // Ascending rows r2 > r1; empty when row r1 never passes.
  void candidates(const TAFPComp& comp, std::int32_t r1, std::vector<std::int32_t>& out) const;
  void clear();

 private:
  struct RLengthOrder {
    std::vector<std::int32_t> rows;
    std::vector<std::size_t> lengths;
  };
  std::vector<RLengthOrder> bytype_;
  std::vector<std::int32_t> typeof_;  // row -> index into bytype_, -1 when not compared
};

struct RInhaltOptionen {
  bool gespeicherteverwenden = true;  // use and fill the fingerprint store
  std::int32_t prozentaudio = 85;     // 75..100
  std::int32_t prozentimage = 95;     // 75..100
  int threads = 0;                    // 0: one per processor
  // The files without a fingerprint go into the status log at the end of the run (a front end
  // that reports them itself switches this off).
  bool nichtanalysiertprotokollieren = true;
};

// A file of the file list that got no fingerprint in the last run, and why.
struct RNichtAnalysiert {
  std::string datei;
  std::string grund;
};

class TContentSearch {
 public:
  // The start sequence; false when the search did not start.
  bool start(const RInhaltOptionen& optionen, const RDecoderEinstellungen& decoder,
             RSuchHooks hooks, bool fragen);
  bool running() const { return lauf_.running(); }
  // Frees the fingerprint store and the comparison table (the page closes).
  void release();
  // Fingerprints made by decoding a file in the last run (not taken from the store).
  std::int64_t decoded() const { return decoded_; }
  // The files of the last run that got no fingerprint (failed decoding, vanished files, MIDI
  // files), in the order of the file list. A file the decoding never reached (an abort) is not
  // among them.
  std::vector<RNichtAnalysiert> nichtanalysiert() const;
  // Files of the file list in the last run.
  std::int32_t dateienanzahl() const { return static_cast<std::int32_t>(gruende_.size()); }

 private:
  std::vector<RPhase> phasen();
  bool afpdecodestarten();
  bool weiterzuafpcomp();
  bool decodeitem(std::int32_t row, Rthreadrundata& data, bool& dosynexec);
  bool compareitem(std::int32_t row, Rthreadrundata& data, bool& dosynexec);
  void protokolliere() const;

  RInhaltOptionen optionen_;
  RDecoderEinstellungen decoder_;
  TPhasenlauf lauf_;
  std::unique_ptr<TAFPComp> comp_;
  std::unique_ptr<TAFPmemory> store_;
  std::atomic<std::int64_t> decoded_{0};
  TLengthIndex lengths_;
  // Per row of the file list: why it has no fingerprint, empty when it has one (or was not
  // reached). Each worker writes only the rows of its items.
  std::vector<std::string> gruende_;
};

TContentSearch& contentsearch();

}  // namespace kb
