/*
 * Tests the file operations for moving, copying, creating, name shortening, size and removing
 * read-only, each inside a fresh temporary folder. Before every test the fixture writes a.mp3 with
 * mode 0640 and b.mp3, so each case starts with a source and an already existing target. The third
 * argument of move and copy decides whether an existing target must be left alone, and the tests
 * check that a refused or failed call changes neither file. Two tests need /dev/shm on another
 * device and skip otherwise; one of them forks a child whose file size limit cuts the copy short.
 */
#include "platform/fileops.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "foundation/fileprimitives.h"
#include "foundation/toolbox.h"
#include "support/testsupport.h"

namespace kb {
namespace {

class FileOps : public ::testing::Test {
 protected:
  void SetUp() override {
    test::writefile(source, "source data");
    ::chmod(source.c_str(), 0640);
    test::writefile(target, "target data");
  }
  // Masks with 07777 so that only the permission bits are compared, not the file-type bits. A
  // failed stat leaves st zeroed, and the function then returns 0.
  mode_t modeof(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
  }
  test::TTempDir dir;
  std::string source = dir.file("a.mp3");
  std::string target = dir.file("b.mp3");
};

TEST_F(FileOps, MoveNeverReplacesUnlessAsked) {
  // With true, an existing target makes the move fail, and both files keep their content.
  EXPECT_FALSE(dateiverschieben(source, target, true));
  EXPECT_EQ(test::readfile(source), "source data");
  EXPECT_EQ(test::readfile(target), "target data");

  EXPECT_TRUE(dateiverschieben(source, dir.file("c.mp3"), true));
  EXPECT_FALSE(fileexists(source));
  EXPECT_EQ(test::readfile(dir.file("c.mp3")), "source data");

  // false allows replacing, so the target now holds the source data.
  EXPECT_TRUE(dateiverschieben(dir.file("c.mp3"), target, false));
  EXPECT_EQ(test::readfile(target), "source data");
  EXPECT_FALSE(dateiverschieben(dir.file("missing"), dir.file("d"), true));
}

TEST_F(FileOps, CopyKeepsModeAndTimeAndNeverReplacesUnlessAsked) {
  EXPECT_FALSE(dateikopieren(source, target, true));
  EXPECT_EQ(test::readfile(target), "target data");

  // Sets the source's access and modification times to 1000000000 seconds so that the copy's mtime
  // can be compared exactly.
  const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
  ::utimensat(AT_FDCWD, source.c_str(), old, 0);
  ASSERT_TRUE(dateikopieren(source, dir.file("copy.mp3"), true));
  EXPECT_EQ(test::readfile(dir.file("copy.mp3")), "source data");
  EXPECT_EQ(modeof(dir.file("copy.mp3")), 0640u);
  struct stat st {};
  ::stat(dir.file("copy.mp3").c_str(), &st);
  EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);

  ASSERT_TRUE(dateikopieren(source, target, false));
  EXPECT_EQ(test::readfile(target), "source data");
  // No temporary file is left beside the target.
  int entries = 0;
  // a.mp3, b.mp3 and copy.mp3 make three entries; a fourth would be a temporary file left behind.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 3);
}

// A name as long as the file system allows is copied and created too: the temporary name
// beside it is cut to fit (the UTF-8 characters kept whole).
TEST_F(FileOps, TheLongestNamesAreCopiedAndCreated) {
  // 249 x's plus .mp3 make 253 bytes, so a temporary name with any extra text beside it must be
  // shortened.
  const std::string lang = dir.file(std::string(249, 'x') + ".mp3");
  ASSERT_TRUE(dateikopieren(source, lang, true)) << errortext(errno);
  EXPECT_EQ(test::readfile(lang), "source data");
  std::string name;
  // 125 two-byte characters plus .png make 254 bytes.
  for (int k = 0; k < 125; ++k) name += "\xC3\xA4";  // 250 bytes of "ä"
  const std::string neu = dir.file(name + ".png");
  const std::uint8_t bytes[] = {1, 2, 3};
  ASSERT_TRUE(dateianlegen(neu, bytes, 3)) << errortext(errno);
  EXPECT_EQ(test::readfile(neu), std::string("\1\2\3", 3));
  // Creating refuses an existing name and leaves EEXIST in errno.
  EXPECT_FALSE(dateianlegen(neu, bytes, 3));
  EXPECT_EQ(errno, EEXIST);
  const std::string aeb = std::string("a\xC3\xA4") + "b";  // "aäb"
  // aäb is four bytes. A limit of 2 would split the two-byte ä, so only a is kept; a limit of 3
  // keeps ä whole.
  EXPECT_EQ(namekuerzen(aeb, 2), "a");
  EXPECT_EQ(namekuerzen(aeb, 3), "a\xC3\xA4");
  EXPECT_EQ(namekuerzen("ab", 5), "ab");
}

TEST_F(FileOps, FailedCopyLeavesTheTargetUntouched) {
  EXPECT_FALSE(dateikopieren(dir.file("missing"), target, false));
  EXPECT_EQ(test::readfile(target), "target data");
  // Copying a folder fails and creates nothing under the target name.
  EXPECT_FALSE(dateikopieren(dir.path(), dir.file("folder-copy"), true));  // not a file
  EXPECT_FALSE(fileexists(dir.file("folder-copy")));
}

TEST_F(FileOps, MoveAcrossFileSystems) {
  struct stat a {};
  struct stat b {};
  // An equal st_dev means /dev/shm shares the test folder's file system, so no cross-device move
  // could be tried.
  if (::stat(dir.path().c_str(), &a) != 0 || ::stat("/dev/shm", &b) != 0 || a.st_dev == b.st_dev)
    GTEST_SKIP() << "no second file system at /dev/shm";
  const std::string other = "/dev/shm/kbtest-move-" + std::to_string(::getpid());
  ASSERT_TRUE(dateiverschieben(source, other, true));
  EXPECT_FALSE(fileexists(source));
  EXPECT_EQ(test::readfile(other), "source data");
  // The mode 0640 must travel with the file across devices.
  EXPECT_EQ(modeof(other), 0640u);
  ASSERT_TRUE(dateiverschieben(other, target, false));
  EXPECT_EQ(test::readfile(target), "source data");
  EXPECT_FALSE(fileexists(other));
}

// A move across file systems cut short during its copy (here: the process is killed by its file
// size limit half-way) leaves the source as it was and nothing at the target's name, so a later
// move or undo never finds a partial file there.
TEST_F(FileOps, InterruptedMoveAcrossFileSystemsLeavesNoPartialTarget) {
  struct stat a {};
  struct stat b {};
  if (::stat(dir.path().c_str(), &a) != 0 || ::stat("/dev/shm", &b) != 0 || a.st_dev == b.st_dev)
    GTEST_SKIP() << "no second file system at /dev/shm";
  const std::string big(1 << 20, 'm');
  test::writefile(source, big);
  const std::string folder = "/dev/shm/kbtest-cut-" + std::to_string(::getpid());
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  struct TWeg {
    std::string folder;
    // Removes the /dev/shm folder when the test ends, even after a failed ASSERT.
    ~TWeg() { std::filesystem::remove_all(folder); }
  } weg{folder};
  const std::string other = folder + "/a.mp3";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // A 64 KiB soft limit against a 1 MiB source stops the copy part-way. SIGXFSZ is set back to
    // its default so that the child is killed rather than receiving a write error.
    limit.rlim_cur = 1 << 16;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_DFL);
    dateiverschieben(source, other, true);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The child must have died from SIGXFSZ, which shows that the copy really was interrupted.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
  EXPECT_FALSE(fileexists(other));
  EXPECT_TRUE(test::readfile(source) == big);
  // A complete move afterwards is not hindered by anything left behind.
  EXPECT_TRUE(dateiverschieben(source, other, true)) << errortext(errno);
  EXPECT_TRUE(test::readfile(other) == big);
}

TEST_F(FileOps, SizeAndReadOnly) {
  EXPECT_EQ(dateigroesse(source), 11);
  EXPECT_EQ(dateigroesse(dir.file("missing")), -1);
  ::chmod(source.c_str(), 0444);
  // The owner write bit is added to 0444, giving 0644.
  removereadonly(source);
  EXPECT_EQ(modeof(source), 0644u);
}

}  // namespace
}  // namespace kb
