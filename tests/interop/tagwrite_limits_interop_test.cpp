// `tag set` and `tag kill` of kestrelbox-cli on FLAC and WMA files at the limits of what their tags
// hold: the results are read by flac, metaflac, mutagen and ffprobe.
#include <dirent.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/process.h"
#include "support/testsupport.h"

namespace kb {
namespace {

using Args = std::vector<std::string>;

// ok is the process result; out and err hold what the CLI printed.
struct RRun {
  bool ok;
  std::string out;
  std::string err;
};

// The CLI path is put in front of the arguments. The tests search err for "process exit code 1"
// when a command is meant to fail.
RRun cli(Args args) {
  args.insert(args.begin(), KB_CLI_PATH);
  RRun run;
  run.ok = runprocesscaptured(args, run.out, run.err, 120000, 1 << 24);
  return run;
}

// Extra arguments follow the script, so the script sees them as sys.argv[1] onwards.
std::string python(const std::string& script, const Args& args = {}) {
  Args all = {"/usr/bin/python3", "-c", script};
  all.insert(all.end(), args.begin(), args.end());
  return test::runtool(all);
}

// A true-colour PNG of side x side pixels stored without compression (about 3 x side^2 bytes).
const char* const pngscript =
    "import struct, sys, zlib\n"
    "side = int(sys.argv[2])\n"
    "row = b'\\x00' + bytes(i % 251 for i in range(side * 3))\n"
    "def chunk(t, d): return struct.pack('>I', len(d)) + t + d + "
    "struct.pack('>I', zlib.crc32(t + d))\n"
    "open(sys.argv[1], 'wb').write(b'\\x89PNG\\r\\n\\x1a\\n' + chunk(b'IHDR', "
    "struct.pack('>IIBBBBB', side, side, 8, 2, 0, 0, 0)) + chunk(b'IDAT', "
    "zlib.compress(row * side, 0)) + chunk(b'IEND', b''))\n";

// Only names longer than ".tmp" itself are counted, so "." and ".." never match. An empty result
// means no write left a temporary file in the folder.
std::vector<std::string> leftovers(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (const dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      if (name.size() > 4 && name.substr(name.size() - 4) == ".tmp") names.push_back(name);
    }
    ::closedir(d);
  }
  return names;
}

// data must be declared before appdata because appdata's initializer reads data.path(), and
// members are built in declaration order. SetUp skips the test when a tool or mutagen is missing,
// then makes the 2-second WAV every helper starts from.
class TagWriteLimits : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"sox", "flac", "metaflac", "ffmpeg", "ffprobe"})
      if (!test::havetool(tool)) GTEST_SKIP() << tool << " is not installed";
    std::string text;
    if (!runprocess(Args{"/usr/bin/python3", "-c", "import mutagen"}, text, 10000))
      GTEST_SKIP() << "mutagen is not installed";
    wav = media.file("tone.wav");
    test::runtool(
        {"sox", "-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth", "2", "sine", "440"});
  }
  std::string flac(const std::string& name) {
    const std::string path = media.file(name);
    test::runtool({"flac", "--silent", "-f", "-o", path, wav});
    return path;
  }
  std::string png(const std::string& name, int side) {
    const std::string path = media.file(name);
    python(pngscript, {path, std::to_string(side)});
    return path;
  }
  std::string wma(const std::string& name, const Args& metadata) {
    const std::string path = media.file(name);
    Args args = {"ffmpeg", "-v", "error", "-y", "-i", wav, "-c:a", "wmav2", "-b:a", "64k"};
    for (const auto& m : metadata) {
      args.push_back("-metadata");
      args.push_back(m);
    }
    args.push_back(path);
    test::runtool(args);
    return path;
  }
  // metaflac prints one NAME=value line per comment, in the order the comments are stored.
  std::string tags(const std::string& file) {
    return test::runtool({"metaflac", "--export-tags-to=-", file});
  }
  // Names go in as one comma-separated argument. A name missing from the file prints as an empty
  // list, which is how removed fields are checked.
  std::string asf(const std::string& file, const std::string& names) {
    return python(
        "import sys\nfrom mutagen.asf import ASF\nf = ASF(sys.argv[1])\n"
        "for n in sys.argv[2].split(','):\n"
        "    print(n, [str(v) for v in f.get(n, [])])\n",
        {file, names});
  }
  // The hash covers decoded audio only, so it stays the same when just the tags change.
  std::string audiomd5(const std::string& file) {
    return test::runtool({"ffmpeg", "-v", "error", "-i", file, "-f", "md5", "-"});
  }
  test::TTempDir data;
  test::TEnvVar appdata{"APPDATA", data.path().c_str()};
  test::TTempDir media;
  std::string wav;
};

TEST_F(TagWriteLimits, FlacPictureOverSixteenMebibytesIsRefusedAndTheFileStays) {
  const std::string file = flac("a.flac");
  test::runtool({"metaflac", "--set-tag=TITLE=Alt", file});
  // Each PNG row is 1 + 3 x side bytes stored uncompressed. 2400 rows of 7201 bytes make
  // 17,282,400 bytes of image data alone.
  const std::string huge = png("huge.png", 2400);  // 17.3 MB: more than a 24-bit block length
  const std::string small = png("small.png", 8);
  const std::string before = test::readfile(file);

  const RRun run = cli({"tag", "set", file, "--title", "Neu", "--cover", small, "--cover", huge});
  EXPECT_FALSE(run.ok);
  // 16777215 is 2^24 - 1, the largest length a 24-bit metadata block header can express.
  EXPECT_NE(run.err.find("process exit code 1"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("16777215"), std::string::npos) << run.err;
  // The whole command is refused, including the title and the small cover. The file must match its
  // earlier bytes exactly and no temporary file may remain.
  EXPECT_EQ(test::readfile(file), before);
  EXPECT_TRUE(leftovers(media.path()).empty());
  test::runtool({"flac", "--silent", "-t", file});
  EXPECT_EQ(tags(file), "TITLE=Alt\n");

  // A cover that fits is still written.
  const RRun fits = cli({"tag", "set", file, "--title", "Neu", "--cover", small});
  ASSERT_TRUE(fits.ok) << fits.err;
  test::runtool({"flac", "--silent", "-t", file});
  // The same small cover alone is accepted, and metaflac reports its exact byte count.
  EXPECT_NE(test::runtool({"metaflac", "--list", "--block-type=PICTURE", file})
                .find("data length: " + std::to_string(test::readfile(small).size())),
            std::string::npos);
}

TEST_F(TagWriteLimits, FlacMetadataBeyondFiveMegabytesKeepsItsPictureAndComments) {
  const std::string file = flac("big.flac");
  // 1360 rows of 4081 bytes make 5,550,160 bytes. metaflac adds the comment block after the
  // picture, so a reader has to get past it to find the comments.
  const std::string picture = png("cover.png", 1360);  // 5.5 MB, in front of the comments
  test::runtool({"metaflac", "--remove-all", "--dont-use-padding", file});
  test::runtool({"metaflac", "--import-picture-from=" + picture, file});
  test::runtool(
      {"metaflac", "--set-tag=TITLE=Alt", "--set-tag=ARTIST=Band", "--set-tag=MOOD=froh", file});
  const std::string md5 = test::runtool({"metaflac", "--show-md5sum", file});
  ASSERT_GT(test::readfile(file).size(), 5500000u);

  const RRun run = cli({"tag", "set", file, "--title", "NewTitle"});
  ASSERT_TRUE(run.ok) << run.err;
  test::runtool({"flac", "--silent", "-t", file});
  EXPECT_EQ(test::runtool({"metaflac", "--show-md5sum", file}), md5);
  // TITLE is replaced in place, and ARTIST and MOOD keep their values and their order.
  EXPECT_EQ(tags(file), "TITLE=NewTitle\nARTIST=Band\nMOOD=froh\n");
  EXPECT_NE(test::runtool({"metaflac", "--list", "--block-type=PICTURE", file})
                .find("data length: " + std::to_string(test::readfile(picture).size())),
            std::string::npos);
  EXPECT_GT(test::readfile(file).size(), 5500000u);
}

// The messages mention 250 comments. 299 others plus TITLE makes 300 and is refused; 249 others
// plus the two composer fields makes 251 and is refused; 248 plus two makes exactly 250 and is
// saved.
TEST_F(TagWriteLimits, FlacCommentsBeyondWhatIsReadAreNeverDropped) {
  struct RCase {
    int others;          // comments of other names already in the file
    const char* option;  // the field set
    bool saved;
  };
  // The composer is written twice (ORGANIZATION and COMPOSER).
  const RCase cases[] = {
      {299, "--title", false},
      {249, "--composer", false},
      {248, "--composer", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.others) + " " + c.option);
    const std::string file = flac("c" + std::to_string(c.others) + ".flac");
    std::string list;
    // Names X1000 onwards are distinct, so metaflac keeps each one as its own comment.
    for (int i = 0; i < c.others; ++i) list += "X" + std::to_string(1000 + i) + "=value\n";
    test::writefile(media.file("list.txt"), list);
    test::runtool({"metaflac", "--import-tags-from=" + media.file("list.txt"), file});
    const std::string before = test::readfile(file);

    const RRun run = cli({"tag", "set", file, c.option, "Neu"});
    if (!c.saved) {
      EXPECT_FALSE(run.ok);
      EXPECT_NE(run.err.find("process exit code 1"), std::string::npos) << run.err;
      EXPECT_NE(run.err.find("250"), std::string::npos) << run.err;
      // A refused write leaves the file byte for byte as it was.
      EXPECT_EQ(test::readfile(file), before);
      continue;
    }
    ASSERT_TRUE(run.ok) << run.err;
    test::runtool({"flac", "--silent", "-t", file});
    const std::string written = tags(file);
    // 31 characters: "ORGANIZATION=Neu\n" (17), "COMPOSER=Neu\n" (13) and the first 'X'. So the
    // new fields come first, followed by the existing ones.
    EXPECT_EQ(written.substr(0, 31), "ORGANIZATION=Neu\nCOMPOSER=Neu\nX");
    // One line per comment: the others plus the two composer fields, so none was dropped.
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), c.others + 2);
    // What was written is read again whole.
    const RRun info = cli({"info", "--json", file});
    ASSERT_TRUE(info.ok) << info.err;
    EXPECT_NE(info.out.find("\"composer\":\"Neu\""), std::string::npos) << info.out;
  }
  // Neither refused nor successful writes may leave a .tmp file behind, checked after all cases.
  EXPECT_TRUE(leftovers(media.path()).empty());
}

TEST_F(TagWriteLimits, WmaFieldsInTheMetadataObjectsAreChangedAndRemovedWhereTheyAre) {
  const std::string file = wma("a.wma", {"title=Titel"});
  // With language or stream set, mutagen stores these attributes in the ASF metadata objects
  // instead of the plain extended content description. The CLI has to find and change them there.
  python(
      "import sys\nfrom mutagen.asf import ASF, ASFUnicodeAttribute\nf = ASF(sys.argv[1])\n"
      "f['WM/AlbumTitle'] = [ASFUnicodeAttribute('Altes Album', language=0)]\n"
      "f['WM/Year'] = [ASFUnicodeAttribute('2001', language=0)]\n"
      "f['WM/Composer'] = [ASFUnicodeAttribute('Alter Komponist', stream=1)]\n"
      "f['WM/Mood'] = [ASFUnicodeAttribute('froh', language=0)]\n"
      "f.save()\n",
      {file});
  const std::string md5 = audiomd5(file);

  RRun run = cli({"tag", "set", file, "--album", "Neues Album", "--composer", "K2"});
  ASSERT_TRUE(run.ok) << run.err;
  // Album and composer change where they are stored, while Year and the unsupported WM/Mood keep
  // their old values.
  EXPECT_EQ(asf(file, "WM/AlbumTitle,WM/Composer,WM/Year,WM/Mood"),
            "WM/AlbumTitle ['Neues Album']\nWM/Composer ['K2']\nWM/Year ['2001']\n"
            "WM/Mood ['froh']\n");
  EXPECT_EQ(test::runtool({"ffprobe", "-v", "error", "-show_entries", "format_tags=album", "-of",
                           "default=noprint_wrappers=1:nokey=1", file}),
            "Neues Album\n");
  run = cli({"info", "--json", file});
  ASSERT_TRUE(run.ok) << run.err;
  EXPECT_NE(run.out.find("\"album\":\"Neues Album\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"composer\":\"K2\""), std::string::npos) << run.out;

  // kill clears the supported fields, including Title from the content description. WM/Mood is not
  // one of them and stays.
  run = cli({"tag", "kill", file});
  ASSERT_TRUE(run.ok) << run.err;
  EXPECT_EQ(asf(file, "Title,WM/AlbumTitle,WM/Composer,WM/Year,WM/Mood"),
            "Title []\nWM/AlbumTitle []\nWM/Composer []\nWM/Year []\nWM/Mood ['froh']\n");
  EXPECT_EQ(audiomd5(file), md5);
}

TEST_F(TagWriteLimits, WmaCoversAreRefusedAndTheFileStays) {
  const std::string file = wma("b.wma", {"title=Titel"});
  const std::string picture = png("cover.png", 8);
  const std::string before = test::readfile(file);
  for (const Args& options : {Args{"--cover", picture}, Args{"--clear-covers"},
                              Args{"--title", "Neu", "--cover", picture + ":4"}}) {
    SCOPED_TRACE(options[0]);
    Args args = {"tag", "set", file};
    args.insert(args.end(), options.begin(), options.end());
    const RRun run = cli(args);
    EXPECT_FALSE(run.ok);
    EXPECT_NE(run.err.find("process exit code 1"), std::string::npos) << run.err;
    EXPECT_EQ(test::readfile(file), before);
  }
}

TEST_F(TagWriteLimits, WmaYearAlsoChangesTheDateAnotherProgramWrote) {
  const std::string file = wma("c.wma", {"title=Titel", "date=2001"});
  const auto date = [&] {
    return test::runtool({"ffprobe", "-v", "error", "-show_entries", "format_tags=date", "-of",
                          "default=noprint_wrappers=1:nokey=1", file});
  };
  ASSERT_EQ(date(), "2001\n");
  // ffmpeg stored the year as a separate 'date' attribute. Setting the year must update WM/Year
  // and date together.
  RRun run = cli({"tag", "set", file, "--year", "1999"});
  ASSERT_TRUE(run.ok) << run.err;
  EXPECT_EQ(date(), "1999\n");
  EXPECT_EQ(asf(file, "WM/Year,date"), "WM/Year ['1999']\ndate ['1999']\n");

  // An empty year removes both attributes and leaves Title alone.
  run = cli({"tag", "set", file, "--year", ""});
  ASSERT_TRUE(run.ok) << run.err;
  EXPECT_EQ(date(), "");
  EXPECT_EQ(asf(file, "WM/Year,date,Title"), "WM/Year []\ndate []\nTitle ['Titel']\n");
}

}  // namespace
}  // namespace kb
