// Files written through links and with extended attributes, as other programs read them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/process.h"
#include "support/testsupport.h"

namespace kb {
namespace {

using Args = std::vector<std::string>;

// stdout is captured. A failed run adds a non-fatal failure with its stderr and still returns the
// output, so the following EXPECT_EQ also shows what came back.
std::string run(const Args& args) {
  std::string out;
  std::string err;
  if (!runprocesscaptured(args, out, err, 120000, 1 << 24))
    ADD_FAILURE() << args[0] << " failed: " << err;
  return out;
}

// Tags are written by the CLI through a hard link and a symbolic link. The original names are then
// read with mutagen, flac and metaflac, and link count, link type and user extended attributes
// must survive.
TEST(TagWriteInterop, PeersReadWhatWasWrittenThroughLinks) {
  std::string text;
  for (const char* tool : {"sox", "lame", "flac", "metaflac"})
    if (!runprocess(Args{"sh", "-c", std::string("command -v ") + tool}, text, 5000))
      GTEST_SKIP() << tool << " is not installed";
  if (!runprocess(Args{"/usr/bin/python3", "-c", "import mutagen"}, text, 10000))
    GTEST_SKIP() << "mutagen is not installed";
  test::TTempDir dir;
  test::TTempDir data;
  // APPDATA points at an empty temporary folder while the test runs, and the CLI started below
  // runs with it.
  test::TEnvVar appdata("APPDATA", data.path().c_str());
  const std::string wav = dir.file("tone.wav");
  run({"sox", "-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth", "2", "sine", "440"});
  const std::string mp3 = dir.file("song.mp3");
  run({"lame", "--quiet", "-b", "128", wav, mp3});
  const std::string flac = dir.file("song.flac");
  run({"flac", "--silent", "-f", "-o", flac, wav});
  const std::string md5 = run({"metaflac", "--show-md5sum", flac});
  const std::string note = "kept";
  // Only where the file system keeps user attributes.
  const bool xattrs = ::setxattr(mp3.c_str(), "user.note", note.data(), note.size(), 0) == 0 &&
                      ::setxattr(flac.c_str(), "user.note", note.data(), note.size(), 0) == 0;

  // The MP3 through a second name, the FLAC through a symbolic link.
  const std::string hardlink = dir.file("second.mp3");
  // The MP3 now has two names for one inode. A write that replaced the file instead of rewriting
  // it would leave mp3 untagged and the link count at 1.
  ASSERT_EQ(::link(mp3.c_str(), hardlink.c_str()), 0);
  const std::string symlink = dir.file("link.flac");
  // The CLI is given the link, so it has to write to the FLAC the link points to and leave the
  // link itself a link.
  ASSERT_EQ(::symlink(flac.c_str(), symlink.c_str()), 0);
  for (const auto& file : {hardlink, symlink}) {
    std::string out;
    std::string err;
    EXPECT_TRUE(runprocesscaptured(
        Args{KB_CLI_PATH, "tag", "set", file, "--title", "Linked", "--artist", "Someone"}, out, err,
        60000, 1 << 20))
        << err;
  }
  const std::string script =
      "import sys, mutagen\n"
      "f = mutagen.File(sys.argv[1], easy=True)\n"
      "print(f['title'][0], f['artist'][0], round(f.info.length))\n";
  // The length rounds to 2 because sox made a 2-second tone. It shows the audio is still readable
  // behind the new tag.
  EXPECT_EQ(run({"/usr/bin/python3", "-c", script, mp3}), "Linked Someone 2\n");
  EXPECT_EQ(run({"/usr/bin/python3", "-c", script, flac}), "Linked Someone 2\n");
  run({"flac", "--silent", "-t", flac});
  EXPECT_EQ(run({"metaflac", "--show-md5sum", flac}), md5);
  struct stat st {};
  ASSERT_EQ(::lstat(symlink.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(::stat(mp3.c_str(), &st), 0);
  EXPECT_EQ(st.st_nlink, 2u);
  for (const auto& file : {mp3, flac}) {
    // Without user attributes on this file system there is nothing to compare.
    if (!xattrs) break;
    std::string value(16, '\0');
    const ssize_t n = ::getxattr(file.c_str(), "user.note", value.data(), value.size());
    // A failed getxattr returns a negative value, which leaves an empty string, so the EXPECT
    // below fails rather than resizing to a huge length.
    value.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    EXPECT_EQ(value, note) << file;
  }
}

}  // namespace
}  // namespace kb
