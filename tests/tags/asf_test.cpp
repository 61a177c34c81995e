/*
 * Builds a small ASF header in memory and checks how it maps to tags. Reading fills the known
 * fields from the content description and the extended descriptors, and it passes unmapped
 * descriptors on as extra tags. Saving rewrites changed attributes, removes cleared ones and adds
 * the rating attribute, while an unrelated object and the data after the header stay byte for
 * byte. Headers whose sizes overrun their bytes are refused.
 */
#include "tags/asf/asfheader.h"

#include <gtest/gtest.h>

#include <map>

#include "support/testsupport.h"
#include "tags/advancedtag.h"
#include "tags/tagbytes.h"

namespace kb {
namespace {

using namespace test::tagbytes;

const Bytes cdguid = guid({0x33, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA,
                           0x00, 0x62, 0xCE, 0x6C});
const Bytes ecdguid = guid({0x40, 0xA4, 0xD0, 0xD2, 0x07, 0xE3, 0xD2, 0x11, 0x97, 0xF0, 0x00, 0xA0,
                            0xC9, 0x5E, 0xA8, 0x50});
const Bytes headerguid = guid({0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00,
                               0xAA, 0x00, 0x62, 0xCE, 0x6C});
const Bytes otherguid = Bytes(16, '\x42');

// The content description holds five two-byte lengths, of which only the title's is non-zero, then
// the title. Each descriptor has a name length, name, type, value length and value, and every
// length takes two bytes.
Bytes asf(const Bytes& title, const std::vector<std::tuple<std::string, int, Bytes>>& descriptors) {
  const Bytes t = utf16(title);
  const Bytes cd = object(cdguid, le16(static_cast<std::uint16_t>(t.size())) + le16(0) + le16(0) +
                                      le16(0) + le16(0) + t);
  Bytes body = le16(static_cast<std::uint16_t>(descriptors.size()));
  for (const auto& [name, type, value] : descriptors) {
    const Bytes n = utf16(name);
    body += le16(static_cast<std::uint16_t>(n.size())) + n +
            le16(static_cast<std::uint16_t>(type)) +
            le16(static_cast<std::uint16_t>(value.size())) + value;
  }
  const Bytes ecd = object(ecdguid, body);
  const Bytes kept = object(otherguid, Bytes(10, 'k'));
  const Bytes objects = kept + cd + ecd;
  // Three objects follow the 30 fixed header bytes: the unrelated one first, then the two
  // descriptions.
  return headerguid + le64(30 + objects.size()) + le32(3) + Bytes{1, 2} + objects +
         Bytes(2000, 'D');  // stands for the data object
}

TEST(Asf, ReadMapAndWriteBack) {
  test::TTempDir dir;
  const std::string file = dir.file("a.wma");
  const Bytes original = asf("Titel", {{"WM/AlbumTitle", 0, utf16("Platte")},
                                       {"WM/TrackNumber", 3, le32(7)},
                                       {"WM/SharedUserRating", 3, le32(50)},
                                       {"WM/OriginalArtist", 0, utf16("Orig")},
                                       {"WM/Mood", 0, utf16("froh")},
                                       {"IsVBR", 2, le32(1)}});
  test::writefile(file, original);
  TAdvancedTag tag;
  ASSERT_TRUE(tag.loadfromfile(file, true)) << tag.error();
  EXPECT_EQ(tag.tagTyp(), RTagtyp::tt_wma);
  const RAdvancedTags& t = tag.supportedtags();
  EXPECT_EQ(t.Title, "Titel");
  EXPECT_EQ(t.Album, "Platte");
  EXPECT_EQ(t.Track, "7");
  // The shared rating of 50 comes out as 3 in the rating field.
  EXPECT_EQ(t.v_rating, 3);
  EXPECT_EQ(t.orgartist, "Orig");
  // WM/Mood and the type-2 IsVBR descriptor are not mapped, so they become the extra tags, the
  // first with its name upper-cased and the second shown as "Ja".
  ASSERT_EQ(tag.moretags().size(), 2u);
  EXPECT_EQ(tag.moretags()[0].framename, "WM/MOOD");
  EXPECT_EQ(tag.moretags()[1].framewertString, "Ja");

  tag.supportedtags().Title = "Neu";
  tag.supportedtags().v_rating = 0;
  tag.supportedtags().v_groups = "";
  tag.supportedtags().Album = "";
  ASSERT_TRUE(tag.savetofile(file, nullptr, true)) << tag.error();
  const Bytes written = test::readfile(file);
  EXPECT_EQ(written.substr(written.size() - 2000), Bytes(2000, 'D'));
  EXPECT_NE(written.find(object(otherguid, Bytes(10, 'k'))), Bytes::npos);

  TAsfHeader header;
  std::string error;
  ASSERT_TRUE(header.read(file, error)) << error;
  std::map<std::string, std::string> values;
  for (const auto& a : header.attributes()) values[a.name] = a.text();
  // The changed title is written back, and the cleared album is removed; the track is rewritten as
  // 7.
  EXPECT_EQ(values["Title"], "Neu");
  EXPECT_EQ(values.count("WM/AlbumTitle"), 0u);
  EXPECT_EQ(values.count("WM/SharedUserRating"), 0u);  // no rating deletes it
  EXPECT_EQ(values["Rating"],
            "KESTREL\xC2\xA1"
            "0\xC2\xA1");
  EXPECT_EQ(values["WM/Mood"], "froh");  // not ours: left as it was
  EXPECT_EQ(values["WM/TrackNumber"], "7");
}

TEST(Asf, BrokenHeadersAreRefused) {
  TAsfHeader header;
  std::string error;
  // The header claims 500 bytes, but only its 30 fixed bytes are there.
  const Bytes short_header = headerguid + le64(500) + le32(1) + Bytes{1, 2};
  EXPECT_FALSE(header.parse(reinterpret_cast<const std::uint8_t*>(short_header.data()),
                            short_header.size(), error));
  // The size 54 leaves room for one 24-byte object header (16 id, 8 size), but that object claims
  // 9999 bytes.
  const Bytes badobject = headerguid + le64(30 + 24) + le32(1) + Bytes{1, 2} + cdguid + le64(9999);
  EXPECT_FALSE(header.parse(reinterpret_cast<const std::uint8_t*>(badobject.data()),
                            badobject.size(), error));
}

}  // namespace
}  // namespace kb
