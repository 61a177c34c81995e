/*
 * Tests Tsubdirectory::Leseverzeichnis, which reads a start folder, and optionally its subfolders
 * breadth-first, into two grids: sd_verzeichnisse for folders and sd_dateien for files. Its
 * arguments after the path are an extension list, whether to include subfolders, whether to remove
 * empty folders, and a debug switch that logs excluded folders. The scan skips excluded names,
 * links and special files, and reports through its view and through recorded messages. The view
 * stays open only when something was logged. The fixture gives each test a temporary folder, a
 * headless view and a recorder; make() creates a folder or a file together with its parent
 * folders.
 */
#include "processing/subdirectory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "foundation/fileprimitives.h"
#include "foundation/toolbox.h"
#include "support/testsupport.h"

namespace kb {
namespace {

// Reads column 0 of every row in order.
std::vector<std::string> cells(TdynGrid& grid) {
  std::vector<std::string> result;
  for (std::int32_t r = 0; r < grid.rowcount(); ++r) result.push_back(grid.getcell(0, r));
  return result;
}

class Scanner : public ::testing::Test {
 protected:
  void SetUp() override { scanner.setview(&view); }
  void make(const std::string& relative) {
    const std::string path = dir.file(relative);
    // A trailing '/' asks for a folder, anything else for a file with content "x".
    if (relative.back() == '/')
      ASSERT_TRUE(forcefolder(path));
    else {
      ASSERT_TRUE(forcefolder(ordnervon(path)));
      test::writefile(path, "x");
    }
  }
  // Folders are stored with a trailing delimiter, so root() is the start folder as it appears in
  // the grids.
  std::string root() const { return dir.path() + "/"; }
  test::TTempDir dir;
  test::TRecorder recorder;
  THeadlessScannerView view;
  Tsubdirectory scanner;
};

// Folders come breadth-first: the root, then a and b, then a/a1. Files follow the folder order, so
// top.mp3 is first and deep.mp3 last.
TEST_F(Scanner, BreadthFirstOrder) {
  make("a/a1/deep.mp3");
  make("b/b.mp3");
  make("top.mp3");
  scanner.Leseverzeichnis(dir.path(), "", true, false, false);
  EXPECT_EQ(cells(scanner.sd_verzeichnisse()),
            (std::vector<std::string>{root(), root() + "a", root() + "b", root() + "a/a1"}));
  auto files = cells(scanner.sd_dateien());
  EXPECT_EQ(files.front(), root() + "top.mp3");
  EXPECT_EQ(files.back(), root() + "a/a1/deep.mp3");
  EXPECT_EQ(files.size(), 3u);
  EXPECT_FALSE(view.visible());  // closed at the end: nothing logged
  EXPECT_EQ(recorder->count(), 0u);
}

TEST_F(Scanner, WithoutSubfoldersOnlyTheStartFolder) {
  make("a/x.mp3");
  make("y.mp3");
  scanner.Leseverzeichnis(dir.path(), "", false, false, false);
  EXPECT_EQ(cells(scanner.sd_verzeichnisse()), std::vector<std::string>{root()});
  EXPECT_EQ(cells(scanner.sd_dateien()), std::vector<std::string>{root() + "y.mp3"});
}

TEST_F(Scanner, ExtensionFilterAndExcludedNames) {
  make("song.MP3");
  make("notes.txt");
  make("noext");
  make("$RECYCLE.BIN/gone.mp3");
  make("deep/Windows/gone.mp3");
  make("deep/kept.flac");
  scanner.Leseverzeichnis(dir.path(), ".mp3,.FLAC,", true, false, true);
  auto files = cells(scanner.sd_dateien());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{root() + "deep/kept.flac", root() + "song.MP3"}));
  // With the debug switch the left-out folders are logged, which keeps the window open.
  const auto& log = view.log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], "Hinweis: \"$RECYCLE.BIN\" in \"" + root() +
                        "\" wird nicht erfasst (ausgeschlossen wegen Namen)");
  EXPECT_TRUE(view.visible());
  EXPECT_EQ(recorder->entries().back().text,
            "Verzeichnisse und Dateien wurden erfasst.\n\rAufgrund von "
            "Berechtigungsbeschränkungen nicht eingelesene Verzeichnisse werden angezeigt!");
}

// The folder link, the file link and the fifo are all skipped; only the root and real are counted
// as folders.
TEST_F(Scanner, LinksAndSpecialFilesAreSkipped) {
  make("real/a.mp3");
  ASSERT_EQ(::symlink(dir.path().c_str(), dir.file("real/loop").c_str()), 0);
  ASSERT_EQ(::symlink(dir.file("real/a.mp3").c_str(), dir.file("link.mp3").c_str()), 0);
  ASSERT_EQ(::mkfifo(dir.file("pipe.mp3").c_str(), 0600), 0);
  scanner.Leseverzeichnis(dir.path(), "", true, false, false);
  EXPECT_EQ(cells(scanner.sd_dateien()), std::vector<std::string>{root() + "real/a.mp3"});
  EXPECT_EQ(scanner.sd_verzeichnisse().rowcount(), 2);
}

// outer is not removed even though it is empty afterwards, because it still held inner when it was
// read.
TEST_F(Scanner, EmptyFolderRemoval) {
  make("outer/inner/");
  make("full/a.mp3");
  scanner.Leseverzeichnis(dir.path(), "", true, true, false);
  EXPECT_FALSE(directoryexists(dir.file("outer/inner")));
  EXPECT_TRUE(directoryexists(dir.file("outer")));  // it held the empty subfolder when read
  EXPECT_TRUE(directoryexists(dir.file("full")));
}

// A folder that vanishes between being queued and being read cannot be listed, for every user.
struct TVanishingView : THeadlessScannerView {
  std::string victim;
  // The scanner announces each folder just before reading it, so removing the victim here makes
  // that read fail with ENOENT.
  void setcurrentfolder(std::string_view text) override {
    if (text == victim) ::rmdir(victim.c_str());
  }
};

// The failed folder is logged with its error text and number, the window stays open, and the other
// files are still listed.
TEST_F(Scanner, UnreadableFolderIsLoggedAndKeepsTheWindowOpen) {
  make("gone/");
  make("open/a.mp3");
  TVanishingView vanishing;
  vanishing.victim = dir.file("gone");
  scanner.setview(&vanishing);
  scanner.Leseverzeichnis(dir.path(), "", true, false, false);
  ASSERT_EQ(vanishing.log().size(), 1u);
  EXPECT_EQ(vanishing.log()[0],
            "Hinweis \"" + root() + "gone/\" wird nicht erfasst. " + errortext(ENOENT) + " (2)");
  EXPECT_TRUE(vanishing.visible());
  EXPECT_EQ(cells(scanner.sd_dateien()), std::vector<std::string>{root() + "open/a.mp3"});
}

// A missing start folder produces exactly one warning.
TEST_F(Scanner, MissingStartFolder) {
  scanner.Leseverzeichnis(dir.file("missing"), "", true, false, false);
  EXPECT_EQ(recorder->warnings(),
            std::vector<std::string>{"Übergebenes Startverzeichnis muss existieren!"});
}

// The cancel is already set when the scan starts. The root is read and its 50 subfolders are
// queued, giving 51 rows, but none of them is read, so the file grid has no entry.
TEST_F(Scanner, CancelKeepsWhatWasFound) {
  for (int i = 0; i < 50; ++i) make("d" + std::to_string(i) + "/f.mp3");
  view.cancel();
  scanner.Leseverzeichnis(dir.path(), "", true, false, false);
  // The first folder is read before the first check; its subfolders are never read.
  EXPECT_EQ(scanner.sd_dateien().getcell(0, 0), "");
  EXPECT_EQ(scanner.sd_verzeichnisse().rowcount(), 51);
}

// The list always has 25 entries. A set variable is expanded without its trailing delimiter, so
// APPDATA gives /home/u/.config. An unset variable stays as its %NAME% text.
TEST(ScannerExclusions, EnvironmentEntriesAreExpanded) {
  test::TEnvVar windir("WINDIR", "C:\\Windows\\");
  test::TEnvVar appdata("APPDATA", "/home/u/.config/");
  test::TEnvVar programdata("PROGRAMDATA", nullptr);
  const auto list = ausschlussliste();
  ASSERT_EQ(list.size(), 25u);
  EXPECT_EQ(list[7], "Windows");
  EXPECT_EQ(list[1], "/home/u/.config");
  EXPECT_EQ(list[2], "%PROGRAMDATA%");
  EXPECT_EQ(list[24], "ElevatedDiagnostics");
}

}  // namespace
}  // namespace kb
