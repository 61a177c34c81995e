#include <gtest/gtest.h>

#include "foundation/fileprimitives.h"
#include "sortfixture.h"

namespace kb {
namespace {

using test::readfile;
using SortNames = test::sortfixture::TSammlung;

// The group name: separators, the minimum of leading characters (counted in characters, not
// bytes), the blank rule at the first and the last position, and the cleaning of the name.
TEST(Gruppenname, TheTextBeforeTheFirstSeparatorThatCounts) {
  const struct {
    const char* name;
    std::array<std::string, 4> trenner;
    const char* mindest;
    bool leer;
    const char* gruppe;
  } cases[] = {
      {"AB-CD-EF.mp3", {"-", "_", "", ""}, "3", false, "AB-CD"},
      {"Artist - Title.mp3", {"-", "_", "", ""}, "3", false, "Artist"},
      {"Artist_Title.mp3", {"-", "_", "", ""}, "3", false, "Artist"},
      {"Artist.mp3", {"-", "_", "", ""}, "3", false, ""},
      {"AB-CD-EF.mp3", {"-", "_", "", ""}, "x", false, "AB"},
      {"AB-CD-EF.mp3", {"-", "_", "", ""}, " 0", false, "AB"},
      {"A - Song.mp3", {"-", "_", "", ""}, "0", false, "A"},
      {"-Intro - x.mp3", {"-", "", "", ""}, "0", false, ""},
      {"Artist-Title.mp3", {"-", "_", "", ""}, "3", true, ""},
      {"Artist-Title - Live.mp3", {"-", "_", "", ""}, "3", true, "Artist-Title"},
      // The blank rule at the first and at the last position: no blank outside the name.
      {"- x - y", {"-", "", "", ""}, "0", true, "- x"},
      {"Artist -", {"-", "", "", ""}, "0", true, ""},
      {"Artist -", {"-", "", "", ""}, "0", false, "Artist"},
      {"  Artist - x.mp3  ", {"-", "", "", ""}, "3", false, "Artist"},
      // Characters: with m = 3 the "-" after two umlauts is the third character.
      {"\xC3\x84\xC3\x96-CD-x.mp3", {"-", "", "", ""}, "3", false, "\xC3\x84\xC3\x96-CD"},
      {"\xC3\x84rger\xE2\x80\x93Song.mp3",
       {"\xE2\x80\x93", "", "", ""},
       "3",
       false,
       "\xC3\x84rger"},
      {"abc+def.mp3", {"", "", "", "+"}, "3", false, "abc"},
      {"abcXdef-g.mp3", {"x", "-", "", ""}, "3", false, "abcXdef"},
      {"AC:DC - Live.mp3", {"-", "", "", ""}, "3", false, "AC DC"},
      {"...And You - x.mp3", {"-", "", "", ""}, "3", false, "And You"},
      {".... - x.mp3", {"-", "", "", ""}, "3", false, ""},
  };
  for (const auto& c : cases) {
    RSortNamenOptionen o;
    o.trenner = c.trenner;
    o.mindestzeichen = c.mindest;
    o.nurmitleerzeichen = c.leer;
    EXPECT_EQ(gruppenname(c.name, o), c.gruppe) << c.name << " m=" << c.mindest;
  }
}

TEST_F(SortNames, GroupsWaitForASecondFileAndSkipWhatHasNoGroup) {
  const std::vector<std::string> files = {
      datei("Abba - Waterloo.mp3"), datei("Song.mp3"),        datei("A - Song.mp3"),
      datei("ABBA - SOS.mp3"),      datei("Queen - One.mp3"), pfad("gone - x.mp3"),
      datei("abba - Gold.mp3"),
  };
  const RLaufergebnis r = probeundecht([&](bool p) { return namen(files, {}, p); });
  EXPECT_EQ(kurz(r), (std::vector<std::string>{
                         "defer Abba - Waterloo.mp3 -> Abba/Abba - Waterloo.mp3",
                         "skip Song.mp3",
                         "skip A - Song.mp3",
                         "mkdir Abba",
                         "move Abba - Waterloo.mp3 -> Abba/Abba - Waterloo.mp3",
                         "move ABBA - SOS.mp3 -> Abba/ABBA - SOS.mp3",
                         "defer Queen - One.mp3 -> Queen/Queen - One.mp3",
                         "skip gone - x.mp3",
                         "move abba - Gold.mp3 -> Abba/abba - Gold.mp3",
                         "skip Queen - One.mp3",
                     }));
  EXPECT_EQ(readfile(pfad("Abba/ABBA - SOS.mp3")), "ABBA - SOS.mp3");
  EXPECT_FALSE(directoryexists(pfad("ABBA")));
}

// Sorting moves a file and never renames it: blanks at the ends of its name stay.
TEST_F(SortNames, AFileKeepsItsNameBlanksIncluded) {
  const std::vector<std::string> files = {datei(" Queen - One.mp3")};
  RSortNamenOptionen o;
  o.einzeln = true;
  const RLaufergebnis r = probeundecht([&](bool p) { return namen(files, o, p); });
  EXPECT_EQ(kurz(r), (std::vector<std::string>{"mkdir Queen",
                                               "move  Queen - One.mp3 -> Queen/ Queen - One.mp3"}));
  EXPECT_EQ(readfile(pfad("Queen/ Queen - One.mp3")), " Queen - One.mp3");
}

// A file already in the folder of its group stays, but only when the folders are made in the
// files' own folders; below a common base it is moved there (one level is created).
TEST_F(SortNames, AFileInTheFolderOfItsGroupStays) {
  const std::vector<std::string> files = {datei("Artist/Artist - a.mp3"),
                                          datei("Artist/artist - b.mp3")};
  RSortNamenOptionen o;
  o.einzeln = true;
  const RLaufergebnis r = probeundecht([&](bool p) { return namen(files, o, p); });
  EXPECT_EQ(kurz(r),
            (std::vector<std::string>{"skip Artist/Artist - a.mp3", "skip Artist/artist - b.mp3"}));

  ASSERT_TRUE(forcefolder(pfad("out")));
  o.basis = pfad("out/");
  const RLaufergebnis base = probeundecht([&](bool p) { return namen(files, o, p); });
  EXPECT_EQ(kurz(base), (std::vector<std::string>{
                            "mkdir out/Artist",
                            "move Artist/Artist - a.mp3 -> out/Artist/Artist - a.mp3",
                            "move Artist/artist - b.mp3 -> out/Artist/artist - b.mp3",
                        }));
}

// The group folder is created one level deep only: a base folder that is gone makes the
// creation fail, logged per file, and nothing moves.
TEST_F(SortNames, TheGroupFolderIsCreatedOneLevelDeep) {
  const std::vector<std::string> files = {datei("Abba - a.mp3"), datei("Abba - b.mp3")};
  RSortNamenOptionen o;
  o.basis = pfad("gone/");
  o.einzeln = true;
  const RLaufergebnis r = probeundecht([&](bool p) { return namen(files, o, p); });
  EXPECT_EQ(kurz(r),
            (std::vector<std::string>{"mkdir gone/Abba FAILED", "mkdir gone/Abba FAILED"}));
  EXPECT_EQ(status->texts().log.size(), 6u);
  EXPECT_TRUE(fileexists(files[0]));
  EXPECT_FALSE(directoryexists(pfad("gone")));

  // Deferred, the first file found its partner; it stays because the folder failed, not for
  // want of a second file.
  o.einzeln = false;
  const RLaufergebnis wartend = probeundecht([&](bool p) { return namen(files, o, p); });
  EXPECT_EQ(kurz(wartend), (std::vector<std::string>{"defer Abba - a.mp3 -> gone/Abba/Abba - a.mp3",
                                                     "mkdir gone/Abba FAILED"}));
}

}  // namespace
}  // namespace kb
