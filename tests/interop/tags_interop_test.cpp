// Our advanced tags against mutagen, flac and metaflac on files made at test time.
#include <gtest/gtest.h>

#include <map>

#include "interop/peerrun.h"
#include "platform/process.h"
#include "support/testsupport.h"
#include "tags/advancedtag.h"

namespace kb {
namespace {

using Args = std::vector<std::string>;

// Every tool call in this file goes through test::runpeer. expectok defaults to true, and no call
// here passes false.
std::string run(const Args& args, bool expectok = true) {
  return test::runpeer(args, expectok);
}

using test::python;

// SetUp writes a 3-second 440 Hz stereo 16-bit WAV tone and a 32x24 red PNG into dir, and mp3()
// encodes that tone under a new name. The Python scripts find the PNG by cutting the audio file's
// name off the end of its path. So cover.png and every audio file must stay together in dir.
class TagInterop : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string text;
    // `command -v` runs through sh so that each tool is looked up on PATH. A GTEST_SKIP here skips
    // the whole test body.
    for (const char* tool : {"sox", "lame", "flac", "metaflac", "ffmpeg"})
      if (!runprocess(Args{"sh", "-c", std::string("command -v ") + tool}, text, 5000))
        GTEST_SKIP() << tool << " is not installed";
    if (!runprocess(Args{"/usr/bin/python3", "-c", "import mutagen"}, text, 10000))
      GTEST_SKIP() << "mutagen is not installed";
    wav = dir.file("tone.wav");
    run({"sox", "-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth", "3", "sine", "440"});
    png = dir.file("cover.png");
    run({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "color=c=red:s=32x24", "-frames:v",
         "1", png});
  }
  // Each call encodes a fresh file from the same WAV. A test that needs another copy must use
  // another name.
  std::string mp3(const std::string& name) {
    const std::string path = dir.file(name);
    run({"lame", "--quiet", "-b", "128", wav, path});
    return path;
  }
  test::TTempDir dir;
  std::string wav;
  std::string png;
};

TEST_F(TagInterop, WeReadWhatMutagenWrote) {
  // mutagen writes text frames as UTF-8 (encoding 3) for ID3v2.4, and as UTF-16 (encoding 1) for
  // v2.3, where UTF-8 is not allowed. So the reader is exercised with both encodings.
  for (const int version : {3, 4}) {
    SCOPED_TRACE(version);
    const std::string file = mp3("m" + std::to_string(version) + ".mp3");
    // sys.argv[1][:-len('m3.mp3')] works for both m3.mp3 and m4.mp3 because both names are six
    // characters long. It leaves the directory where cover.png lies.
    python(
        "import sys\n"
        "from mutagen.id3 import ID3, TIT2, TPE1, TALB, TYER, TDRC, TCON, TRCK, COMM, POPM, APIC, "
        "TCOM\n"
        "t = ID3()\n"
        "enc = 3 if " +
            std::to_string(version) +
            " == 4 else 1\n"
            "t.add(TIT2(encoding=enc, text='Gr\\u00fc\\u00dfe \\u263a'))\n"
            "t.add(TPE1(encoding=enc, text='K\\u00fcnstler'))\n"
            "t.add(TALB(encoding=enc, text='Album'))\n"
            "t.add(TCON(encoding=enc, text='(17)'))\n"
            "t.add(TRCK(encoding=enc, text='4/12'))\n"
            "t.add(TCOM(encoding=enc, text='Komponist'))\n"
            "t.add(TDRC(encoding=enc, text='2003'))\n"
            "t.add(COMM(encoding=enc, lang='deu', desc='', text='Notiz'))\n"
            "t.add(POPM(email='someone@example.org', rating=196))\n"
            "t.add(APIC(encoding=0, mime='image/png', type=3, desc='front', "
            "data=open(sys.argv[1][:-len('m3.mp3')] + 'cover.png', 'rb').read()))\n"
            "t.save(sys.argv[1], v2_version=" +
            std::to_string(version) + ")\n",
        file);
    TAdvancedTag tag;
    ASSERT_TRUE(tag.loadfromfile(file, true)) << tag.error();
    const RAdvancedTags& t = tag.supportedtags();
    EXPECT_EQ(tag.tagVers(), version);
    EXPECT_EQ(t.Title,
              "Gr\xC3\xBC\xC3\x9F"
              "e \xE2\x98\xBA");
    EXPECT_EQ(t.Artist, "K\xC3\xBCnstler");
    EXPECT_EQ(t.Album, "Album");
    // The numeric '(17)' written by mutagen has to be resolved through the ID3v1 genre list, where
    // 17 is Rock.
    EXPECT_EQ(t.genre, "Rock");
    EXPECT_EQ(t.Track, "4/12");
    EXPECT_EQ(t.composer, "Komponist");
    // mutagen turns TDRC into TYER when saving v2.3, so Year is checked against each version's own
    // date frame.
    EXPECT_EQ(t.Year, "2003");
    EXPECT_EQ(t.comment, "Notiz");
    // The POPM rating byte 196 (of 0 to 255) is expected to come back as 4. The write test below
    // maps 5 to 255.
    EXPECT_EQ(t.v_rating, 4);
    ASSERT_EQ(tag.Covers().size(), 1u);
    EXPECT_EQ(tag.Covers()[0].CoverMime, "image/png");
    // Comparing against the PNG file's size shows that the picture data came through whole.
    EXPECT_EQ(tag.Covers()[0].CoverStream->size(), test::readfile(png).size());
  }
}

TEST_F(TagInterop, MutagenReadsWhatWeWroteAndTheAudioStays) {
  const std::string file = mp3("ours.mp3");
  // This is the bare lame output, before any tag. Each save must leave it unchanged as the end of
  // the file.
  const std::string original = test::readfile(file);
  TAdvancedTag tag;
  ASSERT_TRUE(tag.loadfromfile(file, true));
  RAdvancedTags& t = tag.supportedtags();
  t.Title =
      "Stra\xC3\x9F"
      "e";
  t.Artist = "Artist";
  t.Album = "Album";
  t.Year = "1999";
  t.genre = "Jazz";
  t.Track = "7";
  t.orgartist = "Original";
  t.composer = "Composer";
  t.url = "http://example.org/x";
  t.comment = "Comment \xE2\x82\xAC";
  t.copyright = "(c) me";
  t.encoder = "Encoder";
  t.bpm = "120";
  t.v_rating = 5;
  // Picture type 3 is the ID3 front cover, which reappears as the '3' in the APIC line mutagen
  // prints.
  ASSERT_TRUE(tag.SetCoverFromFile(png, 3));
  // The same tag is saved twice into the same file, so the second save must replace the first tag
  // rather than add to it.
  for (const bool unicode : {true, false}) {
    SCOPED_TRACE(unicode);
    if (!unicode) t.comment = "Comment";  // the euro sign exists in the ANSI page, keep it simple
    ASSERT_TRUE(tag.savetofile(file, nullptr, unicode)) << tag.error();
    // translate=False keeps frames as they were stored. TYER stays TYER instead of being upgraded
    // by mutagen, so the printed keys are exactly the frames that were written.
    const std::string out = python(
        "import sys\n"
        "from mutagen.id3 import ID3\n"
        "t = ID3(sys.argv[1], translate=False)\n"
        "for key in "
        "('TIT2','TPE1','TALB','TYER','TCON','TRCK','TOPE','TCOM','TCOP','TENC','TBPM'):\n"
        "    print(key + '=' + str(t[key]))\n"
        "print('WOAR=' + t.getall('WOAR')[0].url)\n"
        "print('COMM=' + t.getall('COMM')[0].text[0])\n"
        "print('POPM=%d' % t.getall('POPM')[0].rating)\n"
        "a = t.getall('APIC')[0]\n"
        "print('APIC=%s %d %d' % (a.mime, a.type, len(a.data)))\n",
        file);
    EXPECT_EQ(out,
              "TIT2=Stra\xC3\x9F"
              "e\nTPE1=Artist\nTALB=Album\nTYER=1999\nTCON=Jazz\nTRCK=7\n"
              "TOPE=Original\nTCOM=Composer\nTCOP=(c) me\nTENC=Encoder\nTBPM=120\n"
              "WOAR=http://example.org/x\nCOMM=" +
                  t.comment + "\nPOPM=255\nAPIC=image/png 3 " +
                  std::to_string(test::readfile(png).size()) + "\n");
    // The audio from the first frame on is untouched.
    const std::string written = test::readfile(file);
    // The tag goes in front of the audio. So the last original.size() bytes must equal the lame
    // output byte for byte.
    EXPECT_EQ(written.substr(written.size() - original.size()), original);
  }

  // Removing the tag leaves audio and an ID3v1 tag as they were.
  run({"/usr/bin/python3", "-c",
       "import sys\nfrom mutagen.id3 import ID3, TIT2\nt = ID3(sys.argv[1])\n"
       "t.save(sys.argv[1], v1=2)\n",
       file});
  // mutagen's v1=2 also writes the 128-byte ID3v1 tag at the end of the file.
  const std::string withv1 = test::readfile(file);
  // tail is the original audio plus that 128-byte trailer. For an N-byte original it is the last N
  // + 128 bytes.
  const std::string tail = withv1.substr(withv1.size() - original.size() - 128);
  // kill must drop only the ID3v2 tag in front, so the file shrinks to exactly tail.
  ASSERT_TRUE(tag.kill(file, nullptr)) << tag.error();
  EXPECT_EQ(test::readfile(file), tail);
}

// The four known fields land in supportedtags and the 40 X fields in moretags. After our save,
// flac decodes the stream, metaflac compares the STREAMINFO MD5 and mutagen reads the result.
TEST_F(TagInterop, FlacReadAndWrittenWithMutagenAndFlac) {
  const std::string file = dir.file("a.flac");
  run({"flac", "--silent", "-f", "-o", file, wav});
  // The MD5 stored in STREAMINFO belongs to the decoded audio. It is recorded before tagging so
  // that it can be compared after our save.
  const std::string md5 = run({"metaflac", "--show-md5sum", file});
  python(
      "import sys\n"
      "from mutagen.flac import FLAC, Picture\n"
      "f = FLAC(sys.argv[1])\n"
      "f['TITLE'] = 'Titel'\n"
      "f['ARTIST'] = 'K\\u00fcnstler'\n"
      "f['DATE'] = '2010'\n"
      "f['TRACKNUMBER'] = '3'\n"
      "for i in range(40):\n"
      "    f['X%02d' % i] = 'value %d' % i\n"
      "p = Picture()\n"
      "p.type = 3\n"
      "p.mime = 'image/png'\n"
      "p.data = open(sys.argv[1][:-len('a.flac')] + 'cover.png', 'rb').read()\n"
      "f.add_picture(p)\n"
      "f.save()\n",
      file);
  TAdvancedTag tag;
  ASSERT_TRUE(tag.loadfromfile(file, true)) << tag.error();
  EXPECT_EQ(tag.supportedtags().Title, "Titel");
  EXPECT_EQ(tag.supportedtags().Artist, "K\xC3\xBCnstler");
  EXPECT_EQ(tag.supportedtags().Year, "2010");
  // Exactly the 40 X00 to X39 fields. TITLE, ARTIST, DATE and TRACKNUMBER must not be counted
  // here.
  EXPECT_EQ(tag.moretags().size(), 40u);
  ASSERT_EQ(tag.Covers().size(), 1u);

  tag.supportedtags().Title = "Neuer Titel";
  tag.supportedtags().comment = "Kommentar";
  ASSERT_TRUE(tag.savetofile(file, nullptr, true)) << tag.error();
  // flac -t decodes every frame. With expectok left true, a broken stream after the rewrite fails
  // the run.
  run({"flac", "--silent", "-t", file});
  EXPECT_EQ(run({"metaflac", "--show-md5sum", file}), md5);
  const std::string out = python(
      "import sys\nfrom mutagen.flac import FLAC\nf = FLAC(sys.argv[1])\n"
      "print(f['TITLE'][0], f['COMMENT'][0], f['X07'][0], len(f.pictures), f.pictures[0].width,"
      " f.pictures[0].height)\n",
      file);
  // The script that added the picture never set its width or height. Yet 32 and 24 are expected:
  // the size of the PNG made in SetUp.
  EXPECT_EQ(out, "Neuer Titel Kommentar value 7 1 32 24\n");
}

TEST_F(TagInterop, OggCommentsWrittenByMutagen) {
  const std::string file = dir.file("a.ogg");
  run({"ffmpeg", "-v", "error", "-y", "-i", wav, "-c:a", "libvorbis", file});
  // A 70000-byte value is larger than one Ogg page can carry (255 segments of 255 bytes, 65025
  // bytes). So the comment header has to span several pages.
  python(
      "import sys\nfrom mutagen.oggvorbis import OggVorbis\nf = OggVorbis(sys.argv[1])\n"
      "f['TITLE'] = 'Ogg Titel'\nf['ARTIST'] = 'Band'\nf['BIG'] = 'x' * 70000\nf.save()\n",
      file);
  TAdvancedTag tag;
  ASSERT_TRUE(tag.loadfromfile(file, true)) << tag.error();
  EXPECT_EQ(tag.supportedtags().Title, "Ogg Titel");
  EXPECT_EQ(tag.supportedtags().Artist, "Band");
  ASSERT_FALSE(tag.moretags().empty());
  // BIG is expected to be the last extra field, with all 70000 bytes of its value.
  EXPECT_EQ(tag.moretags().back().framewertString.size(), 70000u);
}

TEST_F(TagInterop, WmaReadAndWrittenWithTheAudioUnchanged) {
  const std::string file = dir.file("a.wma");
  run({"ffmpeg",    "-v",          "error",     "-y",           "-i",        wav,
       "-c:a",      "wmav2",       "-b:a",      "64k",          "-metadata", "title=WMA Titel",
       "-metadata", "artist=Band", "-metadata", "album=Platte", "-metadata", "genre=Jazz",
       "-metadata", "track=7",     file});
  // ffmpeg hashes the decoded audio, so tag changes alone must leave this value the same.
  const std::string md5 = run({"ffmpeg", "-v", "error", "-i", file, "-f", "md5", "-"});
  TAdvancedTag tag;
  ASSERT_TRUE(tag.loadfromfile(file, true)) << tag.error();
  EXPECT_EQ(tag.supportedtags().Title, "WMA Titel");
  EXPECT_EQ(tag.supportedtags().Artist, "Band");
  EXPECT_EQ(tag.supportedtags().Album, "Platte");
  EXPECT_EQ(tag.supportedtags().Track, "7");

  tag.supportedtags().Title = "Neuer Titel \xC3\xA4";
  tag.supportedtags().Year = "1999";
  tag.supportedtags().composer = "Komponist";
  // With the rating at 0, mutagen must find no WM/SharedUserRating attribute, as the last field of
  // the expected line shows.
  tag.supportedtags().v_rating = 0;
  ASSERT_TRUE(tag.savetofile(file, nullptr, true)) << tag.error();
  EXPECT_EQ(run({"ffmpeg", "-v", "error", "-i", file, "-f", "md5", "-"}), md5);
  const std::string out = python(
      "import sys\nfrom mutagen.asf import ASF\nf = ASF(sys.argv[1])\n"
      "print(f['Title'][0], '|', f['WM/Year'][0], '|', f['WM/Composer'][0], '|', f['Rating'][0],"
      " '|', 'WM/SharedUserRating' in f)\n",
      file);
  EXPECT_EQ(out,
            "Neuer Titel \xC3\xA4 | 1999 | Komponist | KESTREL\xC2\xA1"
            "0\xC2\xA1 | False\n");
  // ffprobe is a second, independent reader of the new non-ASCII title.
  const std::string probe = run({"ffprobe", "-v", "error", "-show_entries", "format_tags=title",
                                 "-of", "default=noprint_wrappers=1:nokey=1", file});
  EXPECT_EQ(probe, "Neuer Titel \xC3\xA4\n");
}

}  // namespace
}  // namespace kb
