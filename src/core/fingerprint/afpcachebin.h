#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "fingerprint/afp.h"
#include "foundation/uniquefd.h"

// Fingerprint cache files: "afp*.afpbin" in one folder, each a run of compact entries (an id
// text and a fingerprint with both series packed at 7 bits per value). The folder is scanned
// once; single entries are read back on demand.
namespace kb {

using TAfpCacheCallback =
    std::function<void(std::int32_t fileindex, std::int32_t dsindex, std::int64_t dsglobindex,
                       const std::string& fguid, const RAFP& afp)>;

struct TAfpCacheFileIndexItem {
  std::int64_t offset = 0;
  std::int32_t len = 0;
};

struct TAfpCacheGlobIndexItem {
  std::int32_t fileindex = 0;
  std::int32_t dsindex = 0;
};

struct TAfpCacheFile {
  std::string Filename;
  TUniqueFd fd;
  std::vector<TAfpCacheFileIndexItem> FileIndex;
};

// One entry taken apart.
struct RAfpCacheEntry {
  std::string fguid;
  char rev = '0';
  RAFP afp;
  bool valid = false;
};

class TAfpCacheBin {
 public:
  static std::string getAfpCacheFilesFilter() { return "afp*.afpbin"; }
  static constexpr std::int64_t GetAfpCacheBlockSize() { return 50000; }
  static constexpr std::size_t scanbuffer = 10485760;
  static constexpr std::size_t entrybuffer = 102400;

  TAfpCacheBin() = default;
  TAfpCacheBin(const TAfpCacheBin&) = delete;
  TAfpCacheBin& operator=(const TAfpCacheBin&) = delete;

  // Opens and scans every cache file of the folder; open and scan errors are thrown
  // (std::runtime_error with the message for the user).
  void Init(const std::string& apfcachepath, TAfpCacheCallback AfpCacheCallback);
  void Abort() { FbAbort = true; }
  std::int64_t DataCount() const { return fdsglobindex; }

  bool Get(std::int64_t dsglobindex, std::string& fguid);
  bool Get(std::int64_t dsglobindex, std::string& fguid, RAFP& afp);

  // An entry for the fingerprint (empty id), as written into a cache file.
  static std::string afptoafpcacheentry(char rev, const RAFP& afp);
  // Takes an entry apart; throws for an entry whose first or last byte is wrong.
  static RAfpCacheEntry parseentry(const std::uint8_t* data, std::size_t size);

 private:
  void scanfile(std::size_t i);
  bool readentry(std::int64_t dsglobindex, RAfpCacheEntry& entry);

  std::atomic<bool> FbAbort{false};
  std::recursive_mutex FCriticalsection;  // the scan callback may call Get
  std::vector<std::unique_ptr<TAfpCacheFile>> fAfpCacheFiles;
  std::int64_t fdsglobindex = 0;
  std::vector<TAfpCacheGlobIndexItem> fAfpCacheGlobalIndex;
  TAfpCacheCallback fAfpCacheCallback;
};

}  // namespace kb
