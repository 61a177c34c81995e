/*
 * Runs TAFPDecoder::AFPDecode end to end over each decoder path: the built-in ACM path, an
 * external command writing a file, an external command writing to a pipe, and the image path
 * through an ImgDecoder program. One decoder object is reused across cases and reconfigured each
 * time by setDecodertype, setExtDecodercmd and setTempDir. LastError must hold exactly the message
 * of the latest call, and it is empty after a success.
 */
#include "fingerprint/afpdecoder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <random>

#include "support/testsupport.h"

namespace kb {
namespace {

using test::TTempDir;

// Mono 8 kHz PCM whose loudness changes every quarter second.
std::string loudnesswav(double seconds) {
  // A fixed seed keeps the waveform, and so the fingerprint, the same on every run. 2000 samples
  // at 8000 Hz is the quarter second.
  std::mt19937 random(5);
  std::string data;
  int amplitude = 1000;
  for (int i = 0; i < static_cast<int>(seconds * 8000); ++i) {
    if (i % 2000 == 0) amplitude = 500 + static_cast<int>(random() % 8000);
    // Even samples are +amplitude and odd ones -amplitude/3. Since the amplitude is at least 500,
    // no stretch is silent.
    data += test::le16(i % 2 == 0 ? amplitude : -amplitude / 3);
  }
  return test::pcmwav(1, 16, 8000, data);
}

std::string script(const TTempDir& dir, const std::string& name, const std::string& body) {
  const std::string path = dir.file(name);
  test::writefile(path, "#!/bin/sh\n" + body + "\n");
  // The exec bits let the decoder start the file as a program by its path.
  chmod(path.c_str(), 0755);
  return path;
}

TEST(AfpDecoder, AudioPathsAndTheirErrors) {
  TTempDir dir;
  const std::string wav = dir.file("long.wav");
  test::writefile(wav, loudnesswav(30));
  const std::string shortwav = dir.file("short.wav");
  test::writefile(shortwav, loudnesswav(10));
  const std::string text = dir.file("song.ogg");
  test::writefile(text, std::string(500, 'x'));

  TAFPDecoder decoder;
  RAFP afp;
  ASSERT_TRUE(decoder.AFPDecode(wav, afp)) << decoder.LastError();
  EXPECT_EQ(afp.typ, u'A');
  EXPECT_TRUE(afp.loaded);
  EXPECT_GT(afp.p1.size(), 90u);

  struct Case {
    RAfpDecodertype type;
    std::string command, file, error;
  };
  for (const Case& c : {
           // The 10-second file fails the length check where the 30-second one passes. The text
           // file shows how the ACM path, cp, false and a failing pipe each report.
           Case{RAfpDecodertype::dtACM, "", shortwav, "decode result fehler (length)"},
           Case{RAfpDecodertype::dtACM, "", text, "acm decode init error"},
           Case{RAfpDecodertype::dtExtFile, "cp %i %o", text, "decode result fehler (length)"},
           Case{RAfpDecodertype::dtExtFile, "false %i %o", text,
                "ext decode error (filemode,decode)"},
           Case{RAfpDecodertype::dtExtPipe, "false %i", text, "ext decode error (pipemode)"},
           Case{RAfpDecodertype::dtExtPipe, "cat %i", wav, ""},
           Case{RAfpDecodertype::dtExtFile, "cp %i %o", dir.file("copy.ogg"), ""},
       }) {
    SCOPED_TRACE(c.error + " " + c.command);
    // copy.ogg is written only here, so cp in file mode receives real audio and succeeds.
    if (c.file == dir.file("copy.ogg")) test::writefile(c.file, loudnesswav(30));
    decoder.setDecodertype(c.type);
    decoder.setExtDecodercmd(c.command);
    decoder.setTempDir(dir.path());
    EXPECT_EQ(decoder.AFPDecode(c.file, afp), c.error.empty());
    EXPECT_EQ(decoder.LastError(), c.error);
  }
  // The temporary WAV of file mode never stays behind.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename().string().find('_'), std::string::npos) << entry.path();
}

TEST(AfpDecoder, SkippedFilesGiveNoText) {
  TTempDir dir;
  TAFPDecoder decoder;
  RAFP afp;
  for (const std::string& file : {std::string(), dir.file("a.mid"), dir.file("photo.jpg")}) {
    EXPECT_FALSE(decoder.AFPDecode(file, afp));
    EXPECT_TRUE(decoder.LastError().empty());
  }
}

TEST(AfpDecoder, ImagesGoThroughTheImageDecoder) {
  TTempDir dir;
  const std::string photo = dir.file("photo.jpg");
  test::writefile(photo, "not really a picture");
  TAFPDecoder decoder;
  decoder.setImgDecoderDir(dir.path());
  RAFP afp;
  EXPECT_FALSE(decoder.AFPDecode(photo, afp));
  EXPECT_EQ(decoder.LastError(), "Decoder nicht gefunden: ImgDecoder");
  script(dir, "ImgDecoder", "exit 2");
  EXPECT_FALSE(decoder.AFPDecode(photo, afp));
  EXPECT_EQ(decoder.LastError(), "img decode error");
  // The type is set to 'I' even though the decoding failed.
  EXPECT_EQ(afp.typ, u'I');
}

}  // namespace
}  // namespace kb
