/*
 * Minimal FLAC and WAV files are built byte by byte, written under a chosen name and read back
 * with TMediaInfo::ReadFrameHeader. Format, duration, stream fields and the audio start offset are
 * then compared. The Readers fixture stores each call's return in result, so a test can tell "read
 * but not understood" (true, FormatReadOk false) from an outright failure.
 */
#include <gtest/gtest.h>

#include "mediainfo/mediainfo.h"
#include "support/testsupport.h"

namespace kb {
namespace {

using Bytes = std::vector<std::uint8_t>;

void le32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void le16(Bytes& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// A RIFF chunk has a 4-byte id, a little-endian size and the data. An odd size gets one zero pad
// byte that the size field does not count: 27 bytes take 28.
void chunk(Bytes& b, const char* id, const Bytes& data) {
  b.insert(b.end(), id, id + 4);
  le32(b, static_cast<std::uint32_t>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  if (data.size() % 2 == 1) b.push_back(0);
}
// A 16-byte PCM fmt body (format tag 1). For 2 channels at 44100 Hz and 16 bits, the byte rate is
// 176400 and the block align 4.
Bytes fmt(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
  Bytes f;
  le16(f, 1);
  le16(f, channels);
  le32(f, rate);
  le32(f, rate * channels * bits / 8);
  le16(f, static_cast<std::uint16_t>(channels * bits / 8));
  le16(f, bits);
  return f;
}
Bytes riff(const Bytes& chunks) {
  Bytes b = {'R', 'I', 'F', 'F'};
  // The RIFF size counts the 4-byte "WAVE" id plus all chunks, but not the 8-byte RIFF header
  // itself.
  le32(b, static_cast<std::uint32_t>(chunks.size() + 4));
  b.insert(b.end(), {'W', 'A', 'V', 'E'});
  b.insert(b.end(), chunks.begin(), chunks.end());
  return b;
}

// A 34-byte STREAMINFO block. It holds block sizes of 4096, a minimum frame of 14 and a maximum
// frame of 0x3000, then a 20-bit rate, channels - 1, bits - 1, a 36-bit sample count, and an MD5
// field filled with 0 to 15. For 44100 Hz, stereo, 16 bits, the packed bytes are 0x0A, 0xC4, 0x42
// and then 0xF0.
Bytes streaminfo(std::uint32_t rate, int channels, int bits, std::uint64_t samples) {
  Bytes s = {0x10, 0x00, 0x10, 0x00, 0x00, 0x00, 0x0E, 0x00, 0x30, 0x00};
  s.push_back(static_cast<std::uint8_t>(rate >> 12));
  s.push_back(static_cast<std::uint8_t>(rate >> 4));
  s.push_back(
      static_cast<std::uint8_t>(((rate & 0xF) << 4) | ((channels - 1) << 1) | ((bits - 1) >> 4)));
  s.push_back(static_cast<std::uint8_t>((((bits - 1) & 0xF) << 4) | ((samples >> 32) & 0xF)));
  for (int shift = 24; shift >= 0; shift -= 8)
    s.push_back(static_cast<std::uint8_t>(samples >> shift));
  for (int i = 0; i < 16; ++i) s.push_back(static_cast<std::uint8_t>(i));
  return s;
}

// Each block header is the type, with 0x80 set on the last block, plus a 24-bit length. Audio
// bytes and 200 zero bytes follow so the file is not rejected as too short.
Bytes flac(const std::vector<std::pair<std::uint8_t, Bytes>>& blocks) {
  Bytes b = {'f', 'L', 'a', 'C'};
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const bool last = i + 1 == blocks.size();
    b.push_back(static_cast<std::uint8_t>(blocks[i].first | (last ? 0x80 : 0)));
    const auto n = blocks[i].second.size();
    b.push_back(static_cast<std::uint8_t>(n >> 16));
    b.push_back(static_cast<std::uint8_t>(n >> 8));
    b.push_back(static_cast<std::uint8_t>(n));
    b.insert(b.end(), blocks[i].second.begin(), blocks[i].second.end());
  }
  b.insert(b.end(), {0xFF, 0xF8, 0x69, 0x08});  // first audio frame
  b.resize(b.size() + 200, 0);
  return b;
}

class Readers : public ::testing::Test {
 protected:
  // The extension of name picks the reader; upper case works too ("b.FLAC").
  RHeaderinf read(const Bytes& content, const std::string& name) {
    const std::string file = dir.file(name);
    test::writefile(file, std::string(content.begin(), content.end()));
    RHeaderinf h;
    result = TMediaInfo::ReadFrameHeader(file, false, false, nullptr, h);
    return h;
  }
  test::TTempDir dir;
  bool result = false;
};

TEST_F(Readers, FlacStreamInfo) {
  const Bytes file = flac({{0, streaminfo(44100, 2, 16, 240ull * 44100)}, {1, Bytes(100, 0)}});
  RHeaderinf h = read(file, "a.flac");
  ASSERT_TRUE(result);
  EXPECT_EQ(h.Format, RHeaderInfFormat::HIF_FLAC);
  EXPECT_TRUE(h.FormatReadOk);
  // 240 x 44100 samples at 44100 Hz is 240 seconds.
  EXPECT_DOUBLE_EQ(h.TimeSec, 240.0);
  EXPECT_EQ(h.Flac.channels, 2);
  EXPECT_EQ(h.Flac.bitsPerSample, 16);
  EXPECT_EQ(h.Flac.samlingRate, 44100);
  EXPECT_EQ(h.Flac.minBlockSize, 4096);
  EXPECT_EQ(h.Flac.minFrameSize, 14);
  EXPECT_EQ(h.Flac.maxFrameSize, 0x3000);
  EXPECT_EQ(h.Flac.md5AudioData[15], 15);
  // 4 ("fLaC") + 4 + 34 (STREAMINFO) + 4 + 100 (second block) = 146, where the first audio frame
  // starts.
  EXPECT_EQ(h.Flac.datapos, 4 + 4 + 34 + 4 + 100);

  h = read(flac({{0, streaminfo(48000, 1, 24, 96000)}}), "b.FLAC");
  EXPECT_EQ(h.Flac.channels, 1);
  EXPECT_EQ(h.Flac.bitsPerSample, 24);
  EXPECT_DOUBLE_EQ(h.TimeSec, 2.0);
}

TEST_F(Readers, FlacWithoutStreamInfoFirst) {
  const Bytes file = flac({{4, Bytes(40, 'x')}, {0, streaminfo(44100, 2, 16, 44100)}});
  const RHeaderinf h = read(file, "c.flac");
  EXPECT_TRUE(result);
  // STREAMINFO is not the first block, so the format is not taken as read. The offset still passes
  // both blocks: 4 + 4 + 40 + 4 + 34 = 86.
  EXPECT_FALSE(h.FormatReadOk);
  EXPECT_EQ(h.Flac.datapos, 4 + 4 + 40 + 4 + 34);

  const RHeaderinf other = read(Bytes(150, 'z'), "d.flac");
  EXPECT_TRUE(result);
  EXPECT_FALSE(other.FormatReadOk);
}

TEST_F(Readers, CanonicalWav) {
  Bytes chunks;
  chunk(chunks, "fmt ", fmt(2, 44100, 16));
  chunk(chunks, "data", Bytes(1764000, 0));
  const RHeaderinf h = read(riff(chunks), "a.wav");
  ASSERT_TRUE(result);
  EXPECT_EQ(h.Format, RHeaderInfFormat::HIF_WAV);
  EXPECT_TRUE(h.FormatReadOk);
  // 12 (RIFF header) + 24 (fmt chunk) + 8 (data header) = 44. 1764000 bytes at 176400 bytes per
  // second is 10 s.
  EXPECT_EQ(h.Wave.datapos, 44);
  EXPECT_DOUBLE_EQ(h.TimeSec, 10.0);
  EXPECT_EQ(h.Wave.WaveFormatEx.nChannels, 2);
  EXPECT_EQ(h.Wave.WaveFormatEx.nSamplesPerSec, 44100u);
  EXPECT_EQ(h.Wave.WaveFormatEx.wBitsPerSample, 16);
}

TEST_F(Readers, WavChunkOrderAndPadBytes) {
  Bytes before;
  chunk(before, "data", Bytes(88200, 0));
  chunk(before, "fmt ", fmt(1, 44100, 16));
  RHeaderinf h = read(riff(before), "b.wav");
  EXPECT_TRUE(h.FormatReadOk);
  // With data first, its samples begin at 12 + 8 = 20 even though fmt comes later.
  EXPECT_EQ(h.Wave.datapos, 20);
  EXPECT_EQ(h.Wave.WaveFormatEx.nChannels, 1);

  Bytes odd;
  chunk(odd, "fmt ", fmt(2, 48000, 16));
  chunk(odd, "LIST", Bytes(27, 'l'));  // followed by its pad byte
  chunk(odd, "data", Bytes(192000, 0));
  h = read(riff(odd), "c.wav");
  // The 27-byte LIST chunk takes 28 with its pad byte, giving an offset of 80. 192000 bytes at
  // 192000 bytes per second is 1 s.
  EXPECT_EQ(h.Wave.datapos, 12 + 24 + 8 + 28 + 8);
  EXPECT_NEAR(h.TimeSec, 1.0, 1e-3);

  // The stream overload reads the same from memory.
  const Bytes memory = riff(odd);
  TMemorySource source(memory);
  RHeaderinf fromstream;
  EXPECT_TRUE(TMediaInfoWAV::ReadFrameHeaderWAV(source, fromstream));
  EXPECT_EQ(fromstream.Wave.datapos, h.Wave.datapos);
}

TEST_F(Readers, WrongContentAndUnknownExtension) {
  Bytes mp3(500, 0);
  mp3[0] = 0xFF;
  mp3[1] = 0xFB;
  RHeaderinf h = read(mp3, "song.wav");
  EXPECT_TRUE(result);
  EXPECT_FALSE(h.FormatReadOk);

  // These values are set beforehand so the failing call below is seen to reset them.
  h.TimeSec = 5;
  h.Mpeg.headerposfirst = 7;
  const std::string file = dir.file("song.xyz");
  test::writefile(file, "x");
  EXPECT_FALSE(TMediaInfo::ReadFrameHeader(file, false, false, nullptr, h));
  EXPECT_EQ(h.TimeSec, 0);
  EXPECT_EQ(h.Mpeg.headerposfirst, -1);
  EXPECT_EQ(h.Format, RHeaderInfFormat::HIF_UNKNOWN);

  h = read(Bytes(50, 0), "short.wav");
  EXPECT_FALSE(result);  // under 100 bytes
}

}  // namespace
}  // namespace kb
