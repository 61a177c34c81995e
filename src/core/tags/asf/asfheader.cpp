/*
 * Parses the attributes of an ASF header and writes them back by rebuilding that header. read
 * loads the whole header object and parse walks its child objects, recursing into the header
 * extension, which turns each descriptive record into an RAsfAttribute tagged with the object it
 * came from. The set and remove methods then change that list. write reassembles the header from
 * the saved raw bytes: the content and extended content description are rebuilt from the list, the
 * metadata objects are regenerated in place, and every other object is copied unchanged. It then
 * fixes the sizes and counts, and streams the new header plus the rest of the file through a
 * temporary file.
 */
#include "tags/asf/asfheader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

#include "foundation/fileprimitives.h"
#include "foundation/texts.h"
#include "foundation/uniquefd.h"
#include "tags/datahandler.h"
#include "tags/tagdefinitions.h"

namespace kb {

namespace {

using Guid = std::array<std::uint8_t, 16>;

// Each object starts with one of these 16-byte identifiers, which isguid compares against; the
// 64-bit object size follows at offset 16 and the payload starts at 24.
constexpr Guid headerobject = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                               0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr Guid contentdescription = {0x33, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                     0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr Guid extendedcontent = {0x40, 0xA4, 0xD0, 0xD2, 0x07, 0xE3, 0xD2, 0x11,
                                  0x97, 0xF0, 0x00, 0xA0, 0xC9, 0x5E, 0xA8, 0x50};
constexpr Guid headerextension = {0xB5, 0x03, 0xBF, 0x5F, 0x2E, 0xA9, 0xCF, 0x11,
                                  0x8E, 0xE3, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
constexpr Guid metadata = {0xEA, 0xCB, 0xF8, 0xC5, 0xAF, 0x5B, 0x77, 0x48,
                           0x84, 0x67, 0xAA, 0x8C, 0x44, 0xFA, 0x4C, 0xCA};
constexpr Guid metadatalibrary = {0x94, 0x1C, 0x23, 0x44, 0x98, 0x94, 0xD1, 0x49,
                                  0xA1, 0x41, 0x1D, 0x13, 0x4E, 0x45, 0x70, 0x54};
constexpr Guid fileproperties = {0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11,
                                 0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};

// The fixed order of the five length fields and texts in the content description object; both
// parse and write index by position.
constexpr const char* cdnames[5] = {"Title", "Author", "Copyright", "Description", "Rating"};
// The upper bound on the header size that read accepts before allocating a buffer of that size.
constexpr std::uint64_t maxheader = 64 << 20;

// The explicit cast is needed because the shift is done in int.
std::uint16_t le16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t le32(const std::uint8_t* p) {
  return p[0] | (static_cast<std::uint32_t>(p[1]) << 8) | (static_cast<std::uint32_t>(p[2]) << 16) |
         (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint64_t le64(const std::uint8_t* p) {
  return le32(p) | (static_cast<std::uint64_t>(le32(p + 4)) << 32);
}
void put16(Tbytes& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(Tbytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put64(Tbytes& b, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// Patches a 64-bit little-endian size inside an already-built buffer.
void setle64(std::uint8_t* p, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
bool isguid(const std::uint8_t* p, const Guid& g) {
  return std::memcmp(p, g.data(), 16) == 0;
}

// Stored strings keep their two-byte terminator; for example, "A" becomes 4 bytes.
Tbytes utf16z(const std::string& text) {
  Tbytes b = stringtobytes(text, codepage::utf16le, false);
  b.push_back(0);
  b.push_back(0);
  return b;
}

// Strips the terminator and any padding NULs, so text read back compares equal to what was set.
std::string utf16text(const std::uint8_t* p, std::size_t n) {
  std::string text = bytestostring(p, n, codepage::utf16le);
  while (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

// Derived values (file size, duration, bit rate) are not attributes of the header.
bool changeable(const RAsfAttribute& a) {
  // Sources 0 to 3 are the four header objects; source 4 holds the values taken from the file
  // properties, which no setter, finder or writer touches.
  return a.source <= 3;
}

bool iscontentname(const std::string& name) {
  for (const char* cd : cdnames)
    if (sameascii_ci(name, cd)) return true;
  return false;
}

// A metadata (source 2) or metadata library (source 3) object holding those attributes.
Tbytes metadataobject(const Guid& id, const std::vector<RAsfAttribute>& attributes, int source) {
  // Each record holds language, stream, name length, type and a 32-bit value length, then the name
  // and the value. For example, one dword named "A" gives a 12 + 4 + 4 = 20-byte record and an
  // object size of 24 + 2 + 20 = 46.
  Tbytes records;
  std::uint16_t count = 0;
  for (const auto& a : attributes) {
    if (a.source != source) continue;
    const Tbytes name = utf16z(a.name);
    put16(records, a.language);
    put16(records, a.stream);
    put16(records, static_cast<std::uint16_t>(name.size()));
    put16(records, static_cast<std::uint16_t>(a.type));
    put32(records, static_cast<std::uint32_t>(a.value.size()));
    records.insert(records.end(), name.begin(), name.end());
    records.insert(records.end(), a.value.begin(), a.value.end());
    ++count;
  }
  Tbytes object(id.begin(), id.end());
  // Counts the 24-byte object header and the 2-byte record count along with the records.
  put64(object, 24 + 2 + records.size());
  put16(object, count);
  object.insert(object.end(), records.begin(), records.end());
  return object;
}

// A bounded reader over the bytes of one object.
struct RCursor {
  // Every read checks against the remaining length first and throws if it is too short, so pos
  // never passes n and n - pos cannot wrap.
  const std::uint8_t* p;
  std::size_t n;
  std::size_t pos = 0;
  void need(std::size_t count) const {
    if (count > n - pos) throw std::runtime_error("ASF object too short");
  }
  std::uint16_t u16() {
    need(2);
    pos += 2;
    return le16(p + pos - 2);
  }
  std::uint32_t u32() {
    need(4);
    pos += 4;
    return le32(p + pos - 4);
  }
  const std::uint8_t* bytes(std::size_t count) {
    need(count);
    pos += count;
    return p + pos - count;
  }
};

}  // namespace

// Any type that is not a string or a number (bytes, guid) gives an empty text.
std::string RAsfAttribute::text() const {
  switch (type) {
    case RAsfType::string:
      return utf16text(value.data(), value.size());
    case RAsfType::boolean:
    case RAsfType::dword:
    case RAsfType::qword:
    case RAsfType::word:
      return std::to_string(number());
    default:
      return std::string();
  }
}

// Reads up to 8 bytes little-endian, so bytes 0x10 0x27 give 10000; longer values are cut to their
// first 8 bytes.
std::uint64_t RAsfAttribute::number() const {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < value.size() && i < 8; ++i)
    v |= static_cast<std::uint64_t>(value[i]) << (8 * i);
  return v;
}

bool TAsfHeader::read(const std::string& filename, std::string& error) {
  // TUniqueFd closes the descriptor on every return path.
  TUniqueFd fd(::open(filename.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) {
    error = errortext(errno);
    return false;
  }
  std::uint8_t head[30];
  // The first 30 bytes hold the header object's identifier, its size and its child count.
  if (::pread(fd.get(), head, 30, 0) != 30 || !isguid(head, headerobject)) {
    error = "no ASF header";
    return false;
  }
  const std::uint64_t size = le64(head + 16);
  // A size under 30 could not even hold the fixed header fields; above maxheader the read is
  // refused.
  if (size < 30 || size > maxheader) {
    error = "ASF header size";
    return false;
  }
  // The whole header object is loaded at once, so parse works in memory and write can reuse the
  // raw bytes.
  Tbytes data(size);
  if (::pread(fd.get(), data.data(), size, 0) != static_cast<ssize_t>(size)) {
    error = "ASF header cut short";
    return false;
  }
  return parse(data.data(), data.size(), error);
}

bool TAsfHeader::parse(const std::uint8_t* data, std::size_t size, std::string& error) {
  // Starts from an empty list, so a failed parse leaves no half-mixed attributes from an earlier
  // file.
  attributes_.clear();
  try {
    if (size < 30 || !isguid(data, headerobject)) throw std::runtime_error("no ASF header");
    headersize_ = le64(data + 16);
    if (headersize_ > size) throw std::runtime_error("ASF header cut short");
    // The raw header is kept so that write can copy the objects it does not rebuild.
    header_.assign(data, data + headersize_);
    std::size_t pos = 30;
    // This is a recursive lambda, passed itself as self so that it can descend into the header
    // extension with narrower bounds.
    auto walk = [&](std::size_t start, std::size_t end, auto& self) -> void {
      std::size_t at = start;
      // Stops when fewer than 24 bytes remain, so trailing bytes too short to be an object are
      // ignored.
      while (at + 24 <= end) {
        const std::uint8_t* object = data + at;
        const std::uint64_t length = le64(object + 16);
        // A length below 24 would not advance the walk, and one past the end would read beyond the
        // buffer; both abort the whole parse.
        if (length < 24 || length > end - at) throw std::runtime_error("ASF object size");
        RCursor c{object + 24, static_cast<std::size_t>(length - 24)};
        if (isguid(object, contentdescription)) {
          // All five lengths come first, then the five texts in cdnames order; empty texts create
          // no attribute.
          std::uint16_t lengths[5];
          for (auto& l : lengths) l = c.u16();
          for (int k = 0; k < 5; ++k) {
            const std::uint8_t* text = c.bytes(lengths[k]);
            if (lengths[k] > 0)
              attributes_.push_back(
                  {cdnames[k], RAsfType::string, Tbytes(text, text + lengths[k]), 0});
          }
        } else if (isguid(object, extendedcontent)) {
          const std::uint16_t count = c.u16();
          for (std::uint16_t i = 0; i < count; ++i) {
            const std::uint16_t namelength = c.u16();
            const std::uint8_t* name = c.bytes(namelength);
            const auto type = static_cast<RAsfType>(c.u16());
            const std::uint16_t valuelength = c.u16();
            const std::uint8_t* value = c.bytes(valuelength);
            attributes_.push_back(
                {utf16text(name, namelength), type, Tbytes(value, value + valuelength), 1});
          }
        } else if (isguid(object, metadata) || isguid(object, metadatalibrary)) {
          const bool library = isguid(object, metadatalibrary);
          const std::uint16_t count = c.u16();
          for (std::uint16_t i = 0; i < count; ++i) {
            // The value is kept so that write can put it back; in a metadata object it is stored
            // as read.
            const std::uint16_t language = c.u16();  // reserved in the metadata object
            const std::uint16_t stream = c.u16();
            const std::uint16_t namelength = c.u16();
            const auto type = static_cast<RAsfType>(c.u16());
            const std::uint32_t valuelength = c.u32();
            const std::uint8_t* name = c.bytes(namelength);
            const std::uint8_t* value = c.bytes(valuelength);
            attributes_.push_back({utf16text(name, namelength), type,
                                   Tbytes(value, value + valuelength), library ? 3 : 2, language,
                                   stream});
          }
        } else if (isguid(object, headerextension) && length >= 46) {
          const std::uint32_t datasize = le32(object + 42);
          if (datasize <= length - 46) self(at + 46, at + 46 + datasize, self);
        } else if (isguid(object, fileproperties) && length >= 104) {
          Tbytes filesize(object + 40, object + 48);
          Tbytes duration(object + 64, object + 72);
          const std::uint64_t preroll = le64(object + 80);
          std::uint64_t play = le64(object + 64);
          // The preroll is scaled by 10000 and subtracted only when the play value is larger, so
          // the result cannot wrap below zero.
          play = play > preroll * 10000 ? play - preroll * 10000 : play;
          Tbytes playbytes;
          put64(playbytes, play);
          Tbytes bitrate(object + 100, object + 104);
          attributes_.push_back({"FileSize", RAsfType::qword, filesize, 4});
          attributes_.push_back({"Duration", RAsfType::qword, playbytes, 4});
          attributes_.push_back({"Bitrate", RAsfType::dword, bitrate, 4});
        }
        // Steps past the child object whether or not it was recognised.
        at += static_cast<std::size_t>(length);
      }
    };
    walk(pos, static_cast<std::size_t>(headersize_), walk);
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

// Returns the position of the first match, so when a name appears in several objects the earlier
// one read is found.
int TAsfHeader::find(const std::string& name) const {
  for (std::size_t i = 0; i < attributes_.size(); ++i)
    if (changeable(attributes_[i]) && sameascii_ci(attributes_[i].name, name))
      return static_cast<int>(i);
  return -1;
}

// A name may stand several times (a writer put it into both description objects in different
// letter case, or into a metadata object as well): every copy gets the value, so that no reader
// finds the old one.
void TAsfHeader::setstring(const std::string& name, const std::string& value) {
  bool found = false;
  for (auto& a : attributes_) {
    if (!changeable(a) || !sameascii_ci(a.name, name)) continue;
    a.type = RAsfType::string;
    a.value = utf16z(value);
    found = true;
  }
  // A new name goes to the content description when it is one of the five names there, and
  // otherwise to the extended content description.
  if (!found)
    attributes_.push_back({name, RAsfType::string, utf16z(value), iscontentname(name) ? 0 : 1});
}

void TAsfHeader::setdword(const std::string& name, std::uint32_t value) {
  Tbytes bytes;
  put32(bytes, value);
  bool found = false;
  for (auto& a : attributes_) {
    if (!changeable(a) || !sameascii_ci(a.name, name)) continue;
    // The content description holds text only.
    if (a.source == 0) {
      // For example, setdword("Rating", 5) stores the UTF-16 text "5" with its terminator.
      a.value = utf16z(std::to_string(value));
    } else {
      a.type = RAsfType::dword;
      a.value = bytes;
    }
    found = true;
  }
  // New dwords always go to the extended content description.
  if (!found) attributes_.push_back({name, RAsfType::dword, bytes, 1});
}

void TAsfHeader::remove(const std::string& name) {
  // Removes every copy in sources 0 to 3, and none of the derived values.
  std::erase_if(attributes_, [&](const RAsfAttribute& a) {
    return changeable(a) && sameascii_ci(a.name, name);
  });
}

bool TAsfHeader::write(const std::string& filename, std::string& error) {
  try {
    // Without a prior successful read there are no raw objects to copy.
    if (header_.size() < 30) throw std::runtime_error("no ASF header read");
    // The two description objects from the attributes; everything else as it was.
    Tbytes cd;
    Tbytes cdtexts;
    std::uint16_t lengths[5] = {};
    // Only the first source-0 attribute for each name is written, in cdnames order; a missing name
    // gets length 0.
    for (int k = 0; k < 5; ++k) {
      for (const auto& a : attributes_) {
        if (a.source != 0 || !sameascii_ci(a.name, cdnames[k])) continue;
        const Tbytes value = a.type == RAsfType::string ? a.value : utf16z(a.text());
        // Long values are cut to 65534 bytes so that the length fits its 16-bit field; for
        // example, 70000 bytes give 65534.
        lengths[k] = static_cast<std::uint16_t>(std::min<std::size_t>(value.size(), 65534));
        cdtexts.insert(cdtexts.end(), value.begin(), value.begin() + lengths[k]);
        break;
      }
    }
    cd.insert(cd.end(), contentdescription.begin(), contentdescription.end());
    // The 10 bytes are the five 16-bit lengths.
    put64(cd, 24 + 10 + cdtexts.size());
    for (const auto l : lengths) put16(cd, l);
    cd.insert(cd.end(), cdtexts.begin(), cdtexts.end());

    Tbytes ecd(extendedcontent.begin(), extendedcontent.end());
    Tbytes descriptors;
    std::uint16_t count = 0;
    for (const auto& a : attributes_) {
      if (a.source != 1) continue;
      const Tbytes name = utf16z(a.name);
      put16(descriptors, static_cast<std::uint16_t>(name.size()));
      descriptors.insert(descriptors.end(), name.begin(), name.end());
      put16(descriptors, static_cast<std::uint16_t>(a.type));
      put16(descriptors, static_cast<std::uint16_t>(a.value.size()));
      descriptors.insert(descriptors.end(), a.value.begin(), a.value.end());
      ++count;
    }
    // Only source-1 attributes are written here; each value length is a 16-bit field.
    put64(ecd, 24 + 2 + descriptors.size());
    put16(ecd, count);
    ecd.insert(ecd.end(), descriptors.begin(), descriptors.end());

    // The metadata objects from the attributes that live there, each where it was; a second
    // object of the same kind is merged into the first (the reader took both in).
    bool metadataplaced = false;
    bool libraryplaced = false;
    auto render = [&](const std::uint8_t* object, std::uint64_t length, Tbytes& into,
                      auto& self) -> void {
      if (isguid(object, metadata) || isguid(object, metadatalibrary)) {
        const bool library = isguid(object, metadatalibrary);
        bool& placed = library ? libraryplaced : metadataplaced;
        if (!placed) {
          const Tbytes rebuilt =
              metadataobject(library ? metadatalibrary : metadata, attributes_, library ? 3 : 2);
          into.insert(into.end(), rebuilt.begin(), rebuilt.end());
        }
        placed = true;
        return;
      }
      // A header extension whose data size does not fit, and any object that is not a header
      // extension, is copied byte for byte.
      if (!isguid(object, headerextension) || length < 46 || le32(object + 42) > length - 46) {
        into.insert(into.end(), object, object + length);
        return;
      }
      // The object's size and data size are patched afterwards, because the rebuilt metadata
      // inside can change length.
      const std::size_t start = into.size();
      into.insert(into.end(), object, object + 46);
      const std::size_t end = 46 + le32(object + 42);
      std::size_t at = 46;
      while (at + 24 <= end) {
        const std::uint64_t sublength = le64(object + at + 16);
        if (sublength < 24 || sublength > end - at) throw std::runtime_error("ASF object size");
        self(object + at, sublength, into, self);
        at += static_cast<std::size_t>(sublength);
      }
      into.insert(into.end(), object + at, object + length);  // what follows the objects
      setle64(into.data() + start + 16, into.size() - start);
      // For example, an old length of 100 with data size 40 leaves 14 trailing bytes; if the
      // children grow to 60, the size becomes 120 and the data size becomes 120 - 46 - 14 = 60.
      const auto datasize = static_cast<std::uint32_t>(into.size() - start - 46 - (length - end));
      for (int i = 0; i < 4; ++i)
        into[start + 42 + i] = static_cast<std::uint8_t>(datasize >> (8 * i));
    };

    // The first 30 bytes keep the identifier and the reserved bytes; the size and count are
    // overwritten below.
    Tbytes header(header_.begin(), header_.begin() + 30);
    std::uint32_t objects = 0;
    std::size_t filepropertiesat = 0;
    bool placed = false;
    for (std::size_t at = 30; at + 24 <= header_.size();) {
      const std::uint8_t* object = header_.data() + at;
      const std::uint64_t length = le64(object + 16);
      if (length < 24 || length > header_.size() - at) throw std::runtime_error("ASF object size");
      // Both description objects are emitted together where the first of them stood, and any later
      // copies are dropped.
      const bool described = isguid(object, contentdescription) || isguid(object, extendedcontent);
      if (!described) {
        // Records where the file properties land in the new header, so that its file size can be
        // patched once the new total is known.
        if (isguid(object, fileproperties)) filepropertiesat = header.size();
        render(object, length, header, render);
        ++objects;
      } else if (!placed) {
        header.insert(header.end(), cd.begin(), cd.end());
        header.insert(header.end(), ecd.begin(), ecd.end());
        objects += 2;
        placed = true;
      }
      at += static_cast<std::size_t>(length);
    }
    // If neither description object existed, both are appended after all the other objects.
    if (!placed) {
      header.insert(header.end(), cd.begin(), cd.end());
      header.insert(header.end(), ecd.begin(), ecd.end());
      objects += 2;
    }
    setle64(header.data() + 16, header.size());
    // The child count sits at offsets 24 to 27, little-endian.
    header[24] = static_cast<std::uint8_t>(objects);
    header[25] = static_cast<std::uint8_t>(objects >> 8);
    header[26] = static_cast<std::uint8_t>(objects >> 16);
    header[27] = static_cast<std::uint8_t>(objects >> 24);

    TUniqueFd fd(::open(filename.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) throw std::runtime_error(errortext(errno));
    const off_t size = ::lseek(fd.get(), 0, SEEK_END);
    // For example, a file of 1,000,000 bytes whose header grows from 5,000 to 5,200 bytes gets a
    // new size of 1,000,200.
    const std::uint64_t newsize = static_cast<std::uint64_t>(size) - headersize_ + header.size();
    if (filepropertiesat > 0) setle64(header.data() + filepropertiesat + 40, newsize);

    // The new header is written first, then FIO_copyfiledata is given the open file and the old
    // header size, and replace puts the temporary file in place of filename.
    TTempFile temp;
    temp.create(TAdvancedDatahandler::FIO_createtmpfilename(filename));
    temp.write(header);
    TAdvancedDatahandler copier;
    copier.FIO_copyfiledata(fd.get(), temp, "CopyAudioData", nullptr,
                            static_cast<std::int64_t>(headersize_), 0);
    temp.replace(filename);
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

}  // namespace kb
