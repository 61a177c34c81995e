// FLAC files whose metadata is larger or stranger than usual: what is saved keeps everything
// that was there, or nothing is saved at all.
#include <gtest/gtest.h>

#include "support/testsupport.h"
#include "tags/advancedtag.h"
#include "tags/tagbytes.h"

namespace kb {
namespace {

using namespace test::tagbytes;

using test::be32;

// Builds count comment entries with distinct keys, "X1000=v", "X1001=v" and so on, none a
// supported field, so a load puts every one into moretags(), as the 248/249 test checks by size.
std::vector<std::string> numbered(int count) {
  std::vector<std::string> entries;
  for (int i = 0; i < count; ++i) entries.push_back("X" + std::to_string(1000 + i) + "=v");
  return entries;
}
// Body of a PICTURE block: eight 32-bit big-endian fields (32 bytes) around the 9-byte MIME type
// "image/png", an empty description and the image, so the body is 41 bytes plus the image.
Bytes picture(const Bytes& image) {
  return be32(3) + be32(9) + "image/png" + be32(0) + be32(1) + be32(1) + be32(24) + be32(0) +
         be32(static_cast<std::uint32_t>(image.size())) + image;
}
const Bytes streaminfo = block(0, Bytes(34, 's'));
// Every test checks that these bytes are still the file's tail after a write or a removal.
const Bytes audio = Bytes("\xFF\xF8\x69\x08", 4) + Bytes(3000, 'a');

class FlacLimits : public ::testing::Test {
 protected:
  // Always the same path, so each case overwrites the previous case's file.
  std::string write(const Bytes& content) {
    const std::string path = dir.file("a.flac");
    test::writefile(path, content);
    return path;
  }
  test::TTempDir dir;
  // Shared by the cases of a test; each loadfromfile replaces what the last case read.
  TAdvancedTag tag;
};

TEST_F(FlacLimits, WhatWasNotReadWholeIsNeverSaved) {
  struct RCase {
    const char* name;
    Bytes file;
  };
  Bytes badlength = comments({"TITLE=a", "ARTIST=b"});
  // The 12 bytes at the end are the second entry's 4-byte length and the 8 bytes of "ARTIST=b", so
  // this zeroes that length.
  badlength.replace(badlength.size() - 12, 4, le32(0));  // the second comment's length
  // Marked last and later cut by 100 bytes, so its length field points past the end of the file
  // and nothing follows it.
  const Bytes cutpicture = block(6, picture(Bytes(5000, 'P')), true);
  const RCase cases[] = {
      {"251 comments", "fLaC" + streaminfo + block(4, comments(numbered(251)), true) + audio},
      {"a comment of length 0", "fLaC" + streaminfo + block(4, badlength, true) + audio},
      {"a picture past the end of the file", "fLaC" + streaminfo + block(4, comments({"TITLE=a"})) +
                                                 cutpicture.substr(0, cutpicture.size() - 100)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string f = write(c.file);
    ASSERT_TRUE(tag.loadfromfile(f, true)) << tag.error();
    tag.supportedtags().Title = "Neu";
    EXPECT_FALSE(tag.savetofile(f, nullptr, true));
    EXPECT_NE(tag.error().find("nicht vollständig gelesen"), std::string::npos) << tag.error();
    EXPECT_TRUE(test::readfile(f) == c.file);  // untouched
    // Removing the tag is still possible where the metadata itself is whole.
    if (c.file.size() > audio.size() && c.file.substr(c.file.size() - audio.size()) == audio) {
      // Only the first two cases end in the audio; removal leaves the stream info, an empty
      // comment block and a last 256-byte padding block before it.
      ASSERT_TRUE(tag.kill(f, nullptr)) << tag.error();
      // 29 is the length of the vendor string that follows; the trailing zero is the comment
      // count.
      const Bytes empty = le32(29) + "reference tag_advanced_vorbis" + le32(0);
      EXPECT_TRUE(test::readfile(f) ==
                  "fLaC" + streaminfo + block(4, empty) + block(1, Bytes(256, '\0'), true) + audio);
    }
  }
}

// Setting composer adds two entries: 248 others + 2 = 250 is the most a save writes, and 249 + 2 =
// 251 is refused with the file untouched.
TEST_F(FlacLimits, NoMoreCommentsAreWrittenThanAreRead) {
  for (const int others : {248, 249}) {
    SCOPED_TRACE(others);
    const Bytes original = "fLaC" + streaminfo + block(4, comments(numbered(others)), true) + audio;
    const std::string f = write(original);
    ASSERT_TRUE(tag.loadfromfile(f, true)) << tag.error();
    ASSERT_EQ(tag.moretags().size(), static_cast<std::size_t>(others));
    tag.supportedtags().composer = "K";  // written as ORGANIZATION and as COMPOSER
    const bool saved = tag.savetofile(f, nullptr, true);
    if (others + 2 > 250) {
      EXPECT_FALSE(saved);
      EXPECT_NE(tag.error().find("250"), std::string::npos) << tag.error();
      EXPECT_TRUE(test::readfile(f) == original);  // untouched
      continue;
    }
    ASSERT_TRUE(saved) << tag.error();
    TAdvancedTag back;
    ASSERT_TRUE(back.loadfromfile(f, true));
    EXPECT_EQ(back.supportedtags().composer, "K");
    // The composer's entries are read back as the supported field, so the count of other entries
    // is unchanged.
    EXPECT_EQ(back.moretags().size(), static_cast<std::size_t>(others));
  }
}

TEST_F(FlacLimits, MetadataBeyondFiveMegabytesIsReadAndKept) {
  // 5,500,000 bytes puts the metadata above five megabytes; the picture block comes before the
  // comments, so the comments are read only after the whole image.
  const Bytes image(5500000, 'P');
  const Bytes original = "fLaC" + streaminfo + block(6, picture(image)) +
                         block(4, comments({"TITLE=Alt", "ARTIST=Band", "MOOD=froh"}), true) +
                         audio;
  const std::string f = write(original);
  ASSERT_TRUE(tag.loadfromfile(f, true)) << tag.error();
  EXPECT_EQ(tag.supportedtags().Artist, "Band");
  ASSERT_EQ(tag.Covers().size(), 1u);
  tag.supportedtags().Title = "NewTitle";
  ASSERT_TRUE(tag.savetofile(f, nullptr, true)) << tag.error();

  TAdvancedTag back;
  ASSERT_TRUE(back.loadfromfile(f, true)) << back.error();
  EXPECT_EQ(back.supportedtags().Title, "NewTitle");
  EXPECT_EQ(back.supportedtags().Artist, "Band");
  ASSERT_EQ(back.moretags().size(), 1u);
  // MOOD is no supported field and must survive the rewrite among the other entries.
  EXPECT_EQ(back.moretags()[0].framewertString, "froh");
  ASSERT_EQ(back.Covers().size(), 1u);
  EXPECT_EQ(back.Covers()[0].CoverStream->size(), image.size());
  const Bytes written = test::readfile(f);
  EXPECT_TRUE(written.substr(written.size() - audio.size()) == audio);
}

TEST_F(FlacLimits, BlocksLongerThanTheirLengthFieldAreRefused) {
  const Bytes original = "fLaC" + streaminfo + block(4, comments({"TITLE=Alt"}), true) + audio;
  struct RCase {
    std::size_t image;
    bool saved;
  };
  // A picture block holds 32 bytes, the MIME type and the image.
  const std::size_t fits = 0xFFFFFF - 32 - 9;
  for (const RCase c : {RCase{fits + 1, false}, RCase{fits, true}}) {
    SCOPED_TRACE(c.image);
    const std::string f = write(original);
    const std::string image = dir.file("cover.png");
    test::writefile(image, Bytes(c.image, 'P'));
    ASSERT_TRUE(tag.loadfromfile(f, true));
    ASSERT_TRUE(tag.SetCoverFromFile(image, 3));
    EXPECT_EQ(tag.savetofile(f, nullptr, true), c.saved) << tag.error();
    if (c.saved) {
      TAdvancedTag back;
      ASSERT_TRUE(back.loadfromfile(f, true)) << back.error();
      ASSERT_EQ(back.Covers().size(), 1u);
      EXPECT_EQ(back.Covers()[0].CoverStream->size(), c.image);
      continue;
    }
    EXPECT_NE(tag.error().find("16777215"), std::string::npos) << tag.error();
    // A refused save leaves the file untouched even though the cover had been set on the tag.
    EXPECT_TRUE(test::readfile(f) == original);  // untouched
  }
}

}  // namespace
}  // namespace kb
