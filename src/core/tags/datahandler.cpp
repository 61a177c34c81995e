/*
 * Implements the data handler's helpers. They read image headers for covers, make temporary file
 * names beside a media file, copy byte ranges into a temporary file, and fill and empty the cover
 * list. FIO_copyfiledata streams through bufRW, which the constructor allocates once and every
 * copy reuses. Reading errors are thrown as exceptions carrying the system's error text.
 */
#include "tags/datahandler.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "foundation/fileprimitives.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"

namespace kb {

namespace {

// Big-endian 32-bit read (PNG). The caller guarantees four bytes.
std::uint32_t be32(const std::uint8_t* p) {
  return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
         (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}
// Little-endian 32-bit read (BMP).
std::uint32_t le32(const std::uint8_t* p) {
  return p[0] | (static_cast<std::uint32_t>(p[1]) << 8) | (static_cast<std::uint32_t>(p[2]) << 16) |
         (static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace

// Only the leading magic bytes are checked, and the sizes are read at fixed offsets. For any other
// data `ok` stays false and all sizes stay 0.
RImageInfo probeimage(const Tbytes& b) {
  RImageInfo info;
  const std::size_t n = b.size();
  // PNG: the IHDR chunk type sits at 12, width at 16, height at 20 and bit depth per sample at 24.
  // A length of at least 29 bytes covers the whole IHDR data.
  if (n >= 29 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G' &&
      std::memcmp(b.data() + 12, "IHDR", 4) == 0) {
    info.width = be32(b.data() + 16);
    info.height = be32(b.data() + 20);
    info.depth = b[24];
    info.ok = true;
  } else if (n >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
    // Walk the JPEG segments to the first start-of-frame.
    std::size_t p = 2;
    // `p + 9 < n` keeps every byte up to the component count at p+9 inside the buffer before a
    // frame is read.
    while (p + 9 < n) {
      if (b[p] != 0xFF) break;
      const std::uint8_t marker = b[p + 1];
      // Repeated 0xFF bytes are fill; the next byte is examined as a possible marker.
      if (marker == 0xFF) {
        ++p;
        continue;
      }
      const std::size_t length = (static_cast<std::size_t>(b[p + 2]) << 8) | b[p + 3];
      // Start-of-frame markers are 0xC0 to 0xCF, except 0xC4 (Huffman tables), 0xC8 (reserved) and
      // 0xCC (arithmetic coding).
      const bool sof =
          marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
      if (sof) {
        info.height = (static_cast<std::uint32_t>(b[p + 5]) << 8) | b[p + 6];
        info.width = (static_cast<std::uint32_t>(b[p + 7]) << 8) | b[p + 8];
        // Any other number of components is taken as 24-bit colour.
        info.depth = b[p + 9] == 1 ? 8 : 24;  // one component: grey scale
        info.ok = true;
        break;
      }
      // The length includes its own two bytes. For example, APP0 at p=2 with length 16 puts the
      // next marker at 20. A length below 2 could not advance, so the walk stops.
      if (length < 2) break;
      p += 2 + length;
    }
  } else if (n >= 30 && b[0] == 'B' && b[1] == 'M') {
    // BMP: width at 18, height at 22, bits per pixel at 28.
    info.width = le32(b.data() + 18);
    const auto height = static_cast<std::int32_t>(le32(b.data() + 22));
    // A negative height marks a top-down bitmap; the size is its absolute value.
    info.height = static_cast<std::uint32_t>(height < 0 ? -height : height);
    info.depth = static_cast<std::uint32_t>(b[28] | (b[29] << 8));
    info.ok = true;
  } else if (n >= 10 && std::memcmp(b.data(), "GIF8", 4) == 0) {
    // GIF: the logical screen width and height, little-endian. The depth is fixed at 24.
    info.width = static_cast<std::uint32_t>(b[6] | (b[7] << 8));
    info.height = static_cast<std::uint32_t>(b[8] | (b[9] << 8));
    info.depth = 24;
    info.ok = true;
  }
  return info;
}

TAdvancedDatahandler::TAdvancedDatahandler() : bufRW(bufrwsize, 0) {}

std::string TAdvancedDatahandler::FIO_createtmpfilename(const std::string& filenamesource) {
  std::string base = schreibziel(filenamesource);
  const auto slash = base.rfind('/');
  const auto dot = base.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) base.resize(dot);
  // The stamp and ".tmp" add 23 bytes to the name: a long name is cut so that the temporary one
  // still fits the file system's limit.
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  // Only the last path component is shortened; the folder part stays intact.
  base = base.substr(0, start) + namekuerzen(std::string_view(base).substr(start), NAME_MAX - 23);
  timeval now{};
  ::gettimeofday(&now, nullptr);
  std::tm local{};
  for (int attempt = 0;; ++attempt) {
    // Another millisecond for every name that is taken already.
    const std::int64_t millis = static_cast<std::int64_t>(now.tv_usec / 1000) + attempt;
    const std::time_t seconds = now.tv_sec + static_cast<std::time_t>(millis / 1000);
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &local);
    char name[48];
    std::snprintf(name, sizeof name, "%s%03d", stamp, static_cast<int>(millis % 1000));
    const std::string candidate = base + "." + name + ".tmp";
    if (::access(candidate.c_str(), F_OK) != 0) return candidate;
  }
}

// All reads use explicit offsets, so fileR's own position never moves. The bytes are appended at
// fileW's current position. The method returns true or throws.
bool TAdvancedDatahandler::FIO_copyfiledata(int fileR, TTempFile& fileW, const std::string& inf,
                                            const PcbTagUserProcess& userprocess,
                                            std::int64_t offsetR, std::int64_t lenR) {
  if (userprocess) userprocess(0, 0, inf);
  struct stat st {};
  if (::fstat(fileR, &st) != 0) throw std::runtime_error(errortext(errno));
  std::int64_t total;
  std::int64_t remaining;
  // Example: a 1000-byte file with offsetR 200 and lenR 0 gives total 1000 and remaining 800.
  // Progress therefore starts at 200 of 1000.
  if (lenR <= 0) {
    total = st.st_size;
    remaining = st.st_size - offsetR;
  } else {
    total = lenR;
    remaining = lenR;
  }
  std::int64_t position = offsetR;
  bool copyinkernel = true;
  while (remaining > 0) {
    if (userprocess)
      userprocess(static_cast<std::int32_t>(total), static_cast<std::int32_t>(total - remaining),
                  inf);
    // Each round moves at most one buffer's worth, whichever copy path is used.
    const auto block = static_cast<std::size_t>(
        std::min<std::int64_t>(remaining, static_cast<std::int64_t>(bufRW.size())));
    // The kernel copies between the files without the data passing through us, where it can.
    if (copyinkernel) {
      std::size_t copied = 0;
      // copy_file_range may move fewer bytes than asked, so it is called until the block is
      // complete.
      while (copied < block) {
        loff_t in = position + static_cast<std::int64_t>(copied);
        const ssize_t n = ::copy_file_range(fileR, &in, fileW.fd(), nullptr, block - copied, 0);
        if (n > 0) {
          copied += static_cast<std::size_t>(n);
          continue;
        }
        // A source that ends before the requested length is an error, not a short copy.
        if (n == 0) throw std::runtime_error("unexpected end of file");
        if (errno == EINTR) continue;
        // The fallback is taken only while nothing of this block has been copied. After a partial
        // copy, reading the block again would write those bytes twice.
        if (copied == 0 &&
            (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP))
          break;
        throw std::runtime_error(errortext(errno));
      }
      if (copied == block) {
        position += static_cast<std::int64_t>(block);
        remaining -= static_cast<std::int64_t>(block);
        continue;
      }
      // From here to the end of this call, every block goes through pread and the buffer.
      copyinkernel = false;
    }
    std::size_t done = 0;
    while (done < block) {
      // pread may return fewer bytes than asked; the loop advances `position` itself.
      const ssize_t n = ::pread(fileR, bufRW.data() + done, block - done, position);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) throw std::runtime_error(n < 0 ? errortext(errno) : "unexpected end of file");
      done += static_cast<std::size_t>(n);
      position += n;
    }
    fileW.write(bufRW.data(), block);
    remaining -= static_cast<std::int64_t>(block);
  }
  return true;
}

void TAdvancedDatahandler::ClearCovers() {
  for (auto& cover : fCovers) {
    cover.CoverType = covertypereleased;
    cover.CoverTypeText.clear();
    cover.CoverMime.clear();
    cover.CoverStream.reset();
  }
  fCovers.clear();
}

// The whole file goes into one shared byte vector. The MIME type comes from the extension alone,
// and other extensions leave it empty.
bool TAdvancedDatahandler::SetCoverFromFile(const std::string& file, std::uint8_t covertype) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(file + ": " + errortext(errno));
  auto bytes = std::make_shared<Tbytes>((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  // Without a dot, `rfind` gives npos, the minimum yields the file's length, and the extension is
  // empty. Example: "Cover.JPG" gives ".jpg".
  const std::string ext = lowercaseascii(file.substr(std::min(file.size(), file.rfind('.'))));
  std::string mime;
  if (ext == ".bmp") mime = "image/bmp";
  if (ext == ".jpg" || ext == ".jpeg") mime = "image/jpeg";
  if (ext == ".png") mime = "image/png";
  fCovers.push_back({covertype, covertypetext(covertype), std::move(bytes), mime});
  return true;
}

// The size is taken with lseek to the end, so the descriptor's position is left at the end of the
// file.
TUniqueFd TAdvancedDatahandler::openforreading(const std::string& filename, std::int64_t& size) {
  TUniqueFd fd(::open(filename.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) throw std::runtime_error(filename + ": " + errortext(errno));
  size = ::lseek(fd.get(), 0, SEEK_END);
  return fd;
}

}  // namespace kb
