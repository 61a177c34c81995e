#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "functions/duplicates/phaserunner.h"
#include "functions/duplicates/searchsupport.h"

// The search for copies of the same file among the files of the file list: by equal size only,
// by equal content, or by equal audio payload without the tags. Work runs on the executer; the
// result is the duplicate list, saved as the process file of the data folder.
namespace kb {

enum class RKopienModus { groesse, vollstaendig, ohnetags };

// The settings of the options dialog.
struct RKopienOptionen {
  bool inhaltpruefen = true;  // "Dateien nur als doppelt ausgeben wenn ... identisch sind"
  bool vollstaendig = true;   // "vollständigen Inhalt überprüfen" (else without tags)
  int threads = 0;            // 0: two per processor
  RKopienModus modus() const {
    if (!inhaltpruefen) return RKopienModus::groesse;
    return vollstaendig ? RKopienModus::vollstaendig : RKopienModus::ohnetags;
  }
};

class TExactCopySearch {
 public:
  // The start sequence: checks, (question when `fragen`), reset, size reading, executer. False
  // when the search did not start.
  bool start(const RKopienOptionen& optionen, RSuchHooks hooks, bool fragen);
  bool running() const { return lauf_.running(); }
  // Frees the per-row data; by the memory release between runs.
  void freigeben();

  // The payload range of one file: the audio between leading tags and a trailing ID3v1 tag.
  static bool payload(const std::string& path, std::int64_t& start, std::int64_t& endexclusion);

 private:
  std::vector<RPhase> phasen(RKopienModus modus);
  bool readsizes();
  void buildsizeclasses();
  void buildcrcclasses();
  bool payloadchecksum(std::int32_t row, Rthreadrundata& data, bool& dosynexec);
  bool compareclass(RKopienModus modus, std::int32_t row, Rthreadrundata& data, bool& dosynexec);

  RKopienOptionen optionen_;
  TPhasenlauf lauf_;
  // Row -> first row of its class, and the class members of each first row, in row order.
  std::vector<std::int32_t> head_;
  std::unordered_map<std::int32_t, std::vector<std::int32_t>> members_;
  std::vector<std::int64_t> sizes_;
  // The payload of each row (mode without tags): its checksum (-1 when none), start and length.
  std::vector<std::int64_t> crcs_;
  std::vector<std::int64_t> starts_;
  std::vector<std::int64_t> lengths_;
};

TExactCopySearch& exactcopysearch();

}  // namespace kb
