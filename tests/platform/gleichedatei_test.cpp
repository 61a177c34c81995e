/*
 * Checks gleichedatei, which the cases show compares files by device and inode. The same path, a
 * path through .., a hard link, a symbolic link to the file and a path through a linked folder all
 * count as one file. A copy with equal bytes does not count, and a missing file is not the same
 * even as itself. Every case runs in both argument orders, so the result must not depend on order.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "foundation/fileprimitives.h"
#include "foundation/toolbox.h"
#include "platform/fileops.h"
#include "support/testsupport.h"

namespace kb {
namespace {

// One file reached by several names is one file; equal content in two files is not.
TEST(GleicheDatei, SameDeviceAndInodeOnly) {
  test::TTempDir dir;
  const std::string music = dir.file("music");
  ASSERT_TRUE(forcefolder(music));
  const std::string song = dir.file("music/song.mp3");
  test::writefile(song, "same bytes");
  test::writefile(dir.file("music/copy.mp3"), "same bytes");
  ASSERT_EQ(::link(song.c_str(), dir.file("hard.mp3").c_str()), 0);
  ASSERT_EQ(::symlink(song.c_str(), dir.file("soft.mp3").c_str()), 0);
  ASSERT_EQ(::symlink(music.c_str(), dir.file("music_link").c_str()), 0);

  const struct {
    std::string a;
    std::string b;
    bool same;
  } cases[] = {
      {song, song, true},
      {song, dir.file("music/../music/song.mp3"), true},
      {song, dir.file("hard.mp3"), true},
      {song, dir.file("soft.mp3"), true},
      {dir.file("music_link/song.mp3"), song, true},
      {song, dir.file("music/copy.mp3"), false},
      {song, dir.file("missing.mp3"), false},
      {dir.file("missing.mp3"), dir.file("missing.mp3"), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(gleichedatei(c.a, c.b), c.same) << c.a << " / " << c.b;
    EXPECT_EQ(gleichedatei(c.b, c.a), c.same) << c.b << " / " << c.a;
  }
}

}  // namespace
}  // namespace kb
