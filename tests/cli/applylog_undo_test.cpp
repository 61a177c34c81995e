#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cli/organisetree.h"
#include "foundation/fileprimitives.h"
#include "foundation/toolbox.h"
#include "platform/papierkorb.h"
#include "support/testsupport.h"

// The selection log carried out into the desktop trash or to a folder, and taken back by `undo`.
namespace kb {
namespace {

namespace fs = std::filesystem;
using RRun = test::RCliRun;
using test::organise::contains;
using test::organise::countlines;

RRun cli(std::vector<std::string> args) {
  return test::runkbcli(std::move(args));
}

// Every file and folder below `root` with the content of the files ("/" for a folder).
std::map<std::string, std::string> tree(const std::string& root) {
  std::map<std::string, std::string> result;
  if (!fs::exists(root)) return result;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    result[entry.path().string()] =
        entry.is_directory() ? "/" : test::readfile(entry.path().string());
  return result;
}

class ApplyLogUndo : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(home.path()); }

  std::string make(const std::string& name, const std::string& content) {
    const std::string path = media.file(name);
    forcefolder(ordnervon(path));
    test::writefile(path, content);
    return path;
  }
  std::string log() const { return data.file("Kestrelbox/dp_autowahl_log.txt"); }
  std::string trash() const { return home.file("Trash"); }
  // Two groups of copies found by content, the log of the automatic selection written.
  void select() {
    make("a_keep/a.mp3", std::string(3000, 'a'));
    copy = make("b_copy/a.mp3", std::string(3000, 'a'));
    make("a_keep/b.mp3", std::string(2000, 'b'));
    other = make("b_copy/sub/b.mp3", std::string(2000, 'b'));
    ASSERT_EQ(cli({"dupes", "exact", media.path()}).code, 0);
    const RRun selected = cli({"autoselect"});
    ASSERT_EQ(selected.code, 0) << selected.err;
    ASSERT_TRUE(contains(test::readfile(log()), "\r\n" + copy + "\r\n"));
    ASSERT_TRUE(contains(test::readfile(log()), "\r\n" + other + "\r\n"));
  }

  test::TTempDir data;
  test::TTempDir media;
  test::TTempDir home;
  test::TEnvVar appdata{"APPDATA", data.path().c_str()};
  test::TEnvVar xdg{"XDG_DATA_HOME", home.path().c_str()};
  std::string copy;
  std::string other;
};

// Into the trash with an info file a file manager reads, and back byte for byte with `undo`.
TEST_F(ApplyLogUndo, TrashedFilesComeBackWithUndo) {
  select();
  const auto before = tree(media.path());
  const RRun run = cli({"apply-log", "--delete", "--trash", "--yes"});
  ASSERT_EQ(run.code, 0) << run.err;
  // Each file done, in the order of the log.
  EXPECT_EQ(countlines(run.out, copy), 1u) << run.out;
  EXPECT_EQ(countlines(run.out, other), 1u) << run.out;
  EXPECT_EQ(test::organise::lines(run.out).size(), 2u) << run.out;
  EXPECT_FALSE(fileexists(copy));
  EXPECT_FALSE(fileexists(other));
  EXPECT_FALSE(fileexists(log()));

  std::map<std::string, std::string> trashed;  // original path -> content in the trash
  for (const auto& entry : fs::directory_iterator(trash() + "/files")) {
    const std::string name = entry.path().filename().string();
    std::string original, time;
    ASSERT_TRUE(trashinfolesen(trash() + "/info/" + name + ".trashinfo", "/", original, time))
        << name;
    EXPECT_FALSE(time.empty());
    trashed[original] = test::readfile(entry.path().string());
  }
  EXPECT_EQ(trashed, (std::map<std::string, std::string>{{copy, std::string(3000, 'a')},
                                                         {other, std::string(2000, 'b')}}));

  const RRun plan = cli({"undo", "--dry-run"});
  ASSERT_EQ(plan.code, 0) << plan.err;
  EXPECT_EQ(countlines(plan.out, "undo trash "), 2u) << plan.out;
  const RRun undo = cli({"undo", "--yes"});
  ASSERT_EQ(undo.code, 0) << undo.err;
  EXPECT_EQ(tree(media.path()), before);
  EXPECT_TRUE(fs::is_empty(trash() + "/files"));
  EXPECT_TRUE(fs::is_empty(trash() + "/info"));
}

// `--trash` belongs to `--delete`: with `--move` the call is refused before anything is touched.
TEST_F(ApplyLogUndo, TrashWithMoveIsAUsageError) {
  select();
  const auto before = tree(media.path());
  const std::string written = test::readfile(log());
  test::TTempDir target;
  const RRun run = cli({"apply-log", "--move", target.path(), "--trash", "--yes"});
  EXPECT_EQ(run.code, 2) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(tree(media.path()), before);
  EXPECT_TRUE(fs::is_empty(target.path()));
  EXPECT_EQ(test::readfile(log()), written);
}

// Without `--trash` the files are gone for good, and `undo` says so instead of pretending.
TEST_F(ApplyLogUndo, DeletedForGoodIsListedAsNotUndoable) {
  select();
  const RRun run = cli({"apply-log", "--delete", "--yes"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_FALSE(fileexists(copy));
  EXPECT_FALSE(fs::exists(trash()));
  const RRun plan = cli({"undo", "--dry-run"});
  for (const std::string& file : {copy, other})
    EXPECT_EQ(countlines(plan.out, "skip delete " + file +
                                       " (Die Datei wurde endgültig gelöscht und kann nicht "
                                       "zurückgeholt werden.)"),
              1u)
        << plan.out;
  EXPECT_EQ(countlines(plan.out, "undo "), 0u) << plan.out;
  EXPECT_FALSE(fileexists(copy));
}

// A trash that cannot be made: no file is deleted for good in its place, and the lines stay.
TEST_F(ApplyLogUndo, AnUnusableTrashDeletesNothing) {
  select();
  test::writefile(trash(), "a plain file where the trash belongs");
  const auto before = tree(media.path());
  const RRun run = cli({"apply-log", "--delete", "--trash", "--yes"});
  EXPECT_EQ(run.code, 1) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(contains(run.err, "Papierkorb")) << run.err;
  EXPECT_EQ(tree(media.path()), before);
  const std::string left = test::readfile(log());
  EXPECT_TRUE(contains(left, "\r\n" + copy + "\r\n"));
  EXPECT_TRUE(contains(left, "\r\n" + other + "\r\n"));
  EXPECT_EQ(test::readfile(trash()), "a plain file where the trash belongs");
}

// A move with the folder structure, taken back: the files at their places, the folders the move
// made gone again, the target as it was.
TEST_F(ApplyLogUndo, MovedFilesComeBackAndTheMadeFoldersGo) {
  select();
  const auto before = tree(media.path());
  test::TTempDir target;
  test::writefile(target.file("there.txt"), "was there");
  const auto targetbefore = tree(target.path());
  const RRun run = cli({"apply-log", "--move", target.path(), "--keep-structure", "--yes"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(fileexists(target.path() + copy));
  EXPECT_TRUE(fileexists(target.path() + other));
  const RRun undo = cli({"undo", "--yes"});
  ASSERT_EQ(undo.code, 0) << undo.err;
  EXPECT_TRUE(contains(undo.err, "apply-log")) << undo.err;
  EXPECT_EQ(tree(media.path()), before);
  EXPECT_EQ(tree(target.path()), targetbefore);
}

}  // namespace
}  // namespace kb
