/*
 * Runs the decoder self-test. decodertestfile runs a command with %i and %o and reads the WAV it
 * writes into the given folder. decodertestpipe reads the WAV from the command's output instead.
 * Each call leaves exactly one message with the recorder. The fixture supplies a 16-bit PCM input
 * and a copy tagged as IEEE float, so the format check can fail.
 */
#include "fingerprint/decodertest.h"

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
    test::writefile(wav, test::pcmwav(1, 16, 8000, std::string(4000, '\1')));
    floatwav = dir.file("float.wav");
    std::string bytes = test::pcmwav(1, 32, 8000, std::string(4000, '\0'));
    bytes[20] = 3;  // WAVE_FORMAT_IEEE_FLOAT
    test::writefile(floatwav, bytes);
  }
  std::pair<RKind, std::string> only() {
    const auto entries = recorder->entries();
    EXPECT_EQ(entries.size(), 1u);
    // meldung with empty text is returned only so that a missing message does not index an empty
    // vector.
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
  EXPECT_EQ(text.rfind("Der Deocoder wurde erfolgreich getestet. (Ausgabedaten sind PCM)\r(", 0),
            0u)
      << text;
  EXPECT_FALSE(fileexists(folder + "TestOut.Wav"));  // the output is always deleted

  recorder->clear();
  // A WAV copied as is keeps tag 3, so the error quotes 0x0003.
  decodertestfile("cp %i %o", folder, floatwav);
  std::tie(kind, text) = only();
  EXPECT_EQ(kind, RKind::error);
  EXPECT_EQ(text,
            "Der Deocoder erzeugt kein PCM, Formattag ist kein WAVE_FORMAT_PCM(0x0001) : 0x0003");

  recorder->clear();
  decodertestfile("sh -c \"exit 3\"", folder, wav);
  std::tie(kind, text) = only();
  EXPECT_EQ(kind, RKind::information);
  EXPECT_EQ(text, "Decode Fehler\rprocess exit code 3");

  recorder->clear();
  decodertestfile("touch %o", folder, wav);  // an empty output
  std::tie(kind, text) = only();
  EXPECT_EQ(text, "Die Deocoder Ausgabedatei konnte nicht gelesen werden");
  // The empty output file is removed just as a good one is.
  EXPECT_FALSE(fileexists(folder + "TestOut.Wav"));

  recorder->clear();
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
  // true writes nothing, so the pipe yields zero bytes and the size is quoted.
  decodertestpipe("true %i %o", "pipe:1", wav);
  std::tie(kind, text) = only();
  EXPECT_EQ(kind, RKind::error);
  EXPECT_EQ(text, "Die Deocoder Ausgabedatei konnte nicht gelesen werden\r(size=0)");

  recorder->clear();
  // Text that is not a WAV fails at the header read.
  decodertestpipe("echo not a wav", "pipe:1", wav);
  std::tie(kind, text) = only();
  EXPECT_EQ(text, "Die Deocoder Ausgabedatei konnte nicht gelesen werden\r (readheader)");

  recorder->clear();
  decodertestpipe("cat %i", "pipe:1", floatwav);
  std::tie(kind, text) = only();
  EXPECT_NE(text.find(" : 0x0003"), std::string::npos);

  recorder->clear();
  // The message begins with the stderr text the command printed.
  decodertestpipe("sh -c \"echo broken >&2; exit 1\"", "pipe:1", wav);
  std::tie(kind, text) = only();
  EXPECT_EQ(kind, RKind::information);
  EXPECT_EQ(text.rfind("Decode Fehler\rbroken ", 0), 0u) << text;
}

}  // namespace
}  // namespace kb
