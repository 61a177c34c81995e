// Fresh tags in place of the file's (a save writes only what was set) and the removal of one tag
// within a save.
#include <gtest/gtest.h>

#include "support/testsupport.h"
#include "tags/filetags.h"
#include "tags/tagbytes.h"
#include "tags/tagstates.h"

namespace kb {
namespace {

using namespace test::tagbytes;
using namespace test::tagstates;

constexpr RTagRegel beide{.einfach = true, .erweitert = true, .nurschreibbare = true};

class FreshTags : public ::testing::Test {
 protected:
  // An MP3 whose ID3v2 tag has a title, a composer, a frame the program keeps without knowing
  // it and a front cover, and whose ID3v1 tag has a title and an artist.
  std::string reich(const std::string& name) {
    const std::string f = dir.file(name);
    const std::string png = dir.file("c.png");
    test::writefile(png, "\x89PNG\r\n\x1a\n" + std::string(200, 'p'));
    test::writefile(
        f, id3(3, frame(3, "TIT2", Bytes("\0Old2", 5)) + frame(3, "TCOM", Bytes("\0Composer", 9)) +
                      frame(3, "PRIV", Bytes("owner\0data", 10))) +
               test::mpegframes(10, 'a'));
    TAdvancedTag tag;
    EXPECT_TRUE(tag.loadfromfile(f, true)) << tag.error();
    EXPECT_TRUE(tag.SetCoverFromFile(png, 3));
    EXPECT_TRUE(tag.savetofile(f, nullptr, true)) << tag.error();
    TSimpleTag simple;
    EXPECT_TRUE(simple.loadfromfile(f));
    simple.supportedtags().Title = "Old1";
    simple.supportedtags().Artist = "Artist1";
    EXPECT_TRUE(simple.savetofile(f)) << simple.error();
    return f;
  }
  test::TTempDir dir;
};

// The file's frames, covers and fields are gone after the save: only the fields set are written.
TEST_F(FreshTags, ASaveWritesOnlyTheFieldsSet) {
  const std::string f = reich("f.mp3");
  {
    TAdvancedTag before;
    ASSERT_TRUE(before.loadfromfile(f, true));
    ASSERT_EQ(before.supportedtags().composer, "Composer");
    ASSERT_EQ(before.Covers().size(), 1u);
    ASSERT_FALSE(before.moretags().empty());
  }
  TFileTags tags;
  // What a load left in the object goes as well.
  ASSERT_TRUE(tags.loadfromfile(f, true));
  tags.neu(f);
  EXPECT_EQ(tags.stand(RTagArt::einfach), RTagStand::fehlt);
  EXPECT_EQ(tags.stand(RTagArt::erweitert), RTagStand::fehlt);
  EXPECT_TRUE(tags.schreibbar(RTagArt::einfach));
  EXPECT_TRUE(tags.schreibbar(RTagArt::erweitert));
  EXPECT_TRUE(tags.fehler().empty());
  EXPECT_EQ(tags.wert(RTagFeld::titel), "");
  tags.simple().supportedtags().Album = "Album1";
  tags.advanced().supportedtags().Album = "Album2";
  ASSERT_TRUE(tags.savetofile(f, beide, true));

  TAdvancedTag after;
  ASSERT_TRUE(after.loadfromfile(f, true));
  EXPECT_TRUE(after.tagPresent());
  EXPECT_EQ(after.supportedtags().Album, "Album2");
  EXPECT_EQ(after.supportedtags().Title, "");
  EXPECT_EQ(after.supportedtags().composer, "");
  EXPECT_TRUE(after.Covers().empty());
  EXPECT_TRUE(after.moretags().empty());
  TSimpleTag simple;
  ASSERT_TRUE(simple.loadfromfile(f));
  EXPECT_EQ(simple.supportedtags().Album, "Album1");
  EXPECT_EQ(simple.supportedtags().Title, "");
  EXPECT_EQ(simple.supportedtags().Artist, "");
  EXPECT_NE(test::readfile(f).find(test::mpegframes(10, 'a')), std::string::npos);
}

// The fresh tags know what the type of the file carries: a FLAC file has no ID3v1 tag, and
// the rule that passes over what cannot be written writes only the comments.
TEST_F(FreshTags, TheTypeOfTheFileDecidesWhatIsWritable) {
  const std::string g = dir.file("x.flac");
  const Bytes flac = "fLaC" + block(0, Bytes(34, 's')) + block(4, comments({"TITLE=Old"}), true) +
                     Bytes("\xFF\xF8\x69\x08", 4) + Bytes(3000, 'a');
  test::writefile(g, flac);
  TFileTags tags;
  tags.neu(g);
  EXPECT_FALSE(tags.schreibbar(RTagArt::einfach));
  EXPECT_TRUE(tags.schreibbar(RTagArt::erweitert));
  tags.simple().supportedtags().Artist = "A";
  tags.advanced().supportedtags().Artist = "A";
  ASSERT_TRUE(tags.savetofile(g, beide, true));
  TAdvancedTag after;
  ASSERT_TRUE(after.loadfromfile(g, true));
  EXPECT_EQ(after.supportedtags().Artist, "A");
  EXPECT_EQ(after.supportedtags().Title, "");
  EXPECT_EQ(test::readfile(g).substr(test::readfile(g).size() - 3004),
            Bytes("\xFF\xF8\x69\x08", 4) + Bytes(3000, 'a'));
}

// The tag marked for removal leaves the file while the other one is written, whether the rule
// names it or not; a later load forgets the mark.
TEST_F(FreshTags, ARemovedTagGoesWhileTheOtherIsWritten) {
  const struct {
    const char* name;
    RTagRegel regel;
  } cases[] = {{"named", beide}, {"not named", RTagRegel{.erweitert = false}}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string f = reich("w" + std::to_string(n++) + ".mp3");
    TFileTags tags;
    ASSERT_TRUE(tags.loadfromfile(f, true));
    tags.simple().supportedtags().Title = "New1";
    tags.advanced().supportedtags().Title = "New2";
    tags.wegnehmen(RTagArt::erweitert);
    std::vector<RTagArt> steps;
    ASSERT_TRUE(
        tags.savetofile(f, c.regel, true, nullptr, [&](RTagArt art) { steps.push_back(art); }));
    // The advanced tag goes first: a file rewrite that fails leaves the simple tag unwritten.
    EXPECT_EQ(steps, (std::vector<RTagArt>{RTagArt::erweitert, RTagArt::einfach}));
    EXPECT_EQ(v2title(f), none);
    EXPECT_EQ(v1title(f), "New1");
    EXPECT_NE(test::readfile(f).find(test::mpegframes(10, 'a')), std::string::npos);

    ASSERT_TRUE(tags.loadfromfile(f, true));
    tags.advanced().supportedtags().Title = "Again2";
    ASSERT_TRUE(tags.savetofile(f, beide, true));
    EXPECT_EQ(v2title(f), "Again2");
  }
  // Fresh tags forget it as well; a type without the tag has none to remove.
  const std::string f = reich("fresh.mp3");
  TFileTags tags;
  tags.wegnehmen(RTagArt::erweitert);
  tags.neu(f);
  tags.simple().supportedtags().Title = "N1";
  tags.advanced().supportedtags().Title = "N2";
  ASSERT_TRUE(tags.savetofile(f, beide, true));
  EXPECT_EQ(v2title(f), "N2");
  const std::string w = dir.file("x.wav");
  test::writefile(w, test::pcmwav(1, 16, 8000, std::string(800, '\x10')));
  const std::string wav = test::readfile(w);
  ASSERT_TRUE(tags.loadfromfile(w, true));
  tags.wegnehmen(RTagArt::erweitert);
  EXPECT_TRUE(tags.savetofile(w, beide, true));
  EXPECT_TRUE(test::readfile(w) == wav);
}

// A removal does not need the tag to have been read whole: the rule that stops at an advanced tag
// read without its covers does not stop at one that is to go.
TEST_F(FreshTags, ATagReadWithoutItsCoversCanStillBeRemoved) {
  const std::string f = reich("u.mp3");
  TFileTags tags;
  ASSERT_TRUE(tags.loadfromfile(f, false));
  tags.simple().supportedtags().Title = "New1";
  EXPECT_FALSE(tags.savetofile(f, tagregel::editor, true));
  EXPECT_EQ(v2title(f), "Old2");
  tags.wegnehmen(RTagArt::erweitert);
  EXPECT_TRUE(tags.savetofile(f, tagregel::editor, true));
  EXPECT_EQ(v2title(f), none);
  EXPECT_EQ(v1title(f), "New1");
}

}  // namespace
}  // namespace kb
