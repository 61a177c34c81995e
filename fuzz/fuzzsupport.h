#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/messages.h"

namespace kb::fuzz {

// Swallows every message: the parsers warn a lot on broken input.
class TSilentMessages : public iMessages {
 public:
  void warning(std::string_view) override {}
  void error(std::string_view) override {}
  void information(std::string_view) override {}
  bool confirmation(std::string_view, RConfirmButtons) override { return false; }
  int meldung(std::string_view, int, int, int) override { return 2; }
};

inline void silence() {
  static const bool installed = [] {
    setmessages(std::make_shared<TSilentMessages>());
    return true;
  }();
  (void)installed;
}

// The input as a file, for parsers that read files; in memory-backed /dev/shm when present.
inline std::string asfile(const std::uint8_t* data, std::size_t size,
                          const std::string& extension = "") {
  const std::string path =
      (access("/dev/shm", W_OK) == 0 ? std::string("/dev/shm") : std::string("/tmp")) +
      "/kb_fuzz_input_" + std::to_string(getpid()) + extension;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd >= 0) {
    if (size > 0 && ::write(fd, data, size) < 0) {
      // an unwritable input is simply an empty file
    }
    ::close(fd);
  }
  return path;
}

}  // namespace kb::fuzz
