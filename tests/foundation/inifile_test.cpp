/*
 * Tests TIniFile, which reads a file given at construction and matches section and key names
 * regardless of case. Reads follow the Windows rules for quotes, duplicates and numbers. Writes,
 * erases and deletes change the object, and updatefile writes the file as UTF-8 with a BOM and
 * CRLF line ends.
 */
#include "foundation/inifile.h"

#include <gtest/gtest.h>

#include "support/testsupport.h"

namespace kb {
namespace {

TEST(IniFile, ReadsWithWindowsRules) {
  test::TTempDir dir;
  const std::string path = dir.file("k.ini");
  test::writefile(path,
                  "\xEF\xBB\xBF; comment\r\n[Konfig]\r\n  Name  =  \"quoted value\"  \r\n"
                  "Single='x'\r\nHalf=\"open\r\nDup=first\r\nDup=second\n[other]\nn=-12\n"
                  "b1=1\nb2=0\nb3=true\nb4=off\nb5=junk\nhex=$10\n");
  TIniFile ini(path);
  // Values are trimmed and one pair of matching quotes is removed, while a lone opening quote
  // stays; with a duplicate key the first one wins.
  EXPECT_EQ(ini.readstring("KONFIG", "name", "-"), "quoted value");
  EXPECT_EQ(ini.readstring("konfig", "SINGLE", "-"), "x");
  EXPECT_EQ(ini.readstring("Konfig", "Half", "-"), "\"open");
  EXPECT_EQ(ini.readstring("Konfig", "Dup", "-"), "first");
  EXPECT_EQ(ini.readstring("Konfig", "missing", "fallback"), "fallback");
  EXPECT_EQ(ini.readinteger("OTHER", "n", 0), -12);
  // A leading $ marks hex, so $10 reads as 16; junk is no number, so the default comes back.
  EXPECT_EQ(ini.readinteger("OTHER", "hex", 0), 16);
  EXPECT_EQ(ini.readinteger("OTHER", "b5", 7), 7);
  EXPECT_TRUE(ini.readbool("other", "b1", false));
  EXPECT_FALSE(ini.readbool("other", "b2", true));
  // true and off are recognised besides 1 and 0.
  EXPECT_TRUE(ini.readbool("other", "b3", false));
  EXPECT_FALSE(ini.readbool("other", "b4", true));
  EXPECT_TRUE(ini.readbool("other", "b5", true));
  EXPECT_TRUE(ini.readbool("other", "missing", true));
}

TEST(IniFile, WritesUtf8WithBomAndCrLfAndKeepsComments) {
  test::TTempDir dir;
  const std::string path = dir.file("k.ini");
  test::writefile(path, "[A]\n; keep me\nx=1\n");
  TIniFile ini(path);
  ini.writestring("a", "X", "2");
  ini.writebool("B", "flag", true);
  ini.writestring("B", "text", "line1\r\nline2");
  ASSERT_TRUE(ini.updatefile());
  // Comments and the first spelling of section and key names stay, a new section gets a blank line
  // before it, and the CR LF inside a value turns into two spaces.
  EXPECT_EQ(test::readfile(path),
            "\xEF\xBB\xBF[A]\r\n; keep me\r\nx=2\r\n\r\n[B]\r\nflag=1\r\ntext=line1  line2\r\n");

  TIniFile back(path);
  back.erasesection("b");
  back.deletekey("A", "x");
  EXPECT_FALSE(back.sectionexists("B"));
  EXPECT_FALSE(back.valueexists("A", "X"));
}

TEST(IniFile, MissingFileReadsAsEmptyAndUpdateCreatesIt) {
  test::TTempDir dir;
  TIniFile ini(dir.file("new.ini"));
  EXPECT_EQ(ini.readinteger("S", "k", 5), 5);
  EXPECT_TRUE(ini.updatefile());
  // An empty file still gets the BOM.
  EXPECT_EQ(test::readfile(dir.file("new.ini")), "\xEF\xBB\xBF");
  // A missing parent folder is not created, so updatefile returns false.
  EXPECT_FALSE(TIniFile(dir.file("nofolder/x.ini")).updatefile());
}

TEST(IniFile, QuoteEncoding) {
  // Double quotes are stored as # and turned back on reading.
  EXPECT_EQ(quotestohash("a \"b\" c"), "a #b# c");
  EXPECT_EQ(hashtoquotes("a #b# c"), "a \"b\" c");
}

}  // namespace
}  // namespace kb
