// A file's two tags read and written as one: each save rule writes, removes or leaves alone
// exactly the tags it names, and what was not read whole is never written.
#include "tags/filetags.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/testsupport.h"
#include "tags/tagbytes.h"
#include "tags/tagstates.h"

namespace kb {
namespace {

using namespace test::tagbytes;

using namespace test::tagstates;

class FileTags : public ::testing::Test {
 protected:
  std::string mp3(const std::string& name, const std::string& prefix, RTag v2, RTag v1,
                  char audio = 'a') {
    return mp3withtags(dir.file(name), prefix, v2, v1, audio);
  }
  static std::string arten(const std::vector<RTagFehler>& fehler) {
    std::string text;
    for (const auto& f : fehler) text += f.art == RTagArt::einfach ? "S" : "A";
    return text;
  }
  test::TTempDir dir;
};

TEST_F(FileTags, ALoadTellsHowEachTagStands) {
  const struct {
    RTag v2, v1;
    RTagStand erweitert, einfach;
    const char* fehler;  // the tags whose read failed
  } cases[] = {
      {RTag::present, RTag::present, RTagStand::da, RTagStand::da, ""},
      {RTag::absent, RTag::present, RTagStand::fehlt, RTagStand::da, ""},
      {RTag::present, RTag::absent, RTagStand::da, RTagStand::fehlt, ""},
      {RTag::unreadable, RTag::absent, RTagStand::unlesbar, RTagStand::fehlt, "A"},
      {RTag::unreadable, RTag::unreadable, RTagStand::unlesbar, RTagStand::unlesbar, "SA"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(n);
    const std::string f = mp3("f" + std::to_string(n++) + ".mp3", "T", c.v2, c.v1);
    TFileTags tags;
    EXPECT_EQ(tags.loadfromfile(f, true), std::string(c.fehler).empty());
    EXPECT_EQ(tags.stand(RTagArt::erweitert), c.erweitert);
    EXPECT_EQ(tags.stand(RTagArt::einfach), c.einfach);
    EXPECT_EQ(arten(tags.fehler()), c.fehler);
    for (const auto& fehler : tags.fehler()) EXPECT_FALSE(fehler.text.empty());
  }
  // A tag the rule leaves out is not read, and so never written.
  const std::string f = mp3("only.mp3", "T", RTag::present, RTag::present);
  TFileTags tags;
  ASSERT_TRUE(tags.loadfromfile(f, true, tagregel::nurerweitert));
  EXPECT_EQ(tags.stand(RTagArt::einfach), RTagStand::unlesbar);
  EXPECT_EQ(tags.stand(RTagArt::erweitert), RTagStand::da);
  // A missing file fails both reads with the readers' texts.
  ASSERT_FALSE(tags.loadfromfile(dir.file("gone.mp3"), true));
  EXPECT_EQ(arten(tags.fehler()), "SA");
}

// Tags read from one file (the fields then changed to "New") are saved to another file whose
// tags are titled "Old"; what the other file holds afterwards shows what the rule did.
TEST_F(FileTags, EachSaveRuleWritesRemovesOrLeavesTheTagsItNames) {
  const struct {
    const char* name;
    RTagRegel regel;
    RTag v2, v1;  // in the file read
    bool ok;
    std::string resultv2, resultv1;
  } cases[] = {
      {"editor, both there", tagregel::editor, RTag::present, RTag::present, true, "New2", "New1"},
      {"editor, none there: both made", tagregel::editor, RTag::absent, RTag::absent, true, "New2",
       "New1"},
      {"editor, one unreadable: nothing written", tagregel::editor, RTag::unreadable, RTag::present,
       false, "Old2", "Old1"},
      {"advanced only", tagregel::nurerweitert, RTag::present, RTag::present, true, "New2", "Old1"},
      {"advanced only, made", tagregel::nurerweitert, RTag::absent, RTag::present, true, "New2",
       "Old1"},
      {"as read, both there", tagregel::wiegelesen, RTag::present, RTag::present, true, "New2",
       "New1"},
      {"as read, advanced absent: removed", tagregel::wiegelesen, RTag::absent, RTag::present, true,
       none, "New1"},
      {"as read, simple absent: removed", tagregel::wiegelesen, RTag::present, RTag::absent, true,
       "New2", none},
      {"as read, both absent", tagregel::wiegelesen, RTag::absent, RTag::absent, true, none, none},
      {"as read, unreadable left alone", tagregel::wiegelesen, RTag::unreadable, RTag::present,
       true, "Old2", "New1"},
      {"as read, nothing readable", tagregel::wiegelesen, RTag::unreadable, RTag::unreadable, true,
       "Old2", "Old1"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string number = std::to_string(n++);
    const std::string source = mp3("src" + number + ".mp3", "Src", c.v2, c.v1, 's');
    const std::string target = mp3("old" + number + ".mp3", "Old", RTag::present, RTag::present);
    const std::string sourcebytes = test::readfile(source);
    const std::string targetbytes = test::readfile(target);
    TFileTags tags;
    tags.loadfromfile(source, true);
    tags.simple().supportedtags().Title = "New1";
    tags.advanced().supportedtags().Title = "New2";
    std::vector<RTagArt> steps;
    EXPECT_EQ(
        tags.savetofile(target, c.regel, true, nullptr, [&](RTagArt art) { steps.push_back(art); }),
        c.ok);
    EXPECT_EQ(v2title(target), c.resultv2);
    EXPECT_EQ(v1title(target), c.resultv1);
    if (c.resultv2 == "Old2" && c.resultv1 == "Old1") {
      EXPECT_TRUE(test::readfile(target) == targetbytes);
      EXPECT_TRUE(steps.empty());
    }
    EXPECT_TRUE(test::readfile(source) == sourcebytes);
    // The audio stays whole.
    EXPECT_NE(test::readfile(target).find(test::mpegframes(10, 'a')), std::string::npos);
  }
}

// A track number that is no number fails the simple write: the rule says whether the advanced
// tag is still written.
TEST_F(FileTags, AFailedWriteEndsTheSaveOnlyWhereTheRuleSaysSo) {
  const struct {
    RTagRegel regel;
    bool advancedwritten;
  } cases[] = {{tagregel::editor, false}, {tagregel::wiegelesen, true}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(n);
    const std::string f =
        mp3("f" + std::to_string(n++) + ".mp3", "Old", RTag::present, RTag::present);
    TFileTags tags;
    ASSERT_TRUE(tags.loadfromfile(f, true));
    tags.simple().supportedtags().Track = "x";
    tags.advanced().supportedtags().Title = "New2";
    EXPECT_FALSE(tags.savetofile(f, c.regel, true));
    EXPECT_EQ(arten(tags.fehler()), "S");
    EXPECT_NE(tags.fehler()[0].text.find("'x' is not a valid integer value"), std::string::npos);
    EXPECT_EQ(v1title(f), "Old1");
    EXPECT_EQ(v2title(f), c.advancedwritten ? "New2" : "Old2");
  }
}

// A type whose tags cannot be written: the editor passes over them, a command that must write
// fails, a copy of the tags as read has nothing to remove. The editor clears the read-only state
// without writing, as does the advanced writer before it finds the type has no writer.
TEST_F(FileTags, ATypeWithoutWritersAndAReadOnlyFile) {
  const struct {
    const char* name;
    RTagRegel regel;
    bool ok;
    const char* fehler;
    bool writable;  // the owner write bit afterwards
  } cases[] = {
      {"editor", tagregel::editor, true, "", true},
      {"advanced only", tagregel::nurerweitert, false, "A", true},
      {"as read", tagregel::wiegelesen, true, "", false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string f = dir.file("file" + std::to_string(n++) + ".xyz");
    test::writefile(f, std::string(1000, 'z'));
    ASSERT_EQ(::chmod(f.c_str(), 0444), 0);
    TFileTags tags;
    ASSERT_TRUE(tags.loadfromfile(f, true));
    EXPECT_EQ(tags.stand(RTagArt::einfach), RTagStand::fehlt);
    EXPECT_EQ(tags.stand(RTagArt::erweitert), RTagStand::fehlt);
    EXPECT_FALSE(tags.schreibbar(RTagArt::einfach));
    EXPECT_FALSE(tags.schreibbar(RTagArt::erweitert));
    tags.advanced().supportedtags().Title = "New";
    EXPECT_EQ(tags.savetofile(f, c.regel, true), c.ok);
    EXPECT_EQ(arten(tags.fehler()), c.fehler);
    EXPECT_TRUE(test::readfile(f) == std::string(1000, 'z'));
    struct stat st {};
    ASSERT_EQ(::stat(f.c_str(), &st), 0);
    EXPECT_EQ((st.st_mode & S_IWUSR) != 0, c.writable);
  }
  // A read-only MP3 is written by each rule.
  for (const RTagRegel& regel : {tagregel::editor, tagregel::nurerweitert, tagregel::wiegelesen}) {
    const std::string f =
        mp3("ro" + std::to_string(n++) + ".mp3", "Old", RTag::present, RTag::present);
    ASSERT_EQ(::chmod(f.c_str(), 0444), 0);
    TFileTags tags;
    ASSERT_TRUE(tags.loadfromfile(f, true));
    tags.advanced().supportedtags().Title = "New2";
    EXPECT_TRUE(tags.savetofile(f, regel, true));
    EXPECT_EQ(v2title(f), "New2");
  }
}

// What was not read whole is never written: an advanced tag read without its covers, and a
// FLAC comment block with more comments than are read.
TEST_F(FileTags, WhatWasNotReadWholeIsNeverWritten) {
  const std::string f = mp3("nocovers.mp3", "Old", RTag::present, RTag::present);
  const std::string bytes = test::readfile(f);
  TFileTags tags;
  // Where the first failure ends the save, the simple tag is not written either.
  for (const RTagRegel& regel : {tagregel::nurerweitert, tagregel::editor}) {
    ASSERT_TRUE(tags.loadfromfile(f, false));
    tags.simple().supportedtags().Title = "New1";
    tags.advanced().supportedtags().Title = "New2";
    EXPECT_FALSE(tags.savetofile(f, regel, true));
    EXPECT_EQ(arten(tags.fehler()), "A");
    EXPECT_TRUE(test::readfile(f) == bytes);
  }

  std::vector<std::string> many;
  for (int i = 0; i < 251; ++i) many.push_back("X" + std::to_string(1000 + i) + "=v");
  const Bytes flac = "fLaC" + block(0, Bytes(34, 's')) + block(4, comments(many), true) +
                     Bytes("\xFF\xF8\x69\x08", 4) + Bytes(3000, 'a');
  const std::string g = dir.file("many.flac");
  test::writefile(g, flac);
  for (const RTagRegel& regel : {tagregel::editor, tagregel::nurerweitert, tagregel::wiegelesen}) {
    ASSERT_TRUE(tags.loadfromfile(g, true));
    EXPECT_EQ(tags.stand(RTagArt::erweitert), RTagStand::da);
    tags.advanced().supportedtags().Title = "Neu";
    EXPECT_FALSE(tags.savetofile(g, regel, true));
    ASSERT_EQ(arten(tags.fehler()), "A");
    EXPECT_NE(tags.fehler()[0].text.find("nicht vollständig gelesen"), std::string::npos);
    EXPECT_TRUE(test::readfile(g) == flac);
  }
}

// The value a list shows: the advanced tag's unless it is missing or blank, then the simple
// tag's; a tag that is not there gives nothing, whatever its fields hold.
TEST_F(FileTags, AValueComesFromTheAdvancedTagBeforeTheSimpleOne) {
  const struct {
    RTag v2, v1;
    const char* advanced;
    const char* simple;
    const char* wert;
  } cases[] = {
      {RTag::present, RTag::present, "A", "S", "A"}, {RTag::present, RTag::present, "  ", "S", "S"},
      {RTag::present, RTag::present, "", "", ""},    {RTag::absent, RTag::present, "A", "S", "S"},
      {RTag::present, RTag::absent, "  ", "S", ""},  {RTag::absent, RTag::absent, "A", "S", ""},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(n);
    const std::string f = mp3("w" + std::to_string(n++) + ".mp3", "T", c.v2, c.v1);
    TFileTags tags;
    ASSERT_TRUE(tags.loadfromfile(f, false));
    tags.advanced().supportedtags().Artist = c.advanced;
    tags.simple().supportedtags().Artist = c.simple;
    EXPECT_EQ(tags.wert(RTagFeld::interpret), c.wert);
    EXPECT_EQ(tags.wert(RTagFeld::titel), c.v2 == RTag::present   ? "T2"
                                          : c.v1 == RTag::present ? "T1"
                                                                  : "");
  }
}

// Each field is read from its own member of either tag, and the rule above holds for each.
TEST_F(FileTags, EachFieldTakesItsOwnMember) {
  const std::string f = mp3("fields.mp3", "T", RTag::present, RTag::present);
  TFileTags tags;
  ASSERT_TRUE(tags.loadfromfile(f, false));
  const struct {
    RTagFeld feld;
    std::string RSimpleTags::*simple;
    std::string RAdvancedTags::*advanced;
  } fields[] = {
      {RTagFeld::titel, &RSimpleTags::Title, &RAdvancedTags::Title},
      {RTagFeld::interpret, &RSimpleTags::Artist, &RAdvancedTags::Artist},
      {RTagFeld::album, &RSimpleTags::Album, &RAdvancedTags::Album},
      {RTagFeld::track, &RSimpleTags::Track, &RAdvancedTags::Track},
      {RTagFeld::jahr, &RSimpleTags::Year, &RAdvancedTags::Year},
      {RTagFeld::genre, &RSimpleTags::genre, &RAdvancedTags::genre},
      {RTagFeld::kommentar, &RSimpleTags::comment, &RAdvancedTags::comment},
  };
  for (std::size_t k = 0; k < std::size(fields); ++k) {
    tags.simple().supportedtags().*fields[k].simple = "s" + std::to_string(k);
    tags.advanced().supportedtags().*fields[k].advanced = " a" + std::to_string(k);
  }
  for (std::size_t k = 0; k < std::size(fields); ++k)
    EXPECT_EQ(tags.wert(fields[k].feld), " a" + std::to_string(k)) << k;  // untrimmed
  for (const auto& field : fields) tags.advanced().supportedtags().*field.advanced = " ";
  for (std::size_t k = 0; k < std::size(fields); ++k)
    EXPECT_EQ(tags.wert(fields[k].feld), "s" + std::to_string(k)) << k;
}

}  // namespace
}  // namespace kb

namespace kb {
namespace {

using namespace test::tagstates;

// Removing a tag: the file loses it (the ID3v1 block is blanked in place) and the object reads
// back how it stands; a tag that cannot be removed leaves the file and the object as they were.
TEST(FileTagsRemoval, ARemovedTagStandsAsTheFileNowHasIt) {
  test::TTempDir dir;
  const struct {
    const char* name;
    RTagArt art;
    bool removed;
    RTagStand after;
    const char* v2after;
    const char* v1after;
  } cases[] = {
      {"advanced", RTagArt::erweitert, true, RTagStand::fehlt, "(no tag)", "T1"},
      {"simple", RTagArt::einfach, true, RTagStand::da, "T2", ""},
      {"gone", RTagArt::erweitert, false, RTagStand::da, "", ""},
      {"wav", RTagArt::erweitert, false, RTagStand::fehlt, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string f = dir.file(std::string(c.name) + ".mp3");
    if (std::string(c.name) == "wav") {
      f = dir.file("x.wav");
      test::writefile(f, test::pcmwav(1, 16, 8000, std::string(800, '\x10')));
    } else {
      mp3withtags(f, "T", RTag::present, RTag::present, 'a');
    }
    TFileTags tags;
    ASSERT_TRUE(tags.loadfromfile(f, true));
    if (std::string(c.name) == "gone") {
      ASSERT_EQ(::unlink(f.c_str()), 0);
    }
    const std::string before = std::string(c.name) == "gone" ? "" : test::readfile(f);
    EXPECT_EQ(tags.entferne(c.art, f), c.removed);
    EXPECT_EQ(tags.stand(c.art), c.after);
    if (!c.removed) {
      ASSERT_EQ(tags.fehler().size(), 1u);
      EXPECT_EQ(tags.fehler()[0].art, c.art);
      if (!before.empty()) {
        EXPECT_TRUE(test::readfile(f) == before);
      }
      continue;
    }
    EXPECT_TRUE(tags.fehler().empty());
    EXPECT_EQ(v2title(f), c.v2after);
    EXPECT_EQ(v1title(f), c.v1after);
  }
}

}  // namespace
}  // namespace kb
