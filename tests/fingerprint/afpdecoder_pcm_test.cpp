/*
 * Tests the raw PCM walker. pcmdodecode reads a file in blocks of blocksize bytes and hands the
 * first channel of every frame to a callback. It starts at byte 0, so the WAV header itself
 * becomes samples. walkblock is the per-block step, tested directly here. Three failed blocks are
 * tolerated, and the fourth ends the read with an error.
 */
#include "fingerprint/afpdecoder_pcm.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "mediainfo/mediainfo.h"
#include "support/testsupport.h"

namespace kb {
namespace {

using test::le16;

struct RSamples {
  std::vector<std::int16_t> samples;
  std::int32_t rate = 0;
  // The lambda captures this, so the RSamples must outlive every call. It appends each run and
  // keeps only the last rate.
  PcbSampleprocessing callback() {
    return [this](const std::int16_t* run, std::size_t count, std::int32_t r) {
      samples.insert(samples.end(), run, run + count);
      rate = r;
    };
  }
};

TEST(AfpDecoderPcm, FirstChannelFromTheFirstByteOn) {
  test::TTempDir dir;
  const std::string file = dir.file("a.wav");
  // 14 frames of silence after two of signal: a header reader wants 100 bytes at least.
  test::writefile(
      file, test::pcmwav(2, 16, 8000,
                         le16(100) + le16(-5) + le16(-200) + le16(-6) + std::string(56, '\0')));
  RHeaderinf hi;
  ASSERT_TRUE(TMediaInfo::ReadFrameHeader(file, false, false, nullptr, hi));
  RSamples got;
  std::string error;
  ASSERT_TRUE(TAFPDecoder_pcm().pcmdodecode(file, hi, got.callback(), error)) << error;
  // The 44 header bytes are 11 frames of their own: "RI" is the first sample.
  ASSERT_EQ(got.samples.size(), 27u);
  EXPECT_EQ(got.samples[0], 0x4952);
  EXPECT_EQ(got.samples[11], 100);
  // Frame 11 holds 100 and -5, and frame 12 holds -200 and -6. Only the first channel is kept, so
  // -5 never appears.
  EXPECT_EQ(got.samples[12], -200);
  EXPECT_EQ(got.rate, 8000);
}

TEST(AfpDecoderPcm, EightBitSamplesAreUnsignedAndTheLastTwoBytesAreLeftOut) {
  RSamples got;
  const std::uint8_t block[] = {0, 128, 255, 7};  // read while offset < 4 - 1 - 1
  // With four bytes the limit is 2, so offsets 0 and 1 are read. 128 stays 128 and is not
  // recentred to 0.
  TAFPDecoder_pcm::walkblock(block, sizeof block, 1, 8, 11025, got.callback());
  EXPECT_EQ(got.samples, (std::vector<std::int16_t>{0, 128}));
  // A block shorter than one sample still gives its first sample.
  RSamples one;
  TAFPDecoder_pcm::walkblock(block, 1, 2, 16, 11025, one.callback());
  EXPECT_EQ(one.samples.size(), 1u);
}

TEST(AfpDecoderPcm, ThreeFailedBlocksAreToleratedTheFourthEndsTheRead) {
  test::TTempDir dir;
  RHeaderinf hi;
  hi.Wave.WaveFormatEx.nChannels = 2;
  hi.Wave.WaveFormatEx.wBitsPerSample = 24;
  hi.Wave.WaveFormatEx.nSamplesPerSec = 44100;
  std::string error;
  RSamples got;
  const std::string small = dir.file("small.wav");
  test::writefile(small, "0123456789");
  // Ten bytes make one block whose 24-bit samples fail, and a single failure still returns true.
  EXPECT_TRUE(TAFPDecoder_pcm().pcmdodecode(small, hi, got.callback(), error));
  const std::string large = dir.file("large.wav");
  test::writefile(large, "");
  // 3 x blocksize + 1 bytes gives four blocks, so the fourth failure makes pcmdodecode return
  // false with nothing delivered.
  ASSERT_EQ(truncate(large.c_str(), 3 * static_cast<off_t>(TAFPDecoder_pcm::blocksize) + 1), 0);
  EXPECT_FALSE(TAFPDecoder_pcm().pcmdodecode(large, hi, got.callback(), error));
  EXPECT_EQ(error, "pcm read error unknown bitspersample");
  EXPECT_TRUE(got.samples.empty());
}

}  // namespace
}  // namespace kb
