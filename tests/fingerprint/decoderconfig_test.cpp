/*
 * Runs decodertestfile and decodertestpipe, which execute an external decoder command on a sample
 * WAV and report one message through the recorder. That message covers success with a PCM note, a
 * non-PCM format tag, a failed process, unreadable output or a missing folder. The fixture writes
 * a 16-bit PCM input whose name holds a blank, plus a float copy whose format tag says IEEE float.
 * only() pulls out the single recorded message. The last test applies the ffmpeg preset to an
 * awkward file name in both modes.
 */
#include "fingerprint/decoderconfig.h"

#include <gtest/gtest.h>

#include "foundation/fileprimitives.h"
#include "foundation/toolbox.h"
#include "support/testsupport.h"

namespace kb {
namespace {

using RKind = TRecordingMessages::RKind;

class DecoderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wav = dir.file("in put.wav");
    // The blank in the name checks that the input path reaches the decoder as one argument.
    test::writefile(wav, test::pcmwav(1, 16, 8000, std::string(4000, '\1')));
    floatwav = dir.file("float.wav");
    std::string bytes = test::pcmwav(1, 32, 8000, std::string(4000, '\0'));
    bytes[20] = 3;  // WAVE_FORMAT_IEEE_FLOAT
    test::writefile(floatwav, bytes);
  }
  std::pair<RKind, std::string> only() {
    const auto entries = recorder->entries();
    EXPECT_EQ(entries.size(), 1u);
    // With no message, the fixed fallback lets the test go on to its own checks after the count
    // failure.
    if (entries.empty()) return {RKind::meldung, ""};
    return {entries[0].kind, entries[0].text};
  }
  test::TTempDir dir;
  test::TRecorder recorder;
  std::string wav;
  std::string floatwav;
};

TEST_F(DecoderTest, FileMode) {
  const std::string folder = includetrailingdelim(dir.path());
  decodertestfile("cp %i %o", folder, wav);
  auto [kind, text] = only();
  EXPECT_EQ(kind, RKind::information);
  // Only the start is compared, since the text continues after the opening parenthesis.
  EXPECT_EQ(text.rfind("Der Deocoder wurde erfolgreich getestet. (Ausgabedaten sind PCM)\r(", 0),
            0u)
      << text;
  EXPECT_FALSE(fileexists(folder + "TestOut.Wav"));  // the output is always deleted

  recorder->clear();
  decodertestfile("cp %i %o", folder, floatwav);
  std::tie(kind, text) = only();
  EXPECT_EQ(kind, RKind::error);
  EXPECT_EQ(text,
            "Der Deocoder erzeugt kein PCM, Formattag ist kein WAVE_FORMAT_PCM(0x0001) : 0x0003");

  recorder->clear();
  // A process that exits nonzero is reported as information, not error, with its exit code.
  decodertestfile("sh -c \"exit 3\"", folder, wav);
  std::tie(kind, text) = only();
  EXPECT_EQ(kind, RKind::information);
  EXPECT_EQ(text, "Decode Fehler\rprocess exit code 3");

  recorder->clear();
  decodertestfile("touch %o", folder, wav);  // an empty output
  std::tie(kind, text) = only();
  EXPECT_EQ(text, "Die Deocoder Ausgabedatei konnte nicht gelesen werden");
  EXPECT_FALSE(fileexists(folder + "TestOut.Wav"));

  recorder->clear();
  // A folder that does not exist is refused with a warning.
  decodertestfile("cp %i %o", dir.file("missing/"), wav);
  std::tie(kind, text) = only();
  EXPECT_EQ(kind, RKind::warning);
  EXPECT_EQ(text, "Das Angegebene Verzeichnis " + dir.file("missing/") + " existiert nicht!");
}

TEST_F(DecoderTest, PipeMode) {
  decodertestpipe("cat %i", "pipe:1", wav);
  auto [kind, text] = only();
  EXPECT_EQ(kind, RKind::information);
  EXPECT_NE(text.find("(Ausgabedaten sind PCM)"), std::string::npos);

  recorder->clear();
  // A command that writes nothing to stdout gives an empty output, reported as size=0.
  decodertestpipe("true %i %o", "pipe:1", wav);
  std::tie(kind, text) = only();
  EXPECT_EQ(kind, RKind::error);
  EXPECT_EQ(text, "Die Deocoder Ausgabedatei konnte nicht gelesen werden\r(size=0)");

  recorder->clear();
  decodertestpipe("echo not a wav", "pipe:1", wav);
  std::tie(kind, text) = only();
  EXPECT_EQ(text, "Die Deocoder Ausgabedatei konnte nicht gelesen werden\r (readheader)");

  recorder->clear();
  decodertestpipe("cat %i", "pipe:1", floatwav);
  std::tie(kind, text) = only();
  EXPECT_NE(text.find(" : 0x0003"), std::string::npos);

  recorder->clear();
  // The decoder's stderr text goes into the message after the failure line.
  decodertestpipe("sh -c \"echo broken >&2; exit 1\"", "pipe:1", wav);
  std::tie(kind, text) = only();
  EXPECT_EQ(kind, RKind::information);
  EXPECT_EQ(text.rfind("Decode Fehler\rbroken ", 0), 0u) << text;
}

// The preset drives this system's FFmpeg in both modes, also for a name with quotes and blanks.
TEST_F(DecoderTest, FfmpegPresetPassesTheTest) {
  if (!test::havetool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
  RSettings s;
  s.extdecodertempdir = "/keep";
  ffmpegpreset(s, ffmpegprogram());
  EXPECT_TRUE(s.extdecoderverwenden);
  EXPECT_TRUE(s.extdecoderpipemodus);
  EXPECT_EQ(s.extdecodertempdir, "/keep");
  // The program path is written quoted and absolute, and the temp folder setting is left alone.
  EXPECT_EQ(s.extdecodercmd.rfind("\"/", 0), 0u) << s.extdecodercmd;
  EXPECT_NE(
      s.extdecodercmd.find("ffmpeg\" -loglevel quiet -i \"%i\" -f wav -fs 250000000 -y \"%o\""),
      std::string::npos);
  // The name carries a single quote, double quotes and $(x). Both modes must still find the file
  // and report PCM.
  const std::string named = dir.file("it's \"odd\" $(x).wav");
  test::writefile(named, test::pcmwav(1, 16, 8000, std::string(16000, '\3')));
  decodertestpipe(s.extdecodercmd, s.extdecoderpipeoutparam, named);
  decodertestfile(s.extdecodercmd, includetrailingdelim(dir.path()), named);
  const auto entries = recorder->entries();
  ASSERT_EQ(entries.size(), 2u);
  for (const auto& entry : entries)
    EXPECT_NE(entry.text.find("(Ausgabedaten sind PCM)"), std::string::npos) << entry.text;
}

}  // namespace
}  // namespace kb
