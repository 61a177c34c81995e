/*
 * Tests the MPEG frame scanner on synthetic files. Each file is built in memory from an optional
 * ID3v2 tag and repeated frames, where a frame is a 4-byte header padded with zeros to the length
 * that parsempegheader reports. The fixture's scan writes the bytes to a temporary folder and
 * calls ReadFrameHeader with the two scan flags and an optional status callback. It keeps the
 * boolean return in result and returns the header info. The checks cover when the scan stops
 * early, VBR detection, average bitrate, duration, start offsets, progress reports and direct
 * header decoding.
 */
#include "mediainfo/mpegscanner.h"

#include <gtest/gtest.h>

#include <cmath>

#include "mediainfo/mediainfo.h"
#include "support/testsupport.h"

namespace kb {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One frame: the 4 header bytes and zeros up to the frame length the header implies.
Bytes frame(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
  // The header parse must succeed, or the frame would be built from an invalid header; its framegr
  // gives the frame length.
  RHeaderinf h;
  const RFrameHeaderBuf header{0xFF, b1, b2, b3};
  EXPECT_TRUE(TMediaInfoMP3::parsempegheader(header, h));
  // Taking at least 4 bytes keeps the buffer large enough for the header copy even when the
  // reported length is smaller.
  Bytes bytes(static_cast<std::size_t>(std::max(h.Mpeg.framegr, 4)), 0);
  std::copy(header.begin(), header.end(), bytes.begin());
  return bytes;
}

void append(Bytes& file, const Bytes& part, int times = 1) {
  for (int i = 0; i < times; ++i) file.insert(file.end(), part.begin(), part.end());
}

// Builds an ID3v2 tag: a 10-byte header whose size field carries 7 bits per byte, then payload
// zeros. For payload 1000 the size bytes are 0, 0, 7, 104 (7 × 128 + 104 = 1000), so the tag is
// 1010 bytes long.
Bytes id3v2(std::size_t payload) {
  Bytes tag = {'I',
               'D',
               '3',
               3,
               0,
               0,
               static_cast<std::uint8_t>((payload >> 21) & 0x7F),
               static_cast<std::uint8_t>((payload >> 14) & 0x7F),
               static_cast<std::uint8_t>((payload >> 7) & 0x7F),
               static_cast<std::uint8_t>(payload & 0x7F)};
  tag.resize(10 + payload, 0);
  return tag;
}

class MpegScanner : public ::testing::Test {
 protected:
  // The flag always requests a full frame walk (isScan is set in the forced test). Per the test
  // comment, never is the donotframescan flag. name lets a test vary the extension.
  RHeaderinf scan(const Bytes& content, bool always = false, bool never = false,
                  const std::string& name = "song.mp3",
                  std::vector<std::string>* status = nullptr) {
    const std::string file = dir.file(name);
    test::writefile(file, std::string(content.begin(), content.end()));
    RHeaderinf h;
    // The status callback is only built when a vector is given; each report is appended to it.
    result = TMediaInfo::ReadFrameHeader(
        file, always, never,
        status ? PcbStatus([status](const std::string& s) { status->push_back(s); }) : nullptr, h);
    return h;
  }
  test::TTempDir dir;
  bool result = false;
};

// The 1010-byte tag is followed by 60 frames of 417 bytes. Only 10 headers are read, and the
// duration comes from the remaining bytes: 60 × 417 = 25020 bytes × 8 / 128000 = 1.56 s, which
// rounds to 2.
TEST_F(MpegScanner, ConstantRateStopsAfterTenFrames) {
  Bytes file = id3v2(1000);
  append(file, frame(0xFB, 0x90, 0x00), 60);  // MPEG 1 layer 3, 128 kbit/s, 44.1 kHz
  const RHeaderinf h = scan(file);
  ASSERT_TRUE(result);
  EXPECT_EQ(h.Format, RHeaderInfFormat::HIF_MPEG);
  EXPECT_TRUE(h.FormatReadOk);
  EXPECT_FALSE(h.isVBR);
  EXPECT_EQ(h.Mpeg.headerreadcount, 10);
  EXPECT_EQ(h.Mpeg.headerposfirst, 1010);
  EXPECT_EQ(h.Mpeg.framegr, 417);
  EXPECT_EQ(h.Mpeg.bitrate, 128);
  EXPECT_EQ(h.Mpeg.samplingrate, 44100);
  EXPECT_EQ(h.Mpeg.vers, "1");
  EXPECT_EQ(h.Mpeg.layer, 3);
  EXPECT_EQ(h.Mpeg.channelmode, "Stereo");
  EXPECT_EQ(h.TimeSec, std::nearbyint((file.size() - 1010) * 8.0 / 128000.0));
}

// At 64 kbit/s every one of the 300 frames is read and the file is reported as VBR with framegr
// -1. The duration is 300 × 208 bytes × 8 / 64000 = 7.8 s.
TEST_F(MpegScanner, LowRateIsWalkedToTheEnd) {
  Bytes file;
  append(file, frame(0xFB, 0x50, 0xC0), 300);  // 64 kbit/s, mono
  const RHeaderinf h = scan(file);
  EXPECT_TRUE(h.isVBR);
  EXPECT_EQ(h.Mpeg.headerreadcount, 300);
  EXPECT_EQ(h.Mpeg.framegr, -1);
  EXPECT_EQ(h.Mpeg.channels, 1);
  EXPECT_NEAR(h.TimeSec, 300 * 208 * 8.0 / 64000.0, 1e-9);
}

// Frames alternate between 128 and 160 kbit/s, so all 40 are read. The reported bitrate is their
// mean, (128 + 160) / 2 = 144, and the duration is the sum of the frame times.
TEST_F(MpegScanner, VaryingRateAndFreeFormat) {
  Bytes file;
  for (int i = 0; i < 20; ++i) {
    append(file, frame(0xFB, 0x90, 0x00));  // 128
    append(file, frame(0xFB, 0xA0, 0x00));  // 160
  }
  RHeaderinf h = scan(file);
  EXPECT_TRUE(h.isVBR);
  EXPECT_EQ(h.Mpeg.headerreadcount, 40);
  EXPECT_EQ(h.Mpeg.bitrate, 144);
  EXPECT_NEAR(h.TimeSec, 20 * (417 * 8.0 / 128000 + 522 * 8.0 / 160000), 1e-9);

  // With donotframescan a varying file stops after 10 frames.
  h = scan(file, false, true);
  EXPECT_EQ(h.Mpeg.headerreadcount, 10);

  // One normal frame, then five 400-byte free-format frames, then 20 normal frames; the mix must
  // still be flagged VBR.
  Bytes free;
  append(free, frame(0xFB, 0x90, 0x00));
  Bytes freeframe(400, 0);
  freeframe[0] = 0xFF;
  freeframe[1] = 0xFB;
  freeframe[2] = 0x00;  // bit-rate index 0: free format
  append(free, freeframe, 5);
  append(free, frame(0xFB, 0x90, 0x00), 20);
  h = scan(free);
  EXPECT_TRUE(h.isVBR);
}

// A forced scan of 2000 frames reads every header and keeps isVBR false. substr(11) skips the 11
// characters of "Framescan: ". Starting previous at -5 lets the first report be 0, and each later
// report must be at least 5 points above the one before it.
TEST_F(MpegScanner, ForcedScanAndProgressReports) {
  Bytes file;
  append(file, frame(0xFB, 0x90, 0x00), 2000);  // about 834 kB
  std::vector<std::string> status;
  const RHeaderinf h = scan(file, true, false, "song.mp3", &status);
  EXPECT_TRUE(h.isScan);
  EXPECT_FALSE(h.isVBR);
  EXPECT_EQ(h.Mpeg.headerreadcount, 2000);
  EXPECT_NEAR(h.TimeSec, 2000 * 417 * 8.0 / 128000, 1e-6);
  ASSERT_GE(status.size(), 5u);
  EXPECT_EQ(status[0], "Framescan: 0%");
  int previous = -5;
  for (const auto& s : status) {
    const int value = std::stoi(s.substr(11));
    EXPECT_GE(value, previous + 5) << s;
    previous = value;
  }
}

// Three stray bytes sit between two runs of five frames. The forced scan finds its way back to the
// next header and counts all 10.
TEST_F(MpegScanner, ResynchronisesAfterGarbage) {
  Bytes file;
  append(file, frame(0xFB, 0x90, 0x00), 5);
  append(file, Bytes{0x12, 0x34, 0x56});
  append(file, frame(0xFB, 0x90, 0x00), 5);
  const RHeaderinf h = scan(file, true);
  EXPECT_EQ(h.Mpeg.headerreadcount, 10);
}

// The 44-byte block starting with "RIFF" is passed over, so the first frame is found at offset 44.
TEST_F(MpegScanner, RiffStartOffset) {
  Bytes file = {'R', 'I', 'F', 'F'};
  file.resize(44, 0);
  append(file, frame(0xFB, 0x90, 0x00), 12);
  const RHeaderinf h = scan(file);
  EXPECT_EQ(h.Mpeg.headerposfirst, 44);
}

TEST_F(MpegScanner, SmallAndUnsupportedFiles) {
  // A 99-byte file still returns true with a zero duration.
  RHeaderinf h = scan(Bytes(99, 0xFF));
  EXPECT_TRUE(result);
  EXPECT_TRUE(h.FormatReadOk);
  EXPECT_EQ(h.TimeSec, 0);

  Bytes file;
  append(file, frame(0xFB, 0x90, 0x00), 12);
  // The same frames under a .mp2 name are identified as MPEG, but FormatReadOk stays false.
  h = scan(file, false, false, "song.mp2");
  EXPECT_TRUE(result);
  EXPECT_EQ(h.Format, RHeaderInfFormat::HIF_MPEG);
  EXPECT_FALSE(h.FormatReadOk);

  // Nothing but zeros: no frame, no time.
  h = scan(Bytes(5000, 0));
  EXPECT_TRUE(h.FormatReadOk);
  // With no frame found, headerposfirst stays -1.
  EXPECT_EQ(h.Mpeg.headerposfirst, -1);
  EXPECT_EQ(h.TimeSec, 0);
}

// Each case gives header bytes and the expected result of parsing them. Valid cases also give the
// decoded fields. The padding case adds one byte to the frame: the standard length 144 × 128000 /
// 44100 = 417.96 rounds down to 417, and padding makes it 418.
TEST(MpegHeader, Decoding) {
  struct Case {
    RFrameHeaderBuf header;
    bool ok;
    const char* vers;
    int layer;
    int bitrate;
    int rate;
    int framegr;
  } const cases[] = {
      {{0xFF, 0xFB, 0x90, 0x00}, true, "1", 3, 128, 44100, 417},
      {{0xFF, 0xFB, 0x92, 0x00}, true, "1", 3, 128, 44100, 418},  // padding
      {{0xFF, 0xF3, 0x40, 0x00}, true, "2", 3, 32, 22050, 104},   // MPEG 2 layer 3
      {{0xFF, 0xF3, 0x42, 0x00}, true, "2", 3, 32, 22050, 105},
      {{0xFF, 0xE3, 0x40, 0x00}, true, "2.5", 3, 32, 11025, 208},
      {{0xFF, 0xFD, 0x90, 0x00}, true, "1", 2, 160, 44100, 522},  // layer 2
      {{0xFF, 0xFF, 0x90, 0x00}, true, "1", 1, 288, 44100, 312},  // layer 1
      {{0xFF, 0xDB, 0x90, 0x00}, false, "", 0, 0, 0, 0},          // second byte: top bits
      {{0xFF, 0xEB, 0x90, 0x00}, false, "", 0, 0, 0, 0},          // version 01
      {{0xFF, 0xF9, 0x90, 0x00}, false, "", 0, 0, 0, 0},          // layer 00
      {{0xFF, 0xFB, 0xF0, 0x00}, false, "", 0, 0, 0, 0},          // bit-rate index 15
      {{0xFF, 0xFB, 0x9C, 0x00}, false, "", 0, 0, 0, 0},          // sampling index 3
      {{0x00, 0x00, 0x00, 0x00}, false, "", 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    RHeaderinf h;
    EXPECT_EQ(TMediaInfoMP3::parsempegheader(c.header, h), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(h.Mpeg.vers, c.vers);
    EXPECT_EQ(h.Mpeg.layer, c.layer);
    EXPECT_EQ(h.Mpeg.bitrate, c.bitrate);
    EXPECT_EQ(h.Mpeg.samplingrate, c.rate);
    EXPECT_EQ(h.Mpeg.framegr, c.framegr);
  }
  RHeaderinf h;
  // This header sets flag bits so that the boolean and text fields can be checked. framezeit is
  // the frame's duration, frame bytes × 8 / bitrate.
  TMediaInfoMP3::parsempegheader({0xFF, 0xFA, 0x91, 0x7F}, h);
  EXPECT_TRUE(h.Mpeg.prot);
  EXPECT_TRUE(h.Mpeg.privatebit);
  EXPECT_EQ(h.Mpeg.channelmode, "Joint stereo");
  EXPECT_EQ(h.Mpeg.modeextension, "MS+Intensity stereo");
  EXPECT_TRUE(h.Mpeg.copyright);
  EXPECT_TRUE(h.Mpeg.original);
  EXPECT_EQ(h.Mpeg.emphasis, "CCIT J.17");
  EXPECT_NEAR(h.Mpeg.framezeit, 417 * 8.0 / 128000, 1e-12);
}

}  // namespace
}  // namespace kb
