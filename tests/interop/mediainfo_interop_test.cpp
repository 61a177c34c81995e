// Our media readers and ID3v1 tag against ffprobe and mutagen on files made by ffmpeg, lame,
// flac and sox at test time.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "foundation/fileprimitives.h"
#include "mediainfo/mediainfo.h"
#include "platform/process.h"
#include "support/testsupport.h"
#include "tags/simpletag.h"

namespace kb {
namespace {

using Args = std::vector<std::string>;

// Runs a program through test::runtool and returns its standard output.
std::string run(const Args& args) {
  return test::runtool(args);
}
bool have(const char* tool) {
  return test::havetool(tool);
}

// ffprobe's stream and format values as key=value pairs (the format's come second).
std::map<std::string, std::string> probe(const std::string& file) {
  std::map<std::string, std::string> values;
  // Only the first audio stream is selected. Its values print before the format's, and both
  // sections have a bit_rate key.
  const std::string out = run({"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                               "stream=sample_rate,channels,bit_rate:format=duration,bit_rate",
                               "-of", "default=noprint_wrappers=1", file});
  std::size_t start = 0;
  while (start < out.size()) {
    const auto end = out.find('\n', start);
    const std::string line = out.substr(start, end - start);
    const auto eq = line.find('=');
    if (eq != std::string::npos) {
      std::string key = line.substr(0, eq);
      // On a repeated key, the second occurrence is stored as "format_bit_rate". So "bit_rate"
      // holds the stream's value, and "duration" (given only by the format) keeps its name.
      if (values.count(key)) key = "format_" + key;
      values[key] = line.substr(eq + 1);
    }
    // A last line with no trailing newline is still parsed before the loop stops.
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return values;
}

// The fixture skips when any of the five tools is missing, then makes one 12 second, 44.1 kHz
// stereo WAV of two sine tones that every test encodes from.
class Interop : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"ffmpeg", "ffprobe", "lame", "flac", "sox"})
      if (!have(tool)) GTEST_SKIP() << tool << " is not installed";
    wav = dir.file("tone.wav");
    run({"sox", "-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth", "12", "sine", "440",
         "sine", "660"});
  }

  void compare(const std::string& file, bool vbr) {
    SCOPED_TRACE(file);
    RHeaderinf h;
    ASSERT_TRUE(TMediaInfo::ReadFrameHeader(file, false, false, nullptr, h));
    ASSERT_TRUE(h.FormatReadOk);
    auto p = probe(file);
    const double duration = std::stod(p["duration"]);
    // The duration tolerance is the larger of one second and 1 %. For the 12 second tone, that
    // allows one second.
    EXPECT_LE(std::fabs(h.TimeSec - duration), std::max(1.0, duration * 0.01));
    int rate = 0;
    int channels = 0;
    double bitrate = 0;
    switch (h.Format) {
      case RHeaderInfFormat::HIF_MPEG:
        rate = h.Mpeg.samplingrate;
        channels = h.Mpeg.channels;
        // The MPEG bitrate is held in kbit/s, so it is scaled by 1000 to match ffprobe's bit/s.
        bitrate = h.Mpeg.bitrate * 1000.0;
        break;
      case RHeaderInfFormat::HIF_FLAC:
        rate = h.Flac.samlingRate;
        // The FLAC bitrate stays 0, which skips the bitrate comparison below.
        channels = h.Flac.channels;
        break;
      case RHeaderInfFormat::HIF_WAV:
        rate = static_cast<int>(h.Wave.WaveFormatEx.nSamplesPerSec);
        channels = h.Wave.WaveFormatEx.nChannels;
        // For the 44.1 kHz 16-bit stereo tone, 176,400 bytes per second times 8 gives 1,411,200
        // bit/s.
        bitrate = h.Wave.WaveFormatEx.nAvgBytesPerSec * 8.0;
        break;
      default:
        FAIL() << "no format";
    }
    EXPECT_EQ(rate, std::stoi(p["sample_rate"]));
    EXPECT_EQ(channels, std::stoi(p["channels"]));
    EXPECT_EQ(h.isVBR, vbr);
    // The comparison is skipped when ffprobe gives no stream bitrate.
    if (bitrate > 0 && p.count("bit_rate") && p["bit_rate"] != "N/A") {
      const double theirs = std::stod(p["bit_rate"]);
      // Variable files may differ by 5 % from ffprobe, constant ones by 0.1 %. At 128 kbit/s, that
      // is 128 bit/s.
      EXPECT_LE(std::fabs(bitrate - theirs), theirs * (vbr ? 0.05 : 0.001));
    }
  }

  test::TTempDir dir;
  std::string wav;
};

TEST_F(Interop, MediaInformationAgreesWithFfprobe) {
  const std::string cbr = dir.file("cbr.mp3");
  run({"lame", "--quiet", "-b", "128", "--cbr", wav, cbr});
  compare(cbr, false);

  const std::string vbr = dir.file("vbr.mp3");
  run({"lame", "--quiet", "-V", "4", wav, vbr});
  compare(vbr, true);

  const std::string mono = dir.file("mono22.mp3");
  run({"ffmpeg", "-v", "error", "-y", "-i", wav, "-ac", "1", "-ar", "22050", "-c:a", "libmp3lame",
       "-b:a", "96k", mono});
  compare(mono, false);

  const std::string low = dir.file("low.mp3");
  run({"lame", "--quiet", "-b", "32", "--cbr", "--resample", "22.05", wav, low});
  compare(low, true);  // 64 kbit/s or less: walked to the end and reported as varying

  const std::string fl = dir.file("tone.flac");
  run({"flac", "--silent", "-f", "-o", fl, wav});
  compare(fl, false);

  compare(wav, false);
}

TEST_F(Interop, Id3v1AgreesWithMutagen) {
  const std::string mp3 = dir.file("tag.mp3");
  run({"lame", "--quiet", "-b", "128", wav, mp3});
  TSimpleTag tag;
  RSimpleTags& t = tag.supportedtags();
  // The literal is split because "\x9Fe" would be read as one longer hex escape, not as ß followed
  // by 'e'.
  t.Title =
      "Stra\xC3\x9F"
      "e";
  t.Artist = "K\xC3\xBCnstler";
  t.Album = "Album";
  t.Year = "2001";
  t.comment = "Kommentar";
  t.Track = "7";
  t.genre = "Jazz";
  ASSERT_TRUE(tag.savetofile(mp3)) << tag.error();

  // The last 128 bytes of the file are the ID3v1 tag that savetofile wrote.
  const std::string script =
      "import sys\n"
      "from mutagen.id3 import ParseID3v1\n"
      "data = open(sys.argv[1], 'rb').read()[-128:]\n"
      "frames = ParseID3v1(data)\n"
      "for key in ('TIT2', 'TPE1', 'TALB', 'TDRC', 'TRCK'):\n"
      "    print(key + '=' + str(frames[key]))\n"
      "print('TCON=' + frames['TCON'].genres[0])\n"
      "print('COMM=' + str(frames['COMM']))\n";
  const std::string out = run({"/usr/bin/python3", "-c", script, mp3});
  EXPECT_EQ(out,
            "TIT2=Stra\xC3\x9F"
            "e\nTPE1=K\xC3\xBCnstler\nTALB=Album\nTDRC=2001\nTRCK=7\n"
            "TCON=Jazz\nCOMM=Kommentar\n");

  // The other way round: mutagen writes, we read.
  const std::string other = dir.file("mutagen.mp3");
  run({"lame", "--quiet", "-b", "128", wav, other});
  const std::string writer =
      "import sys\n"
      "from mutagen.id3 import ID3, TIT2, TPE1, TALB, TDRC, TRCK, TCON\n"
      "tags = ID3()\n"
      "tags.add(TIT2(encoding=3, text='\xC3\x9C"
      "berschrift'))\n"
      "tags.add(TPE1(encoding=3, text='Band'))\n"
      "tags.add(TALB(encoding=3, text='Platte'))\n"
      "tags.add(TDRC(encoding=3, text='1987'))\n"
      "tags.add(TRCK(encoding=3, text='12'))\n"
      "tags.add(TCON(encoding=3, text='Blues'))\n"
      "tags.save(sys.argv[1], v1=2, v2_version=3)\n";
  run({"/usr/bin/python3", "-c", writer, other});
  TSimpleTag back;
  ASSERT_TRUE(back.loadfromfile(other));
  EXPECT_TRUE(back.tagPresent());
  const RSimpleTags& b = back.supportedtags();
  EXPECT_EQ(b.Title,
            "\xC3\x9C"
            "berschrift");
  EXPECT_EQ(b.Artist, "Band");
  EXPECT_EQ(b.Album, "Platte");
  EXPECT_EQ(b.Year, "1987");
  EXPECT_EQ(b.Track, "12");
  EXPECT_EQ(b.genre, "Blues");
  EXPECT_EQ(b.comment, "");  // mutagen writes no comment into ID3v1
}

}  // namespace
}  // namespace kb

namespace kb {
namespace {

// Only the first `"key":` is matched, with no space allowed after the colon. The position skips
// the two quotes and the colon, so `"samplerate":44100` yields 44100. A missing key gives -1.
double jsonnumber(const std::string& json, const std::string& key) {
  const auto pos = json.find("\"" + key + "\":");
  if (pos == std::string::npos) return -1;
  return std::stod(json.substr(pos + key.size() + 3));
}

TEST_F(Interop, CliInfoMatchesFfprobe) {
  const std::string mp3 = dir.file("cli.mp3");
  run({"lame", "--quiet", "-b", "192", wav, mp3});
  const std::string fl = dir.file("cli.flac");
  run({"flac", "--silent", "-f", "-o", fl, wav});
  test::TTempDir data;
  test::TEnvVar appdata("APPDATA", data.path().c_str());
  // The test expects one JSON line per file, in argument order.
  const std::string out = run({KB_CLI_PATH, "info", "--json", mp3, fl, wav});
  std::vector<std::string> lines;
  // Only newline-terminated lines are collected, so a truncated last line makes the size check
  // fail.
  for (std::size_t start = 0, end; (end = out.find('\n', start)) != std::string::npos;
       start = end + 1)
    lines.push_back(out.substr(start, end - start));
  ASSERT_EQ(lines.size(), 3u);
  const std::string files[] = {mp3, fl, wav};
  const char* formats[] = {"\"format\":\"mpeg\"", "\"format\":\"flac\"", "\"format\":\"wav\""};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(files[i]);
    auto p = probe(files[i]);
    EXPECT_NE(lines[i].find(formats[i]), std::string::npos);
    EXPECT_NE(lines[i].find("\"ok\":true"), std::string::npos);
    const double duration = std::stod(p["duration"]);
    EXPECT_LE(std::fabs(jsonnumber(lines[i], "duration") - duration),
              std::max(1.0, duration * 0.01));
    EXPECT_EQ(jsonnumber(lines[i], "samplerate"), std::stod(p["sample_rate"]));
    EXPECT_EQ(jsonnumber(lines[i], "channels"), std::stod(p["channels"]));
  }
  // This is the exact value passed to lame with -b 192.
  EXPECT_EQ(jsonnumber(lines[0], "bitrate"), 192);
}

}  // namespace
}  // namespace kb
