#include "tags/id3v2/id3v2.h"

#include <fcntl.h>
#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "foundation/fileprimitives.h"
#include "foundation/texts.h"
#include "foundation/uniquefd.h"
#include "mediainfo/tagtoolbox.h"

namespace kb {

namespace {

// The largest tag the synch-safe size field can announce, header included.
constexpr std::size_t maxtagsize = 0x0FFFFFFF + 10;
constexpr std::size_t maxbuildtag = maxtagsize;
constexpr std::size_t maxpayload = 104857600;

// Why a store that does not hold the whole tag must never be saved.
std::string notreadwhole() {
  return tr(
      "Das ID3v2-Tag wurde nicht vollständig gelesen; die Datei wird nicht geschrieben, "
      "damit keine Frames verloren gehen.");
}
constexpr std::size_t maxcovers = 99;
constexpr std::size_t maxkept = 798;
constexpr std::size_t padding = 40;
constexpr std::string_view owner = "KESTREL";
constexpr std::string_view separator = "\xC2\xA1";  // ¡, written as the byte 0xA1

constexpr std::array<std::string_view, 10> binaryids = {"UFID", "MCDI", "SYTC", "APIC", "GEOB",
                                                        "AENC", "COMR", "ENCR", "GRID", "SIGN"};

bool isbinary(std::string_view id) {
  for (const auto b : binaryids)
    if (b == id) return true;
  return false;
}

struct RTextFrame {
  std::string_view id3;
  std::string_view id2;
  std::string RAdvancedTags::*field;
};

// Frames read into the text fields (v2.3/2.4 id, v2.2 id). Links with a description (WXXX)
// and comments are no plain field: they are kept, or mapped below.
constexpr std::array<RTextFrame, 12> textframes = {{
    {"TIT2", "TT2", &RAdvancedTags::Title},
    {"TPE1", "TP1", &RAdvancedTags::Artist},
    {"TALB", "TAL", &RAdvancedTags::Album},
    {"TYER", "TYE", &RAdvancedTags::Year},
    {"TCON", "TCO", &RAdvancedTags::genre},
    {"TRCK", "TRK", &RAdvancedTags::Track},
    {"TOPE", "TOA", &RAdvancedTags::orgartist},
    {"TCOM", "TCM", &RAdvancedTags::composer},
    {"WOAR", "WXX", &RAdvancedTags::url},
    {"TCOP", "WCP", &RAdvancedTags::copyright},
    {"TENC", "TEN", &RAdvancedTags::encoder},
    {"TBPM", "", &RAdvancedTags::bpm},
}};

constexpr std::string_view ownpopm = "Windows Media Player 9 Series";

// Text of a frame in its ID3v2 encoding: 0 ISO-8859-1 (or what a byte-order mark says),
// 1 UTF-16 with byte-order mark, 2 UTF-16 big-endian, 3 UTF-8.
std::string decodetext(std::uint8_t encoding, const std::uint8_t* data, std::size_t n) {
  if (n == 0) return std::string();
  if (encoding == 1 && n >= 2 &&
      !((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF)))
    return bytestostring(data, n, codepage::utf16le);
  const int page = encoding == 2 ? codepage::utf16be : encoding == 3 ? codepage::utf8 : 0;
  return bytestostring(data, n, page);
}

bool widetext(std::uint8_t encoding) {
  return encoding == 1 || encoding == 2;
}

// A comment frame's language, whether its description is empty and where its text begins.
struct RCommParts {
  std::string language;
  bool emptydescription = false;
  std::size_t textstart = 0;
};

RCommParts commparts(const Tbytes& p) {
  RCommParts c;
  if (p.size() < 5) return c;
  c.language.assign(p.begin() + 1, p.begin() + 4);
  auto bom = [&](std::size_t i) {
    return i + 1 < p.size() &&
           ((p[i] == 0xFF && p[i + 1] == 0xFE) || (p[i] == 0xFE && p[i + 1] == 0xFF));
  };
  std::size_t end = 4;  // end of the description
  if (!widetext(p[0])) {
    while (end < p.size() && p[end] != 0) ++end;
    if (end >= p.size()) return c;
    c.textstart = end + 1;
  } else if (p[4] == 0 && bom(5)) {
    // Older writers ended an empty UTF-16 description with a single zero byte.
    c.textstart = 5;
  } else {
    while (end + 1 < p.size() && !(p[end] == 0 && p[end + 1] == 0)) end += 2;
    if (end + 1 >= p.size()) return c;
    c.textstart = end + 2;
  }
  c.emptydescription = end == 4 || (end == 6 && bom(4));
  return c;
}

std::string commtext(const Tbytes& p, const RCommParts& c) {
  return trim(decodetext(p[0], p.data() + c.textstart, p.size() - c.textstart));
}

// A POPM payload of our player name that also counts plays: kept, so that the count stays.
bool ownpopmwithcount(const Tbytes& payload) {
  return payload.size() > ownpopm.size() + 2 &&
         std::equal(ownpopm.begin(), ownpopm.end(), payload.begin()) &&
         payload[ownpopm.size()] == 0;
}

bool alldigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string framename(const std::uint8_t* p, std::size_t n) {
  std::string id;
  for (std::size_t i = 0; i < n; ++i) id += static_cast<char>(p[i]);
  return uppercaseascii(trim(id));
}

// Removes the 0x00 that unsynchronisation put after every 0xFF.
Tbytes resynchronise(const std::uint8_t* data, std::size_t size) {
  Tbytes out;
  out.reserve(size);
  for (std::size_t i = 0; i < size; ++i) {
    out.push_back(data[i]);
    if (data[i] == 0xFF && i + 1 < size && data[i + 1] == 0x00) ++i;
  }
  return out;
}

std::string genretext(const std::string& text) {
  if (text.size() < 3 || text.front() != '(') return text;
  if (text.back() == ')') {
    const auto number = parseint32(text.substr(1, text.size() - 2));
    if (number && *number >= 0 && *number <= 147) return genrename(*number);
    return text;
  }
  const auto close = text.find(')');
  if (close == std::string::npos) return text;
  return trim(text.substr(close + 1));
}

std::int32_t ratingfrompopm(std::uint8_t value) {
  switch (value) {
    case 1:
      return 1;
    case 64:
      return 2;
    case 128:
      return 3;
    case 196:
      return 4;
    case 255:
      return 5;
    default:
      return 0;
  }
}

Tbytes encodetext(const std::string& text, bool unicode) {
  Tbytes bytes{static_cast<std::uint8_t>(unicode ? 1 : 0)};
  const Tbytes encoded = stringtobytes(text, unicode ? codepage::utf16le : codepage::ansi, unicode);
  bytes.insert(bytes.end(), encoded.begin(), encoded.end());
  return bytes;
}

// The frame builder: id, 4-byte plain size, two flag bytes, payload, in the work buffer.
class TBuilder {
 public:
  explicit TBuilder(std::vector<std::uint8_t>& buffer) : buffer_(buffer) {}
  std::size_t position = 10;
  int frames = 0;

  // Room for `count` more bytes; a tag with big covers outgrows the work buffer.
  void reserve(std::size_t count) {
    if (position + count > buffer_.size()) buffer_.resize(position + count);
  }

  void frame(std::string_view id, const Tbytes& payload, const Tbytes& flags = {0, 0}) {
    if (payload.empty()) return;
    if (position + payload.size() + 10 > maxbuildtag)
      throw std::runtime_error("TagSize error " + std::string(id));
    reserve(payload.size() + 10);
    std::memcpy(buffer_.data() + position, id.data(), 4);
    const auto size = static_cast<std::uint32_t>(payload.size());
    buffer_[position + 4] = static_cast<std::uint8_t>(size >> 24);
    buffer_[position + 5] = static_cast<std::uint8_t>(size >> 16);
    buffer_[position + 6] = static_cast<std::uint8_t>(size >> 8);
    buffer_[position + 7] = static_cast<std::uint8_t>(size);
    buffer_[position + 8] = flags.size() > 0 ? flags[0] : 0;
    buffer_[position + 9] = flags.size() > 1 ? flags[1] : 0;
    std::memcpy(buffer_.data() + position + 10, payload.data(), payload.size());
    position += 10 + payload.size();
    ++frames;
  }

 private:
  std::vector<std::uint8_t>& buffer_;
};

// Gives the work buffer its usual size back after a build that needed more.
class TWorkBufferSize {
 public:
  explicit TWorkBufferSize(std::vector<std::uint8_t>& buffer) : buffer_(buffer) {}
  ~TWorkBufferSize() {
    if (buffer_.size() > bufrwsize) {
      buffer_.resize(bufrwsize);
      buffer_.shrink_to_fit();
    }
  }
  TWorkBufferSize(const TWorkBufferSize&) = delete;
  TWorkBufferSize& operator=(const TWorkBufferSize&) = delete;

 private:
  std::vector<std::uint8_t>& buffer_;
};

// An MPEG audio frame header (any version and layer) or an ADTS header of AAC.
bool audioheader(const std::uint8_t* b) {
  if (b[0] != 0xFF || (b[1] & 0xE0) != 0xE0) return false;
  if ((b[1] & 0xF6) == 0xF0) return ((b[2] >> 2) & 0x0F) < 13;  // ADTS: layer bits 00
  const int version = (b[1] >> 3) & 3;
  const int layer = (b[1] >> 1) & 3;
  const int bitrate = (b[2] >> 4) & 0x0F;
  const int rate = (b[2] >> 2) & 3;
  return version != 1 && layer != 0 && bitrate != 15 && rate != 3;
}

// What can start right after a tag: audio frames, another tag (ID3v2, ID3v1, APE, Lyrics3), or an
// MP4 or RIFF container.
bool startsafteratag(int fd, std::int64_t pos) {
  std::uint8_t b[12] = {};
  const ssize_t got = ::pread(fd, b, sizeof b, pos);
  if (got < 4) return false;
  const auto starts = [&](std::string_view magic, std::size_t at = 0) {
    return static_cast<std::size_t>(got) >= at + magic.size() &&
           std::memcmp(b + at, magic.data(), magic.size()) == 0;
  };
  return audioheader(b) || starts("ID3") || starts("TAG") || starts("APETAGEX") ||
         starts("LYRICSBEGIN") || starts("RIFF") || starts("ftyp", 4);
}

// Whether the tag can end at `pos`: what starts there can follow a tag, or does after zero bytes
// (padding that some programs leave beyond the size they announce), or nothing follows (a file of
// tags only). Anything else means the size is wrong, and the audio would be cut there.
bool audiofollows(int fd, std::int64_t filesize, std::int64_t pos) {
  if (pos >= filesize || startsafteratag(fd, pos)) return true;
  std::array<std::uint8_t, 65536> block{};
  while (pos < filesize) {
    const auto wanted = static_cast<std::size_t>(
        std::min<std::int64_t>(filesize - pos, static_cast<std::int64_t>(block.size())));
    const ssize_t got = ::pread(fd, block.data(), wanted, pos);
    if (got <= 0) return false;
    const auto end = block.begin() + got;
    const auto data = std::find_if(block.begin(), end, [](std::uint8_t b) { return b != 0; });
    pos += data - block.begin();
    if (data != end) return startsafteratag(fd, pos);
  }
  return true;
}

// Where the tag that starts the file ends: after the size its header announces and, for a 2.4
// tag that says it has one, after its footer. Throws when the audio would not start there.
std::int64_t oldtagend(int fd, std::int64_t filesize, const std::uint8_t* header,
                       std::int64_t end) {
  if (header[3] == 4 && (header[5] & 0x10)) {
    std::uint8_t footer[3] = {};
    if (end + 10 <= filesize && ::pread(fd, footer, 3, end) == 3 &&
        std::memcmp(footer, "3DI", 3) == 0)
      end += 10;
  }
  if (end > filesize)
    throw std::runtime_error(
        tr("Die Größenangabe des ID3v2-Tags reicht über das Dateiende hinaus; die Datei wird "
           "nicht geschrieben, damit keine Audiodaten verloren gehen."));
  if (!audiofollows(fd, filesize, end))
    throw std::runtime_error(
        tr("Wo das ID3v2-Tag laut seiner Größenangabe endet, folgen keine Audiodaten; die Datei "
           "wird nicht geschrieben, damit keine Audiodaten verloren gehen."));
  return end;
}

}  // namespace

std::string TAdvancedID3::commlanguage() {
  // ISO 639-2 codes of the user's language; the locale says it as ISO 639-1.
  static constexpr std::pair<std::string_view, std::string_view> codes[] = {
      {"de", "deu"}, {"en", "eng"}, {"fr", "fra"}, {"es", "spa"}, {"it", "ita"}, {"nl", "nld"},
      {"pt", "por"}, {"sv", "swe"}, {"da", "dan"}, {"fi", "fin"}, {"nb", "nor"}, {"no", "nor"},
      {"pl", "pol"}, {"cs", "ces"}, {"ru", "rus"}, {"ja", "jpn"}, {"zh", "zho"}, {"tr", "tur"},
      {"hu", "hun"}, {"el", "ell"}, {"ko", "kor"}, {"uk", "ukr"}};
  std::string language;
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] != '\0') {
      language = value;
      break;
    }
  }
  language = lowercaseascii(language.substr(0, language.find_first_of("_.@")));
  for (const auto& [two, three] : codes)
    if (language == two) return std::string(three);
  if (language.size() == 3) return language;
  return "eng";
}

namespace {

// One frame of a tag body: where its header says it lies, how it is stored, and its payload as
// the frame means it (without unsynchronisation and data length indicator).
struct RFrame {
  std::string id;
  std::size_t start = 0;         // of the header, in the body
  std::size_t payloadstart = 0;  // in the body
  std::size_t size = 0;          // of the payload as stored
  Tbytes flags;                  // the two flag bytes (versions 2.3 and 2.4)
  bool compressed = false;       // compressed or encrypted: kept as it is, never decoded
  bool unsync = false;
  bool datalength = false;
  Tbytes payload;
  std::string text;  // the text of a non-binary frame
};

enum class RFrameRead { frame, empty, end };

// Reads the frame header at `pos` and moves `pos` behind the frame. `end` at the padding, at a
// header that does not fit and at a frame reaching past the body; `empty` for a frame of no
// bytes, which is skipped.
// Whether a frame header can start at `pos`: an identifier of capital letters and digits.
bool frameid(const std::uint8_t* body, std::size_t size, std::size_t pos, std::size_t idsize) {
  if (pos + idsize > size) return false;
  for (std::size_t i = 0; i < idsize; ++i) {
    const std::uint8_t c = body[pos + i];
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// Whether the frames can go on at `pos`: the end of the body, the padding, or another frame.
bool frameende(const std::uint8_t* body, std::size_t size, std::size_t pos, std::size_t idsize) {
  return pos == size || (pos < size && body[pos] == 0) || frameid(body, size, pos, idsize);
}

RFrameRead readframeheader(const std::uint8_t* body, std::size_t size, std::uint8_t version,
                           std::size_t& pos, RFrame& frame) {
  const std::size_t headersize = version >= 3 ? 10 : 6;
  if (pos + headersize > size) return RFrameRead::end;
  const std::uint8_t* hdr = body + pos;
  frame.id = framename(hdr, version >= 3 ? 4 : 3);
  if (frame.id.empty()) return RFrameRead::end;
  if (version >= 3) {
    frame.size = version == 3
                     ? static_cast<std::size_t>(be4toint(hdr[4], hdr[5], hdr[6], hdr[7]))
                     : static_cast<std::size_t>(synchsafetoint(hdr[4], hdr[5], hdr[6], hdr[7]));
    // Many writers of version 2.4 put plain numbers where synchsafe ones belong. Where the size
    // read as synchsafe ends inside the next frame and the plain number ends where a frame or
    // the padding starts, the plain number is the right one; taken as synchsafe, the rest of
    // the frame would be read as frames, and everything after it lost on the next save.
    if (version == 4) {
      const auto plain = static_cast<std::size_t>(be4toint(hdr[4], hdr[5], hdr[6], hdr[7]));
      if (plain != frame.size && !frameende(body, size, pos + headersize + frame.size, 4) &&
          pos + headersize + plain <= size && frameende(body, size, pos + headersize + plain, 4))
        frame.size = plain;
    }
    frame.flags = {hdr[8], hdr[9]};
    if (version == 3) {
      frame.compressed = (hdr[9] & 0x80) || (hdr[9] & 0x40);
    } else {
      frame.compressed = (hdr[9] & 0x08) || (hdr[9] & 0x04);
      frame.unsync = (hdr[9] & 0x02) != 0;
      frame.datalength = (hdr[9] & 0x01) != 0;
    }
  } else {
    frame.size = (static_cast<std::size_t>(hdr[3]) << 16) | (hdr[4] << 8) | hdr[5];
  }
  frame.start = pos;
  frame.payloadstart = pos + headersize;
  pos = frame.payloadstart + frame.size;
  if (frame.size < 1) return RFrameRead::empty;
  if (frame.payloadstart + frame.size > size) return RFrameRead::end;
  return RFrameRead::frame;
}

Tbytes framepayload(const std::uint8_t* body, const RFrame& frame) {
  Tbytes payload(body + frame.payloadstart, body + frame.payloadstart + frame.size);
  if (!frame.compressed) {
    if (frame.unsync) payload = resynchronise(payload.data(), payload.size());
    if (frame.datalength && payload.size() >= 4)
      payload.erase(payload.begin(), payload.begin() + 4);
  }
  return payload;
}

bool userlink(std::string_view id) {
  return id == "WXXX" || id == "WXX";
}

// Bytes before the text that the text fields skip: a described link's encoding byte, a
// comment's language, byte-order marks of an empty UTF-16 description and its terminator.
std::size_t textskip(std::string_view id, const Tbytes& payload) {
  const std::size_t n = payload.size();
  std::size_t skip = 0;
  if (userlink(id)) skip = 1;
  if (id == "COMM" || id == "COM") {
    skip = 3;
    if (n > 0 && (payload[0] == 0 || payload[0] == 1)) {
      static constexpr std::uint8_t marks[] = {0xFF, 0xFE, 0x00, 0x00, 0xFF, 0xFE};
      if (n >= 10 && std::memcmp(payload.data() + 4, marks, 6) == 0) skip = 7;
    }
    if (n > 4 && payload[4] == 0) ++skip;
  }
  return skip;
}

// The text of a frame with a description ahead of it (a described link, a comment) or of a
// plain text frame.
std::string frametext(std::string_view id, const Tbytes& payload, std::size_t skip) {
  const std::size_t n = payload.size();
  std::string text;
  const std::uint8_t encoding = payload[0];
  if (encoding <= 3) {
    const int page = encoding == 2 ? codepage::utf16be : encoding == 3 ? codepage::utf8 : 0;
    if (n > 1 + skip) text = bytestostring(payload.data() + 1 + skip, n - 1 - skip, page);
  } else {
    text = bytestostring(payload.data() + skip, n - skip, 0);
  }
  // Texts end at their terminator; what follows belongs to no field.
  const auto zero = text.find('\0');
  if (zero != std::string::npos && userlink(id)) text = text.substr(zero + 1);
  text = trim(text);
  if ((id == "TCON" || id == "TCO") && text.size() >= 3) text = genretext(text);
  return text;
}

// What the frames of one tag leave for after the last: the recording time, the ratings found
// by precedence (our private frame, our POPM, another player's POPM) and whether a version 2.2
// comment was read.
struct RFrameFindings {
  std::string tdrc;
  std::optional<std::int32_t> privrating, ownrating, otherrating;
  bool v22comment = false;
};

struct RFrameContext {
  TAdvancedDatahandler& h;
  std::uint8_t version;
  bool readbinaryobjects;
  RFrameFindings& found;
};

// A frame decoder reads one kind of frame into the fields; true when the frame is used up,
// false when it stays a kept frame.
using TFrameDecoder = bool (*)(const RFrame&, RFrameContext&);

bool decodetextfield(const RFrame& f, RFrameContext& c) {
  for (const auto& t : textframes) {
    if (f.id == t.id3 || (!t.id2.empty() && f.id == t.id2)) {
      c.h.fTags.*t.field = f.text;
      return true;
    }
  }
  return false;
}

bool decoderecordingtime(const RFrame& f, RFrameContext& c) {
  c.found.tdrc = f.text;
  return c.version >= 4;
}

bool decodeposition(const RFrame& f, RFrameContext& c) {
  const Tbytes& p = f.payload;
  if (p.size() != 5 || p[0] != 2) return false;
  c.h.fTags.v_synchpos = be4toint(p[1], p[2], p[3], p[4]);
  return true;
}

// Another player's POPM (its e-mail, its play count) is kept as it is; its rating counts only
// when the tag holds none of ours.
bool decodepopularity(const RFrame& f, RFrameContext& c) {
  const Tbytes& p = f.payload;
  if (p.size() <= 1) return false;
  const auto zero = std::find(p.begin(), p.end(), 0);
  const bool own = std::string_view(reinterpret_cast<const char*>(p.data()),
                                    static_cast<std::size_t>(zero - p.begin())) == ownpopm;
  if (zero != p.end() && zero + 1 != p.end())
    (own ? c.found.ownrating : c.found.otherrating) = ratingfrompopm(*(zero + 1));
  return own && !ownpopmwithcount(p);
}

// Version 2.2 frames are not kept: only the comment without description is read.
bool decodev22comment(const RFrame& f, RFrameContext& c) {
  const RCommParts parts = commparts(f.payload);
  if (parts.emptydescription && !c.found.v22comment) {
    c.h.fTags.comment = commtext(f.payload, parts);
    c.h.fTags.commentlanguage = parts.language;
    c.found.v22comment = true;
  }
  return false;
}

// Our private frame: the rating digit and the user's groups.
bool decodeprivate(const RFrame& f, RFrameContext& c) {
  const std::u32string points = utf8tocodepoints(f.text);
  if (points.size() <= 8 || codepointstoutf8(points.substr(0, 7)) != owner) return false;
  const char32_t digit = points[8];
  if (digit >= U'0' && digit <= U'9') c.found.privrating = static_cast<std::int32_t>(digit - U'0');
  if (points.size() > 10) c.h.fTags.v_groups = trim(codepointstoutf8(points.substr(10)));
  return true;
}

bool decodepicture(const RFrame& f, RFrameContext& c) {
  const Tbytes& payload = f.payload;
  const std::size_t n = payload.size();
  if (!c.readbinaryobjects || n < 100) return false;
  std::size_t p = 1;
  std::string mime;
  if (f.id == "PIC") {
    mime = std::string(payload.begin() + 1, payload.begin() + 4);  // v2.2: image format
    p = 4;
  } else {
    while (p < n && payload[p] != 0) mime += static_cast<char>(payload[p++]);
    ++p;
  }
  if (p >= n) return false;
  const std::uint8_t type = payload[p++];
  // The description ends at a zero byte (two for UTF-16), whatever its encoding.
  const bool wide = widetext(payload[0]);
  const std::size_t descstart = p;
  std::size_t descend = n;
  while (p < n) {
    if (!wide && payload[p] == 0) {
      descend = p;
      ++p;
      break;
    }
    if (wide && p + 1 < n && payload[p] == 0 && payload[p + 1] == 0) {
      descend = p;
      p += 2;
      break;
    }
    p += wide ? 2 : 1;
  }
  if (p >= n) return false;
  auto image =
      std::make_shared<Tbytes>(payload.begin() + static_cast<std::ptrdiff_t>(p), payload.end());
  RCover cover{type, covertypetext(type), std::move(image), mime};
  cover.CoverDescEncoding = payload[0];
  cover.CoverDescription.assign(payload.begin() + static_cast<std::ptrdiff_t>(descstart),
                                payload.begin() + static_cast<std::ptrdiff_t>(descend));
  c.h.fCovers.push_back(std::move(cover));
  return true;
}

// The decoder of a frame id; none for the frames that are only kept.
TFrameDecoder decoderfor(std::string_view id) {
  static constexpr std::pair<std::string_view, TFrameDecoder> decoders[] = {
      {"TDRC", decoderecordingtime}, {"POSS", decodeposition}, {"POPM", decodepopularity},
      {"COM", decodev22comment},     {"PRIV", decodeprivate},  {"APIC", decodepicture},
      {"PIC", decodepicture}};
  for (const auto& t : textframes)
    if (id == t.id3 || (!t.id2.empty() && id == t.id2)) return decodetextfield;
  for (const auto& [name, decoder] : decoders)
    if (id == name) return decoder;
  return nullptr;
}

// A frame no field takes is kept, so that a save writes it back (versions 2.3 and 2.4 only).
void keepframe(TAdvancedDatahandler& h, const std::uint8_t* body, const RFrame& f,
               std::uint8_t version, bool binary) {
  RAdvancedRawTag raw;
  raw.frametype = RTagtyp::tt_id3v2;
  raw.framename = f.id;
  raw.frameflags = f.flags;
  raw.frameiscompressedorencryped = f.compressed;
  raw.framewertraw.assign(body + f.payloadstart, body + f.payloadstart + f.size);
  raw.framewertString = binary ? std::string() : f.text;
  raw.DebugFrameOffset = static_cast<std::int32_t>(f.start + 10);
  raw.DebugFrameLen = static_cast<std::int32_t>(f.size);
  // A frame written back unchanged keeps its bytes; a 2.4 frame is re-flagged as plain.
  if (version == 4 && !f.compressed) {
    raw.framewertraw = f.payload;
    raw.frameflags = {f.flags[0], 0};
  }
  h.fMoreTags.push_back(std::move(raw));
}

// The comment field is the comment without description (in the user's language when there
// are several); the others (iTunNORM, iTunSMPB, a described note) stay kept frames.
void choosecomment(TAdvancedDatahandler& h) {
  const std::string mine = TAdvancedID3::commlanguage();
  auto chosen = h.fMoreTags.end();
  bool chosenmine = false;
  for (auto it = h.fMoreTags.begin(); it != h.fMoreTags.end(); ++it) {
    if (it->framename != "COMM" || it->frameiscompressedorencryped) continue;
    const RCommParts c = commparts(it->framewertraw);
    if (!c.emptydescription) continue;
    const bool ismine = lowercaseascii(c.language) == mine;
    if (chosen == h.fMoreTags.end() || (ismine && !chosenmine)) {
      chosen = it;
      chosenmine = ismine;
    }
  }
  if (chosen != h.fMoreTags.end()) {
    const RCommParts c = commparts(chosen->framewertraw);
    h.fTags.comment = commtext(chosen->framewertraw, c);
    h.fTags.commentlanguage = c.language;
    h.fMoreTags.erase(chosen);
  }
}

// Version 2.4 keeps the date in the recording time, and many 2.3 tags do the same: without a
// TYER the year comes from there. Version 2.3 keeps day and month in TDAT (DDMM) and the time
// in TIME (HHMM). The whole date is remembered, so that a save writes it back.
void choosedate(TAdvancedDatahandler& h, std::uint8_t version, const std::string& tdrc) {
  if (version < 3) return;
  auto erase = [&](std::string_view name) {
    std::erase_if(h.fMoreTags, [&](const RAdvancedRawTag& raw) { return raw.framename == name; });
  };
  auto kepttext = [&](std::string_view name) {
    for (const auto& raw : h.fMoreTags)
      if (raw.framename == name && !raw.frameiscompressedorencryped) return raw.framewertString;
    return std::string();
  };
  std::string date;
  if (h.fTags.Year.empty() && !tdrc.empty()) {
    h.fTags.Year = tdrc.substr(0, 4);
    date = tdrc;
    erase("TDRC");
  } else if (version >= 4 && tdrc.starts_with(h.fTags.Year)) {
    date = tdrc;
  }
  if (date.size() <= 4 && h.fTags.Year.size() == 4 && alldigits(h.fTags.Year)) {
    const std::string daymonth = kepttext("TDAT");
    const std::string hourminute = kepttext("TIME");
    if (daymonth.size() == 4 && alldigits(daymonth)) {
      date = h.fTags.Year + "-" + daymonth.substr(2, 2) + "-" + daymonth.substr(0, 2);
      erase("TDAT");
      if (hourminute.size() == 4 && alldigits(hourminute)) {
        date += "T" + hourminute.substr(0, 2) + ":" + hourminute.substr(2, 2);
        erase("TIME");
      }
    }
  }
  if (date.size() > 4) h.fTags.recordingtime = date;
}

}  // namespace

void TAdvancedID3::parseframes(TAdvancedDatahandler& h, const std::uint8_t* rawbody,
                               std::size_t rawsize, std::uint8_t version, std::uint8_t flags,
                               bool readbinaryobjects) {
  // Tag-wide unsynchronisation (version 2.2 and 2.3; 2.4 marks it per frame).
  Tbytes resynced;
  const std::uint8_t* body = rawbody;
  std::size_t size = rawsize;
  if ((flags & 0x80) && version < 4) {
    resynced = resynchronise(rawbody, rawsize);
    body = resynced.data();
    size = resynced.size();
  }
  std::size_t pos = 0;
  // An extended header is skipped by its size (2.3: plain, without its own size field;
  // 2.4: synch-safe, including itself).
  if ((flags & 0x40) && version >= 3 && size >= 4) {
    const std::size_t extended =
        version == 3 ? static_cast<std::size_t>(be4toint(body[0], body[1], body[2], body[3])) + 4
                     : static_cast<std::size_t>(synchsafetoint(body[0], body[1], body[2], body[3]));
    pos = extended;
  }
  const std::size_t tagsize = size + 10;
  RFrameFindings found;
  RFrameContext context{h, version, readbinaryobjects, found};

  for (;;) {
    RFrame f;
    const std::size_t at = pos;
    const RFrameRead read = readframeheader(body, size, version, pos, f);
    if (read == RFrameRead::end) {
      // A whole frame header that is neither the padding nor a frame that fits: what follows
      // was not understood, and a save would lose it.
      if (at + (version >= 3 ? 10 : 6) <= size && body[at] != 0) h.fincomplete = notreadwhole();
      break;
    }
    if (read == RFrameRead::empty) continue;
    f.payload = framepayload(body, f);
    const std::size_t n = f.payload.size();
    const bool binary = isbinary(f.id);
    const std::size_t skip = textskip(f.id, f.payload);
    // Dropping an oversized frame would lose it on the next save.
    if (n > skip && n - skip > maxpayload) h.fincomplete = notreadwhole();
    const bool take = n > skip && n - skip <= maxpayload &&
                      f.start + f.size - skip + 9 <= tagsize && (!binary || readbinaryobjects);
    if (!take) continue;
    if (!binary) f.text = frametext(f.id, f.payload, skip);

    const TFrameDecoder decode = f.compressed ? nullptr : decoderfor(f.id);
    const bool consumed = decode != nullptr && decode(f, context);
    if (!consumed && version > 2 && f.id.size() == 4) keepframe(h, body, f, version, binary);
  }
  if (found.privrating)
    h.fTags.v_rating = *found.privrating;
  else if (found.ownrating)
    h.fTags.v_rating = *found.ownrating;
  else if (found.otherrating)
    h.fTags.v_rating = *found.otherrating;
  choosecomment(h);
  choosedate(h, version, found.tdrc);
}

bool TAdvancedID3::loadfromfile_id3v2(const std::string& filename, RTagtyp tagtyp_,
                                      bool readbinaryobjects) {
  TAdvancedDatahandler& h = fDataHandler;
  h.fError.clear();
  h.beginload(tagtyp_);
  std::size_t bodysize = 0;
  std::uint8_t flags = 0;
  Tbytes large;
  const std::uint8_t* body = h.bufRW.data();
  try {
    std::int64_t size = 0;
    const TUniqueFd fd = TAdvancedDatahandler::openforreading(filename, size);
    if (size <= 512) throw std::runtime_error(filename + " < " + "512");
    std::uint8_t header[10];
    if (::pread(fd.get(), header, 10, 0) != 10) throw std::runtime_error(errortext(errno));
    if (std::memcmp(header, "ID3", 3) != 0) return true;
    h.ftagpresent = true;
    h.ftagvers = header[3];
    flags = header[5];
    const std::size_t tagsize =
        static_cast<std::size_t>(synchsafetoint(header[6], header[7], header[8], header[9])) + 10;
    if (tagsize <= 10) throw std::runtime_error("id3v2 header len error [<10Bytes]");
    h.ftagsize = static_cast<std::int32_t>(tagsize);
    // The whole tag is read, however big: a save writes back what was read, and a tag read in
    // part would lose the rest. What does not fit the work buffer gets a buffer of its own.
    const std::size_t wanted = tagsize - 10;
    std::uint8_t* target = h.bufRW.data();
    if (wanted > h.bufRW.size()) {
      large.resize(std::min<std::size_t>(wanted, static_cast<std::size_t>(size - 10)));
      target = large.data();
    }
    const std::size_t room = wanted > h.bufRW.size() ? large.size() : wanted;
    while (bodysize < room) {
      const ssize_t got =
          ::pread(fd.get(), target + bodysize, room - bodysize, static_cast<off_t>(10 + bodysize));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) throw std::runtime_error(errortext(errno));
      if (got == 0) break;
      bodysize += static_cast<std::size_t>(got);
    }
    // A size beyond the end of the file: what is there is shown, but never saved as the tag.
    if (bodysize < wanted) h.fincomplete = notreadwhole();
    body = target;
  } catch (const std::exception& e) {
    h.fError = std::string(e.what()) + " (loadfromfileid3v2)";
    return false;
  }
  try {
    h.fMoreTags.clear();
    parseframes(h, body, bodysize, h.ftagvers, flags, readbinaryobjects);
    return true;
  } catch (const std::exception& e) {
    h.fError = std::string(e.what()) + "(loadfromfileid3v2)";
    return false;
  }
}

std::size_t TAdvancedID3::buildtag(TAdvancedDatahandler& h, bool writeunicode) {
  RAdvancedTags& t = h.fTags;
  for (std::string* field :
       {&t.Track, &t.Title, &t.Artist, &t.Album, &t.Year, &t.genre, &t.comment, &t.orgartist,
        &t.composer, &t.url, &t.copyright, &t.encoder, &t.bpm, &t.v_groups})
    *field = trim(*field);

  std::fill(h.bufRW.begin(), h.bufRW.begin() + 10, 0);
  TBuilder b(h.bufRW);
  auto text = [&](std::string_view id, const std::string& value) {
    if (!value.empty()) b.frame(id, encodetext(value, writeunicode));
  };
  text("TIT2", t.Title);
  text("TPE1", t.Artist);
  text("TALB", t.Album);
  text("TYER", t.Year);
  // The rest of the recording date, as version 2.3 keeps it, while the year is still its year.
  const std::string& date = t.recordingtime;
  const bool withdate = t.Year.size() == 4 && date.size() >= 10 && date.starts_with(t.Year) &&
                        date[4] == '-' && date[7] == '-' && alldigits(date.substr(5, 2)) &&
                        alldigits(date.substr(8, 2));
  const bool withtime = withdate && date.size() >= 16 && (date[10] == 'T' || date[10] == ' ') &&
                        date[13] == ':' && alldigits(date.substr(11, 2)) &&
                        alldigits(date.substr(14, 2));
  if (withdate) text("TDAT", date.substr(8, 2) + date.substr(5, 2));
  if (withtime) text("TIME", date.substr(11, 2) + date.substr(14, 2));
  text("TCON", t.genre);
  text("TRCK", t.Track);
  text("TOPE", t.orgartist);
  text("TCOM", t.composer);
  // URL frames carry no encoding byte and are ISO-8859-1 by definition; UTF-16 there would be
  // unreadable for every other program.
  if (!t.url.empty()) b.frame("WOAR", stringtobytes(t.url, codepage::ansi, false));
  if (!t.comment.empty()) {
    Tbytes comm{static_cast<std::uint8_t>(writeunicode ? 1 : 0)};
    const std::string language = t.commentlanguage.size() == 3 ? t.commentlanguage : commlanguage();
    if (language.size() >= 3) comm.insert(comm.end(), language.begin(), language.begin() + 3);
    // The empty description ends as its encoding demands: one zero byte, or for UTF-16 a
    // byte-order mark and two zero bytes, so that other programs find the text after it.
    if (writeunicode)
      comm.insert(comm.end(), {0xFF, 0xFE, 0x00, 0x00});
    else
      comm.push_back(0);
    const Tbytes body =
        stringtobytes(t.comment, writeunicode ? codepage::utf16le : codepage::ansi, writeunicode);
    comm.insert(comm.end(), body.begin(), body.end());
    b.frame("COMM", comm);
  }
  text("TCOP", t.copyright);
  text("TENC", t.encoder);
  text("TBPM", t.bpm);
  const bool rated = t.v_rating >= 1 && t.v_rating <= 5;
  if (rated || !t.v_groups.empty()) {
    Tbytes priv{0};
    const std::string content = std::string(owner) + std::string(separator) +
                                std::to_string(t.v_rating) + std::string(separator) + t.v_groups;
    const Tbytes low = stringtorawbytes(content);
    priv.insert(priv.end(), low.begin(), low.end());
    b.frame("PRIV", priv);
  }
  static constexpr std::uint8_t popm[] = {0, 1, 64, 128, 196, 255};
  const std::uint8_t popmrating = rated ? popm[t.v_rating] : 0;
  const bool ownpopmkept = std::any_of(h.fMoreTags.begin(), h.fMoreTags.end(), [](const auto& raw) {
    return raw.frametype == RTagtyp::tt_id3v2 && raw.framename == "POPM" &&
           !raw.frameiscompressedorencryped && ownpopmwithcount(raw.framewertraw);
  });
  if (rated && !ownpopmkept) {
    const std::string player(ownpopm);
    Tbytes payload(player.begin(), player.end());
    payload.push_back(0);
    payload.push_back(popmrating);
    b.frame("POPM", payload);
  }
  if (t.v_synchpos > 0) {
    const auto be = inttobe4(t.v_synchpos);
    b.frame("POSS", Tbytes{2, be[0], be[1], be[2], be[3]});
  }
  std::size_t covers = 0;
  for (const auto& cover : h.fCovers) {
    if (!cover.CoverStream || cover.CoverStream->empty() || cover.CoverMime.empty()) continue;
    if (++covers > maxcovers) break;
    // The description goes back as it was read; the encodings version 2.3 lacks become UTF-16.
    std::uint8_t encoding = cover.CoverDescEncoding;
    Tbytes description = cover.CoverDescription;
    if (encoding > 1) {
      description = stringtobytes(decodetext(encoding, description.data(), description.size()),
                                  codepage::utf16le, true);
      encoding = 1;
    }
    if (description.empty()) encoding = 0;
    Tbytes apic{encoding};
    apic.insert(apic.end(), cover.CoverMime.begin(), cover.CoverMime.end());
    apic.push_back(0);
    apic.push_back(cover.CoverType);
    apic.insert(apic.end(), description.begin(), description.end());
    apic.push_back(0);
    if (encoding == 1) apic.push_back(0);
    apic.insert(apic.end(), cover.CoverStream->begin(), cover.CoverStream->end());
    b.frame("APIC", apic);
  }
  std::size_t kept = 0;
  for (const auto& raw : h.fMoreTags) {
    if (raw.frametype != RTagtyp::tt_id3v2 || raw.framename.size() != 4) continue;
    if ((withdate && raw.framename == "TDAT") || (withtime && raw.framename == "TIME")) continue;
    if (++kept > maxkept) break;
    if (raw.framename == "POPM" && !raw.frameiscompressedorencryped &&
        ownpopmwithcount(raw.framewertraw)) {
      // Our rating with the play count the frame holds.
      Tbytes payload = raw.framewertraw;
      payload[ownpopm.size() + 1] = popmrating;
      b.frame(raw.framename, payload, raw.frameflags);
      continue;
    }
    b.frame(raw.framename, raw.framewertraw, raw.frameflags);
  }
  if (b.frames == 0) return 0;
  if (b.position + padding + 1 > maxbuildtag) throw std::runtime_error("TagSize error padding");
  b.reserve(padding + 1);
  std::fill(h.bufRW.begin() + static_cast<std::ptrdiff_t>(b.position),
            h.bufRW.begin() + static_cast<std::ptrdiff_t>(b.position + padding + 1), 0);
  const std::size_t size = b.position + padding + 1;
  std::memcpy(h.bufRW.data(), "ID3\x03\x00\x00", 6);
  const auto synchsafe = inttosynchsafe(static_cast<std::int32_t>(size - 10));
  std::memcpy(h.bufRW.data() + 6, synchsafe.data(), 4);
  return size;
}

bool TAdvancedID3::savetofile_id3v2(const std::string& filename, bool keintag,
                                    const PcbTagUserProcess& userprocesspointer,
                                    bool writeunicode) {
  TAdvancedDatahandler& h = fDataHandler;
  h.fError.clear();
  auto report = [&](const std::string& stage) {
    if (userprocesspointer) userprocesspointer(0, 0, stage);
  };
  report("Preset");
  TTempFile temp;
  const TWorkBufferSize restore(h.bufRW);
  try {
    std::int64_t size = 0;
    const TUniqueFd fd = TAdvancedDatahandler::openforreading(filename, size);
    if (size <= 512) throw std::runtime_error(filename + " < " + "512");
    std::uint8_t header[10];
    if (::pread(fd.get(), header, 10, 0) != 10) throw std::runtime_error(errortext(errno));
    std::int64_t oldsize = 0;
    if (std::memcmp(header, "ID3", 3) == 0) {
      const std::int64_t s = synchsafetoint(header[6], header[7], header[8], header[9]) + 10;
      if (s > 10) oldsize = s;
    }
    if (oldsize == 0 && keintag) return true;
    if (oldsize > 0) oldsize = oldtagend(fd.get(), size, header, oldsize);
    if (!keintag && !h.fincomplete.empty()) throw std::runtime_error(h.fincomplete);

    temp.create(TAdvancedDatahandler::FIO_createtmpfilename(filename));
    if (!keintag) {
      report("tagcreate");
      std::size_t tagsize = 0;
      try {
        tagsize = buildtag(h, writeunicode);
      } catch (const std::exception& e) {
        h.fError = std::string(e.what()) + " (createtagbuf)";
        throw std::runtime_error(h.fError);
      }
      temp.write(h.bufRW.data(), tagsize);
    }
    report("copydata");
    try {
      h.FIO_copyfiledata(fd.get(), temp, "(copy data)", userprocesspointer, oldsize, 0);
    } catch (const std::exception&) {
      throw std::runtime_error("Fehler beim kopieren der Daten (2)");
    }
    report("movefile");
    try {
      temp.replace(filename);
    } catch (const std::exception& e) {
      throw std::runtime_error(std::string("Fehler beim kopieren der Daten (move)") + ": " +
                               e.what());
    }
    return true;
  } catch (const std::exception& e) {
    h.fError = "savtofileid3v2: " + std::string(e.what());
    return false;
  }
}

}  // namespace kb
