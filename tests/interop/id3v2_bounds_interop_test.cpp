// `kestrelbox-cli tag set` on MP3 files made by lame and tagged by mutagen, where the ID3v2 tag is
// big, followed by padding or carries a 2.4 footer: mutagen reads every frame afterwards and
// ffmpeg decodes the same audio.
#include <gtest/gtest.h>

#include "interop/peerrun.h"
#include "platform/process.h"
#include "support/testsupport.h"
#include "tags/tagbytes.h"

namespace kb {
namespace {

using Args = std::vector<std::string>;

// A failed run adds a test failure unless expectok is false. Either way, the captured standard
// output is returned.
std::string run(const Args& args, bool expectok = true) {
  return test::runpeer(args, expectok);
}

using test::python;
using test::tagbytes::synchsafe;

// The fixture builds a 3 second stereo 440 Hz tone, encodes it with lame at 128 kbit/s, and keeps
// two references: the untagged bytes and the MD5 of the decoded audio.
class Id3v2BoundsInterop : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string text;
    for (const char* tool : {"sox", "lame", "ffmpeg"})
      if (!runprocess(Args{"sh", "-c", std::string("command -v ") + tool}, text, 5000))
        GTEST_SKIP() << tool << " is not installed";
    if (!runprocess(Args{"/usr/bin/python3", "-c", "import mutagen"}, text, 10000))
      GTEST_SKIP() << "mutagen is not installed";
    const std::string wav = dir.file("tone.wav");
    run({"sox", "-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth", "3", "sine", "440"});
    mp3 = dir.file("song.mp3");
    run({"lame", "--quiet", "-b", "128", wav, mp3});
    plain = test::readfile(mp3);
    md5 = decodedmd5(mp3);
  }
  // ffmpeg's md5 muxer prints a hash of the decoded samples, so equal strings mean the audio
  // decodes identically even when the tag bytes around it differ.
  static std::string decodedmd5(const std::string& file) {
    return run({"ffmpeg", "-v", "error", "-i", file, "-map", "0:a", "-f", "md5", "-"});
  }
  void set(const std::string& title) {
    std::string out;
    std::string err;
    EXPECT_TRUE(runprocesscaptured({KB_CLI_PATH, "tag", "set", mp3, "--title", title}, out, err,
                                   120000, 1 << 20))
        << err;
  }
  test::TTempDir dir;
  test::TTempDir data;
  // This member must stay below data, since members are initialised in declaration order.
  test::TEnvVar appdata{"APPDATA", data.path().c_str()};
  std::string mp3;
  std::string plain;
  std::string md5;
};

TEST_F(Id3v2BoundsInterop, CoverAboveFiveMegabytesAndTheFramesAfterIt) {
  // The cover is 6,000,000 bytes whose pattern repeats every 251 bytes, so any byte lost, added or
  // shifted changes the comparison. TPE1 and TALB come after the cover in the tag.
  python(
      "import sys\n"
      "from mutagen.id3 import ID3, APIC, TPE1, TALB\n"
      "t = ID3()\n"
      "t.add(APIC(encoding=0, mime='image/jpeg', type=3, desc='', "
      "data=bytes(i % 251 for i in range(6000000))))\n"
      "t.add(TPE1(encoding=1, text='K\\u00fcnstler'))\n"
      "t.add(TALB(encoding=1, text='Album'))\n"
      "t.save(sys.argv[1], v2_version=3)\n",
      mp3);
  set("New");
  EXPECT_EQ(python("import sys\n"
                   "from mutagen.id3 import ID3\n"
                   "t = ID3(sys.argv[1])\n"
                   "a = t.getall('APIC')[0]\n"
                   "print(t['TIT2'], t['TPE1'], t['TALB'], a.mime, int(a.type), len(a.data),\n"
                   "      a.data == bytes(i % 251 for i in range(6000000)))\n",
                   mp3),
            "New K\xC3\xBCnstler Album image/jpeg 3 6000000 True\n");
  const std::string written = test::readfile(mp3);
  // The untagged MPEG data must still form the file's tail, unchanged.
  EXPECT_EQ(written.substr(written.size() - plain.size()), plain);
  EXPECT_EQ(decodedmd5(mp3), md5);
}

// Zero bytes between the tag and the first frame that the tag's size does not count are
// padding: the file is written, and nothing of the audio goes.
TEST_F(Id3v2BoundsInterop, PaddingBeyondTheTagSize) {
  python(
      "import sys\n"
      "from mutagen.id3 import ID3, TPE1\n"
      "t = ID3()\n"
      "t.add(TPE1(encoding=1, text='Band'))\n"
      "t.save(sys.argv[1], v2_version=3)\n",
      mp3);
  const std::string tagged = test::readfile(mp3);
  // 2000 zero bytes are inserted between the tag and the audio, and the tag's size field is left
  // as it was, so these bytes lie outside the tag.
  test::writefile(mp3,
                  tagged.substr(0, tagged.size() - plain.size()) + std::string(2000, '\0') + plain);
  // The reference is taken from the padded file itself, because the decoder may treat the zeros
  // differently from the plain file.
  const std::string padded = decodedmd5(mp3);
  set("New");
  EXPECT_EQ(python("import sys\n"
                   "from mutagen.id3 import ID3\n"
                   "t = ID3(sys.argv[1])\n"
                   "print(t['TIT2'], t['TPE1'])\n",
                   mp3),
            "New Band\n");
  const std::string written = test::readfile(mp3);
  // The zeros and the audio are both expected at the end of the rewritten file.
  EXPECT_EQ(written.substr(written.size() - plain.size() - 2000), std::string(2000, '\0') + plain);
  EXPECT_EQ(decodedmd5(mp3), padded);
}

// A 2.4 tag with a footer: after a rewrite the encoder's information frame follows the new tag
// directly, so decoders still trim the encoder delay and padding.
TEST_F(Id3v2BoundsInterop, FooterOfAVersion24Tag) {
  // The builder writes a 2.4 frame: ID, synchsafe size, two zero flag bytes, then a payload
  // starting with encoding 3 (UTF-8). For example, "Old" makes a 4-byte payload and a 14-byte
  // frame.
  auto frame = [](const std::string& id, const std::string& value) {
    const std::string payload = std::string(1, '\3') + value;
    return id + synchsafe(payload.size()) + std::string(2, '\0') + payload;
  };
  const std::string body = frame("TIT2", "Old") + frame("TPE1", "Band") + std::string(50, '\0');
  // Flag byte 0x10 marks that a footer follows. The size covers the two frames and 50 bytes of
  // padding, but neither the header nor the footer.
  const std::string header = std::string("ID3\x04\x00\x10", 6) + synchsafe(body.size());
  // The footer repeats the header with "3DI" in place of "ID3".
  const std::string footer = std::string("3DI\x04\x00\x10", 6) + synchsafe(body.size());
  test::writefile(mp3, header + body + footer + plain);
  EXPECT_EQ(python("import sys\n"
                   "from mutagen.id3 import ID3\n"
                   "t = ID3(sys.argv[1])\n"
                   "print(t.version, t['TIT2'], t['TPE1'])\n",
                   mp3),
            "(2, 4, 0) Old Band\n");
  set("New");
  // The program rewrites the tag as 2.3, which has no footer.
  EXPECT_EQ(python("import sys\n"
                   "from mutagen.id3 import ID3\n"
                   "t = ID3(sys.argv[1])\n"
                   "print(t.version, t['TIT2'], t['TPE1'])\n",
                   mp3),
            "(2, 3, 0) New Band\n");
  EXPECT_EQ(test::readfile(mp3).find("3DI"), std::string::npos);
  EXPECT_EQ(decodedmd5(mp3), md5);
  const std::string samples = run({"ffmpeg", "-v", "error", "-i", mp3, "-f", "s16le", "-"});
  // Three seconds at 44100 Hz, two channels, two bytes each gives exactly 529,200 bytes. Any
  // leftover encoder delay or padding would change this count.
  EXPECT_EQ(samples.size(), 3u * 44100 * 2 * 2);
}

}  // namespace
}  // namespace kb
