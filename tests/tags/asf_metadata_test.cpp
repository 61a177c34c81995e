// Attributes kept in the Metadata and Metadata Library objects of the header extension are
// changed and removed where they are.
#include <gtest/gtest.h>

#include "support/testsupport.h"
#include "tags/advancedtag.h"
#include "tags/asf/asfheader.h"
#include "tags/tagbytes.h"

namespace kb {
namespace {

using namespace test::tagbytes;

// The ids of the header, header-extension, metadata, metadata-library and
// extended-content-description objects that the builders below write.
const Bytes headerguid = guid({0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00,
                               0xAA, 0x00, 0x62, 0xCE, 0x6C});
const Bytes extensionguid = guid({0xB5, 0x03, 0xBF, 0x5F, 0x2E, 0xA9, 0xCF, 0x11, 0x8E, 0xE3, 0x00,
                                  0xC0, 0x0C, 0x20, 0x53, 0x65});
const Bytes metadataguid = guid({0xEA, 0xCB, 0xF8, 0xC5, 0xAF, 0x5B, 0x77, 0x48, 0x84, 0x67, 0xAA,
                                 0x8C, 0x44, 0xFA, 0x4C, 0xCA});
const Bytes libraryguid = guid({0x94, 0x1C, 0x23, 0x44, 0x98, 0x94, 0xD1, 0x49, 0xA1, 0x41, 0x1D,
                                0x13, 0x4E, 0x45, 0x70, 0x54});
const Bytes ecdguid = guid({0x40, 0xA4, 0xD0, 0xD2, 0x07, 0xE3, 0xD2, 0x11, 0x97, 0xF0, 0x00, 0xA0,
                            0xC9, 0x5E, 0xA8, 0x50});

// One attribute record of a metadata or metadata-library object.
struct RRecord {
  std::uint16_t language;
  std::uint16_t stream;
  std::string name;
  std::uint16_t type;
  Bytes value;
};
// Writes a count, then for each record: language, stream, name byte length, type, value length,
// name and value. The value length takes four bytes; the other fields take two.
Bytes records(const Bytes& id, const std::vector<RRecord>& list) {
  Bytes body = le16(static_cast<std::uint16_t>(list.size()));
  for (const auto& r : list) {
    const Bytes n = utf16(r.name);
    body += le16(r.language) + le16(r.stream) + le16(static_cast<std::uint16_t>(n.size())) +
            le16(r.type) + le32(static_cast<std::uint32_t>(r.value.size())) + n + r.value;
  }
  return object(id, body);
}

// A header with an extended content description and a header extension that holds a metadata
// object, another object and a metadata library object.
Bytes asf(const std::vector<RRecord>& metadata, const std::vector<RRecord>& library) {
  // An object with an unrelated id sits between the two record objects; the save must keep it byte
  // for byte.
  const Bytes other = object(Bytes(16, '\x42'), Bytes(6, 'k'));
  const Bytes inner = records(metadataguid, metadata) + other + records(libraryguid, library);
  const Bytes extension =
      object(extensionguid,
             Bytes(16, '\x11') + le16(6) + le32(static_cast<std::uint32_t>(inner.size())) + inner);
  // An extended content description with no descriptors.
  const Bytes ecd = object(ecdguid, le16(0));
  const Bytes objects = ecd + extension;
  // The size counts the header's own 30 bytes (16 id, 8 size, 4 count, 2 more) plus the objects.
  // The count is 2, the description and the extension, and the 2000 bytes after the header must
  // come through unchanged.
  return headerguid + le64(30 + objects.size()) + le32(2) + Bytes{1, 2} + objects +
         Bytes(2000, 'D');
}

struct RSeen {
  int source;
  std::uint16_t language;
  std::uint16_t stream;
  std::string name;
  std::string text;
  bool operator==(const RSeen&) const = default;
  friend void PrintTo(const RSeen& a, std::ostream* os) {
    *os << a.source << "/" << a.language << "/" << a.stream << " " << a.name << "=" << a.text;
  }
};
// Reads the header from the file again and collects its attributes, except those from source 4.
std::vector<RSeen> attributes(const std::string& file) {
  TAsfHeader header;
  std::string error;
  std::vector<RSeen> seen;
  EXPECT_TRUE(header.read(file, error)) << error;
  for (const auto& a : header.attributes())
    if (a.source != 4) seen.push_back({a.source, a.language, a.stream, a.name, a.text()});
  return seen;
}

TEST(AsfMetadataObjects, FieldsAreChangedAndRemovedWhereTheyAre) {
  test::TTempDir dir;
  const std::string file = dir.file("a.wma");
  const Bytes original =
      asf({{0, 1, "WM/Composer", 0, utf16("Alt")}, {0, 1, "WM/Mood", 0, utf16("froh")}},
          {{1, 0, "WM/AlbumTitle", 0, utf16("Altes Album")},
           {0, 0, "WM/TrackNumber", 3, le32(4)},
           {0, 0, "WM/Year", 0, utf16("2001")}});
  test::writefile(file, original);

  TAdvancedTag tag;
  ASSERT_TRUE(tag.loadfromfile(file, true)) << tag.error();
  EXPECT_EQ(tag.supportedtags().Album, "Altes Album");
  EXPECT_EQ(tag.supportedtags().Track, "4");
  // Changed fields stay in the object that held them, keeping their language and stream; the empty
  // year removes WM/Year.
  tag.supportedtags().Album = "Neu";
  tag.supportedtags().composer = "K2";
  tag.supportedtags().Track = "9";
  tag.supportedtags().Year = "";
  ASSERT_TRUE(tag.savetofile(file, nullptr, true)) << tag.error();

  // The records from the metadata object come back as source 2 and those from the library as
  // source 3. The save adds Rating, and it leaves WM/Mood, which no field maps, untouched.
  const std::vector<RSeen> expected = {
      {0, 0, 0, "Rating",
       "KESTREL\xC2\xA1"
       "0\xC2\xA1"},
      {2, 0, 1, "WM/Composer", "K2"},
      {2, 0, 1, "WM/Mood", "froh"},
      {3, 1, 0, "WM/AlbumTitle", "Neu"},
      {3, 0, 0, "WM/TrackNumber", "9"},
  };
  EXPECT_EQ(attributes(file), expected);
  const Bytes written = test::readfile(file);
  EXPECT_NE(written.find(object(Bytes(16, '\x42'), Bytes(6, 'k'))), Bytes::npos);
  EXPECT_EQ(written.substr(written.size() - 2000), Bytes(2000, 'D'));

  // Removing the tag leaves only what is not ours.
  ASSERT_TRUE(tag.kill(file, nullptr)) << tag.error();
  const std::vector<RSeen> left = {
      {0, 0, 0, "Rating",
       "KESTREL\xC2\xA1"
       "0\xC2\xA1"},
      {2, 0, 1, "WM/Mood", "froh"},
  };
  EXPECT_EQ(attributes(file), left);
}

}  // namespace
}  // namespace kb
