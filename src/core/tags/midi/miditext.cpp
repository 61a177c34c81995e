#include "tags/midi/miditext.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

#include "foundation/fileprimitives.h"
#include "foundation/texts.h"
#include "foundation/uniquefd.h"

namespace kb {

namespace {

// Upper bound on the bytes read from the start of the file; events beyond it are never seen.
constexpr std::size_t readsize = 10240;

// Big-endian 32-bit value, the byte order of MIDI chunk lengths: 00 00 00 06 gives 6.
std::uint32_t be32(const std::uint8_t* p) {
  return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
         (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

}  // namespace

void TAdvancedMIDI::parsemidi(TAdvancedDatahandler& h, const std::uint8_t* data, std::size_t size) {
  std::size_t pos = 0;
  // Each chunk is a 4-byte id and a 4-byte length followed by its body; pos jumps past the body,
  // so a header chunk of length 6 at 0 moves pos to 14. A zero length ends parsing.
  while (pos + 8 <= size) {
    const std::string id(reinterpret_cast<const char*>(data + pos), 4);
    const std::uint32_t length = be32(data + pos + 4);
    if (length == 0) return;
    const std::size_t start = pos + 8;
    pos = start + length;
    // Chunks other than MTrk, such as the MThd header, are skipped whole.
    if (id != "MTrk") continue;
    std::size_t p = start;
    for (;;) {
      // Only meta events at delta time 0: 00 FF type length text.
      if (p + 3 > size || data[p] != 0 || data[p + 1] != 0xFF) return;
      const std::uint8_t type = data[p + 2];
      p += 3;
      std::uint64_t textlength = 0;
      int bytes = 0;
      // The text length is a variable-length quantity of 7 bits per byte, with the high bit set on
      // every byte but the last, and at most four bytes: 81 00 gives 128.
      for (;;) {
        if (p >= size || ++bytes > 4) return;
        const std::uint8_t b = data[p++];
        textlength = (textlength << 7) | (b & 0x7F);
        if ((b & 0x80) == 0) break;
      }
      // An event whose text runs past the bytes read ends parsing.
      if (textlength > size - p) return;
      std::string text;
      for (std::size_t i = 0; i < textlength; ++i) text += static_cast<char>(data[p + i]);
      text = codepointstoutf8(std::u32string(data + p, data + p + textlength));
      p += textlength;
      // Any meta type from 0 to 10 marks the tag present, even the types that fill no field.
      if (type <= 10) h.ftagpresent = true;
      switch (type) {
        case 1:
          h.fTags.comment = text;
          break;
        case 2:
        case 10:
          h.fTags.copyright = text;
          break;
        case 3:
        case 8:
          h.fTags.Title = text;
          break;
        case 9:
          h.fTags.Artist = text;
          break;
        default:
          break;
      }
    }
  }
}

bool TAdvancedMIDI::loadfromfile_midi(const std::string& filename, RTagtyp tagtyp_) {
  TAdvancedDatahandler& h = fDataHandler;
  h.beginload(tagtyp_);
  try {
    std::int64_t size = 0;
    const TUniqueFd fd = TAdvancedDatahandler::openforreading(filename, size);
    // Files of 512 bytes or less are refused with an error.
    if (size <= 512) throw std::runtime_error(filename + " < " + "512");
    const std::size_t wanted = std::min<std::size_t>(static_cast<std::size_t>(size), readsize);
    // A short read is accepted; parsemidi gets only the bytes actually read.
    const ssize_t got = ::pread(fd.get(), h.bufRW.data(), wanted, 0);
    if (got < 0) throw std::runtime_error(errortext(errno));
    parsemidi(h, h.bufRW.data(), static_cast<std::size_t>(got));
    return true;
  } catch (const std::exception& e) {
    h.fError = std::string(e.what()) + " (loadfromfile_midi)";
    return false;
  }
}

}  // namespace kb
