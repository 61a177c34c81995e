/*
 * Checks TSimpleTag against the 128-byte block at the end of a file that starts with TAG. A save
 * appends that block, rewrites it in place or reuses a trailing zero block; a load reads it back
 * with truncation and character replacement; kill blanks it. The fixture's make writes files
 * filled with one character into a temporary directory, and parseid3v1 is also called directly on
 * a raw block.
 */
#include "tags/simpletag.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/testsupport.h"

namespace kb {
namespace {

class SimpleTag : public ::testing::Test {
 protected:
  std::string make(const std::string& name, std::size_t size, char fill = 'a') {
    const std::string file = dir.file(name);
    test::writefile(file, std::string(size, fill));
    return file;
  }
  test::TTempDir dir;
  TSimpleTag tag;
};

TEST_F(SimpleTag, WriteAppendsOrReplacesAndReadsBack) {
  const std::string file = make("song.mp3", 1000);
  RSimpleTags& t = tag.supportedtags();
  // The title field holds 30 bytes, so only "A title that is much longer th" is kept.
  t.Title = "A title that is much longer than thirty characters";
  t.Artist = "K\xC3\xBCnstler \xE4\xB8\xAD";  // ü is in the page, the CJK sign is not
  t.Album = "Album";
  t.Year = "1999";
  t.comment = "Kommentar";
  // 300 does not fit the track byte and reads back as "0".
  t.Track = "300";
  // The genre name is matched without regard to case and read back as "Rock".
  t.genre = "rock";
  ASSERT_TRUE(tag.savetofile(file)) << tag.error();
  // 1000 + 128: the file had no block, so one is appended.
  EXPECT_EQ(test::readfile(file).size(), 1128u);  // appended
  EXPECT_TRUE(TSimpleTag::taginfile(file));

  TSimpleTag back;
  ASSERT_TRUE(back.loadfromfile(file));
  EXPECT_TRUE(back.tagPresent());
  EXPECT_EQ(back.tagTyp(), RTagtyp::tt_id3v1);
  EXPECT_EQ(back.tagSize(), 128);
  EXPECT_EQ(back.supportedtags().Title, "A title that is much longer th");
  EXPECT_EQ(back.supportedtags().Artist, "K\xC3\xBCnstler ?");
  EXPECT_EQ(back.supportedtags().Track, "0");  // 300 does not fit
  EXPECT_EQ(back.supportedtags().genre, "Rock");
  EXPECT_EQ(back.supportedtags().Year, "1999");

  // Only the track number before the slash is kept, and the unknown genre is written as 255.
  back.supportedtags().Track = "7/12";
  back.supportedtags().genre = "No Such Genre";
  ASSERT_TRUE(back.savetofile(file));
  const std::string content = test::readfile(file);
  EXPECT_EQ(content.size(), 1128u);  // replaced in place
  // The track byte sits at offset 126 with a zero before it at 125; the genre takes the last byte.
  EXPECT_EQ(static_cast<unsigned char>(content[1128 - 2]), 7);
  EXPECT_EQ(static_cast<unsigned char>(content[1128 - 1]), 255);
  EXPECT_EQ(content[1128 - 3], 0);
  EXPECT_EQ(content.substr(0, 1000), std::string(1000, 'a'));
}

TEST_F(SimpleTag, ZeroBlockIsReused) {
  const std::string file = dir.file("zero.mp3");
  // A trailing block of 128 zero bytes is overwritten rather than appended to, so the size stays
  // 528.
  test::writefile(file, std::string(400, 'a') + std::string(128, '\0'));
  tag.supportedtags().Title = "x";
  ASSERT_TRUE(tag.savetofile(file));
  EXPECT_EQ(test::readfile(file).size(), 528u);
}

TEST_F(SimpleTag, SizeLimits) {
  // A file must be larger than 200 bytes, and the error text names the operation that refused.
  const std::string small = make("small.mp3", 200);
  EXPECT_FALSE(tag.loadfromfile(small));
  EXPECT_EQ(tag.error(), small + " <= 200 Bytes! (loadfromfileid3v1)");
  EXPECT_FALSE(tag.savetofile(small));
  EXPECT_EQ(tag.error(), small + " <= 200 Bytes! (savetofile)");
  EXPECT_FALSE(TSimpleTag::taginfile(small));
  const std::string enough = make("enough.mp3", 201);
  EXPECT_TRUE(tag.loadfromfile(enough));
  EXPECT_FALSE(tag.tagPresent());
  EXPECT_TRUE(tag.savetofile(enough));
}

TEST_F(SimpleTag, KillBlanksInPlace) {
  // Kill overwrites the fields but keeps the block, so the size stays 500 + 128 and taginfile
  // still finds it.
  const std::string file = make("k.mp3", 500);
  tag.supportedtags().Title = "Title";
  tag.supportedtags().genre = "Jazz";
  tag.supportedtags().Track = "4";
  ASSERT_TRUE(tag.savetofile(file));
  ASSERT_TRUE(tag.kill(file));
  EXPECT_TRUE(TSimpleTag::taginfile(file));
  EXPECT_EQ(test::readfile(file).size(), 628u);
  TSimpleTag back;
  ASSERT_TRUE(back.loadfromfile(file));
  EXPECT_EQ(back.supportedtags().Title, "");
  EXPECT_EQ(back.supportedtags().genre, "");
  EXPECT_EQ(back.supportedtags().Track, "0");
}

TEST_F(SimpleTag, UnsupportedAndMissingFiles) {
  const std::string ogg = make("a.ogg", 500);
  // An .ogg loads as tt_unsupported, while save and kill fail with no error text and leave the
  // file untouched.
  EXPECT_TRUE(tag.loadfromfile(ogg));
  EXPECT_EQ(tag.tagTyp(), RTagtyp::tt_unsupported);
  EXPECT_FALSE(tag.savetofile(ogg));
  EXPECT_EQ(tag.error(), "");
  EXPECT_FALSE(tag.kill(ogg));
  EXPECT_EQ(tag.error(), "");
  EXPECT_EQ(test::readfile(ogg), std::string(500, 'a'));

  EXPECT_FALSE(tag.loadfromfile(dir.file("missing.mp3")));
  EXPECT_EQ(tag.error(), dir.file("missing.mp3") + " Datei nicht gefunden");

  bool read = false;
  bool write = false;
  // Extensions match regardless of case, as a.MP2 shows.
  for (const char* name : {"a.mp3", "a.MP2", "a.aiff", "a.m4a", "a.aac"}) {
    TSimpleTag::tagsupport(name, read, write);
    EXPECT_TRUE(read && write) << name;
  }
  TSimpleTag::tagsupport("a.flac", read, write);
  EXPECT_FALSE(read || write);
}

TEST_F(SimpleTag, ReadOnlyFileIsMadeWritable) {
  const std::string file = make("ro.mp3", 300);
  ::chmod(file.c_str(), 0444);
  tag.supportedtags().Title = "t";
  EXPECT_TRUE(tag.savetofile(file)) << tag.error();
}

TEST_F(SimpleTag, FieldWithByteOrderMarkIsUnicode) {
  std::string block(128, '\0');
  block.replace(0, 3, "TAG");
  // The explicit length 7 keeps the embedded zeros: FF FE, A 00, B 00, C. The zero after C comes
  // from the block's zero fill.
  block.replace(3, 7,
                std::string("\xFF\xFE"
                            "A\0B\0C",
                            7));  // UTF-16 "ABC", zero padded
  block[126] = 3;
  // 200 is a genre index with no name, so the genre reads as empty; byte 126 holds track 3.
  block[127] = static_cast<char>(200);
  RSimpleTags tags;
  ASSERT_TRUE(parseid3v1(reinterpret_cast<const std::uint8_t*>(block.data()), tags));
  EXPECT_EQ(tags.Title, "ABC");
  EXPECT_EQ(tags.Track, "3");
  EXPECT_EQ(tags.genre, "");
}

}  // namespace
}  // namespace kb
