/*
 * Tests process launching: splitting a command line into arguments, replacing the %i and %o
 * placeholders, running a program and reporting its exit, capturing its standard output and error,
 * time limits, output caps, opening files through an external opener, and which descriptors a
 * child inherits. Arguments reach the program as a list, so file names full of shell syntax arrive
 * as plain text. Failures come back as text; the captured variant appends that text to err with CR
 * LF.
 */
#include "platform/process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "foundation/fileprimitives.h"
#include "support/testsupport.h"

namespace kb {
namespace {

using Args = std::vector<std::string>;

// The cases follow the Windows argument rules. Quotes group text, a doubled quote inside quotes
// gives one quote, and a backslash matters only before a quote: two give one backslash and one
// escapes the quote. So a"b c"d becomes the single argument ab cd, and "" gives one empty
// argument.
TEST(Commandline, SplitsLikeWindowsPrograms) {
  struct Case {
    const char* line;
    Args args;
  } const cases[] = {
      {"ffmpeg -i \"%i\" -f wav \"%o\"", {"ffmpeg", "-i", "%i", "-f", "wav", "%o"}},
      {"  a\t b  ", {"a", "b"}},
      {"\"/opt/my tools/enc\" x", {"/opt/my tools/enc", "x"}},
      {"a\"b c\"d", {"ab cd"}},
      {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
      {"a\\\\\"b c\"", {"a\\b c"}},
      {"a\\\"b", {"a\"b"}},
      {"C:\\dir\\x.exe", {"C:\\dir\\x.exe"}},
      {"\"\"", {""}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(splitcommandline(c.line), c.args) << c.line;
}

TEST(Commandline, PlaceholdersAreReplacedInOnePass) {
  EXPECT_EQ(ersetzeplatzhalter("%I-%o-%i", "in", "out"), "in-out-in");
  // A name that contains a placeholder keeps it: nothing is substituted twice.
  EXPECT_EQ(ersetzeplatzhalter("%i|%o", "a%ob", "c%id"), "a%ob|c%id");
  // The quotes only group: the file name with its space stays a single argument, and the quotes
  // are removed.
  EXPECT_EQ(buildcommand("dec \"%i\" -o %o.wav", "/m/a b.mp3", "/t/x"),
            (Args{"dec", "/m/a b.mp3", "-o", "/t/x.wav"}));
}

TEST(Process, FileNamesCanNeverBecomeCommands) {
  test::TTempDir dir;
  const std::string marker = dir.file("injected");
  // Each name tries command substitution, a broken quote, a command separator or a placeholder.
  // printf must echo it back unchanged, and the marker file must never appear.
  const std::string names[] = {
      "$(touch " + marker + ")", "`touch " + marker + "`", "a\" \"b.mp3",
      "x; touch " + marker,      "%o & touch " + marker,
  };
  for (const auto& name : names) {
    std::string out;
    std::string err;
    ASSERT_TRUE(runprocesscaptured(buildcommand("printf \"[%s]\" \"%i\"", name, "OUT"), out, err,
                                   10000, 1 << 20))
        << err;
    EXPECT_EQ(out, "[" + name + "]");
  }
  EXPECT_FALSE(fileexists(marker));
}

TEST(Process, MissingProgramGivesTheSystemText) {
  std::string text;
  EXPECT_FALSE(runprocess("/nonexistent/program --x", text, 5000));
  // A program that cannot be found yields the system's text for ENOENT instead of an exit code.
  EXPECT_EQ(text, errortext(ENOENT));
  std::string out;
  std::string err;
  EXPECT_FALSE(runprocesscaptured("kb-no-such-program-anywhere", out, err, 5000, 1000));
  EXPECT_EQ(err, errortext(ENOENT) + "\r\n");
  // An empty argument list fails.
  EXPECT_FALSE(runprocess(Args{}, text, 1000));
}

TEST(Process, ExitCodes) {
  std::string text;
  EXPECT_TRUE(runprocess("true", text, 5000));
  EXPECT_EQ(text, "");
  EXPECT_FALSE(runprocess("sh -c \"exit 3\"", text, 5000));
  EXPECT_EQ(text, "process exit code 3");

  std::string out;
  std::string err;
  EXPECT_FALSE(runprocesscaptured("sh -c \"echo oops >&2; exit 3\"", out, err, 5000, 1000));
  EXPECT_EQ(out, "");
  // The child's own stderr comes first, and the exit text follows with CR LF.
  EXPECT_EQ(err, "oops\nprocess exit code 3\r\n");
}

TEST(Process, OneLineOnStandardOutput) {
  std::string out;
  std::string err;
  EXPECT_TRUE(runprocesscaptured("echo hello", out, err, 5000, 1000));
  EXPECT_EQ(out, "hello\n");
  EXPECT_EQ(err, "");
}

TEST(Process, TimeLimitKillsTheChildAndWhatItStarted) {
  test::TTempDir dir;
  const std::string late = dir.file("late");
  std::string text;
  const auto start = std::chrono::steady_clock::now();
  // The shell's own child would write the file after 2 s if the group were not killed.
  EXPECT_FALSE(runprocess(Args{"sh", "-c", "(sleep 2; touch " + late + ") & sleep 30"}, text, 300));
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(text, "processtimeout after 300 ms");
  EXPECT_LT(took, std::chrono::seconds(10));

  std::string out;
  std::string err;
  EXPECT_FALSE(runprocesscaptured("sh -c \"echo started; sleep 30\"", out, err, 500, 1000));
  // Output written before the timeout is kept.
  EXPECT_EQ(out, "started\n");
  EXPECT_EQ(err, "processtimeout after 500 ms\r\n");

  // Waits past the subshell's 2 s, so the late file would exist if the group had survived.
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  EXPECT_FALSE(fileexists(late));
}

TEST(Process, OutputLargerThanThePipesIsReadWhileTheChildRuns) {
  std::string out;
  std::string err;
  // 8 MB would block a child whose output is read only after it ended.
  ASSERT_TRUE(runprocesscaptured("head -c 8000000 /dev/zero", out, err, 20000, 262144000)) << err;
  EXPECT_EQ(out.size(), 8000000u);

  // Beyond the cap the rest is read and dropped; the stream exceeds it by less than one chunk.
  out.clear();
  // 30 MB of output against a cap of 1000000 bytes still succeeds. The bound below allows at most
  // one 64 KiB chunk beyond the cap.
  ASSERT_TRUE(runprocesscaptured("head -c 30000000 /dev/zero", out, err, 20000, 1000000)) << err;
  EXPECT_GE(out.size(), 1000000u);
  EXPECT_LT(out.size(), 1000000u + 65536u);

  // Both pipes at once.
  out.clear();
  ASSERT_TRUE(runprocesscaptured(
      Args{"sh", "-c", "head -c 3000000 /dev/zero; head -c 3000000 /dev/zero >&2"}, out, err, 20000,
      262144000));
  EXPECT_EQ(out.size(), 3000000u);
  EXPECT_EQ(err.size(), 3000000u);
}

TEST(Process, ShellexecuteWithoutFileStartsNothing) {
  test::TTempDir dir;
  const std::string opener = dir.file("opener.sh");
  const std::string log = dir.file("opened");
  // The opener writes its arguments to .part first and then renames it, so the polling below sees
  // the log only once it is complete.
  test::writefile(opener, "#!/bin/sh\nprintf '%s|' \"$@\" > " + log + ".part && mv " + log +
                              ".part " + log + "\n");
  ::chmod(opener.c_str(), 0755);
  test::TEnvVar env("KB_OPENER", opener.c_str());

  // An empty file or an empty verb returns 2147483647 and starts nothing, whereas a started opener
  // returns a value above 32.
  EXPECT_EQ(shellexecute("Open", "", "", "", 5), 2147483647);
  EXPECT_EQ(shellexecute("", "/x", "", "", 5), 2147483647);

  const std::string file = dir.file("my song $(x).mp3");
  EXPECT_GT(shellexecute("Open", file, "", "", 5), 32);
  // Polls for up to 200 × 25 ms = 5 s, since the call returns before the opener has run.
  for (int i = 0; i < 200 && !fileexists(log); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  EXPECT_EQ(test::readfile(log), file + "|");

  ::unlink(log.c_str());
  EXPECT_GT(openinexplorer(dir.path()), 32);
  for (int i = 0; i < 200 && !fileexists(log); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  EXPECT_EQ(test::readfile(log), dir.path() + "|");
}

TEST(Process, AChildGetsOnlyTheStandardHandles) {
  test::TTempDir dir;
  // Opened without close-on-exec, as a library might: the child must not inherit it (it would hold
  // locks and files open for as long as it runs).
  const int fd = ::open(dir.file("held").c_str(), O_WRONLY | O_CREAT, 0600);
  // At least 3, so the descriptor is not one of the standard handles.
  ASSERT_GE(fd, 3);
  // $$ is the shell's pid; the probe exits 3 if that descriptor number is open in the child.
  const std::string probe = "[ -e /proc/$$/fd/" + std::to_string(fd) + " ] && exit 3; exit 0";
  std::string fehler;
  EXPECT_TRUE(runprocess(Args{"sh", "-c", probe}, fehler, 10000)) << fehler;
  ::close(fd);
}

}  // namespace
}  // namespace kb
