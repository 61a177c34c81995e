/*
 * Tests the external decoder wrappers by running small shell commands and scripts in a temporary
 * folder. TAFPDecoder_ext fills %i, and %o in file mode, into a command. It then either streams
 * the decoder's PCM output to a callback or leaves the output in a temporary WAV. Failures come
 * back as text built from the stream state, stderr and the exit code. TAFPDecoder_img runs the
 * ImgDecoder program from a set folder and parses its bitmap output.
 */
#include "fingerprint/afpdecoder_ext.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>
#include <stdexcept>

#include "foundation/fileprimitives.h"
#include "support/testsupport.h"

namespace kb {
namespace {

using test::TTempDir;
using test::writefile;

// Mono 16-bit PCM, 64 samples of 1000.
std::string monowav() {
  // 64 samples of 16 bits give 128 data bytes behind the 44-byte WAV header.
  std::string data;
  for (int i = 0; i < 64; ++i) data += test::le16(1000);
  return test::pcmwav(1, 16, 8000, data);
}

std::string script(const TTempDir& dir, const std::string& name, const std::string& body) {
  const std::string path = dir.file(name);
  // Commands made this way can print to stderr, exit with a chosen code or check their own
  // arguments.
  writefile(path, "#!/bin/sh\n" + body + "\n");
  chmod(path.c_str(), 0755);
  return path;
}

TEST(AfpDecoderExt, PipeModeWalksTheDecodersOutput) {
  TTempDir dir;
  // A name that a shell would act on; it must reach the decoder as one plain argument.
  const std::string input = dir.file("$(touch pwned) a\"b.wav");
  writefile(input, monowav());
  TAFPDecoder_ext ext;
  ext.setExtDecodercmd("cat %i");
  ext.setExtDecoderPipeOutParam("pipe:1");
  std::int64_t samples = 0;
  std::string error;
  ASSERT_TRUE(ext.extdodecode(
      input,
      [&](const std::int16_t*, std::size_t count, std::int32_t rate) {
        samples += static_cast<std::int64_t>(count);
        EXPECT_EQ(rate, 8000);
      },
      error))
      << error;
  // cat sends the whole 172-byte file to the pipe, and 85 samples reach the callback.
  EXPECT_EQ(samples, (44 + 128 - 2) / 2);  // header included, the last sample left out
  // Both the temporary folder and the working folder are checked, since a shell could have run in
  // either.
  EXPECT_FALSE(fileexists(dir.file("pwned")));
  EXPECT_FALSE(fileexists("pwned"));
}

TEST(AfpDecoderExt, PipeModeFailures) {
  TTempDir dir;
  const std::string text = dir.file("text.wav");
  writefile(text, std::string(200, 'x'));
  const std::string empty = dir.file("empty.wav");
  writefile(empty, "");
  const std::string noisy = script(dir, "noisy.sh", "echo first >&2\necho second >&2\nexit 3");
  struct Case {
    std::string command, input, error;
  };
  // Each text tells where decoding stopped: no bytes, bytes that are not PCM, a header cut off at
  // 50 bytes, or a failed process, with its stderr lines joined by spaces ahead of the exit code.
  for (const Case& c : {Case{"cat %i", empty, "decoderoutputstream error (empty)"},
                        Case{"cat %i", text, "decoderoutputstream error (not pcm)"},
                        Case{"head -c 50 %i", text, "decoderoutputstream error (read header)"},
                        Case{noisy + " %i", text, "first second process exit code 3 "},
                        Case{"false %i", text, "process exit code 1 "}}) {
    SCOPED_TRACE(c.command);
    TAFPDecoder_ext ext;
    ext.setExtDecodercmd(c.command);
    std::string error;
    EXPECT_FALSE(ext.extdodecode(
        c.input, [](const std::int16_t*, std::size_t, std::int32_t) {}, error));
    EXPECT_EQ(error, c.error);
  }
  // An empty error text is turned into a generic one.
  EXPECT_EQ(decodererrortext(""), "unknown error");
}

TEST(AfpDecoderExt, FileModeWritesAPrivateTemporaryWav) {
  TTempDir dir;
  const std::string input = dir.file("in.wav");
  writefile(input, monowav());
  TAFPDecoder_ext ext;
  ext.setTempDir(dir.path());
  ext.setExtDecodercmd("cp %i %o");
  std::string output;
  ASSERT_TRUE(ext.extdodecodetofile(input, output));
  EXPECT_EQ(test::readfile(output), monowav());
  // The output lies in the temp folder and is named with digits, an underscore and an uppercase
  // version-4 UUID.
  EXPECT_TRUE(std::regex_match(
      output,
      std::regex(
          ".*/[0-9]+_[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\\.wav")))
      << output;
  // Each instance makes its own name, so parallel decoders do not share a file.
  EXPECT_NE(TAFPDecoder_ext().instanceuniquetmpname(), ext.instanceuniquetmpname());
  ext.setExtDecodercmd("false %i %o");
  // A failing command makes the call return false.
  EXPECT_FALSE(ext.extdodecodetofile(input, output));
}

TEST(AfpDecoderImg, RunsTheImageDecoderProgram) {
  TTempDir dir;
  TAFPDecoder_img img;
  RAFP afp;
  std::string error;
  // Without a folder the decoder is not run, and no error text is set.
  EXPECT_FALSE(img.ExtDoDecode(dir.file("a.jpg"), afp, error));  // no folder set: skipped
  EXPECT_TRUE(error.empty());
  img.setExtDecoderPath(dir.path());
  try {
    img.ExtDoDecode(dir.file("a.jpg"), afp, error);
    ADD_FAILURE() << "missing program not reported";
  } catch (const std::runtime_error& e) {
    // A missing program throws instead of returning false.
    EXPECT_STREQ(e.what(), "Decoder nicht gefunden: ImgDecoder");
  }
  // A stand-in that checks its arguments and writes a bitmap with a wrong header.
  script(dir, "ImgDecoder",
         "[ \"$2\" = 15 ] && [ \"$3\" = pipe:1 ] && [ -f \"$1\" ] || exit 9\nprintf 'BMxxxxxxxx'");
  writefile(dir.file("a b.jpg"), "x");
  // The name with a space passes the file check, so it arrived as one argument; the output starts
  // with BM, but its header is rejected.
  EXPECT_FALSE(img.ExtDoDecode(dir.file("a b.jpg"), afp, error));
  EXPECT_EQ(error, "CreateAfp(img): BMP Header");
  EXPECT_FALSE(img.ExtDoDecode(dir.file("missing.jpg"), afp, error));
  // A missing input makes the script exit with 9, and that exit code is reported as the error.
  EXPECT_EQ(error, "process exit code 9 ");
}

}  // namespace
}  // namespace kb
