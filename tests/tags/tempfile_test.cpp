// A tag write stopped by a signal removes its temporary file and ends as the signal says.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "support/testsupport.h"
#include "tags/advancedtag.h"

namespace kb {
namespace {

TEST(TempFile, ASignalDuringTheWriteRemovesTheTemporaryFile) {
  test::TTempDir dir;
  const std::string file = dir.file("song.mp3");
  test::writefile(file, test::mpegframes(200));
  const std::string bytes = test::readfile(file);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The signal arrives while the audio is copied into the temporary file.
      TAdvancedTag tag;
      tag.loadfromfile(file, true);
      tag.supportedtags().Title = "New";
      tag.savetofile(
          file,
          [signal](std::int32_t, std::int32_t, const std::string& stage) {
            if (stage == "copydata") ::raise(signal);
          },
          true);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      EXPECT_EQ(entry.path().string(), file);
    EXPECT_TRUE(test::readfile(file) == bytes);
  }
}

}  // namespace
}  // namespace kb
