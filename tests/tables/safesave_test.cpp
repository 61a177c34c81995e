#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>

#include "foundation/inifile.h"
#include "foundation/toolbox.h"
#include "support/filesizelimit.h"
#include "support/testsupport.h"
#include "tables/dyngrid.h"
#include "tables/textfile.h"

namespace kb {
namespace {

std::set<std::string> entries(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

// One way of saving a file of the program's own; false when it reported a failure.
struct RSaver {
  const char* name;
  std::function<bool(const std::string& file, int rows)> save;
};

const RSaver savers[] = {
    {"table",
     [](const std::string& file, int rows) {
       TdynGrid grid("ar_test");
       grid.setcolcount(3);
       grid.clearlikestringgrid();
       grid.setrowcount(rows);
       for (int r = 0; r < rows; ++r) {
         grid.setcell(0, r, "/music/album " + std::to_string(r) + "/track.mp3");
         grid.setcell(1, r, std::to_string(r / 2));
       }
       return grid.savetofile(file, "#DOPPELT");
     }},
    {"text file",
     [](const std::string& file, int rows) {
       try {
         TTextFileWriter writer(file, false);
         for (int r = 0; r < rows; ++r) writer.WriteLine("/music/album/track " + std::to_string(r));
         writer.close();
         return true;
       } catch (const ETextFileError&) {
         return false;
       }
     }},
    {"settings",
     [](const std::string& file, int rows) {
       TIniFile ini(file);
       for (int r = 0; r < rows; ++r)
         ini.writestring("VERZEICHNISAUTOMATIK", "verz" + std::to_string(r), "/music/album");
       return ini.updatefile();
     }},
};

// A disk that fills up while the new file is written: the previous file stays as it was, and no
// temporary file is left beside it.
TEST(SafeSave, AFailedWriteKeepsThePreviousFile) {
  for (const auto& saver : savers) {
    SCOPED_TRACE(saver.name);
    test::TTempDir dir;
    test::TRecorder recorder;
    const std::string file = dir.file("dp_work.tmp");
    ASSERT_TRUE(saver.save(file, 10));
    const std::string before = test::readfile(file);
    ASSERT_LT(before.size(), 4096u);
    {
      test::TFileSizeLimit limit(64 * 1024);
      EXPECT_FALSE(saver.save(file, 20000));
    }
    const std::string after = test::readfile(file);
    EXPECT_EQ(after.size(), before.size());
    EXPECT_TRUE(after == before);
    EXPECT_EQ(entries(dir.path()), std::set<std::string>{"dp_work.tmp"});
  }
}

// A complete write replaces the file, keeps its permissions and leaves nothing beside it; a
// link to the file stays a link and the file it names gets the new content.
TEST(SafeSave, ACompleteWriteReplacesTheFileInPlace) {
  for (const auto& saver : savers) {
    SCOPED_TRACE(saver.name);
    test::TTempDir dir;
    test::TRecorder recorder;
    const std::string file = dir.file("data/list.txt");
    ASSERT_TRUE(forcefolder(dir.file("data")));
    ASSERT_TRUE(saver.save(file, 3));
    std::filesystem::permissions(
        file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const std::string link = dir.file("link.txt");
    std::filesystem::create_symlink(file, link);

    ASSERT_TRUE(saver.save(link, 500));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_GT(test::readfile(file).size(), 5000u);
    EXPECT_EQ(std::filesystem::status(file).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(entries(dir.file("data")), std::set<std::string>{"list.txt"});
    EXPECT_EQ(recorder->count(), 0u);
  }
}

// A writer whose write failed keeps failing: closing it does not put a shortened file in place
// nor report success, whether the writer was starting a new file or appending.
TEST(SafeSave, AWriterThatFailedSaysSoWhenClosed) {
  for (const bool append : {false, true}) {
    SCOPED_TRACE(append ? "append" : "new file");
    test::TTempDir dir;
    const std::string file = dir.file("dp_autowahl_log.txt");
    test::writefile(file, "\xEF\xBB\xBFold\r\n");
    TTextFileWriter writer(file, append);
    {
      test::TFileSizeLimit limit(16 * 1024);
      EXPECT_THROW(for (int r = 0; r < 100000; ++r)
                       writer.WriteLine("/music/album/track " + std::to_string(r)),
                   ETextFileError);
    }
    EXPECT_THROW(writer.close(), ETextFileError);
    if (!append) {
      EXPECT_EQ(test::readfile(file), "\xEF\xBB\xBFold\r\n");
    }
    EXPECT_EQ(entries(dir.path()), std::set<std::string>{"dp_autowahl_log.txt"});
  }
}

// The temporary file is always a new one: a link planted under a name that a writer might pick
// does not redirect the write.
TEST(SafeSave, APlantedLinkIsNotFollowed) {
  test::TTempDir dir;
  const std::string victim = dir.file("victim");
  test::writefile(victim, "untouched");
  const std::string ini = dir.file("Kestrelbox.ini");
  for (const char* planted : {"Kestrelbox.ini.tmp", ".Kestrelbox.ini.tmp", "Kestrelbox.tmp"})
    std::filesystem::create_symlink(victim, dir.file(planted));
  TIniFile settings(ini);
  settings.writestring("KONFIG", "userid", "ABC");
  ASSERT_TRUE(settings.updatefile());
  EXPECT_EQ(test::readfile(victim), "untouched");
  EXPECT_EQ(TIniFile(ini).readstring("KONFIG", "userid", ""), "ABC");
}

}  // namespace
}  // namespace kb
