/*
 * Loads and rewrites Vorbis comments in FLAC and Ogg files built byte by byte, and checks the
 * image header probe. The fixture gives each test a temporary directory and one TAdvancedTag. FLAC
 * files come from the shared block builders and Ogg pages from a local builder. The assertions
 * compare read fields or exact byte runs of the written file.
 */
#include "tags/vorbis/vorbis.h"

#include <gtest/gtest.h>

#include "support/testsupport.h"
#include "tags/advancedtag.h"
#include "tags/tagbytes.h"

namespace kb {
namespace {

using namespace test::tagbytes;

using test::be32;

// Builds the body of a FLAC picture block with its big-endian fields in order: type, MIME length
// and text, an empty description, a 1x1 size, depth 24, no palette, then the image length and
// data.
Bytes picture(int type, const Bytes& image) {
  return be32(static_cast<std::uint32_t>(type)) + be32(9) + "image/png" + be32(0) + be32(1) +
         be32(1) + be32(24) + be32(0) + be32(static_cast<std::uint32_t>(image.size())) + image;
}
// Four header bytes and 3000 filler bytes; the tests expect to find these unchanged at the end of
// every written file.
Bytes audio() {
  return Bytes("\xFF\xF8\x69\x08", 4) + Bytes(3000, 'a');
}

class Vorbis : public ::testing::Test {
 protected:
  std::string write(const Bytes& content, const std::string& name) {
    const std::string path = dir.file(name);
    test::writefile(path, content);
    return path;
  }
  test::TTempDir dir;
  TAdvancedTag tag;
};

TEST_F(Vorbis, FlacCommentsAndPictures) {
  const Bytes file = "fLaC" + block(0, Bytes(34, 's')) +
                     block(4, comments({"artist= Foo ", "Title=Lied", "Artist2=", "noequals",
                                        "ORGANIZATION=Org", "MOOD=froh", "ENCODED_USING=lame"})) +
                     block(6, picture(3, Bytes(120, 'P'))) + block(1, Bytes(100, '\0'), true) +
                     audio();
  const auto f = write(file, "a.flac");
  ASSERT_TRUE(tag.loadfromfile(f, true)) << tag.error();
  EXPECT_EQ(tag.tagTyp(), RTagtyp::tt_flac);
  EXPECT_TRUE(tag.tagPresent());
  const RAdvancedTags& t = tag.supportedtags();
  // Keys match without regard to case and values are trimmed, so "artist= Foo " gives Foo. The
  // empty value and the entry without '=' are dropped, ORGANIZATION and ENCODED_USING fill fields,
  // and only MOOD is left for moretags.
  EXPECT_EQ(t.Artist, "Foo");
  EXPECT_EQ(t.Title, "Lied");
  EXPECT_EQ(t.composer, "Org");
  EXPECT_EQ(t.encoder, "lame");
  ASSERT_EQ(tag.moretags().size(), 1u);
  EXPECT_EQ(tag.moretags()[0].framename, "MOOD");
  EXPECT_EQ(tag.moretags()[0].framewertString, "froh");
  ASSERT_EQ(tag.Covers().size(), 1u);
  EXPECT_EQ(tag.Covers()[0].CoverMime, "image/png");
  EXPECT_EQ(tag.Covers()[0].CoverStream->size(), 120u);
}

TEST_F(Vorbis, TooManyCommentsAreNotRead) {
  // With 251 entries the reader skips the comment list, yet the load itself still succeeds.
  std::vector<std::string> many(251, "TITLE=x");
  const auto f = write("fLaC" + block(0, Bytes(34, 's')) + block(4, comments(many), true) + audio(),
                       "many.flac");
  ASSERT_TRUE(tag.loadfromfile(f, true));
  EXPECT_EQ(tag.supportedtags().Title, "");
}

TEST_F(Vorbis, FlacRewriteKeepsBlocksAndAudio) {
  const Bytes streaminfo = block(0, Bytes(34, 's'));
  const Bytes seektable = block(3, Bytes(18, 't'));
  const Bytes cuesheet = block(5, Bytes(40, 'c'));
  const Bytes application = block(2, "APPL" + Bytes(10, 'x'));
  const Bytes file = "fLaC" + streaminfo + seektable + block(4, comments({"TITLE=Alt"})) +
                     cuesheet + block(6, picture(3, Bytes(150, 'P'))) + application +
                     block(1, Bytes(4000, '\0'), true) + audio();
  const auto f = write(file, "b.flac");
  ASSERT_TRUE(tag.loadfromfile(f, true));
  tag.supportedtags().Title = "Neu";
  tag.supportedtags().composer = "Komponist";
  ASSERT_TRUE(tag.savetofile(f, nullptr, true)) << tag.error();
  const Bytes written = test::readfile(f);
  // The comment and picture blocks leave their places, while the other blocks keep their order at
  // the front.
  const Bytes expectedstart = "fLaC" + streaminfo + seektable + cuesheet + application;
  EXPECT_EQ(written.substr(0, expectedstart.size()), expectedstart);
  EXPECT_EQ(written.substr(written.size() - audio().size()), audio());
  // 260 bytes before the audio sits the header of the final block: 0x81 is type 1 with the last
  // flag, and the length is 0x000100 = 256, so 4 + 256 = 260. It takes the place of the 4000-byte
  // padding.
  EXPECT_EQ(written.substr(written.size() - audio().size() - 260, 4), Bytes("\x81\x00\x01\x00", 4));
  // The composer is written under both keys.
  EXPECT_NE(written.find("ORGANIZATION=Komponist"), Bytes::npos);
  EXPECT_NE(written.find("COMPOSER=Komponist"), Bytes::npos);

  TAdvancedTag back;
  ASSERT_TRUE(back.loadfromfile(f, true));
  EXPECT_EQ(back.supportedtags().Title, "Neu");
  ASSERT_EQ(back.Covers().size(), 1u);
  EXPECT_EQ(*back.Covers()[0].CoverStream, Tbytes(150, 'P'));

  // Removing the tag keeps stream information, seek table and audio.
  ASSERT_TRUE(back.kill(f, nullptr));
  const Bytes killed = test::readfile(f);
  EXPECT_EQ(killed.substr(0, 4 + streaminfo.size() + seektable.size()),
            "fLaC" + streaminfo + seektable);
  EXPECT_EQ(killed.find("TITLE="), Bytes::npos);
  EXPECT_EQ(killed.find(Bytes(150, 'P')), Bytes::npos);
  EXPECT_EQ(killed.substr(killed.size() - audio().size()), audio());
}

// Builds one Ogg page with granule position 0, serial 1, sequence 0 and a zero checksum. Each
// packet gets a lacing value of 255 per full segment and a final value below 255, which is 0 when
// the length is a multiple of 255. A continued last packet must have a length that is a multiple
// of 255, because its remainder gets no lacing value.
Bytes oggpage(std::uint8_t type, const std::vector<Bytes>& packets, bool continued = false) {
  Bytes table;
  Bytes body;
  for (std::size_t i = 0; i < packets.size(); ++i) {
    std::size_t n = packets[i].size();
    while (n >= 255) {
      table += '\xFF';
      n -= 255;
    }
    // A packet that goes on in the next page ends with a full segment and no terminator.
    if (!(continued && i + 1 == packets.size())) table += static_cast<char>(n);
    body += packets[i];
  }
  Bytes page = "OggS" + Bytes(1, '\0') + Bytes(1, static_cast<char>(type)) + Bytes(8, '\0') +
               le32(1) + le32(0) + le32(0) + Bytes(1, static_cast<char>(table.size()));
  return page + table + body;
}

TEST_F(Vorbis, OggCommentPacketAcrossPages) {
  // A 30-byte identification packet, then the comment packet: the Vorbis header, the comment list
  // and a closing 01 byte, 647 bytes in all.
  const Bytes identification = "\x01vorbis" + Bytes(23, 'i');
  Bytes packet = "\x03vorbis" + comments({"TITLE=Lang", "ARTIST=" + Bytes(600, 'a')}) + "\x01";
  // Split the comment packet at a segment boundary: the first part fills whole segments.
  const std::size_t cut = 255 * 2;
  const Bytes first = packet.substr(0, cut);
  const Bytes rest = packet.substr(cut);
  // Header types 2, 0 and 1 mark the first page, a plain page and a page that continues a packet.
  // The second page holds 510 bytes, and the third holds the remaining 137 plus a 20-byte packet.
  const Bytes file = oggpage(2, {identification}) + oggpage(0, {first}, true) +
                     oggpage(1, {rest, Bytes(20, 's')}) + Bytes(1000, 'z');
  const auto f = write(file, "a.ogg");
  ASSERT_TRUE(tag.loadfromfile(f, true)) << tag.error();
  EXPECT_EQ(tag.tagTyp(), RTagtyp::tt_vorbis);
  EXPECT_EQ(tag.supportedtags().Title, "Lang");
  EXPECT_EQ(tag.supportedtags().Artist, Bytes(600, 'a'));
}

TEST(ImageProbe, Headers) {
  // PNG signature, then IHDR with width 0x100 = 256, height 200, bit depth 8 and colour type 2.
  Tbytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0,   0, 0, 13, 'I', 'H', 'D',
                'R',  0,   0,   1,   0,    0,    0,    0,    200, 8, 2, 0,  0,   0};
  auto info = probeimage(png);
  EXPECT_TRUE(info.ok);
  EXPECT_EQ(info.width, 256u);
  EXPECT_EQ(info.height, 200u);
  EXPECT_EQ(info.depth, 8u);
  // A JPEG start marker, then an APP0 segment of length 4 to be skipped, then SOF0 with precision
  // 8, height 0x32 = 50, width 0x64 = 100 and one component.
  Tbytes jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 4,   0, 0, 0xFF, 0xC0, 0,
                 11,   8,    0,    50,   0, 100, 1, 0, 0,    0};
  info = probeimage(jpeg);
  EXPECT_TRUE(info.ok);
  EXPECT_EQ(info.width, 100u);
  EXPECT_EQ(info.height, 50u);
  EXPECT_EQ(info.depth, 8u);  // one component: grey
  // Three bytes match neither header.
  EXPECT_FALSE(probeimage(Tbytes{1, 2, 3}).ok);
}

}  // namespace
}  // namespace kb
