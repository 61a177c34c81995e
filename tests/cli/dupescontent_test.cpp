/*
 * Tests the CLI's "dupes content" and "fingerprint" commands by running the built program on
 * generated audio and checking its stdout and stderr. The fixture writes a recording, a near-copy
 * of it, a recording too short to fingerprint, a non-audio file and, if the flac tool exists, a
 * FLAC encode into a temporary media folder. APPDATA points at a private temporary folder. Each
 * test runs the program through content() or cli(), splits the output with lines() and matches
 * whole JSON failure lines and the summary count. Expected counts shift by one depending on
 * whether the FLAC file was made.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/clirun.h"
#include "foundation/fileprimitives.h"
#include "platform/process.h"
#include "support/testsupport.h"

namespace kb {
namespace {

// Runs the CLI program with these arguments and gives back its ok flag, stdout and stderr.
test::RCliRun cli(std::vector<std::string> args) {
  return test::runkbcli(std::move(args));
}

// Only text ended by '\n' becomes a line, so "a\nb" gives {"a"} and an empty string gives no
// lines.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1)
    result.push_back(text.substr(start, end - start));
  return result;
}

// Matches a whole line exactly, not a substring.
bool contains(const std::vector<std::string>& list, const std::string& line) {
  return std::find(list.begin(), list.end(), line) != list.end();
}

// A recording and a copy of it, a recording too short for a fingerprint, a file that is not
// audio, and (with the flac tool) the recording as FLAC.
class DupesContent : public ::testing::Test {
 protected:
  // The copy holds the same samples plus two extra bytes, so the two files differ byte for byte,
  // yet the JSON test expects both in group 1.
  void SetUp() override {
    const std::string samples = test::swellingnoise(60);
    test::writefile(wav, test::pcmwav(1, 16, 8000, samples));
    test::writefile(copy, test::pcmwav(1, 16, 8000, samples + "\1\1"));
    test::writefile(shortwav, test::pcmwav(1, 16, 8000, test::swellingnoise(10)));
    // Twenty thousand 'z' bytes under an .mp3 name stand for a file that is not audio.
    test::writefile(broken, std::string(20000, 'z'));
    // Without the flac tool, flac is cleared, and every later check tests flac.empty() to leave
    // that file out.
    if (test::havetool("flac"))
      test::runtool({"flac", "-s", "-f", "-o", flac, wav});
    else
      flac.clear();
  }
  // Options go between the fixed command words and the media folder, so {"--json"} runs "dupes
  // content --no-store --json <media>".
  test::RCliRun content(std::vector<std::string> options) {
    options.insert(options.begin(), {"dupes", "content", "--no-store"});
    options.push_back(media.path());
    return cli(options);
  }
  // The lines of a run's stderr that are JSON objects.
  static std::vector<std::string> jsonlines(const std::string& err) {
    std::vector<std::string> result;
    for (const auto& line : lines(err))
      if (!line.empty() && line.front() == '{') result.push_back(line);
    return result;
  }
  // Path and error are pasted in unescaped, so this matches only where the CLI prints them without
  // JSON escapes.
  static std::string failure(const std::string& path, const std::string& error) {
    return "{\"path\":\"" + path + "\",\"error\":\"" + error + "\"}";
  }
  // Four files are wav, copy, shortwav and broken; the FLAC file makes five.
  int files() const { return flac.empty() ? 4 : 5; }

  test::TTempDir data;
  test::TTempDir media;
  // Declared after data, so data.path() already exists when this initialiser runs; the file paths
  // below rely on media in the same way.
  test::TEnvVar appdata{"APPDATA", data.path().c_str()};
  std::string wav = media.file("noise.wav");
  std::string copy = media.file("noise copy.wav");
  std::string shortwav = media.file("short.wav");
  std::string broken = media.file("broken.mp3");
  std::string flac = media.file("noise.flac");
};

TEST_F(DupesContent, JsonResultKeepsItsFormAndTheFailuresGoToStderr) {
  const test::RCliRun run = content({"--json"});
  ASSERT_TRUE(run.ok) << run.err;
  // stdout: only the documented array, one line.
  ASSERT_EQ(lines(run.out).size(), 1u) << run.out;
  // rfind with position 0 only checks for a prefix.
  EXPECT_EQ(run.out.rfind("[{\"group\":1,\"files\":[{\"path\":\"", 0), 0u) << run.out;
  // The array must close directly after the last path, on the one line counted above.
  EXPECT_EQ(run.out.substr(run.out.size() - 6), "\"}]}]\n");
  EXPECT_NE(run.out.find(wav), std::string::npos);
  EXPECT_NE(run.out.find(copy), std::string::npos);
  EXPECT_EQ(run.out.find(shortwav), std::string::npos);

  const std::vector<std::string> reported = jsonlines(run.err);
  // The short recording and the non-audio file fail; the FLAC fails too when present, since the
  // built-in decoders cannot read it.
  EXPECT_EQ(reported.size(), flac.empty() ? 2u : 3u) << run.err;
  EXPECT_TRUE(contains(reported, failure(shortwav, "decode result fehler (length)"))) << run.err;
  if (!flac.empty()) {
    EXPECT_TRUE(contains(reported, failure(flac, "acm decode init error"))) << run.err;
  }
  // The broken file's error text is not fixed, only required to start the line and to be
  // non-empty.
  EXPECT_TRUE(std::any_of(reported.begin(), reported.end(), [&](const std::string& line) {
    return line.rfind("{\"path\":\"" + broken + "\",\"error\":\"", 0) == 0 &&
           line.find("\"error\":\"\"") == std::string::npos;
  })) << run.err;
  const std::vector<std::string> errlines = lines(run.err);
  // With FLAC present, for example, this reads "3 of 5 files could not be fingerprinted".
  EXPECT_TRUE(contains(errlines,
                       "kestrelbox-cli dupes content: " + std::to_string(reported.size()) + " of " +
                           std::to_string(files()) + " files could not be fingerprinted"))
      << run.err;
  if (!flac.empty()) {
    // When the FLAC cannot be decoded, stderr suggests the FFmpeg preset.
    EXPECT_NE(run.err.find("--preset-ffmpeg"), std::string::npos) << run.err;
  }
}

TEST_F(DupesContent, PlainRunNamesEachFailureAndTheCount) {
  const test::RCliRun run = content({});
  ASSERT_TRUE(run.ok) << run.err;
  const std::vector<std::string> errlines = lines(run.err);
  EXPECT_TRUE(contains(errlines, "kestrelbox-cli dupes content: not fingerprinted: " + shortwav +
                                     ": decode result fehler (length)"))
      << run.err;
  EXPECT_TRUE(jsonlines(run.err).empty()) << run.err;
  EXPECT_NE(run.err.find(" files could not be fingerprinted"), std::string::npos);

  // Nothing left out: the count is still given.
  for (const std::string& f : {shortwav, broken, flac})
    if (!f.empty()) std::remove(f.c_str());
  // With the three files that fail removed, only wav and copy remain, so the summary reads "0 of
  // 2", not nothing.
  const test::RCliRun clean = content({});
  ASSERT_TRUE(clean.ok) << clean.err;
  EXPECT_TRUE(contains(lines(clean.err),
                       "kestrelbox-cli dupes content: 0 of 2 files could not be fingerprinted"))
      << clean.err;
}

// FFmpeg, through the preset or a command of its own (file and pipe mode), reads the FLAC too.
TEST_F(DupesContent, FfmpegDecodesWhatTheBuiltInDecodersCannot) {
  // Skipped without ffmpeg, and also without flac, since then no FLAC file exists to decode.
  if (!test::havetool("ffmpeg") || flac.empty()) GTEST_SKIP() << "ffmpeg or flac missing";
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{"--preset-ffmpeg"},
        std::vector<std::string>{"--decoder-cmd", "ffmpeg -v error -y -i %i -f wav %o"},
        std::vector<std::string>{"--decoder-cmd", "ffmpeg -v error -i %i -f wav %o", "--pipe"}}) {
    std::vector<std::string> args = options;
    args.push_back("--json");
    const test::RCliRun run = content(args);
    ASSERT_TRUE(run.ok) << run.err;
    EXPECT_NE(run.out.find(flac), std::string::npos) << options[0] << "\n" << run.out;
    // Wav, copy and FLAC hold one recording, so no second group may appear.
    EXPECT_EQ(run.out.find("\"group\":2"), std::string::npos) << run.out;
    const std::vector<std::string> reported = jsonlines(run.err);
    // Only shortwav and broken still fail, since the external decoder reads the FLAC.
    EXPECT_EQ(reported.size(), 2u) << run.err;
    EXPECT_TRUE(contains(reported, failure(shortwav, "decode result fehler (length)"))) << run.err;
    EXPECT_TRUE(contains(lines(run.err),
                         "kestrelbox-cli dupes content: 2 of 5 files could not be fingerprinted"))
        << run.err;
    EXPECT_EQ(run.err.find("built-in decoders"), std::string::npos) << run.err;
  }
}

// Each case is a usage error with exit code 2 and must stop the run before any work starts.
TEST_F(DupesContent, UnusableDecoderOptionsAreRefusedBeforeTheRun) {
  struct RCase {
    std::vector<std::string> options;
    const char* message;
    int exitcode;
  };
  const std::vector<RCase> cases = {
      {{"--decoder-cmd", "ffmpeg"}, "the command has no %i for the input file", 2},
      {{"--decoder-cmd", "ffmpeg -i %i -f wav -"}, "has no %o for the output file", 2},
      {{"--decoder-cmd", ""}, "the command is empty", 2},
      {{"--decoder-cmd", "kb-no-such-decoder %i", "--pipe"}, "its program cannot be found", 2},
      {{"--decoder-cmd", "cat %i", "--preset-ffmpeg"}, "--decoder-cmd or --preset-ffmpeg", 2},
      {{"--pipe"}, "--pipe goes with --decoder-cmd", 2},
  };
  for (const RCase& c : cases) {
    const test::RCliRun run = content(c.options);
    EXPECT_FALSE(run.ok);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("process exit code " + std::to_string(c.exitcode)), std::string::npos)
        << run.err;
    // A refused run leaves no work file in the data folder.
    EXPECT_FALSE(fileexists(data.file("Kestrelbox/dp_work.tmp"))) << c.options[0];
  }
  // Without an FFmpeg to find, the preset cannot serve.
  test::TTempDir emptypath;
  // PATH holds only an empty folder, so no ffmpeg can be found; this fails with exit code 1, not
  // the usage code 2.
  test::TEnvVar path("PATH", emptypath.path().c_str());
  const test::RCliRun run = content({"--preset-ffmpeg"});
  EXPECT_NE(run.err.find("--preset-ffmpeg: no ffmpeg on PATH"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("process exit code 1"), std::string::npos) << run.err;
}

TEST(CliFingerprint, UnusableDecoderCommandIsWrongUsage) {
  test::TTempDir dir;
  const std::string wav = dir.file("noise.wav");
  test::writefile(wav, test::pcmwav(1, 16, 8000, test::swellingnoise(30)));
  // Each command either lacks a placeholder or names a program that does not exist, and each is
  // refused with the same message.
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{"--decoder", "pipe", "--cmd", "ffmpeg"},
        std::vector<std::string>{"--decoder", "file", "--cmd", "cp %i"},
        std::vector<std::string>{"--decoder", "pipe", "--cmd", "kb-no-such-decoder %i"}}) {
    std::vector<std::string> args = {"fingerprint", "--json"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(wav);
    const test::RCliRun run = cli(args);
    EXPECT_FALSE(run.ok);
    EXPECT_NE(run.err.find("--cmd needs a program that exists"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("process exit code 2"), std::string::npos) << run.err;
    // Refused before any file is read, so stdout stays empty.
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
}

// A FIFO would block the reader for ever: it is refused like any file that is not regular.
TEST(CliFingerprint, FileThatIsNotRegularIsRefused) {
  test::TTempDir dir;
  const std::string fifo = dir.file("pipe.wav");
  // Creates a named pipe; opening it for reading would wait for a writer.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string wav = dir.file("noise.wav");
  test::writefile(wav, test::pcmwav(1, 16, 8000, test::swellingnoise(30)));
  // The FIFO and /dev/null are not regular files, while the WAV is; the run fails as a whole but
  // still prints one line per input.
  const test::RCliRun run = cli({"fingerprint", "--json", fifo, "/dev/null", wav});
  EXPECT_FALSE(run.ok);
  EXPECT_NE(run.err.find("process exit code 1"), std::string::npos) << run.err;
  const std::vector<std::string> out = lines(run.out);
  ASSERT_EQ(out.size(), 3u) << run.out;
  // A refused file gets an empty type and empty p1 and p2 arrays.
  EXPECT_EQ(out[0], "{\"path\":\"" + fifo +
                        "\",\"type\":\"\",\"p1\":[],\"p2\":[],\"error\":\"not a regular file\"}");
  EXPECT_NE(out[1].find("\"error\":\"not a regular file\""), std::string::npos) << out[1];
  // The readable WAV is still fingerprinted after the two refusals.
  EXPECT_NE(out[2].find("\"type\":\"A\""), std::string::npos) << out[2];
}

}  // namespace
}  // namespace kb
