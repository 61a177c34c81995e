#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "cli/organisetree.h"
#include "foundation/fileprimitives.h"
#include "foundation/settings.h"
#include "foundation/toolbox.h"
#include "platform/process.h"
#include "support/testsupport.h"
#include "tags/filetags.h"
#include "tags/tagbytes.h"

// Writing tags from file names through the command line: the fields the options put into the
// tags (read back by our reader and by mutagen), merging, covers, FLAC, the status log on stderr,
// dry run against real run, undo byte for byte, and the invocations refused before anything is
// read.
namespace kb {
namespace {

using RRun = test::RCliRun;
using test::organise::contains;
using test::organise::countlines;
using test::organise::lines;
using test::organise::mp3;
using test::organise::RMp3Tags;
using test::organise::with;

// The fields of a file as our reader gives them: the advanced tag's, then the simple tag's.
struct RRead {
  bool v2 = false;
  std::string title, artist, album, year, genre, comment, track, groups;
  int rating = 0;
  std::vector<std::pair<int, std::string>> covers;  // type and bytes
  std::string v1title, v1artist, v1album;
};

RRead readback(const std::string& file) {
  TFileTags tags;
  tags.loadfromfile(file, true);
  RRead r;
  r.v2 = tags.present(RTagArt::erweitert);
  const RAdvancedTags& a = tags.advanced().supportedtags();
  r.title = a.Title;
  r.artist = a.Artist;
  r.album = a.Album;
  r.year = a.Year;
  r.genre = a.genre;
  r.comment = a.comment;
  r.track = a.Track;
  r.groups = a.v_groups;
  r.rating = a.v_rating;
  for (const RCover& c : tags.advanced().Covers())
    r.covers.emplace_back(
        c.CoverType,
        c.CoverStream ? std::string(c.CoverStream->begin(), c.CoverStream->end()) : std::string());
  const RSimpleTags& s = tags.simple().supportedtags();
  r.v1title = s.Title;
  r.v1artist = s.Artist;
  r.v1album = s.Album;
  return r;
}

// A FLAC file: stream info, a comment block with a title, and enough frame bytes to be read.
std::string flac(const std::string& title) {
  using test::tagbytes::block;
  using test::tagbytes::comments;
  std::string info(34, '\0');
  info[0] = 0x10;
  info[2] = 0x10;
  info[10] = 0x0A;
  info[11] = static_cast<char>(0xC4);
  info[12] = 0x42;
  info[13] = static_cast<char>(0xF0);
  return "fLaC" + block(0, info) + block(4, comments({"TITLE=" + title}), true) + "\xFF\xF8" +
         std::string(1000, '\0');
}

// A picture as a tag holds it (the reader passes over picture frames below 100 bytes).
const std::string png = std::string("\x89PNG\r\n\x1A\n", 8) + std::string(200, 'p');

class TagFromNamesCli : public test::organise::TOrganiseTree {
 protected:
  RRun run(const std::vector<std::string>& args) {
    return test::runkbcli(with(with({"tag", "from-names"}, args), {"--yes", media.path()}));
  }
};

// The name cut by the scheme, the fallback field, blanks around separators, a missing last
// separator, the fixed values and the album from the folder reach the tags, both of them.
TEST_F(TagFromNamesCli, TheOptionsPutTheirFieldsIntoTheTags) {
  struct RCase {
    std::string file;
    std::vector<std::string> args;
    std::string title, artist, album, year, genre = {}, track = {};
  } const cases[] = {
      {"Waterloo - ABBA.mp3", {"--split", "title,artist"}, "Waterloo", "ABBA", "Old", "2001"},
      {"ABBA - Waterloo.mp3", {"--split", "artist,title"}, "Waterloo", "ABBA", "Old", "2001"},
      {"07 - Waterloo - ABBA.mp3",
       {"--split", "track,title,artist"},
       "Waterloo",
       "ABBA",
       "Old",
       "2001",
       "",
       "07"},
      // Without further separator the rest goes to a field the scheme leaves out.
      {"A - B - C.mp3", {"--split", "title,artist"}, "A", "B", "Old", "2001"},
      {"A - B - C.mp3", {"--split", "title,artist", "--sep2", ""}, "A", "B - C", "Old", "2001"},
      {"A - B - C.mp3", {"--split", "none,title,artist"}, "B", "C", "Old", "2001"},
      {"Waterloo.mp3", {"--split", "title,artist"}, "Waterloo", "Old artist", "Old", "2001"},
      {"Waterloo.mp3",
       {"--split", "title,artist", "--fallback", "album"},
       "Old title",
       "Old artist",
       "Waterloo",
       "2001"},
      {"Jean-Luc - Song.mp3",
       {"--split", "artist,title", "--spaced"},
       "Song",
       "Jean-Luc",
       "Old",
       "2001"},
      {"Jean-Luc - Song.mp3", {"--split", "artist,title"}, "Luc", "Jean", "Old", "2001"},
      {"x_y.mp3", {"--split", "artist,title", "--sep1", "_"}, "y", "x", "Old", "2001"},
      {"Waterloo - ABBA.mp3",
       {"--album", "Arrival", "--year", "1974", "--genre", "Pop"},
       "Old title",
       "Old artist",
       "Arrival",
       "1974",
       "Pop"},
      {"Arrival/CD2/x.mp3", {"--album-from-folder"}, "Old title", "Old artist", "Arrival", "2001"},
      {"Arrival/x.mp3",
       {"--album-from-folder", "--album", "Typed"},
       "Old title",
       "Old artist",
       "Typed",
       "2001"},
  };
  for (const auto& c : cases) {
    std::string trace = c.file;
    for (const auto& arg : c.args) trace += " " + arg;
    SCOPED_TRACE(trace);
    std::filesystem::remove_all(media.path());
    forcefolder(media.path());
    const std::string file =
        put(c.file,
            mp3({.artist = "Old artist", .album = "Old", .title = "Old title", .year = "2001"}));
    const RRun result = run(c.args);
    ASSERT_EQ(result.code, 0) << result.err;
    // One line with what goes in, after the file.
    EXPECT_EQ(result.out.rfind("tags " + file + " (", 0), 0u) << result.out;
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 1) << result.out;
    const RRead r = readback(file);
    EXPECT_EQ(r.title, c.title);
    EXPECT_EQ(r.artist, c.artist);
    EXPECT_EQ(r.album, c.album);
    EXPECT_EQ(r.year, c.year);
    EXPECT_EQ(r.genre, c.genre);
    if (!c.track.empty()) {
      EXPECT_EQ(r.track, c.track);
    }
    EXPECT_EQ(r.v1title, c.title);
    EXPECT_EQ(r.v1artist, c.artist);
    EXPECT_EQ(r.v1album, c.album);
  }
}

// Merging keeps what the file had beside the fields written (here its comment and rating);
// --no-merge writes the fields set alone.
TEST_F(TagFromNamesCli, NoMergeWritesOnlyTheFieldsSet) {
  for (const bool merge : {true, false}) {
    SCOPED_TRACE(merge ? "merge" : "no merge");
    std::filesystem::remove_all(media.path());
    forcefolder(media.path());
    const std::string file =
        put("Waterloo - ABBA.mp3", mp3({.artist = "Old", .album = "Kept", .title = "Old"}));
    ASSERT_EQ(test::runkbcli({"tag", "set", file, "--comment", "a note", "--rating", "2"}).code, 0);
    std::vector<std::string> args = {"--split", "title,artist"};
    if (!merge) args.push_back("--no-merge");
    const RRun result = run(args);
    ASSERT_EQ(result.code, 0) << result.err;
    const RRead r = readback(file);
    EXPECT_EQ(r.title, "Waterloo");
    EXPECT_EQ(r.artist, "ABBA");
    EXPECT_EQ(r.album, merge ? "Kept" : "");
    EXPECT_EQ(r.comment, merge ? "a note" : "");
    EXPECT_EQ(r.rating, merge ? 2 : 0);
    EXPECT_EQ(r.v1album, merge ? "Kept" : "");
  }
}

// Rating and group go into the advanced tag; --no-advanced leaves that tag byte for byte and
// writes the simple one; --kill-advanced removes it.
TEST_F(TagFromNamesCli, TheAdvancedTagIsWrittenLeftOrRemoved) {
  const std::string file = put("Waterloo - ABBA.mp3", mp3({.artist = "Old", .title = "Old"}));
  const std::string before = test::readfile(file);
  const std::size_t v2size = before.size() - 128 - test::mpegframes(3).size();

  RRun result = run({"--split", "title,artist", "--no-advanced"});
  ASSERT_EQ(result.code, 0) << result.err;
  std::string after = test::readfile(file);
  EXPECT_EQ(after.substr(0, v2size), before.substr(0, v2size));
  RRead r = readback(file);
  EXPECT_EQ(r.title, "Old");
  EXPECT_EQ(r.v1title, "Waterloo");
  EXPECT_EQ(r.v1artist, "ABBA");

  result = run({"--split", "title,artist", "--rating", "4", "--groups", "Party"});
  ASSERT_EQ(result.code, 0) << result.err;
  r = readback(file);
  EXPECT_EQ(r.title, "Waterloo");
  EXPECT_EQ(r.rating, 4);
  EXPECT_EQ(r.groups, "Party");

  result = run({"--split", "artist,title", "--kill-advanced"});
  ASSERT_EQ(result.code, 0) << result.err;
  after = test::readfile(file);
  EXPECT_NE(after.substr(0, 3), "ID3");
  r = readback(file);
  EXPECT_FALSE(r.v2);
  EXPECT_EQ(r.v1title, "ABBA");
  EXPECT_EQ(r.v1artist, "Waterloo");
}

// The Unicode choice of the settings file decides how a text is written: with it, "Süß" as
// UTF-16 (encoding byte 1), without it as Latin-1 (encoding byte 0).
TEST_F(TagFromNamesCli, UnicodeFollowsTheSettings) {
  for (const bool unicode : {true, false}) {
    SCOPED_TRACE(unicode);
    forcefolder(data.file("Kestrelbox"));
    test::writefile(settingsfilename(data.file("Kestrelbox")),
                    std::string("\xEF\xBB\xBF[KONFIG]\r\nUnicodeTagsErzeugen=") +
                        (unicode ? "1" : "0") + "\r\n");
    std::filesystem::remove_all(media.path());
    forcefolder(media.path());
    const std::string file = put("S\xC3\xBC\xC3\x9F - X.mp3", mp3({.artist = "Old"}));
    ASSERT_EQ(run({"--split", "title,artist"}).code, 0);
    const std::string bytes = test::readfile(file);
    const auto frame = bytes.find("TIT2");
    ASSERT_NE(frame, std::string::npos);
    EXPECT_EQ(static_cast<int>(bytes[frame + 10]), unicode ? 1 : 0);
    EXPECT_EQ(readback(file).title, "S\xC3\xBC\xC3\x9F");
  }
}

// The cover: "auto" takes the picture in the file's folder, a relative name is looked for
// there, and a picture that cannot be read is told on stderr for each file while the tags are
// still written and the run goes on.
TEST_F(TagFromNamesCli, CoversComeFromTheFolderAndAFailedOneIsLogged) {
  const std::string a = put("one/Waterloo - ABBA.mp3", mp3({.artist = "Old"}));
  const std::string b = put("two/SOS - ABBA.mp3", mp3({.artist = "Old"}));
  test::writefile(media.file("one/folder.png"), png + "1");
  test::writefile(media.file("two/front.jpg"), png + "2");
  test::writefile(media.file("two/zzz.png"), png + "3");

  RRun result = run({"--split", "title,artist", "--cover", "auto"});
  ASSERT_EQ(result.code, 0) << result.err;
  EXPECT_EQ(countlines(result.out, "tags " + a), 1u) << result.out;
  EXPECT_EQ(countlines(result.out, "tags " + b), 1u) << result.out;
  RRead r = readback(a);
  ASSERT_EQ(r.covers.size(), 1u);
  EXPECT_EQ(r.covers[0], std::make_pair(3, png + "1"));

  // A front cover named for every folder replaces the one there; a folder without it is told.
  result = run({"--cover", "front.jpg"});
  ASSERT_EQ(result.code, 0) << result.err;
  r = readback(b);
  ASSERT_EQ(r.covers.size(), 1u);
  EXPECT_EQ(r.covers[0], std::make_pair(3, png + "2"));
  EXPECT_EQ(r.title, "SOS");
  r = readback(a);
  EXPECT_EQ(r.covers.size(), 1u);
  EXPECT_EQ(r.title, "Waterloo");
  EXPECT_EQ(countlines(result.err, a), 1u) << result.err;
  EXPECT_TRUE(contains(result.err, media.file("one/front.jpg"))) << result.err;
  EXPECT_EQ(countlines(result.err, b), 0u) << result.err;

  // No folder has the picture: each file is told, and each still gets its fields.
  result = run({"--split", "artist,title", "--cover", "missing.jpg"});
  ASSERT_EQ(result.code, 0) << result.err;
  EXPECT_EQ(countlines(result.err, a), 1u) << result.err;
  EXPECT_EQ(countlines(result.err, b), 1u) << result.err;
  EXPECT_EQ(readback(a).title, "ABBA");
  EXPECT_EQ(readback(b).title, "ABBA");
}

// A FLAC file has no simple tag: its comments are written, and the note that the simple tag
// could not be saved reaches stderr in lines of its own (no CR that would print over them).
TEST_F(TagFromNamesCli, FlacGetsItsCommentsAndTheNoteOnTheSimpleTag) {
  const std::string file = put("Waterloo - ABBA.flac", flac("Old"));
  const RRun result = run({"--split", "title,artist"});
  ASSERT_EQ(result.code, 0) << result.err;
  EXPECT_EQ(result.out, "tags " + file + " (Titel: Waterloo; Artist: ABBA)\n");
  const RRead r = readback(file);
  EXPECT_EQ(r.title, "Waterloo");
  EXPECT_EQ(r.artist, "ABBA");
  EXPECT_TRUE(contains(result.err, file +
                                       "\n>Es ist ein Fehler beim Speichern des Tags (V1/simple) "
                                       "aufgetreten:\n ("))
      << result.err;
  EXPECT_FALSE(contains(result.err, "\r")) << result.err;
}

// The dry run lists what the run does and changes nothing; the plan without --yes is the same
// with exit 2; undo restores every file byte for byte.
TEST_F(TagFromNamesCli, DryRunEqualsTheRunAndUndoRestoresTheBytes) {
  put("Waterloo - ABBA.mp3", mp3({.artist = "Old", .album = "Kept", .title = "Old"}));
  put("sub/SOS - ABBA.mp3", mp3({.artist = "Old", .title = "Old", .track = "4"}));
  put("sub/Song - Band.flac", flac("Old"));
  const auto before = tree();
  const std::vector<std::string> args = {"tag",          "from-names", "--split",
                                         "title,artist", "--genre",    "Pop"};
  const RRun dry = test::runkbcli(with(args, {"--dry-run", media.path()}));
  ASSERT_EQ(dry.code, 0) << dry.err;
  EXPECT_EQ(tree(), before);
  EXPECT_EQ(countlines(dry.out, "tags "), 3u) << dry.out;
  const RRun plan = test::runkbcli(with(args, {media.path()}));
  EXPECT_EQ(plan.code, 2);
  EXPECT_EQ(plan.out, dry.out);
  EXPECT_TRUE(contains(plan.err, "--yes")) << plan.err;
  EXPECT_EQ(tree(), before);

  const RRun real = test::runkbcli(with(args, {"--yes", media.path()}));
  ASSERT_EQ(real.code, 0) << real.err;
  EXPECT_EQ(real.out, dry.out);
  EXPECT_TRUE(contains(real.err, "kestrelbox-cli tag from-names: journal ")) << real.err;
  for (const auto& [name, bytes] : tree())
    if (bytes != "<folder>") {
      EXPECT_NE(bytes, before.at(name)) << name;
    }

  const RRun list = test::runkbcli({"undo", "--list"});
  EXPECT_TRUE(contains(list.out, "tag from-names  3 operations")) << list.out;
  const RRun undo = test::runkbcli({"undo", "--yes"});
  ASSERT_EQ(undo.code, 0) << undo.err;
  EXPECT_EQ(countlines(undo.out, "undo restore tags "), 3u) << undo.out;
  EXPECT_EQ(tree(), before);
}

// What mutagen reads from the files written: the fields of both tags and the cover.
TEST_F(TagFromNamesCli, MutagenReadsTheWrittenTags) {
  std::string unused;
  if (!runprocess(std::vector<std::string>{"/usr/bin/python3", "-c", "import mutagen"}, unused,
                  10000))
    GTEST_SKIP() << "mutagen is not installed";
  const std::string file = put("Waterloo - ABBA.mp3", mp3({.artist = "Old"}));
  test::writefile(media.file("cover.png"), png);
  const RRun result = run({"--split", "title,artist", "--album", "Arrival", "--year", "1974",
                           "--genre", "Pop", "--cover", "auto"});
  ASSERT_EQ(result.code, 0) << result.err;
  const std::string out = test::runtool(
      {"/usr/bin/python3", "-c",
       "import sys, mutagen.id3 as m\n"
       "t = m.ID3(sys.argv[1])\n"
       "print(t['TIT2'].text[0], t['TPE1'].text[0], t['TALB'].text[0], t['TCON'].genres[0])\n"
       "print(str(t.getall('TDRC')[0].text[0]) if t.getall('TDRC') else t['TYER'].text[0])\n"
       "p = t.getall('APIC')\n"
       "print(len(p), int(p[0].type), p[0].mime, len(p[0].data))\n"
       "v1 = m.ParseID3v1(open(sys.argv[1], 'rb').read()[-128:])\n"
       "print(v1['TIT2'].text[0], v1['TPE1'].text[0], v1['TALB'].text[0])\n",
       file});
  EXPECT_EQ(out, "Waterloo ABBA Arrival Pop\n1974\n1 3 image/png " + std::to_string(png.size()) +
                     "\nWaterloo ABBA Arrival\n");
}

// What a user can get wrong is refused with 2 before a folder is read: nothing printed on
// stdout, nothing changed, not even the data folder made.
TEST_F(TagFromNamesCli, WrongUsageExitsWith2AndReadsNothing) {
  const std::string file = put("Waterloo - ABBA.mp3", mp3({.artist = "Old"}));
  const auto before = tree();
  const std::string m = media.path();
  refused(
      {"tag", "from-names"},
      {
          {{"--split", "title,composer", "--yes", m}, "unknown field 'composer'"},
          {{"--split", "title,artist,album,year,genre", "--yes", m}, "at most 4 fields"},
          {{"--split", "", "--yes", m}, "unknown field ''"},
          {{"--sep1", "ab", "--yes", m}, "--sep1 takes one character"},
          {{"--sep2", "--", "--yes", m}, "--sep2 takes one character"},
          {{"--fallback", "Title", "--yes", m}, "unknown field 'Title'"},
          {{"--genre", std::string(26, 'g'), "--yes", m}, "--genre takes at most 25 characters"},
          {{"--rating", "0", "--yes", m}, "--rating takes 1 to 5"},
          {{"--rating", "6", "--yes", m}, "--rating takes 1 to 5"},
          {{"--rating", "x", "--yes", m}, "--rating takes 1 to 5"},
          {{"--rating", "3", "--no-advanced", "--yes", m}, "--rating needs the advanced tag"},
          {{"--rating", "3", "--kill-advanced", "--yes", m}, "--rating needs the advanced tag"},
          {{"--groups", "Party", "--yes", m}, "--groups goes with --rating"},
          {{"--cover", "", "--yes", m}, "--cover takes a picture file or auto"},
          {{"--cover", "auto", "--no-advanced", "--yes", m}, "--cover needs the advanced tag"},
          {{"--cover", "/nowhere/front.jpg", "--yes", m},
           "no such picture file: /nowhere/front.jpg"},
          {{"--yes", m}, "nothing to write"},
          {{"--album", "", "--yes", m}, "nothing to write"},
          {{"--dry-run", "--yes", m}, "not both"},
          {{"--yes"}, "at least one folder"},
          {{"--yes", file}, "not a folder: "},
          {{"--title", "T", "--yes", m}, "unknown option: --title"},
      },
      true);
  // A 25-character genre of letters beyond ASCII is within the limit.
  std::string genre;
  for (int k = 0; k < 25; ++k) genre += "\xC3\xBC";
  EXPECT_EQ(test::runkbcli({"tag", "from-names", "--genre", genre, "--dry-run", m}).code, 0);
}

// The start checks refuse with their texts and exit 2: no files, a missing separator before a
// chosen field.
TEST_F(TagFromNamesCli, TheStartChecksRefuseWithTheirTexts) {
  test::TTempDir empty;
  put("Waterloo - ABBA.mp3", mp3({.artist = "Old"}));
  refused({"tag", "from-names"},
          {
              {{"--genre", "Pop", "--yes", empty.path()},
               "Es muß mindestens ein zu bearbeitendes Laufwerk angegeben werden!"},
              {{"--split", "title,artist", "--sep1", "", "--yes", media.path()},
               "Einer der benötigten Separatoren wurde nicht angegeben !"},
              {{"--split", "title,artist,album", "--sep2", "", "--yes", media.path()},
               "Einer der benötigten Separatoren wurde nicht angegeben !"},
          },
          false);
}

}  // namespace
}  // namespace kb
