#include <gtest/gtest.h>
#include <unistd.h>

#include "foundation/toolbox.h"
#include "platform/fileops.h"
#include "support/testsupport.h"

namespace kb {
namespace {

TEST(GleicheDatei, OneFileThroughAnyPathTwoFilesNever) {
  test::TTempDir dir;
  forcefolder(dir.file("music"));
  const std::string original = dir.file("music/only_copy.mp3");
  test::writefile(original, "recording");
  ASSERT_EQ(::symlink(dir.file("music").c_str(), dir.file("music_link").c_str()), 0);
  ASSERT_EQ(::link(original.c_str(), dir.file("hardlink.mp3").c_str()), 0);
  ASSERT_EQ(::symlink(original.c_str(), dir.file("filelink.mp3").c_str()), 0);
  test::writefile(dir.file("copy.mp3"), "recording");

  const struct {
    std::string other;
    bool same;
  } cases[] = {
      {original, true},
      {dir.file("music_link/only_copy.mp3"), true},
      {dir.file("music/../music/only_copy.mp3"), true},
      {dir.file("hardlink.mp3"), true},
      {dir.file("filelink.mp3"), true},
      {dir.file("copy.mp3"), false},  // equal bytes, another file
      {dir.file("missing.mp3"), false},
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(gleichedatei(original, c.other), c.same) << c.other;
    EXPECT_EQ(gleichedatei(c.other, original), c.same) << c.other;
  }
  EXPECT_FALSE(gleichedatei(dir.file("missing.mp3"), dir.file("missing.mp3")));
}

}  // namespace
}  // namespace kb
