/*
 * Reads, writes and removes the 128-byte ID3v1 block at the end of a file whose extension is one
 * of the supported audio types. The methods that touch a file open it themselves and use
 * positioned reads and writes at the size minus 128, so no file offset carries over between calls,
 * and files of 200 bytes or less are refused. Loading resets the object with cleanup and fills
 * fTags through parseid3v1. Saving rebuilds the whole block from fTags and either overwrites an
 * existing or all-zero last block or appends a new one. Failures are caught and kept as the error
 * text, with the operation's name appended.
 */
#include "tags/simpletag.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "foundation/fileprimitives.h"
#include "foundation/texts.h"
#include "foundation/uniquefd.h"
#include "mediainfo/filetypes.h"
#include "platform/fileops.h"

namespace kb {

namespace {

constexpr std::int64_t tagsize = 128;
// Files this size or smaller are refused by load, save and remove, and report no tag in taginfile.
constexpr std::int64_t minimumfile = 200;

// Support depends on the extension alone, checked against the MP3, MP2, AIFF and AAC lists.
bool supported(const std::string& filename) {
  const RFileTypes& t = filetypes();
  return extinlist(filename, t.ftmp3) || extinlist(filename, t.ftmp2) ||
         extinlist(filename, t.ftaiff) || extinlist(filename, t.ftaac);
}

std::string notfound(const std::string& filename) {
  return filename + " " + tr("Datei nicht gefunden");
}

// Turns the current errno into an exception that carries its text.
[[noreturn]] void failerrno() {
  throw std::runtime_error(errortext(errno));
}

// The size comes from seeking to the end; moving the offset does no harm because every read and
// write here is positioned.
std::int64_t filesize(int fd) {
  const off_t size = ::lseek(fd, 0, SEEK_END);
  if (size < 0) failerrno();
  return size;
}

// A read that returns fewer bytes than asked for counts as a failure.
void readexact(int fd, std::uint8_t* buffer, std::int64_t count, std::int64_t offset) {
  if (::pread(fd, buffer, static_cast<std::size_t>(count), offset) != count) failerrno();
}

// The file opened for changing its last block, and its size; a file too small to hold audio
// besides the tag is refused.
TUniqueFd openforwrite(const std::string& filename, std::int64_t& size) {
  TUniqueFd fd(::open(filename.c_str(), O_RDWR | O_CLOEXEC));
  if (!fd.valid()) failerrno();
  size = filesize(fd.get());
  if (size <= minimumfile) throw std::runtime_error(filename + " <= 200 Bytes!");
  return fd;
}

}  // namespace

// Read and write support are always the same.
void TSimpleTag::tagsupport(const std::string& filename, bool& supportread, bool& supportwrite) {
  supportread = supportwrite = supported(filename);
}

// Checks only for the "TAG" mark in the last 128 bytes; an open failure or a small file gives
// false, never an error text.
bool TSimpleTag::taginfile(const std::string& filename) {
  TUniqueFd fd(::open(filename.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return false;
  const off_t size = ::lseek(fd.get(), 0, SEEK_END);
  if (size <= minimumfile) return false;
  std::uint8_t head[3];
  return ::pread(fd.get(), head, 3, size - tagsize) == 3 && std::memcmp(head, "TAG", 3) == 0;
}

void TSimpleTag::cleanup() {
  fError.clear();
  ftagtyp = RTagtyp::tt_unsupported;
  ftagvers = 0;
  ftagsize = 0;
  ftagpresent = false;
  fTags = RSimpleTags{};
}

// ID3v1.1 layout: title at 3, artist at 33 and album at 63 (30 bytes each), year at 93 (4 bytes),
// comment at 97 (28 bytes), track byte 126, genre byte 127; texts are decoded as ANSI and trimmed.
bool parseid3v1(const std::uint8_t* block, RSimpleTags& tags) {
  if (std::memcmp(block, "TAG", 3) != 0) return false;
  const std::size_t n = tagsize;
  tags.Title = trim(buftostring(block, n, 3, 30, codepage::ansi));
  tags.Artist = trim(buftostring(block, n, 33, 30, codepage::ansi));
  tags.Album = trim(buftostring(block, n, 63, 30, codepage::ansi));
  tags.Year = trim(buftostring(block, n, 93, 4, codepage::ansi));
  tags.comment = trim(buftostring(block, n, 97, 28, codepage::ansi));
  // The track byte becomes decimal text, so 0 gives "0"; a genre byte outside the table, such as
  // 255, gives an empty genre.
  tags.Track = std::to_string(block[126]);
  tags.genre = trim(genrename(block[127]));
  return true;
}

bool TSimpleTag::loadfromfile(const std::string& filename) {
  fError.clear();
  cleanup();
  if (!fileexists(filename)) {
    fError = notfound(filename);
    return false;
  }
  // An unsupported extension is not an error: the result is true and the type stays unsupported.
  if (!supported(filename)) return true;
  // Type, version and size are set before reading, so a supported file reports them even when it
  // has no tag.
  ftagtyp = RTagtyp::tt_id3v1;
  ftagvers = 1;
  ftagsize = tagsize;
  ftagpresent = false;
  try {
    TUniqueFd fd(::open(filename.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) failerrno();
    const std::int64_t size = filesize(fd.get());
    if (size <= minimumfile) throw std::runtime_error(filename + " <= 200 Bytes!");
    std::array<std::uint8_t, tagsize> block{};
    readexact(fd.get(), block.data(), tagsize, size - tagsize);
    if (!parseid3v1(block.data(), fTags)) return true;
    ftagpresent = true;
    return true;
  } catch (const std::exception& e) {
    fError = std::string(e.what()) + " (loadfromfileid3v1)";
    return false;
  }
}

bool TSimpleTag::preparewrite(const std::string& filename) {
  fError.clear();
  if (!fileexists(filename)) {
    fError = notfound(filename);
    return false;
  }
  // The read-only flag is cleared before the extension check, so it is also cleared on a file that
  // is then refused.
  removereadonly(filename);
  if (!supported(filename)) return false;
  return true;
}

namespace {

// The track byte of the block; throws for a text that is no number.
std::uint8_t tracknumber(const std::string& text) {
  const std::string tracktext = trim(text);
  // An empty track gives 0, the byte for no track.
  if (tracktext.empty()) return 0;
  // "3/12" (track of total, as the advanced tags carry it) counts as track 3.
  const std::string number = tracktext.substr(0, tracktext.find('/'));
  const auto value = parseint32(trim(number));
  if (!value) throw std::runtime_error("'" + tracktext + "' is not a valid integer value");
  // Values above 255 give 0: "300" writes no track.
  return *value > 255 ? 0 : static_cast<std::uint8_t>(*value & 0xFF);
}

}  // namespace

bool TSimpleTag::writable() {
  try {
    // Runs the same conversion savetofile uses and keeps only whether it threw.
    tracknumber(fTags.Track);
    return true;
  } catch (const std::exception& e) {
    fError = std::string(e.what()) + " (savetofile)";
    return false;
  }
}

bool TSimpleTag::savetofile(const std::string& filename) {
  if (!preparewrite(filename)) return false;
  try {
    std::int64_t size = 0;
    TUniqueFd fd = openforwrite(filename, size);
    std::array<std::uint8_t, tagsize> last{};
    readexact(fd.get(), last.data(), tagsize, size - tagsize);
    const bool replace = std::memcmp(last.data(), "TAG", 3) == 0;
    const bool empty = std::all_of(last.begin(), last.end(), [](std::uint8_t b) { return b == 0; });
    // The block goes over an existing tag or an all-zero last block, otherwise after the end: a
    // 5000-byte file with a tag gets it at 4872, one without at 5000.
    const std::int64_t position = (replace || empty) ? size - tagsize : size;

    // Both values are worked out before the block is built, so a bad track number fails before
    // anything is written; an unknown or empty genre becomes 255.
    const std::uint8_t track = tracknumber(fTags.Track);
    const std::uint8_t genre = genreindex(fTags.genre);

    std::array<std::uint8_t, tagsize> block{};
    std::memcpy(block.data(), "TAG", 3);
    // Each field gets its own start position; text is encoded as ANSI, cut to the field length or
    // padded with zeros, so a 40-character title keeps its first 30 bytes.
    auto put = [&](const std::string& text, std::int32_t at, std::int32_t length) {
      std::int32_t pos = at;
      if (!StringToBuf(text, block.data(), block.size(), pos, length, 0))
        throw std::runtime_error("StringToBuf() error");
    };
    put(fTags.Title, 3, 30);
    put(fTags.Artist, 33, 30);
    put(fTags.Album, 63, 30);
    put(fTags.Year, 93, 4);
    put(fTags.comment, 97, 28);
    // A zero here makes byte 126 read as the track number.
    block[125] = 0;
    block[126] = track;
    block[127] = genre;
    if (::pwrite(fd.get(), block.data(), block.size(), position) != tagsize) failerrno();
    // The descriptor is closed explicitly so that a failing close is reported as an error.
    if (::close(fd.release()) != 0) failerrno();
    return true;
  } catch (const std::exception& e) {
    fError = std::string(e.what()) + " (savetofile)";
    return false;
  }
}

// Blanks the block in place: after cleanup every field is empty, so savetofile writes "TAG" with
// zeroed texts, track 0 and genre 255.
bool TSimpleTag::kill(const std::string& filename) {
  if (!preparewrite(filename)) return false;
  cleanup();
  return savetofile(filename);
}

bool TSimpleTag::remove(const std::string& filename) {
  if (!preparewrite(filename)) return false;
  try {
    std::int64_t size = 0;
    TUniqueFd fd = openforwrite(filename, size);
    std::uint8_t head[3];
    readexact(fd.get(), head, 3, size - tagsize);
    // A file without the mark has nothing to cut, and the result is true.
    if (std::memcmp(head, "TAG", 3) != 0) return true;
    // One step that only drops the block: the file is never without its audio.
    if (::ftruncate(fd.get(), size - tagsize) != 0 || ::fsync(fd.get()) != 0) failerrno();
    if (::close(fd.release()) != 0) failerrno();
    // The object is reset only after the cut has succeeded.
    cleanup();
    return true;
  } catch (const std::exception& e) {
    fError = std::string(e.what()) + " (remove)";
    return false;
  }
}

}  // namespace kb
