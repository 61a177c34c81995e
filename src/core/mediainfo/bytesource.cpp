/*
 * Reads a file at arbitrary offsets through pread, with the size taken once at open. The size
 * stays 0 when open or fstat fails.
 */
#include "mediainfo/bytesource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kb {

TFileSource::TFileSource(const std::string& filename)
    : fd_(::open(filename.c_str(), O_RDONLY | O_CLOEXEC)) {
  struct stat st {};
  if (fd_.valid() && ::fstat(fd_.get(), &st) == 0) size_ = st.st_size;
}

std::int64_t TFileSource::read(std::int64_t offset, void* buffer, std::int64_t count) const {
  std::int64_t done = 0;
  auto* out = static_cast<char*>(buffer);
  while (done < count) {
    // A call interrupted by a signal (EINTR) is retried, and a short read continues where it
    // stopped. At end of file the loop stops and returns fewer bytes. On an error, -1 is returned
    // even if some bytes were already read.
    const ssize_t n = ::pread(fd_.get(), out + done, static_cast<std::size_t>(count - done),
                              static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += n;
  }
  return done;
}

}  // namespace kb
