// Fingerprint cache files ("afp*.afpbin") are read from a folder the user points at.
#include <filesystem>
#include <stdexcept>

#include "fingerprint/afpcachebin.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  static const fs::path folder = fs::path(kb::fuzz::asfile(nullptr, 0)).concat("_afpcache");
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::rename(kb::fuzz::asfile(data, size), folder / "afp1.afpbin");
  kb::TAfpCacheBin cache;
  try {
    cache.Init(folder.string(), [](std::int32_t, std::int32_t, std::int64_t, const std::string&,
                                   const kb::RAFP&) {});
  } catch (const std::runtime_error&) {
    return 0;  // a broken file is reported to the user
  }
  std::string id;
  kb::RAFP afp;
  for (std::int64_t i = 0; i < cache.DataCount() && i < 64; ++i) (void)cache.Get(i, id, afp);
  return 0;
}
