/*
 * Reads Vorbis comments and pictures from FLAC files and the comment header of Ogg Vorbis files,
 * and writes them back into FLAC files only. On load, loadfromfile_vorbis reads the FLAC metadata
 * with readflachead, which walks it with flacblocks; parseflac then hands comment blocks to
 * parsecomments and picture blocks to parsepicture, which fill fTags, fMoreTags and fCovers of the
 * data handler. For Ogg, parseogg joins the page segments into the second packet and hands it to
 * parsecomments. On save, savetofile_vorbis refuses when the load set fincomplete, rebuilds the
 * metadata, writes it and the audio into a TTempFile and lets that replace the original.
 */
#include "tags/vorbis/vorbis.h"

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

// The longest single comment parsecomments accepts; one longer fails the whole comment block.
constexpr std::uint32_t maxcomment = 1048575;
// More comments than this are not read; so the writer never writes more.
constexpr std::uint32_t maxcomments = 250;
// The 24-bit length field of a metadata block.
constexpr std::size_t maxblock = 0xFFFFFF;
// Written as the vendor string of every comment block that buildcomments builds; the vendor string
// read from a file is skipped and not kept.
constexpr std::string_view vendor = "reference tag_advanced_vorbis";

// One table serves reading and writing through a pointer to a member of RAdvancedTags:
// `h.fTags.*n.field` picks the field. Because ORGANIZATION and COMPOSER both point at composer, a
// read keeps whichever comes later in the file, and buildcomments writes a non-empty composer
// under both names.
struct RVorbisName {
  std::string_view name;
  std::string RAdvancedTags::*field;
};

// Names read (ENCODED_USING also fills the encoder) and, in this order, written.
constexpr std::array<RVorbisName, 13> names = {{
    {"TITLE", &RAdvancedTags::Title},
    {"ARTIST", &RAdvancedTags::Artist},
    {"ALBUM", &RAdvancedTags::Album},
    {"TRACKNUMBER", &RAdvancedTags::Track},
    {"GENRE", &RAdvancedTags::genre},
    {"DATE", &RAdvancedTags::Year},
    {"COPYRIGHT", &RAdvancedTags::copyright},
    {"PERFORMER", &RAdvancedTags::orgartist},
    {"ORGANIZATION", &RAdvancedTags::composer},
    {"COMMENT", &RAdvancedTags::comment},
    {"BPM", &RAdvancedTags::bpm},
    {"ENCODER", &RAdvancedTags::encoder},
    {"COMPOSER", &RAdvancedTags::composer},
}};

// Vorbis comment lengths are little-endian: the bytes 0x2C 0x01 0x00 0x00 give 300.
std::uint32_t le32(const std::uint8_t* p) {
  return p[0] | (static_cast<std::uint32_t>(p[1]) << 8) | (static_cast<std::uint32_t>(p[2]) << 16) |
         (static_cast<std::uint32_t>(p[3]) << 24);
}
// FLAC picture fields are big-endian: the bytes 0x00 0x00 0x01 0x2C give 300.
std::uint32_t be32(const std::uint8_t* p) {
  return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
         (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}
void putle32(Tbytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void putbe32(Tbytes& b, std::uint32_t v) {
  for (int i = 3; i >= 0; --i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// Writes the 4-byte FLAC block header: type byte (0x80 set marks the last block), then a 24-bit
// big-endian length; 300 becomes 0x00 0x01 0x2C.
void putheader(Tbytes& b, std::uint8_t type, std::size_t length) {
  // A longer block would wrap its length and leave a file no decoder can read.
  if (length > maxblock)
    throw std::runtime_error(formattext(
        tr("Ein FLAC-Block darf höchstens 16777215 Bytes lang sein, dieser hätte %s Bytes"),
        {std::to_string(length)}));
  b.push_back(type);
  b.push_back(static_cast<std::uint8_t>(length >> 16));
  b.push_back(static_cast<std::uint8_t>(length >> 8));
  b.push_back(static_cast<std::uint8_t>(length));
}

// Why a save of what was read would lose data.
std::string notread() {
  return tr("Die Metadaten der Datei wurden nicht vollständig gelesen, sie wird nicht gespeichert");
}
std::string commentsnotread() {
  return tr(
      "Die Kommentare der Datei wurden nicht vollständig gelesen (mehr als 250 oder beschädigt), "
      "sie wird nicht gespeichert");
}

// A FLAC frame sync (0xFFF8 to 0xFFFB) means the audio has begun, so a walk whose last block lacks
// the last flag stops there instead of reading audio as headers.
bool audioframe(const std::uint8_t* p) {
  return p[0] == 0xFF && p[1] >= 0xF8 && p[1] <= 0xFB;
}

// The metadata blocks of a FLAC file: type, data offset and length, up to the audio.
struct RBlock {
  // The type without the last-block flag.
  std::uint8_t type;
  // Offset of the block's data, just past its 4-byte header.
  std::size_t offset;
  std::size_t length;
};
// `finished`: the walk came to the last block or to the audio, not to the end of the data.
std::vector<RBlock> flacblocks(const std::uint8_t* data, std::size_t size, std::size_t& end,
                               bool* finished = nullptr) {
  std::vector<RBlock> blocks;
  // Skips the "fLaC" marker; callers check it.
  std::size_t pos = 4;
  end = pos;
  if (finished != nullptr) *finished = false;
  while (pos + 4 <= size) {
    const std::uint8_t* h = data + pos;
    // Type 127 is invalid in FLAC, so it ends the walk like audio does.
    if ((h[0] & 0x7F) == 127 || audioframe(h)) {
      if (finished != nullptr) *finished = true;
      break;
    }
    // Lengths are not checked against `size`: `end` may lie beyond the data, and callers test that
    // (readflachead through head.end, parseflac through cut). A header 0x84 0x00 0x00 0x28 gives
    // type 4, length 40, and moves pos by 44.
    const std::size_t length = (static_cast<std::size_t>(h[1]) << 16) | (h[2] << 8) | h[3];
    blocks.push_back({static_cast<std::uint8_t>(h[0] & 0x7F), pos + 4, length});
    pos += 4 + length;
    end = pos;
    if (h[0] & 0x80) {
      if (finished != nullptr) *finished = true;
      break;
    }
  }
  return blocks;
}

// The metadata of a FLAC file, every block read whole (a picture may be up to 16 MiB, and there
// may be many): a save replaces comments and pictures, so it must have seen all of them.
constexpr std::size_t flacmetadatamax = 256u << 20;
struct RFlacHead {
  Tbytes bytes;
  std::vector<RBlock> blocks;
  std::size_t end = 0;    // where the audio begins
  bool flac = false;      // begins with the marker
  bool complete = false;  // every block lies inside `bytes`
};
// Reads 64 KiB first and grows the read until every block is inside or the limit of 256 MiB or the
// file size is reached. With a 200 KiB picture the first walk ends past 65536, so the next try
// wants max(end + 4, 131072) bytes; the extra 4 bytes let the next header be seen.
RFlacHead readflachead(int fd, std::size_t filesize) {
  RFlacHead head;
  const std::size_t limit = std::min(filesize, flacmetadatamax);
  std::size_t wanted = std::min<std::size_t>(limit, 65536);
  for (;;) {
    std::size_t have = head.bytes.size();
    head.bytes.resize(wanted);
    while (have < wanted) {
      const ssize_t got =
          ::pread(fd, head.bytes.data() + have, wanted - have, static_cast<off_t>(have));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) throw std::runtime_error(errortext(errno));
      if (got == 0) break;
      have += static_cast<std::size_t>(got);
    }
    head.bytes.resize(have);
    head.flac = have >= 4 && std::memcmp(head.bytes.data(), "fLaC", 4) == 0;
    if (!head.flac) return head;
    bool finished = false;
    head.blocks = flacblocks(head.bytes.data(), have, head.end, &finished);
    // Complete when the last block ends inside the bytes and the walk either stopped at the last
    // block or audio, or ran over the whole file.
    head.complete = head.end <= have && (finished || have >= filesize);
    // `have < wanted` means the file ended early, so reading more cannot help.
    if (head.complete || have < wanted || have >= limit) return head;
    wanted = std::min(limit, std::max(head.end + 4, have * 2));
  }
}

}  // namespace

// Parses a Vorbis comment list: vendor length and vendor, count, then length-prefixed "NAME=value"
// entries. Returns false on any entry that overruns the data, is empty or too long, or on more
// than 250 entries; a count of 0 is valid.
bool TAdvancedVORBIS::parsecomments(TAdvancedDatahandler& h, const std::uint8_t* data,
                                    std::size_t size) {
  std::size_t pos = 0;
  if (size < 4) return false;
  const std::uint32_t vendorlength = le32(data);
  // In size_t, so a vendor length near 2^32 cannot wrap pos back into the data.
  pos = 4 + static_cast<std::size_t>(vendorlength);
  if (pos + 4 > size) return false;
  const std::uint32_t count = le32(data + pos);
  pos += 4;
  if (count == 0) return true;
  if (count > maxcomments) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (pos + 4 > size) return false;
    const std::uint32_t length = le32(data + pos);
    if (length == 0 || length > maxcomment) return false;
    pos += 4;
    if (pos + length > size) return false;
    const std::uint8_t* payload = data + pos;
    pos += length;
    // Counts each entry with its 4-byte length.
    h.ftagsize += static_cast<std::int32_t>(length + 4);
    const std::string text = bytestostring(payload, length, codepage::utf8);
    const auto eq = text.find('=');
    if (eq == std::string::npos) continue;
    const std::string name = uppercaseascii(trim(text.substr(0, eq)));
    const std::string value = trim(text.substr(eq + 1));
    // Entries with an empty name or value are dropped and so not written back by a save.
    if (name.empty() || value.empty()) continue;
    bool mapped = false;
    for (const auto& n : names) {
      if (name == n.name) {
        h.fTags.*n.field = value;
        mapped = true;
      }
    }
    if (name == "ENCODED_USING") {
      h.fTags.encoder = value;
      mapped = true;
    }
    // Unknown names keep their exact payload bytes, which buildcomments writes back unchanged.
    if (!mapped) {
      RAdvancedRawTag raw;
      raw.frametype = RTagtyp::tt_vorbis;
      raw.framename = name;
      raw.framewertraw.assign(payload, payload + length);
      raw.framewertString = value;
      raw.DebugFrameLen = static_cast<std::int32_t>(length);
      h.fMoreTags.push_back(std::move(raw));
    }
  }
  return true;
}

void TAdvancedVORBIS::parsepicture(TAdvancedDatahandler& h, const std::uint8_t* data,
                                   std::size_t size) {
  // A block that ends before its image gives no cover; it never fails the whole tag.
  std::size_t pos = 0;
  // Once false, `next` returns 0 for every further field, so one check after a run of reads covers
  // them all.
  bool ok = true;
  auto next = [&]() -> std::uint32_t {
    if (!ok || pos + 4 > size) {
      ok = false;
      return 0;
    }
    const std::uint32_t v = be32(data + pos);
    pos += 4;
    return v;
  };
  const auto type = static_cast<std::uint8_t>(next() & 0xFF);
  const std::uint32_t mimelength = next();
  // Compared against `size - pos` (pos never exceeds size here), so a huge length cannot overflow
  // the sum.
  if (!ok || mimelength > size - pos) return;
  std::string mime;
  for (std::uint32_t i = 0; i < mimelength; ++i) mime += static_cast<char>(data[pos + i]);
  pos += mimelength;
  const std::uint32_t descriptionlength = next();
  if (!ok || descriptionlength > size - pos) return;
  // The description is skipped, so the cover is stored without it.
  pos += descriptionlength;
  for (int skip = 0; skip < 4; ++skip) next();  // width, height, depth, colours
  std::uint32_t imagelength = next();
  if (!ok) return;
  // A length with the high bit set is taken as 0, which gives no cover.
  if (imagelength & 0x80000000u) imagelength = 0;
  if (imagelength == 0 || imagelength > size - pos) return;
  auto image = std::make_shared<Tbytes>(data + pos, data + pos + imagelength);
  // CoverDescEncoding and CoverDescription keep their defaults.
  h.fCovers.push_back({type, covertypetext(type), std::move(image), mime});
}

void TAdvancedVORBIS::parseflac(TAdvancedDatahandler& h, const std::uint8_t* data,
                                std::size_t size) {
  // `end` is not needed here; the head's completeness is judged by the caller.
  if (size < 4 || std::memcmp(data, "fLaC", 4) != 0) return;
  std::size_t end = 0;
  const auto blocks = flacblocks(data, size, end);
  const RBlock* comments = nullptr;
  std::vector<const RBlock*> pictures;
  for (const auto& block : blocks) {
    // Should there be several comment blocks, the last one is parsed.
    if (block.type == 4) comments = &block;
    if (block.type == 6) pictures.push_back(&block);
  }
  if (comments != nullptr || !pictures.empty()) h.ftagpresent = true;
  // A block that runs past the data read was cut off, which makes a later save refuse rather than
  // lose it.
  const auto cut = [&](const RBlock& block) { return block.offset + block.length > size; };
  if (comments != nullptr) {
    if (cut(*comments))
      h.fincomplete = notread();
    else if (!parsecomments(h, data + comments->offset, comments->length))
      h.fincomplete = commentsnotread();
  }
  for (const RBlock* picture : pictures) {
    if (cut(*picture))
      h.fincomplete = notread();
    else
      parsepicture(h, data + picture->offset, picture->length);
  }
}

void TAdvancedVORBIS::parseogg(TAdvancedDatahandler& h, const std::uint8_t* data,
                               std::size_t size) {
  // The first page must hold the Vorbis identification packet (type byte 1 and "vorbis"), or
  // nothing is read.
  if (size < 35 || std::memcmp(data, "OggS", 4) != 0 || data[28] != 1 ||
      std::memcmp(data + 29, "vorbis", 6) != 0)
    return;
  // The packets of the stream, assembled from the segments of its pages: a comment packet that
  // runs over a page boundary is read whole.
  Tbytes packet;
  // Packet 0 is the identification header, packet 1 the comments; segments of 255 bytes continue a
  // packet and a shorter one ends it, so a 600-byte packet arrives as 255, 255 and 90.
  int index = 0;
  std::size_t pos = 0;
  // A page whose segment table runs past the data read ends the walk without comments and without
  // setting fincomplete.
  while (pos + 27 <= size && std::memcmp(data + pos, "OggS", 4) == 0) {
    const std::size_t segments = data[pos + 26];
    if (pos + 27 + segments > size) break;
    const std::uint8_t* table = data + pos + 27;
    std::size_t body = pos + 27 + segments;
    for (std::size_t s = 0; s < segments; ++s) {
      const std::size_t length = table[s];
      if (body + length > size) return;
      if (index == 1) packet.insert(packet.end(), data + body, data + body + length);
      body += length;
      if (length < 255) {
        if (index == 1) {
          if (packet.size() >= 7 && packet[0] == 3 &&
              std::memcmp(packet.data() + 1, "vorbis", 6) == 0) {
            h.ftagpresent = true;
            // The result is not checked: entries parsed before a damaged one are kept, and
            // fincomplete stays empty.
            parsecomments(h, packet.data() + 7, packet.size() - 7);
          }
          return;
        }
        ++index;
      }
    }
    pos = body;
  }
}

// Files of 512 bytes or less are an error. Any tag type but tt_vorbis takes the FLAC path, where a
// file without the marker loads nothing and still returns true.
bool TAdvancedVORBIS::loadfromfile_vorbis(const std::string& filename, RTagtyp tagtyp_) {
  TAdvancedDatahandler& h = fDataHandler;
  h.fError.clear();
  h.beginload(tagtyp_);
  try {
    std::int64_t size = 0;
    const TUniqueFd fd = TAdvancedDatahandler::openforreading(filename, size);
    if (size <= 512) throw std::runtime_error(filename + " < " + "512");
    if (tagtyp_ != RTagtyp::tt_vorbis) {
      const RFlacHead head = readflachead(fd.get(), static_cast<std::size_t>(size));
      if (!head.flac) return true;
      parseflac(h, head.bytes.data(), head.bytes.size());
      if (!head.complete) h.fincomplete = notread();
      return true;
    }
    // An Ogg comment packet may hold pictures: read on beyond the first 100 KiB when it does.
    const std::size_t limit = std::min<std::size_t>(static_cast<std::size_t>(size), h.bufRW.size());
    std::size_t have = 0;
    while (have < limit) {
      const ssize_t got =
          ::pread(fd.get(), h.bufRW.data() + have, limit - have, static_cast<off_t>(have));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) throw std::runtime_error(errortext(errno));
      if (got == 0) break;
      have += static_cast<std::size_t>(got);
    }
    parseogg(h, h.bufRW.data(), have);
    return true;
  } catch (const std::exception& e) {
    h.fError = std::string(e.what()) + " (loadfromfile_vorbis)";
    return false;
  }
}

// Writes the vendor, then the table fields in table order with empty ones left out, then the raw
// vorbis entries kept from the load.
Tbytes TAdvancedVORBIS::buildcomments(const TAdvancedDatahandler& h) {
  Tbytes block;
  putle32(block, static_cast<std::uint32_t>(vendor.size()));
  block.insert(block.end(), vendor.begin(), vendor.end());
  std::vector<Tbytes> comments;
  for (const auto& n : names) {
    const std::string& value = h.fTags.*n.field;
    if (value.empty()) continue;
    const std::string text = std::string(n.name) + "=" + value;
    comments.emplace_back(text.begin(), text.end());
  }
  for (const auto& raw : h.fMoreTags)
    if (raw.frametype == RTagtyp::tt_vorbis && !raw.framewertraw.empty())
      comments.push_back(raw.framewertraw);
  // The reader stops at 250, so a larger block could not be read back.
  if (comments.size() > maxcomments)
    throw std::runtime_error(tr("Mehr als 250 Kommentare können nicht gespeichert werden"));
  putle32(block, static_cast<std::uint32_t>(comments.size()));
  for (const auto& c : comments) {
    putle32(block, static_cast<std::uint32_t>(c.size()));
    block.insert(block.end(), c.begin(), c.end());
  }
  return block;
}

// Only FLAC files are written: for an Ogg file the head lacks the marker and the save fails with
// "no FLAC file". keintag and tagtyp_ are not used.
bool TAdvancedVORBIS::savetofile_vorbis(const std::string& filename, bool keintag, RTagtyp tagtyp_,
                                        const PcbTagUserProcess& userprocesspointer) {
  (void)keintag;
  (void)tagtyp_;
  TAdvancedDatahandler& h = fDataHandler;
  h.fError.clear();
  RAdvancedTags& t = h.fTags;
  // url is trimmed but has no name in the table, so it is not written.
  for (std::string* field : {&t.Track, &t.Title, &t.Artist, &t.Album, &t.Year, &t.genre, &t.comment,
                             &t.orgartist, &t.composer, &t.url, &t.copyright, &t.encoder, &t.bpm})
    *field = trim(*field);
  auto report = [&](const std::string& stage) {
    if (userprocesspointer) userprocesspointer(0, 0, stage);
  };
  report("Preset");
  TTempFile temp;
  try {
    // A load that could not see all metadata would lose blocks on a save, so it is refused here.
    if (!h.fincomplete.empty()) throw std::runtime_error(h.fincomplete);
    std::int64_t size = 0;
    const TUniqueFd fd = TAdvancedDatahandler::openforreading(filename, size);
    if (size <= 512) throw std::runtime_error(filename + " < " + "512");
    const RFlacHead head = readflachead(fd.get(), static_cast<std::size_t>(size));
    if (!head.flac) throw std::runtime_error("no FLAC file");
    if (!head.complete) throw std::runtime_error(notread());
    report("CopyMetaBlockData");
    // The new metadata starts with the "fLaC" marker.
    Tbytes out(head.bytes.begin(), head.bytes.begin() + 4);
    for (const auto& block : head.blocks) {
      // Padding (1), comments (4) and pictures (6) are dropped and rebuilt; every other block
      // keeps its order and bytes, and its header is written without the last flag.
      if (block.type == 1 || block.type == 4 || block.type == 6) continue;
      putheader(out, block.type, block.length);
      out.insert(out.end(), head.bytes.begin() + static_cast<std::ptrdiff_t>(block.offset),
                 head.bytes.begin() + static_cast<std::ptrdiff_t>(block.offset + block.length));
    }
    report("CreateTagFrame");
    const Tbytes comments = buildcomments(h);
    putheader(out, 4, comments.size());
    out.insert(out.end(), comments.begin(), comments.end());
    report("CreateCoverFrame");
    for (const auto& cover : h.fCovers) {
      if (!cover.CoverStream || cover.CoverStream->empty()) continue;
      const Tbytes mime = stringtobytes(cover.CoverMime, codepage::ansi, false);
      const RImageInfo info = probeimage(*cover.CoverStream);
      Tbytes picture;
      putbe32(picture, cover.CoverType);
      putbe32(picture, static_cast<std::uint32_t>(mime.size()));
      picture.insert(picture.end(), mime.begin(), mime.end());
      // Description length 0: a description read or set is not written.
      putbe32(picture, 0);
      putbe32(picture, info.width);
      putbe32(picture, info.height);
      putbe32(picture, info.depth);
      // Colour count 0, as for a non-indexed image.
      putbe32(picture, 0);
      putbe32(picture, static_cast<std::uint32_t>(cover.CoverStream->size()));
      picture.insert(picture.end(), cover.CoverStream->begin(), cover.CoverStream->end());
      putheader(out, 6, picture.size());
      out.insert(out.end(), picture.begin(), picture.end());
    }
    // 0x81 is padding with the last-block flag; it ends the metadata, which is why no earlier
    // block carries the flag.
    putheader(out, 0x81, 256);
    out.resize(out.size() + 256, 0);
    // Built whole before the temporary file exists: a block that cannot be written leaves
    // nothing behind.
    temp.create(TAdvancedDatahandler::FIO_createtmpfilename(filename));
    temp.write(out);
    report("CopyAudioData");
    // Copies the audio from head.end, the first byte after the old metadata.
    h.FIO_copyfiledata(fd.get(), temp, "CopyAudioData", userprocesspointer,
                       static_cast<std::int64_t>(head.end), 0);
    report("movefile");
    // Any throw before this point leaves `temp` unreplaced, and its destructor removes the file.
    temp.replace(filename);
    return true;
  } catch (const std::exception& e) {
    // Every failure of the save lands here as fError with a false result.
    h.fError = "savtofileid3v2: " + std::string(e.what());
    return false;
  }
}

}  // namespace kb
