#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "fingerprint/afp.h"
#include "recordstore/dbdyngrid.h"

// The fingerprint store: one record file "kafp_memory.db" in the data folder, one row per
// analysed file (path, type, both series as text). Only the paths are kept in memory.
namespace kb {

using TAFPmemoryCallback = std::function<void(std::int64_t count, std::int64_t index,
                                              const std::string& filename, const RAFP& afp)>;

class TAFPmemory {
 public:
  static constexpr const char* storename = "kafp_memory";
  static constexpr const char* contenttype = "#AFPINF";
  static constexpr const char* revision = "6";

  TAFPmemory();
  ~TAFPmemory();
  TAFPmemory(const TAFPmemory&) = delete;
  TAFPmemory& operator=(const TAFPmemory&) = delete;

  // Opens (creating when missing) the store in dbpath. With a callback every stored fingerprint
  // is passed to it while opening and nothing but the bookkeeping stays in memory.
  bool Init(const std::string& dbpath, TAFPmemoryCallback callback = nullptr);
  std::int64_t Count() const;
  // The first row holding exactly this path (paths are case-sensitive here), -1 if none.
  std::int64_t Find(const std::string& filename);
  bool Get(std::int64_t index, std::string& filename);
  bool Get(std::int64_t index, std::string& filename, RAFP& afp);
  bool Get(const std::string& filename, RAFP& afp);
  std::int64_t Add(const std::string& filename, const RAFP& afp);

  static bool ResetDataMemory(const std::string& dbpath, bool bConfirm);
  static bool DataMemoryExists(const std::string& dbpath);
  static std::string storefile(const std::string& dbpath);

  // Series <-> text: value v is the character 48 + min(v, 200), stored as UTF-8.
  static std::string seriestotext(const RAFPValArray& values);
  static RAFPValArray texttoseries(std::string_view text);

 private:
  bool createstore(const std::string& file);
  bool openstore();
  bool revisionok();
  void indexrow(std::int64_t row);
  std::int64_t lookup(std::string_view filename) const;

  std::string fdbpath;
  std::unique_ptr<TDbDynGrid> far_datamemory;
  TAFPmemoryCallback fAFPmemoryCallback;
  // Open addressing over the paths held by the table: slot = row + 1, 0 = free. The paths are
  // not copied; a probe compares against the table's cell.
  std::vector<std::uint32_t> findex;
  std::size_t findexused = 0;
  std::mutex findexlock;
};

}  // namespace kb
