/*
 * Tests that a file reached through a symbolic link, a hard link or a differently spelled folder
 * is listed only once in the file list ar_Dateien, and that gleichedatei compares files by device
 * and inode. The SameFile fixture resets the file list and the selection, then builds a music
 * tree, a symbolic link music_link to it, and an other folder where c.mp3 has a hard link named "c
 * hard.mp3". files() reads column 0 of ar_Dateien in row order. The other tests check the spelling
 * rules of ordnernormal, the refusal of a folder selected twice, and a drop that comes in during a
 * scan.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "foundation/fileprimitives.h"
#include "foundation/programvalues.h"
#include "foundation/toolbox.h"
#include "platform/fileops.h"
#include "processing/subdirectory.h"
#include "processing/verzeichniswahl.h"
#include "support/testsupport.h"
#include "tables/workinglists.h"

namespace kb {
namespace {

namespace vw = verzeichniswahl;

// A music folder, a symbolic link to it, a hard link of one of its files, and a folder of its own.
class SameFile : public ::testing::Test {
 protected:
  // Each file's content is its own relative name, so the files are not identical by content.
  void SetUp() override {
    ar_Dateien_init();
    verzeichnisauswahl().clear();
    for (const char* f : {"music/only_copy.mp3", "music/cd/b.flac", "other/c.mp3"}) {
      ASSERT_TRUE(forcefolder(ordnervon(dir.file(f))));
      test::writefile(dir.file(f), f);
    }
    // The symbolic link points at the whole music folder; the hard link shares c.mp3's inode.
    ASSERT_EQ(::symlink(dir.file("music").c_str(), dir.file("music_link").c_str()), 0);
    ASSERT_EQ(::link(dir.file("other/c.mp3").c_str(), dir.file("other/c hard.mp3").c_str()), 0);
  }
  std::vector<std::string> files() {
    std::vector<std::string> result;
    TdynGrid& grid = ar_Dateien();
    for (std::int32_t r = 0; r < grid.rowcount(); ++r) result.push_back(grid.getcell(0, r));
    return result;
  }
  test::TTempDir dir;
  test::TRecorder recorder;
};

// Each case clears the list and selection, selects, and compares with absolute paths in list
// order. A path met first is kept: after music_link, scanning music adds nothing. Of c.mp3 and "c
// hard.mp3", only one ever appears. Files dropped or picked through the link are refused because
// music already listed them.
TEST_F(SameFile, AFileReachedThroughTwoPathsIsListedOnce) {
  struct RCase {
    const char* name;
    std::function<void(const test::TTempDir&)> select;
    std::vector<std::string> expected;
  };
  const std::vector<RCase> cases{
      {"linked folder, then the folder",
       [](const test::TTempDir& d) {
         vw::verzeichnishinzufuegen(d.file("music_link"), true, false, false);
         vw::verzeichnishinzufuegen(d.file("music"), true, false, false);
       },
       {"music_link/only_copy.mp3", "music_link/cd/b.flac"}},
      {"folder, then its parent",
       [](const test::TTempDir& d) {
         vw::verzeichnishinzufuegen(d.file("music/cd"), true, false, false);
         vw::verzeichnishinzufuegen(d.path(), true, false, false);
       },
       {"music/cd/b.flac", "music/only_copy.mp3", "other/c hard.mp3"}},
      {"hard links in one folder",
       [](const test::TTempDir& d) {
         vw::verzeichnishinzufuegen(d.file("other"), false, false, false);
       },
       {"other/c hard.mp3"}},
      {"dropped and picked files through the link",
       [](const test::TTempDir& d) {
         vw::verzeichnishinzufuegen(d.file("music"), true, false, false);
         vw::dropitem(d.file("music_link/only_copy.mp3"), true);
         vw::dropdone();
         vw::dateienhinzufuegen(d.file("music_link/cd"), {"b.flac"});
         vw::dateienhinzufuegen(d.file("other"), {"c.mp3", "c hard.mp3"});
       },
       {"music/only_copy.mp3", "music/cd/b.flac", "other/c.mp3"}},
  };
  for (const auto& c : cases) {
    ar_Dateien_clear();
    verzeichnisauswahl().clear();
    c.select(dir);
    std::vector<std::string> expected;
    for (const auto& f : c.expected) expected.push_back(dir.file(f));
    EXPECT_EQ(files(), expected) << c.name;
  }
}

// A row put into ar_Dateien directly is checked too, so the same file found through music_link is
// not added again.
TEST_F(SameFile, TheListKnowsFilesAddedOutsideTheSelection) {
  // A file list filled elsewhere (a previous selection, a test) is examined once.
  appendopenlastrow(ar_Dateien(), dir.file("music/only_copy.mp3"));
  vw::verzeichnishinzufuegen(dir.file("music_link"), false, false, false);
  EXPECT_EQ(files(), std::vector<std::string>{dir.file("music/only_copy.mp3")});
}

// True for the same path, for a hard link, and through the linked folder on either side. False for
// two different files, and whenever a path is missing, even when both name the same missing path.
TEST(FileIdentity, SameFileMeansSameDeviceAndInode) {
  test::TTempDir dir;
  test::writefile(dir.file("a"), "x");
  test::writefile(dir.file("b"), "x");
  ASSERT_EQ(::link(dir.file("a").c_str(), dir.file("a2").c_str()), 0);
  ASSERT_EQ(::symlink(dir.path().c_str(), dir.file("l").c_str()), 0);
  struct RCase {
    const char* a;
    const char* b;
    bool same;
  };
  for (const RCase& c : {RCase{"a", "a", true}, RCase{"a", "a2", true}, RCase{"a", "l/a", true},
                         RCase{"l/a2", "a", true}, RCase{"a", "b", false},
                         RCase{"a", "missing", false}, RCase{"missing", "missing", false}})
    EXPECT_EQ(gleichedatei(dir.file(c.a), dir.file(c.b)), c.same) << c.a << " " << c.b;
}

// Surrounding spaces, trailing and doubled delimiters, and "." steps are dropped. A lone "/" stays
// "/". ".." is left as it is.
TEST(FolderSpelling, TrailingAndDoubledDelimitersAndDotStepsDoNotCount) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"/a/", "/a"},   {"/a", "/a"},          {"/a//b/", "/a/b"}, {"/a/./b/.", "/a/b"},
      {"/", "/"},      {"//", "/"},           {"a/b/", "a/b"},    {"./a", "a"},
      {" /a/ ", "/a"}, {"/a/../b", "/a/../b"}};
  for (const auto& [given, expected] : cases) EXPECT_EQ(vw::ordnernormal(given), expected) << given;
}

// The first spelling is stored as given, with the "!" marker and its trailing "/". Both later
// spellings are refused, each with its own warning.
TEST_F(SameFile, TheSameFolderWithATrailingDelimiterIsRefused) {
  ASSERT_TRUE(vw::verzeichnishinzufuegen(dir.file("music") + "/", true, false, false));
  EXPECT_FALSE(vw::verzeichnishinzufuegen(dir.file("music"), true, false, false));
  EXPECT_FALSE(vw::verzeichnishinzufuegen(dir.file("music") + "//", false, false, false));
  EXPECT_EQ(recorder->warnings(),
            std::vector<std::string>(2, "Diesen Pfad wurde schon hinzugefügt!"));
  EXPECT_EQ(verzeichnisauswahl().entries(),
            std::vector<std::string>{"!" + dir.file("music") + "/"});
}

// A scanner view that drops a folder when the scan lets the user interface work.
class TDroppingView : public THeadlessScannerView {
 public:
  explicit TDroppingView(std::string folder) : folder_(std::move(folder)) {}
  // The scanner calls processmessages while it works; the first call drops folder_, and every
  // later call does nothing.
  void processmessages() override {
    if (dropped_) return;
    dropped_ = true;
    vw::dropitem(folder_, true);
    vw::dropdone();
  }
  bool dropped() const { return dropped_; }

 private:
  std::string folder_;
  bool dropped_ = false;
};

// The view drops other while tree is being scanned. The drop is refused, so the list holds only
// the six tree files and the selection holds only tree. After the scan, the same drop adds one
// file.
TEST_F(SameFile, ADropWhileAScanRunsIsRefused) {
  std::vector<std::string> expected;
  for (int k = 1; k <= 6; ++k) {
    const std::string f = dir.file("tree/d" + std::to_string(k) + "/f.mp3");
    ASSERT_TRUE(forcefolder(ordnervon(f)));
    test::writefile(f, "x");
    expected.push_back(f);
  }
  TDroppingView view(dir.file("other"));
  subdirectory().setview(&view);
  const bool added = vw::verzeichnishinzufuegen(dir.file("tree"), true, false, false);
  subdirectory().setview(nullptr);
  EXPECT_TRUE(added);
  EXPECT_TRUE(view.dropped());
  EXPECT_EQ(files(), expected);
  EXPECT_EQ(verzeichnisauswahl().entries(), std::vector<std::string>{"!" + dir.file("tree")});
  // Once the scan is over, a drop is taken again.
  vw::dropitem(dir.file("other"), false);
  EXPECT_EQ(files().size(), expected.size() + 1);  // the hard links are one file
}

}  // namespace
}  // namespace kb
