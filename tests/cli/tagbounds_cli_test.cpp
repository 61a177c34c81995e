// `tag set` and `tag kill` on MP3 files whose ID3v2 tag is big, damaged or has a footer: the
// written file keeps every frame and the audio, or the file is not touched at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/clirun.h"
#include "platform/process.h"
#include "support/testsupport.h"
#include "tags/advancedtag.h"
#include "tags/tagbytes.h"

namespace kb {
namespace {

using Bytes = std::string;
using test::tagbytes::frame;
using test::tagbytes::id3;
using test::tagbytes::synchsafe;

using RRun = test::RCliRun;

RRun runcli(std::vector<std::string> args) {
  return test::runkbcli(std::move(args));
}

class CliTagBounds : public ::testing::Test {
 protected:
  std::string write(const Bytes& content) {
    const std::string path = media.file("song.mp3");
    test::writefile(path, content);
    return path;
  }
  test::TTempDir data;
  test::TTempDir media;
  test::TEnvVar appdata{"APPDATA", data.path().c_str()};
  const Bytes audio = test::mpegframes(20);
};

TEST_F(CliTagBounds, BigCoverAndTheFramesAfterItSurviveASet) {
  Bytes image(6000000, '\0');
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i % 253);
  const Bytes apic =
      Bytes(1, '\0') + "image/jpeg" + Bytes(1, '\0') + "\x03" + Bytes(1, '\0') + image;
  const Bytes body = frame(3, "APIC", apic) + frame(3, "TPE1", Bytes(1, '\0') + "Artist");
  const auto f = write(id3(3, body + Bytes(64, '\0')) + audio);

  const RRun run = runcli({"tag", "set", f, "--title", "New"});
  ASSERT_TRUE(run.ok) << run.err;
  const Bytes written = test::readfile(f);
  EXPECT_GT(written.size(), image.size());
  EXPECT_EQ(written.substr(written.size() - audio.size()), audio);
  TAdvancedTag tag;
  ASSERT_TRUE(tag.loadfromfile(f, true)) << tag.error();
  EXPECT_EQ(tag.supportedtags().Title, "New");
  EXPECT_EQ(tag.supportedtags().Artist, "Artist");
  ASSERT_EQ(tag.Covers().size(), 1u);
  EXPECT_EQ(tag.Covers()[0].CoverMime, "image/jpeg");
  EXPECT_EQ(*tag.Covers()[0].CoverStream, Tbytes(image.begin(), image.end()));
  EXPECT_EQ(written.size(), tag.tagSize() + audio.size());
}

// A size field that cannot be right (past the end of the file, or ending inside the audio):
// neither a set nor a removal touches the file, and both say why.
TEST_F(CliTagBounds, DamagedSizeRefusesSetAndKill) {
  const Bytes body = frame(3, "TIT2", Bytes(1, '\0') + "old") + Bytes(40, '\0');
  Bytes pastend = id3(3, body) + audio;
  pastend.replace(6, 4, "\x7f\x7f\x7f\x7f");
  Bytes intoaudio = id3(3, body) + audio;
  intoaudio.replace(6, 4, synchsafe(body.size() + 1000));
  for (const Bytes& original : {pastend, intoaudio}) {
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"tag", "set", "", "--title", "new"},
          std::vector<std::string>{"tag", "kill", ""}}) {
      SCOPED_TRACE(command[1] + " " + std::to_string(original[9]));
      const auto f = write(original);
      std::vector<std::string> args = command;
      args[2] = f;
      const RRun run = runcli(args);
      EXPECT_FALSE(run.ok);
      EXPECT_NE(run.err.find("damit keine Audiodaten verloren gehen"), std::string::npos)
          << run.err;
      EXPECT_EQ(test::readfile(f), original);
    }
  }
}

// The footer of a 2.4 tag goes with the tag: after a set the first audio frame follows the new
// tag directly, after a removal it starts the file.
TEST_F(CliTagBounds, FooterIsRemovedWithItsTag) {
  const Bytes body = frame(4, "TIT2", Bytes(1, '\3') + "old") +
                     frame(4, "TPE1", Bytes(1, '\3') + "Band") + Bytes(30, '\0');
  const Bytes footer = Bytes("3DI\x04\x00\x10", 6) + synchsafe(body.size());
  const Bytes original = id3(4, body, 0x10) + footer + audio;

  auto f = write(original);
  RRun run = runcli({"tag", "set", f, "--title", "new"});
  ASSERT_TRUE(run.ok) << run.err;
  TAdvancedTag tag;
  ASSERT_TRUE(tag.loadfromfile(f, true)) << tag.error();
  EXPECT_EQ(tag.supportedtags().Title, "new");
  EXPECT_EQ(tag.supportedtags().Artist, "Band");
  EXPECT_EQ(test::readfile(f).substr(static_cast<std::size_t>(tag.tagSize())), audio);

  f = write(original);
  run = runcli({"tag", "kill", f});
  ASSERT_TRUE(run.ok) << run.err;
  EXPECT_EQ(test::readfile(f), audio);
}

}  // namespace
}  // namespace kb
