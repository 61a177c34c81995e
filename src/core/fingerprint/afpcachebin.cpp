/*
 * Reads and writes a binary fingerprint cache in which each entry is a start byte, a 16-bit
 * little-endian payload length, a run of tagged items and an end byte. Init lists the matching
 * files of a folder in name order, opens them, and has scanfile walk each file piece by piece. The
 * scan cuts each file into entries, records every entry's offset and length, and hands each valid
 * entry of a revision above '4' to the callback. The global index numbers all entries of all files
 * in scan order. readentry maps such a number back to a file and offset, rereads the bytes and
 * parses them again under the same recursive mutex.
 */
#include "fingerprint/afpcachebin.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "fingerprint/bitstream7.h"
#include "foundation/fileprimitives.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "platform/codepages.h"

namespace kb {

namespace {

constexpr std::uint8_t entrystart = 0xF0;
constexpr std::uint8_t idtag = 0xF1;
constexpr std::uint8_t chartag = 0xF2;
constexpr std::uint8_t seriestag = 0xF9;
constexpr std::uint8_t entryend = 0xFF;
constexpr std::size_t idlength = 30;
constexpr std::size_t maxitems = 10;

std::runtime_error malformed() {
  return std::runtime_error(formattext(tr("Fehler beim Konvertieren des AFP Datensatzes: %s %s"),
                                       {"", "afpds_start/stop"}));
}

void putlength(std::string& out, std::size_t length) {
  out += static_cast<char>(length & 0xFF);
  out += static_cast<char>((length >> 8) & 0xFF);
}

}  // namespace

// Items are told apart by position as well as by tag: item 1 is the id, items 2 and 3 are single
// characters (revision, then type), and items 4 and 5 are the two packed series. Parsing starts
// after the start byte and the two length bytes. It stops at the end mark, an unknown tag, the
// tenth item, or a field cut off by the end of the buffer; field lengths are clamped to the bytes
// left.
RAfpCacheEntry TAfpCacheBin::parseentry(const std::uint8_t* data, std::size_t size) {
  if (size < 4 || data[0] != entrystart || data[size - 1] != entryend) throw malformed();
  RAfpCacheEntry entry;
  std::size_t pos = 3;
  for (std::size_t item = 1; item <= maxitems && pos < size; ++item) {
    const std::uint8_t tag = data[pos++];
    if (tag == idtag) {
      // The id fills a fixed 30-byte field padded with zero bytes. The text ends at the first zero
      // and is decoded from the ANSI code page; an id that does not decode leaves fguid empty.
      const std::size_t length = std::min(idlength, size - pos);
      const auto* end = std::find(data + pos, data + pos + length, std::uint8_t{0});
      const auto text =
          decodecodepage(data + pos, static_cast<std::size_t>(end - (data + pos)), codepage::ansi);
      if (item == 1 && text) entry.fguid = *text;
      pos += length;
    } else if (tag == chartag) {
      if (pos >= size) break;
      if (item == 2) entry.rev = static_cast<char>(data[pos]);
      if (item == 3) entry.afp.typ = static_cast<char16_t>(data[pos]);
      pos += 1;
    } else if (tag == seriestag) {
      if (pos + 2 > size) break;
      const std::size_t length = data[pos] | (static_cast<std::size_t>(data[pos + 1]) << 8);
      pos += 2;
      const std::size_t take = std::min(length, size - pos);
      if (item == 4) entry.afp.p1 = TBitStream7::Decode(data + pos, take);
      if (item == 5) entry.afp.p2 = TBitStream7::Decode(data + pos, take);
      pos += take;
    } else {
      break;  // the end mark or something unknown: no more items
    }
  }
  // An empty id, revision '0', type ' ' or an empty series leaves the entry invalid, and both the
  // scan callback and readentry then pass it over.
  entry.valid = !entry.fguid.empty() && entry.rev != '0' && entry.afp.typ != u' ' &&
                !entry.afp.p1.empty() && !entry.afp.p2.empty();
  entry.afp.loaded = entry.valid;
  return entry;
}

// Builds the layout parseentry reads: start byte, two length bytes, the 30-byte id field (all zero
// here), two character items and two series items. Each series is written as its tag, a 16-bit
// little-endian byte count and the packed bytes; only the low byte of the type is kept.
std::string TAfpCacheBin::afptoafpcacheentry(char rev, const RAFP& afp) {
  std::string out;
  out += static_cast<char>(entrystart);
  out += std::string(2, '\0');
  out += static_cast<char>(idtag);
  out += std::string(idlength, '\0');
  out += static_cast<char>(chartag);
  out += rev;
  out += static_cast<char>(chartag);
  out += static_cast<char>(afp.typ & 0xFF);
  for (const auto* series : {&afp.p1, &afp.p2}) {
    const auto packed = TBitStream7::Encode(*series);
    out += static_cast<char>(seriestag);
    putlength(out, packed.size());
    out.append(packed.begin(), packed.end());
  }
  out += static_cast<char>(entryend);
  // The length covers everything after the three header bytes, so it can only be filled in last;
  // packed series of 10 and 12 bytes give 3 + 31 + 4 + 13 + 15 + 1 = 67 bytes and a payload of 64,
  // stored as 64, 0.
  const std::size_t payload = out.size() - 3;
  if (payload > 0xFFFF) throw std::length_error("afptoafpcacheentry: entry too long");
  out[1] = static_cast<char>(payload & 0xFF);
  out[2] = static_cast<char>(payload >> 8);
  return out;
}

// A folder that cannot be opened yields no files and no error, while a matching file that cannot
// be opened throws with its errno. The abort flag is not cleared here, so after Abort no file is
// scanned.
void TAfpCacheBin::Init(const std::string& apfcachepath, TAfpCacheCallback AfpCacheCallback) {
  fAfpCacheCallback = std::move(AfpCacheCallback);
  fAfpCacheFiles.clear();
  fAfpCacheGlobalIndex.clear();
  const std::string folder = includetrailingdelim(apfcachepath);
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir))
      if (::fnmatch(getAfpCacheFilesFilter().c_str(), entry->d_name, 0) == 0)
        names.emplace_back(entry->d_name);
    ::closedir(dir);
  }
  // The listing order of a folder is arbitrary here; name order keeps the global index stable.
  std::sort(names.begin(), names.end());
  for (const auto& name : names) {
    auto file = std::make_unique<TAfpCacheFile>();
    file->Filename = folder + name;
    file->fd.reset(::open(file->Filename.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file->fd.valid())
      throw std::runtime_error(formattext(tr("Fehler beim öffnen der AFP Cache Datei %s : %d"),
                                          {file->Filename, std::to_string(errno)}));
    fAfpCacheFiles.push_back(std::move(file));
  }
  // fdsglobindex counts entries across all files and gives each entry its global number, so the
  // files must be scanned in list order.
  fdsglobindex = 0;
  for (std::size_t i = 0; i < fAfpCacheFiles.size() && !FbAbort; ++i) scanfile(i);
  fAfpCacheGlobalIndex.resize(static_cast<std::size_t>(fdsglobindex));
}

void TAfpCacheBin::scanfile(std::size_t i) {
  TAfpCacheFile& file = *fAfpCacheFiles[i];
  try {
    struct stat st {};
    if (::fstat(file.fd.get(), &st) != 0) throw std::runtime_error(errortext(errno));
    // Pieces of up to 10 MiB; a small file needs no bigger buffer than itself.
    std::vector<std::uint8_t> piece(
        std::clamp<std::size_t>(static_cast<std::size_t>(st.st_size), 1, scanbuffer));
    std::vector<std::uint8_t> entry;
    entry.reserve(entrybuffer);
    std::size_t wanted = 0;  // total length of the entry being collected, 0 outside an entry
    std::int64_t entrystartoffset = 0;
    std::int32_t dsindex = 0;
    std::int64_t offset = 0;
    for (;;) {
      const ssize_t got = ::pread(file.fd.get(), piece.data(), piece.size(), offset);
      if (got < 0) throw std::runtime_error(errortext(errno));
      if (got == 0) break;
      std::size_t k = 0;
      while (k < static_cast<std::size_t>(got) && !FbAbort) {
        // Each entry must begin right where the previous one ended; any other byte there ends the
        // scan of the file with an error.
        if (entry.empty()) {
          if (piece[k] != entrystart) throw std::runtime_error("afpds_start");
          entrystartoffset = offset + static_cast<std::int64_t>(k);
          wanted = 0;
        }
        // The three header bytes are gathered one at a time because they may straddle two pieces;
        // once all three are in, the total is known, e.g. length bytes 0x40 0x00 give 3 + 64 = 67.
        if (wanted == 0) {
          entry.push_back(piece[k++]);
          if (entry.size() == 3)
            wanted = 3 + (entry[1] | (static_cast<std::size_t>(entry[2]) << 8));
          continue;
        }
        // The entry buffer survives across reads, so an entry split by a piece boundary is
        // completed from the next pread.
        const std::size_t take = std::min(wanted - entry.size(), static_cast<std::size_t>(got) - k);
        entry.insert(entry.end(), piece.begin() + static_cast<std::ptrdiff_t>(k),
                     piece.begin() + static_cast<std::ptrdiff_t>(k + take));
        k += take;
        if (entry.size() < wanted) continue;
        // The mutex is held across the callback; being recursive, it lets the callback call Get on
        // this object.
        std::lock_guard guard(FCriticalsection);
        // Entries are indexed before parsing and whether valid or not, so global numbers count
        // every entry in the files, not only those given to the callback.
        file.FileIndex.push_back({entrystartoffset, static_cast<std::int32_t>(entry.size())});
        fAfpCacheGlobalIndex.push_back({static_cast<std::int32_t>(i), dsindex});
        const RAfpCacheEntry parsed = parseentry(entry.data(), entry.size());
        if (parsed.valid && parsed.rev > '4' && fAfpCacheCallback)
          fAfpCacheCallback(static_cast<std::int32_t>(i), dsindex, fdsglobindex, parsed.fguid,
                            parsed.afp);
        ++dsindex;
        ++fdsglobindex;
        entry.clear();
        wanted = 0;
      }
      if (FbAbort) break;
      offset += got;
    }
    // An entry cut off by the end of the file is left out.
  } catch (const std::exception& e) {
    throw std::runtime_error(
        "AfpCache DoConvert(): " +
        formattext(tr("Fehler beim Konvertieren des AFP Cache: %s %s"), {file.Filename, e.what()}));
  }
}

// Returns false for an unknown number, a short read or a malformed entry. Otherwise it applies the
// same validity and revision rule as the scan callback, so entry can be filled even when false is
// returned.
bool TAfpCacheBin::readentry(std::int64_t dsglobindex, RAfpCacheEntry& entry) {
  std::lock_guard guard(FCriticalsection);
  if (dsglobindex < 0 || dsglobindex >= static_cast<std::int64_t>(fAfpCacheGlobalIndex.size()))
    return false;
  const auto& glob = fAfpCacheGlobalIndex[static_cast<std::size_t>(dsglobindex)];
  const TAfpCacheFile& file = *fAfpCacheFiles[static_cast<std::size_t>(glob.fileindex)];
  const TAfpCacheFileIndexItem& item = file.FileIndex[static_cast<std::size_t>(glob.dsindex)];
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(item.len));
  if (::pread(file.fd.get(), buffer.data(), buffer.size(), item.offset) !=
      static_cast<ssize_t>(buffer.size()))
    return false;
  try {
    entry = parseentry(buffer.data(), buffer.size());
  } catch (const std::exception&) {
    return false;
  }
  return entry.valid && entry.rev > '4';
}

// fguid is set even on failure: empty when nothing was parsed, or the id of an entry that failed
// the validity or revision check.
bool TAfpCacheBin::Get(std::int64_t dsglobindex, std::string& fguid) {
  RAfpCacheEntry entry;
  const bool ok = readentry(dsglobindex, entry);
  fguid = entry.fguid;
  return ok;
}

bool TAfpCacheBin::Get(std::int64_t dsglobindex, std::string& fguid, RAFP& afp) {
  afp = RAFP::blank();
  RAfpCacheEntry entry;
  const bool ok = readentry(dsglobindex, entry);
  fguid = entry.fguid;
  if (ok) afp = entry.afp;
  return ok;
}

}  // namespace kb
