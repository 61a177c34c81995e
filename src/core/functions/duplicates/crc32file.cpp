/*
 * Computes the CRC-32 of a file or of a byte range of it, starting from all ones and inverting at
 * the end. Each block is read with pread into the instance's own buffer and passed to crc32update.
 * GetCRC32 is the range form with no offsets. The stop flag is cleared at each start and, together
 * with the optional stop callback, is checked only between blocks.
 */
#include "functions/duplicates/crc32file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "foundation/uniquefd.h"
#include "functions/duplicates/crc32.h"

namespace kb {

TCRC32::TCRC32() : filebuffer(blocksize) {}

TCRC32::~TCRC32() {
  stopchecksumgenerierung();
}

bool TCRC32::GetCRC32(const std::string& FileName, std::uint32_t& filecrc) {
  return GetCRC32_pos2pos(FileName, 0, 0, filecrc);
}

bool TCRC32::GetCRC32_pos2pos(const std::string& FileName, std::int64_t startoffset,
                              std::int64_t endoffset, std::uint32_t& filecrc) {
  filecrc = 0;
  fstopgenerierung.store(false);
  std::uint32_t running = 0xFFFFFFFFu;
  try {
    TUniqueFd fd(::open(FileName.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) throw std::runtime_error("open");
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) throw std::runtime_error("stat");
    std::int64_t remaining = st.st_size;
    if (remaining < 1) throw std::runtime_error("filesize 0");
    std::int64_t position = 0;
    if (startoffset > 0) {
      position = startoffset;
      remaining -= startoffset;
    }
    // Example: a 5,000,000-byte file with startoffset 100 and endoffset 128 reads 4,999,772 bytes
    // from position 100. That is four full blocks of 1,048,577 bytes and a last one of 805,464.
    remaining -= endoffset;
    if (remaining <= 0) return false;
    ::posix_fadvise(fd.get(), position, remaining, POSIX_FADV_SEQUENTIAL);
    do {
      const auto block = static_cast<std::size_t>(
          std::min<std::int64_t>(remaining, static_cast<std::int64_t>(blocksize)));
      remaining -= static_cast<std::int64_t>(block);
      std::size_t done = 0;
      while (done < block) {
        const ssize_t n = ::pread(fd.get(), filebuffer.data() + done, block - done, position);
        // A read interrupted by a signal is retried. Zero bytes (the file ended early) or an error
        // abort the whole checksum.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error("read");
        done += static_cast<std::size_t>(n);
        position += n;
      }
      running = crc32update(running, filebuffer.data(), block);
    } while (remaining > 0 && !fstopgenerierung.load() && !(stopcheck_ && stopcheck_()));
    filecrc = ~running;
    return true;
  } catch (const std::exception&) {
    filecrc = 0;
    return false;
  }
}

}  // namespace kb
