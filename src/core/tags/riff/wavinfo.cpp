/*
 * Reads the INFO list of a RIFF WAVE file into the handler's tag fields. loadfromfile_wav checks
 * the RIFF and WAVE marks and walks the top-level chunks from offset 12, reading one 8-byte header
 * at a time. At the first LIST chunk it reads the body into the handler's work buffer, and when
 * that body starts with INFO, parseinfo maps each known four-letter sub-chunk to a field through
 * the infoids table of member pointers. A file that is not RIFF WAVE loads as having no tag; a
 * small file or a zero-length chunk gives false with the error text.
 */
#include "tags/riff/wavinfo.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <stdexcept>

#include "foundation/fileprimitives.h"
#include "foundation/texts.h"
#include "foundation/uniquefd.h"

namespace kb {

namespace {

// Links a four-letter INFO id to the RAdvancedTags string member it fills.
struct RInfoId {
  std::string_view id;
  std::string RAdvancedTags::*field;
};

// Sub-chunks with ids not in this table are skipped.
constexpr std::array<RInfoId, 12> infoids = {{
    {"ITRK", &RAdvancedTags::Track},
    {"INAM", &RAdvancedTags::Title},
    {"IART", &RAdvancedTags::Artist},
    {"IALB", &RAdvancedTags::Album},
    {"IYER", &RAdvancedTags::Year},
    {"IGNR", &RAdvancedTags::genre},
    {"ICMT", &RAdvancedTags::comment},
    {"ICOM", &RAdvancedTags::composer},
    {"IURL", &RAdvancedTags::url},
    {"BCPR", &RAdvancedTags::copyright},
    {"ISFT", &RAdvancedTags::encoder},
    {"IPBM", &RAdvancedTags::bpm},
}};

// Little-endian 32-bit value, the byte order of RIFF lengths: 10 00 00 00 gives 16.
std::uint32_t le32(const std::uint8_t* p) {
  return p[0] | (static_cast<std::uint32_t>(p[1]) << 8) | (static_cast<std::uint32_t>(p[2]) << 16) |
         (static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace

void TAdvancedWav::parseinfo(TAdvancedDatahandler& h, const std::uint8_t* data, std::size_t size) {
  std::size_t pos = 0;
  // Each sub-chunk is an 8-byte header, its body, then one pad byte when the length is odd.
  while (pos + 8 <= size) {
    const std::string id(reinterpret_cast<const char*>(data + pos), 4);
    const std::uint32_t length = le32(data + pos + 4);
    pos += 8;
    if (length > 0) {
      // A body longer than the remaining bytes ends the walk; fields found before it are kept.
      if (length > size - pos) break;
      // The last body byte is dropped as the text terminator before decoding as UTF-8 and
      // trimming, so a 6-byte body "Title" plus NUL gives "Title".
      const std::string value = trim(bytestostring(data + pos, length - 1, codepage::utf8));
      for (const auto& info : infoids)
        if (id == info.id) h.fTags.*info.field = value;
      pos += length;
    }
    if (length & 1) ++pos;  // the pad byte of an odd sub-chunk
  }
}

bool TAdvancedWav::loadfromfile_wav(const std::string& filename, RTagtyp tagtyp_) {
  TAdvancedDatahandler& h = fDataHandler;
  h.beginload(tagtyp_);
  try {
    std::int64_t size = 0;
    const TUniqueFd fd = TAdvancedDatahandler::openforreading(filename, size);
    // Files under 512 bytes give an error rather than an empty tag.
    if (size < 512) throw std::runtime_error("filesizeerror");
    std::uint8_t head[100];
    if (::pread(fd.get(), head, 100, 0) != 100) throw std::runtime_error(errortext(errno));
    // "RIFF" must be at offset 0 and "WAVE" at 8; any other file returns true with no tag.
    if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) return true;
    std::int64_t offset = 12;
    while (offset < size - 8) {
      std::uint8_t chunk[8];
      if (::pread(fd.get(), chunk, 8, offset) != 8) break;
      const std::string id(reinterpret_cast<const char*>(chunk), 4);
      const std::uint32_t length = le32(chunk + 4);
      if (length < 1)
        throw std::runtime_error("framelen" + std::to_string(length) + " at frame " +
                                 std::to_string(offset) + "/" + id);
      // The id is trimmed and lowercased, so "LIST" and "list" both match; only the first LIST
      // chunk is examined, INFO or not.
      if (lowercaseascii(trim(id)) == "list") {
        if (length > 4) {
          // The read is capped at the work buffer's size, so a longer INFO list is parsed only as
          // far as it fits.
          const std::size_t wanted = std::min<std::size_t>(length, h.bufRW.size());
          const ssize_t got = ::pread(fd.get(), h.bufRW.data(), wanted, offset + 8);
          if (got >= 4 && std::memcmp(h.bufRW.data(), "INFO", 4) == 0) {
            h.ftagpresent = true;
            parseinfo(h, h.bufRW.data() + 4, static_cast<std::size_t>(got) - 4);
          }
        }
        break;
      }
      // Header, body and pad byte: a "fmt " chunk of length 16 at offset 12 moves to 36, and a
      // length of 17 would move to 38.
      offset += static_cast<std::int64_t>(length) + 8 + (length & 1);
    }
    return true;
  } catch (const std::exception& e) {
    h.fError = e.what();
    return false;
  }
}

}  // namespace kb
