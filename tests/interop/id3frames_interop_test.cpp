// `kestrelbox-cli tag set` on tags other programs wrote: mutagen reads back every frame the
// change did not concern, and the full recording date.
#include <gtest/gtest.h>

#include "platform/process.h"
#include "support/testsupport.h"
#include "tags/advancedtag.h"

namespace kb {
namespace {

using Args = std::vector<std::string>;

// Each test writes its own silent MPEG file in one temporary folder and points APPDATA at a second
// one, so the command line program keeps its settings out of the user's.
class Id3FramesInterop : public ::testing::Test {
 protected:
  // Every test in the fixture is skipped, not failed, when python3 cannot import mutagen, because
  // all expectations are read back through mutagen.
  void SetUp() override {
    std::string text;
    if (!runprocess(Args{"/usr/bin/python3", "-c", "import mutagen"}, text, 10000))
      GTEST_SKIP() << "mutagen is not installed";
  }
  // The script gets the file as sys.argv[1]. A failed run only adds a failure and returns whatever
  // output was captured, so the comparisons that follow still report what differs.
  std::string python(const std::string& script, const std::string& file) {
    std::string out;
    std::string err;
    if (!runprocesscaptured(Args{"/usr/bin/python3", "-c", script, file}, out, err, 60000, 1 << 24))
      ADD_FAILURE() << "python failed: " << err;
    return out;
  }
  // The user's way: the command line program, with its settings in a folder of the test.
  void tagset(const std::string& file, const Args& fields) {
    Args args{KB_CLI_PATH, "tag", "set", file};
    args.insert(args.end(), fields.begin(), fields.end());
    std::string out;
    std::string err;
    EXPECT_TRUE(runprocesscaptured(args, out, err, 60000, 1 << 20)) << err;
  }
  std::string mp3(const std::string& name) {
    const std::string path = dir.file(name);
    // Forty MPEG frames give the file audio but no tag, so the python script that follows writes
    // the only tag in it.
    test::writefile(path, test::mpegframes(40));
    return path;
  }
  test::TTempDir dir;
  test::TTempDir appdata;
  // This member must stay below appdata: members are built in declaration order, and
  // appdata.path() has to exist before the variable is set.
  test::TEnvVar appdataenv{"APPDATA", appdata.path().c_str()};
};

// Everything in the tag but the title and our own rating frames, as mutagen sees it.
const char* const dump =
    "import sys, hashlib\n"
    "from mutagen.id3 import ID3\n"
    "t = ID3(sys.argv[1])\n"
    "print('TIT2', t['TIT2'].text[0])\n"
    "for k in sorted(t.keys()):\n"
    "    f = t[k]\n"
    "    if k == 'TIT2' or k.startswith('PRIV::KESTREL') or "
    "k == 'POPM:Windows Media Player 9 Series':\n"
    "        continue\n"
    "    if k.startswith('COMM'):\n"
    "        print(k, repr(f.lang), repr(f.desc), repr(list(f.text)))\n"
    "    elif k.startswith('POPM'):\n"
    "        print(k, f.email, f.rating, getattr(f, 'count', None))\n"
    "    elif k.startswith('WXXX'):\n"
    "        print(k, repr(f.desc), f.url)\n"
    "    elif k.startswith('APIC'):\n"
    "        print(k, f.mime, int(f.type), repr(f.desc), hashlib.sha1(f.data).hexdigest())\n"
    "    else:\n"
    "        print(k, repr(f))\n";

TEST_F(Id3FramesInterop, SettingTheTitleKeepsCommentsRatingsLinksAndCoverDescriptions) {
  for (const int version : {3, 4}) {
    SCOPED_TRACE(version);
    const std::string file = mp3("frames" + std::to_string(version) + ".mp3");
    // Encoding 3 (UTF-8) exists only in ID3v2.4, so the 2.3 file gets encoding 1 (UTF-16). The
    // iTunNORM and iTunSMPB comments and the second cover use encoding 0, mixing encodings within
    // one tag.
    python(
        "import sys\n"
        "from mutagen.id3 import ID3, TIT2, COMM, POPM, WXXX, WOAR, APIC\n"
        "t = ID3()\n"
        "enc = 3 if " +
            std::to_string(version) +
            " == 4 else 1\n"
            "t.add(TIT2(encoding=enc, text='old'))\n"
            "t.add(COMM(encoding=enc, lang='fra', desc='', text='ma note'))\n"
            "t.add(COMM(encoding=0, lang='eng', desc='iTunNORM', text=' 00000A2B 00000B3C "
            "0000F1E2 0000E0D1'))\n"
            "t.add(COMM(encoding=0, lang='eng', desc='iTunSMPB', text=' 00000000 00000210 "
            "000007C4 0000000000013E7C'))\n"
            "t.add(COMM(encoding=enc, lang='deu', desc='Notiz', text='beschrieben'))\n"
            "t.add(POPM(email='someone@example.org', rating=196, count=42))\n"
            "t.add(WXXX(encoding=0, desc='home', url='http://home.example/'))\n"
            "t.add(APIC(encoding=enc, mime='image/png', type=3, desc='Vorderseite \\u00e4', "
            "data=b'\\x89PNG' + bytes(range(256))))\n"
            "t.add(APIC(encoding=0, mime='image/jpeg', type=4, desc='back', "
            "data=b'\\xff\\xd8' + bytes(300)))\n"
            "t.save(sys.argv[1], v2_version=" +
            std::to_string(version) + ")\n",
        file);
    const std::string before = python(dump, file);
    // This guards against mutagen having dropped a frame. Without it, the comparison below could
    // pass on a tag that never held the iTunes comment.
    ASSERT_NE(before.find("COMM:iTunSMPB:eng"), std::string::npos) << before;
    tagset(file, {"--title", "changed"});
    const std::string after = python(dump, file);
    EXPECT_EQ(after.substr(0, after.find('\n')), "TIT2 changed");
    // Everything after the first line must match byte for byte, order included. The program's own
    // rating frames are filtered out by the dump, so only frames the change did not concern are
    // compared.
    EXPECT_EQ(after.substr(after.find('\n')), before.substr(before.find('\n')));
    // The rating read from the other player's frame stays the file's rating.
    TAdvancedTag tag;
    ASSERT_TRUE(tag.loadfromfile(file, true));
    // The POPM value 196, written by the other program with its own email, is expected to come
    // back as rating 4.
    EXPECT_EQ(tag.supportedtags().v_rating, 4);
    // Of the four comments, only the one with an empty description is expected as the file's
    // comment. The iTunes ones and the described 'Notiz' one are not.
    EXPECT_EQ(tag.supportedtags().comment, "ma note");
  }
}

TEST_F(Id3FramesInterop, TheFullRecordingDateIsKept) {
  const std::string file = mp3("date.mp3");
  python(
      "import sys\n"
      "from mutagen.id3 import ID3, TIT2, TDRC\n"
      "t = ID3()\n"
      "t.add(TIT2(encoding=3, text='old'))\n"
      "t.add(TDRC(encoding=3, text='2003-05-12T20:15'))\n"
      "t.save(sys.argv[1], v2_version=4)\n",
      file);
  // The first line shows the raw version and the 2.3 date frames without mutagen's conversion. The
  // second line shows the date mutagen builds from them.
  const char* const show =
      "import sys\n"
      "from mutagen.id3 import ID3\n"
      "raw = ID3(sys.argv[1], translate=False)\n"
      "print(raw.version, [str(raw[k]) for k in ('TYER', 'TDAT', 'TIME') if k in raw])\n"
      "print(str(ID3(sys.argv[1])['TDRC']))\n";
  tagset(file, {"--title", "changed"});
  // The file is saved as 2.3. The date 2003-05-12T20:15 is split into TYER '2003', TDAT as day
  // then month '1205', and TIME as hour then minute '2015'.
  EXPECT_EQ(python(show, file), "(2, 3, 0) ['2003', '1205', '2015']\n2003-05-12 20:15:00\n");
  TAdvancedTag tag;
  ASSERT_TRUE(tag.loadfromfile(file, true));
  EXPECT_EQ(tag.supportedtags().recordingtime, "2003-05-12T20:15");

  // Read back from version 2.3 and saved again: still the same date.
  tagset(file, {"--title", "again"});
  EXPECT_EQ(python(show, file), "(2, 3, 0) ['2003', '1205', '2015']\n2003-05-12 20:15:00\n");

  // A new year is a new date: day and time of the old one go.
  tagset(file, {"--year", "2005"});
  // Only TYER remains, so mutagen's combined date is the bare year.
  EXPECT_EQ(python(show, file), "(2, 3, 0) ['2005']\n2005\n");
}

}  // namespace
}  // namespace kb
