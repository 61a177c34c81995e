/*
 * Tests the path and file helpers. It covers German-aware case mapping, file name and folder
 * parts, and dateinamenteil, which makes text usable as a file name. It also covers albumordner
 * and the cover search, which skip disc folders, forcefolder, which creates every missing parent,
 * and temppfad.
 */
#include "foundation/toolbox.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/testsupport.h"

namespace kb {
namespace {

TEST(Toolbox, CaseConversionKnowsUmlauts) {
  // Only ASCII letters and the listed two-byte letters change; each multibyte character is mapped
  // or kept as a whole.
  EXPECT_EQ(uppercasede("stra\xC3\x9F"
                        "e \xC3\xA4\xC3\xB6\xC3\xBC"),
            "STRA\xC3\x9F"
            "E \xC3\x84\xC3\x96\xC3\x9C");
  EXPECT_EQ(lowercasede("\xC3\x84RGER \xC3\x96\xC3\x9C"), "\xC3\xA4rger \xC3\xB6\xC3\xBC");
  // Other two-byte characters with the same lead byte stay (é, É).
  EXPECT_EQ(uppercasede("\xC3\xA9"), "\xC3\xA9");
  EXPECT_EQ(lowercasede("\xC3\x89"), "\xC3\x89");
}

TEST(Toolbox, PathParts) {
  // Only the last dot starts the extension, and dots in folder names are ignored.
  EXPECT_EQ(filenamenoext("/music/a.b/song.live.mp3"), "song.live");
  EXPECT_EQ(filenamenoext("/music/a.b/song"), "song");
  EXPECT_EQ(filenamenoext("song"), "song");
  EXPECT_EQ(ordnervon("/music/album/song.mp3"), "/music/album");
  // A file at the root gives / as its folder.
  EXPECT_EQ(ordnervon("/song.mp3"), "/");
  // dateinamevon also trims the blanks around the name.
  EXPECT_EQ(dateinamevon("/music/album/ song.mp3 "), "song.mp3");
}

TEST(Toolbox, Dateinamenteil) {
  struct Case {
    const char* text;
    const char* ersatz;
    const char* expected;
  } const cases[] = {
      {"AC/DC: Live?", "_", "AC_DC_ Live_"},
      {".name.", "_", "_name_"},
      {".name.", " ", "name"},
      {"a\tb\x01"
       "c",
       "_", "abc"},
      {"   ", "_", "   "},  // empty after trimming: unchanged
      {"x<y>z|w\"q*\\", "-", "x-y-z-w-q--"},
      {"\xC3\xA4rger", "_", "\xC3\xA4rger"},
      // Trimming must not leave a full stop at an end: no "..", no hidden name, no name of dots.
      {"....", " ", ""},
      {"....", "_", "_.._"},
      {"...And You", " ", "And You"},
      {"...And You", "_", "_..And You"},
      {"Live...", " ", "Live"},
      {". . .", " ", ""},
      {"..", ".", ""},
      {".", "_", "_"},
      {"a.b", " ", "a.b"},
      {"?.", " ", ""},
  };
  // Forbidden characters become ersatz, control characters vanish and the result is trimmed. A
  // leading or trailing dot becomes ersatz; when ersatz is a blank or a dot, dots and blanks are
  // stripped from both ends instead.
  for (const auto& c : cases) EXPECT_EQ(dateinamenteil(c.text, c.ersatz), c.expected) << c.text;
}

TEST(Toolbox, Albumordner) {
  struct Case {
    const char* path;
    const char* expected;
  } const cases[] = {
      {"/m/Album/CD2/t.mp3", "Album"},
      {"/m/Album/cd 2/t.mp3", "Album"},
      {"/m/Album/Discovery/t.mp3", "Album"},
      {"/m/Album/Disk1/t.mp3", "Album"},
      {"/m/Album/t.mp3", "Album"},
      {"/m/Cdx/t.mp3", "m"},
      {"/CD1/t.mp3", ""},
  };
  // A last folder whose name starts with CD, Disc or Disk in any case is skipped for the one
  // above, as Discovery and Cdx show; with nothing above, the result is empty.
  for (const auto& c : cases) EXPECT_EQ(albumordner(c.path), c.expected) << c.path;
}

TEST(Toolbox, FindecoverTakesOnlyTheFirstMatchOfEachPattern) {
  test::TTempDir dir;
  test::writefile(dir.file("a.png"), "");          // first PNG is empty: go on to JPG
  test::writefile(dir.file("b.png"), "png-data");  // never looked at
  test::writefile(dir.file("Front.JPG"), "jpeg-data");
  // With no pattern, PNG is tried before JPG, and the JPG name matches regardless of case.
  EXPECT_EQ(findecover(dir.path(), ""), dir.file("Front.JPG"));
  // A pattern replaces the default search, so b.png is found directly.
  EXPECT_EQ(findecover(dir.path(), "b.*"), dir.file("b.png"));
  EXPECT_EQ(findecover(dir.path(), "none*"), "");
  // An empty folder path finds nothing.
  EXPECT_EQ(findecover("", ""), "");
}

TEST(Toolbox, FindecoverzudateiLooksAboveDiscFolders) {
  test::TTempDir dir;
  ASSERT_TRUE(forcefolder(dir.file("Album/CD1")));
  test::writefile(dir.file("Album/cover.jpg"), "jpeg");
  // A file in a disc folder finds the cover one level up.
  EXPECT_EQ(findecoverzudatei(dir.file("Album/CD1/t.mp3"), ""), dir.file("Album/cover.jpg"));
  // A file in the album folder finds the cover beside itself.
  EXPECT_EQ(findecoverzudatei(dir.file("Album/t.mp3"), ""), dir.file("Album/cover.jpg"));
}

TEST(Toolbox, ForcefolderCreatesParents) {
  test::TTempDir dir;
  // An empty path fails.
  EXPECT_FALSE(forcefolder(""));
  EXPECT_TRUE(forcefolder(dir.file("a/b/c")));
  struct stat st {};
  EXPECT_EQ(stat(dir.file("a/b/c").c_str(), &st), 0);
  test::writefile(dir.file("file"), "x");
  // A regular file in place of a parent makes the creation fail.
  EXPECT_FALSE(forcefolder(dir.file("file/sub")));
}

TEST(Toolbox, TemppfadHasNoTrailingSeparator) {
  test::TEnvVar tmp("TMPDIR", "/var/tmp/");
  // The trailing slash of TMPDIR is stripped.
  EXPECT_EQ(temppfad(), "/var/tmp");
}

}  // namespace
}  // namespace kb
