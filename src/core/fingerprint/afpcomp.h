#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "fingerprint/afp.h"
#include "fingerprint/afpcachebin.h"
#include "fingerprint/afpmemory.h"

// The comparison table: one fingerprint per row, each with a coarse "quick" copy (means of 21
// values) for a cheap first test, and the comparison of two rows with sliding.
namespace kb {

using RAFPcompdataarray = std::vector<RAFP>;

class TAFPComp {
 public:
  static constexpr std::int32_t quickblock = 20;
  static constexpr std::int32_t tolerance_audio = 20;
  static constexpr std::int32_t tolerance_image = 10;
  static constexpr double ratio_sliding = 0.7;
  static constexpr double ratio_fixed = 0.9;
  static constexpr std::int32_t offsetagreement = 10;
  static constexpr std::int32_t minrange = 20;

  TAFPComp();
  ~TAFPComp();
  TAFPComp(const TAFPComp&) = delete;
  TAFPComp& operator=(const TAFPComp&) = delete;

  void Abort();
  bool afploadsetup(std::int32_t rc);
  std::int32_t afpload(std::int32_t r, const RAFP& afp) { return afpstoreentry(r, afp, true); }
  bool afpcheck(std::int32_t r) const {
    return Fafpcompdata_quick[static_cast<std::size_t>(r)].loaded;
  }
  bool getafp(std::int32_t r, RAFP& afp) const;
  bool getReference(std::int64_t index, std::string& ref);
  void afpLockRow(std::int32_t index);
  void afpUnlockRow(std::int32_t index);
  std::int32_t afpLocked(std::int32_t index);
  bool afpvalidate(std::int32_t r) const;
  bool afpcomp(std::int32_t afpcompdataindex1, std::int32_t afpcompdataindex2, bool vortest,
               bool durchschieben, std::int32_t minproz_audio, std::int32_t minproz_image,
               std::string& vglinfo1, std::string& vglinfo2, std::int32_t& vglresofs,
               std::int32_t& vglresproz);

  bool loadfromafpmemory(const std::string& dbPath, bool fullmemorymode);
  bool loadfromafpcache(const std::string& dbPath, bool fullmemorymode);

  std::int32_t datacount() const { return Fafpcompdata_rc; }
  std::int32_t datacountloaded() const { return Fafpcompdata_loaded; }
  bool fullmemorymode() const { return FFullMemoryMode; }
  void setfullmemorymode(bool value) { FFullMemoryMode = value; }

  std::int32_t afpstoreentry(std::int32_t r, const RAFP& afp, bool keep);
  void afpgrow(std::int32_t n);
  void afpresize(std::int32_t n);
  bool afpgetrow(std::int64_t index, std::string& filename, RAFP& afp);
  const RAFP& quickrow(std::int32_t r) const {
    return Fafpcompdata_quick[static_cast<std::size_t>(r)];
  }

  // Positions j of the shorter series with |s[j] - l[offset + j]| <= tolerance; 0 when the
  // shorter one does not fit at that offset.
  static std::int32_t countmatches(const RAFPValArray& s, const RAFPValArray& l, std::size_t offset,
                                   std::int32_t tolerance);

  // The result of afpcomp(i1, i2, vortest = true, durchschieben = true, ...) without its texts
  // and numbers, for callers that only want to know whether a pair deserves the full test.
  bool afpquicktest(std::int32_t i1, std::int32_t i2, std::int32_t minproz_audio,
                    std::int32_t minproz_image);

 private:
  // A pair on its way through the comparison: the rows ordered by length, the rules for their
  // type, and per series the best score and the first offset reaching it.
  struct RPair {
    const RAFP* longer = nullptr;
    const RAFP* shorter = nullptr;
    bool firstlonger = true;
    std::int32_t minproz = 100;
    std::int32_t tolerance = tolerance_audio;
    std::size_t lastoffset = 0;
    std::int32_t best[2] = {0, 0};
    std::size_t pos[2] = {0, 0};
  };
  bool pickpair(std::int32_t i1, std::int32_t i2, bool vortest, bool durchschieben,
                std::int32_t minproz_audio, std::int32_t minproz_image, RPair& pair);
  static void slideseries(RPair& pair, int k);
  bool decide(const RPair& pair, std::int32_t i1, std::int32_t i2) const;

  void buildquickafp(std::int32_t r);
  void afpfrommemory(std::int64_t count, std::int64_t index, const std::string& filename,
                     const RAFP& afp);
  void afpfromcache(std::int32_t fileindex, std::int32_t dsindex, std::int64_t dsglobindex,
                    const std::string& fguid, const RAFP& afp);
  void emptyfullrow(RAFP& row);

  std::atomic<bool> FbAbort{false};
  std::mutex FCriticalsectionArr;
  bool FFullMemoryMode = true;
  std::int32_t Fafpcompdata_loaded = 0;
  std::int32_t Fafpcompdata_rc = 0;
  RAFPcompdataarray Fafpcompdata_full;
  RAFPcompdataarray Fafpcompdata_quick;
  std::unique_ptr<TAfpCacheBin> FAfpCache;
  std::unique_ptr<TAFPmemory> FAfpmemory;
  // The two detail texts in the user's language, looked up once per table.
  std::string textlonger;
  std::string textshorter;
};

}  // namespace kb
