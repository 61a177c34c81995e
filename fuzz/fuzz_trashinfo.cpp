// The info files of the desktop trash: written by any program of the desktop (or by hand), read
// back when a trashed file is to be restored.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "fuzzsupport.h"
#include "platform/papierkorb.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kb::fuzz::silence();
  static const std::string datei =
      (access("/dev/shm", W_OK) == 0 ? std::string("/dev/shm") : std::string("/tmp")) +
      "/kb_fuzz_trashinfo_" + std::to_string(getpid()) + ".trashinfo";
  const int fd = ::open(datei.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return 0;
  const bool geschrieben = ::write(fd, data, size) == static_cast<ssize_t>(size);
  ::close(fd);
  if (!geschrieben) return 0;

  std::string original, zeit;
  if (kb::trashinfolesen(datei, "/mnt/disk", original, zeit)) {
    // An accepted path is absolute and holds no NUL.
    if (original.empty() || original.front() != '/' || original.find('\0') != std::string::npos)
      __builtin_trap();
  }
  // The path coding: whatever decodes, codes back to a text that decodes to the same path.
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string pfad;
  if (kb::trashpfaddekodieren(text, pfad)) {
    std::string wieder;
    if (!kb::trashpfaddekodieren(kb::trashpfadkodieren(pfad), wieder) || wieder != pfad)
      __builtin_trap();
  }
  return 0;
}
