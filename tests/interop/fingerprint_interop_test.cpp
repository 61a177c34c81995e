// Decoding real audio for fingerprints: MP3 (lame) and compressed WAV (sox) through the codec
// library, and ffmpeg as the external decoder in both modes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iterator>
#include <stdexcept>

#include "fingerprint/afpanalysis.h"
#include "fingerprint/afpcomp.h"
#include "fingerprint/afpdecoder.h"
#include "fingerprint/afpdecoder_acm.h"
#include "fingerprint/afpdecoder_ext.h"
#include "foundation/fileprimitives.h"
#include "mediainfo/mediainfo.h"
#include "support/testsupport.h"

namespace kb {
namespace {

using test::havetool;
using test::runtool;

// 30 s of noise whose loudness swells and fades, at 44.1 kHz stereo.
std::string makewav(const test::TTempDir& dir) {
  const std::string file = dir.file("noise.wav");
  runtool({"sox", "-n", "-r", "44100", "-c", "2", "-b", "16", file, "synth", "30", "pinknoise",
           "tremolo", "0.7", "90"});
  return file;
}

// The full comparison with sliding, as the content search runs it.
std::int32_t similarity(const RAFP& a, const RAFP& b, bool& match) {
  TAFPComp comp;
  comp.afpload(-1, a);
  comp.afpload(-1, b);
  std::string info1, info2;
  std::int32_t ofs = 0, proz = 0;
  match = comp.afpcomp(0, 1, false, true, 85, 90, info1, info2, ofs, proz);
  return proz;
}

struct RCollected {
  std::int64_t samples = 0;
  std::int32_t rate = 0;
  TAFPAudioAnalysis analysis;
  RCollected() { analysis.resetafpdata(true); }
  PcbSampleprocessing callback() {
    return [this](const std::int16_t* run, std::size_t count, std::int32_t r) {
      samples += static_cast<std::int64_t>(count);
      rate = r;
      analysis.processsamples(run, count, r);
    };
  }
  RAFP fingerprint() {
    analysis.finishafpdata();
    RAFP afp;
    analysis.afpfromdata(afp);
    return afp;
  }
};

TEST(FingerprintInterop, CodecLibraryDecodesMp3AndCompressedWav) {
  if (!havetool("sox") || !havetool("lame")) GTEST_SKIP() << "sox or lame missing";
  test::TTempDir dir;
  const std::string wav = makewav(dir);
  const std::string mp3 = dir.file("tone.mp3");
  runtool({"lame", "--quiet", "-b", "128", wav, mp3});
  const std::string mp3high = dir.file("tone320.mp3");
  runtool({"lame", "--quiet", "-b", "320", wav, mp3high});
  const std::string adpcm = dir.file("adpcm.wav");
  runtool({"sox", wav, "-e", "ima-adpcm", adpcm});

  RCollected plain;
  RHeaderinf hi;
  std::string error;
  ASSERT_TRUE(TMediaInfo::ReadFrameHeader(wav, false, false, nullptr, hi));
  ASSERT_TRUE(TAFPDecoder_pcm().pcmdodecode(wav, hi, plain.callback(), error)) << error;
  const RAFP reference = plain.fingerprint();
  ASSERT_GT(reference.p1.size(), 59u);

  for (const std::string& file : {mp3, mp3high, adpcm}) {
    SCOPED_TRACE(file);
    RCollected got;
    ASSERT_TRUE(TAFPDecoder_acm().acmdodecode(file, hi, got.callback(), error)) << error;
    EXPECT_EQ(got.rate, 44100);
    // All of the 30 s arrive (the MP3 adds a little encoder delay and padding).
    EXPECT_NEAR(static_cast<double>(got.samples), 30.0 * 44100, 0.01 * 30 * 44100);
    const RAFP afp = got.fingerprint();
    ASSERT_FALSE(afp.p1.empty());
    EXPECT_NEAR(static_cast<double>(afp.p1.size()), static_cast<double>(reference.p1.size()), 2);
    bool match = false;
    EXPECT_GE(similarity(reference, afp, match), 85);
    EXPECT_TRUE(match);
  }
  // Another recording (other noise, other swell) does not match.
  const std::string other = dir.file("other.wav");
  runtool({"sox", "-n", "-r", "44100", "-c", "2", "-b", "16", other, "synth", "30", "pinknoise",
           "tremolo", "1.1", "90"});
  RCollected second;
  ASSERT_TRUE(TAFPDecoder_pcm().pcmdodecode(other, hi, second.callback(), error)) << error;
  bool match = true;
  EXPECT_LT(similarity(reference, second.fingerprint(), match), 85);
  EXPECT_FALSE(match);

  const std::string ogg = dir.file("tone.ogg");
  EXPECT_THROW(TAFPDecoder_acm().acmdodecode(ogg, hi, RCollected().callback(), error),
               std::runtime_error);
}

TEST(FingerprintInterop, FfmpegAsExternalDecoderInBothModes) {
  if (!havetool("sox") || !havetool("ffmpeg") || !havetool("lame"))
    GTEST_SKIP() << "sox, lame or ffmpeg missing";
  test::TTempDir dir;
  const std::string wav = makewav(dir);
  const std::string mp3 = dir.file("it's a \"tone\" $(touch pwned).mp3");
  runtool({"lame", "--quiet", "-b", "320", wav, mp3});

  TAFPDecoder_ext ext;
  ext.setTempDir(dir.path());
  ext.setExtDecodercmd("ffmpeg -v error -y -i %i -f wav %o");
  std::string output;
  ASSERT_TRUE(ext.extdodecodetofile(mp3, output));
  RHeaderinf hi;
  ASSERT_TRUE(TMediaInfo::ReadFrameHeader(output, false, false, nullptr, hi));
  RCollected filemode;
  std::string error;
  ASSERT_TRUE(TAFPDecoder_pcm().pcmdodecode(output, hi, filemode.callback(), error)) << error;
  std::remove(output.c_str());

  ext.setExtDecoderPipeOutParam("pipe:1");
  RCollected pipemode;
  ASSERT_TRUE(ext.extdodecode(mp3, pipemode.callback(), error)) << error;
  EXPECT_EQ(pipemode.rate, 44100);
  const RAFP a = filemode.fingerprint();
  const RAFP b = pipemode.fingerprint();
  ASSERT_GT(a.p1.size(), 59u);
  EXPECT_NEAR(static_cast<double>(a.p1.size()), static_cast<double>(b.p1.size()), 1);
  bool match = false;
  EXPECT_EQ(similarity(a, b, match), 100);
  EXPECT_TRUE(match);
  EXPECT_FALSE(fileexists(dir.file("pwned")));
  EXPECT_FALSE(fileexists("pwned"));
}

// FLAC has no codec-library path: the front end sends it to the external decoder, in both modes,
// and the result matches the fingerprint of the WAV it was made from.
TEST(FingerprintInterop, FlacThroughTheExternalDecoder) {
  if (!havetool("sox") || !havetool("ffmpeg")) GTEST_SKIP() << "sox or ffmpeg missing";
  test::TTempDir dir;
  const std::string wav = makewav(dir);
  const std::string flac = dir.file("tone.flac");
  runtool({"sox", wav, flac});
  TAFPDecoder decoder;
  RAFP reference;
  ASSERT_TRUE(decoder.AFPDecode(wav, reference)) << decoder.LastError();
  decoder.setTempDir(dir.path());
  decoder.setExtDecodercmd("ffmpeg -v error -y -i %i -f wav %o");
  decoder.setExtDecoderPipeOutParam("pipe:1");
  for (const RAfpDecodertype mode : {RAfpDecodertype::dtExtFile, RAfpDecodertype::dtExtPipe}) {
    decoder.setDecodertype(mode);
    RAFP afp;
    ASSERT_TRUE(decoder.AFPDecode(flac, afp)) << decoder.LastError();
    EXPECT_EQ(afp.typ, u'A');
    bool match = false;
    EXPECT_GE(similarity(reference, afp, match), 95);
    EXPECT_TRUE(match);
  }
  // The temporary WAV of file mode is gone.
  const auto entries = std::distance(std::filesystem::directory_iterator(dir.path()),
                                     std::filesystem::directory_iterator());
  EXPECT_EQ(entries, 2);
}

// An excerpt cut at a multiple of 5.5 s (22 quarter-second frames, one quick block) lines up
// in the quick test; a 75 % excerpt is found by sliding, a 50 % one is refused by its length.
TEST(FingerprintInterop, ExcerptsOfARecording) {
  if (!havetool("sox")) GTEST_SKIP() << "sox missing";
  test::TTempDir dir;
  const std::string whole = dir.file("whole.wav");
  runtool({"sox", "-n", "-r", "44100", "-c", "2", "-b", "16", whole, "synth", "176", "pinknoise",
           "tremolo", "0.7", "90"});
  auto fingerprintof = [](const std::string& file) {
    RHeaderinf hi;
    std::string error;
    RCollected got;
    EXPECT_TRUE(TMediaInfo::ReadFrameHeader(file, false, false, nullptr, hi));
    EXPECT_TRUE(TAFPDecoder_pcm().pcmdodecode(file, hi, got.callback(), error)) << error;
    return got.fingerprint();
  };
  const RAFP reference = fingerprintof(whole);
  struct Case {
    std::string length;
    bool matches;
  };
  // Three minutes: the quick rows (one value per 22 frames) are long enough for the ratio test.
  for (const Case& c : {Case{"132", true}, Case{"88", false}}) {
    SCOPED_TRACE(c.length);
    const std::string part = dir.file("part" + c.length + ".wav");
    runtool({"sox", whole, part, "trim", "5.5", c.length});
    const RAFP excerpt = fingerprintof(part);
    TAFPComp comp;
    comp.afpload(-1, reference);
    comp.afpload(-1, excerpt);
    std::string info1, info2;
    std::int32_t ofs = 0, proz = 0;
    const bool quick = comp.afpcomp(0, 1, true, true, 85, 90, info1, info2, ofs, proz);
    const bool full = comp.afpcomp(0, 1, false, true, 85, 90, info1, info2, ofs, proz);
    EXPECT_EQ(quick, c.matches);
    EXPECT_EQ(full, c.matches);
    if (c.matches) {
      EXPECT_GE(proz, 85);
      EXPECT_NEAR(ofs, 22, 2);  // 5.5 s later in the longer file
    } else {
      EXPECT_EQ(proz, 0);
    }
  }
}

#ifdef KB_IMGDECODER_DIR
TEST(FingerprintInterop, ImageDecoderProgramMakesTheBitmap) {
  if (!havetool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
  test::TTempDir dir;
  const std::string picture = dir.file("test pattern \"1\".png");
  runtool({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "testsrc=size=160x120", "-frames:v", "1",
           picture});
  const std::string program = std::string(KB_IMGDECODER_DIR) + "/ImgDecoder";
  const std::string bmp = runtool({program, picture, "15", "pipe:1"});
  ASSERT_EQ(bmp.size(), 54u + 15 * 48);
  EXPECT_EQ(bmp.substr(0, 2), "BM");

  TAFPDecoder decoder;
  decoder.setImgDecoderDir(KB_IMGDECODER_DIR);
  RAFP afp;
  ASSERT_TRUE(decoder.AFPDecode(picture, afp)) << decoder.LastError();
  EXPECT_EQ(afp.typ, u'I');
  EXPECT_EQ(afp.p1.size(), 225u);
  EXPECT_TRUE(afp.loaded);  // the pattern has plenty of detail
  // The same picture scaled down matches itself.
  const std::string smaller = dir.file("small.jpg");
  runtool({"ffmpeg", "-v", "error", "-i", picture, "-vf", "scale=80:60", smaller});
  RAFP other;
  ASSERT_TRUE(decoder.AFPDecode(smaller, other)) << decoder.LastError();
  bool match = false;
  EXPECT_GE(similarity(afp, other, match), 90);
  EXPECT_TRUE(match);
  // Not a picture: the program fails and says so.
  const std::string broken = dir.file("broken.png");
  test::writefile(broken, "no image here");
  EXPECT_FALSE(decoder.AFPDecode(broken, other));
  EXPECT_EQ(decoder.LastError(), "img decode error");
}
#endif

}  // namespace
}  // namespace kb
