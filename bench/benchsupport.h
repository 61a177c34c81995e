#pragma once

#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "foundation/toolbox.h"

namespace kb::bench {

// Bytes the heap has handed out and not taken back.
inline std::int64_t heapinuse() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
}

// Peak resident memory of the process (VmHWM) in bytes.
inline std::int64_t peakresident() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmHWM:") {
      std::int64_t kib = 0;
      status >> kib;
      return kib * 1024;
    }
    status.ignore(1 << 16, '\n');
  }
  return 0;
}

// A folder of its own below the temporary folder, removed with everything in it at the end.
class TBenchFolder {
 public:
  explicit TBenchFolder(const std::string& name)
      : path(kb::temppfad() + "/" + name + "_" + std::to_string(::getpid())) {
    std::filesystem::create_directories(path);
  }
  TBenchFolder(TBenchFolder&& other) noexcept : path(std::move(other.path)) { other.path.clear(); }
  TBenchFolder(const TBenchFolder&) = delete;
  TBenchFolder& operator=(const TBenchFolder&) = delete;
  ~TBenchFolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }

  std::string path;
};

}  // namespace kb::bench
