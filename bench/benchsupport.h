#pragma once

#include <malloc.h>

#include <cstdint>
#include <fstream>
#include <string>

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

}  // namespace kb::bench
