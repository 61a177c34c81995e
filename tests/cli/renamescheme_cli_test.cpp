#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "cli/organisetree.h"
#include "foundation/fileprimitives.h"
#include "foundation/settings.h"
#include "foundation/toolbox.h"
#include "platform/process.h"
#include "support/testsupport.h"
#include "tags/filetags.h"

// Editing file names and tag fields by a scheme through the command line: the scheme's result on
// a text (--test), renames as the dry run lists them, a tag field written and read back, a field
// that stays, a step that fails on a field, undo, and the invocations refused before anything
// is read.
namespace kb {
namespace {

using RRun = test::RCliRun;
using test::organise::contains;
using test::organise::countlines;
using test::organise::lines;
using test::organise::mp3;
using test::organise::RMp3Tags;
using test::organise::with;

constexpr const char* suggested = "(01) - [Testartist] _ (02) _ Testtitel - 03{}";

RRun schemetest(const std::string& text, const std::vector<std::string>& steps) {
  return test::runkbcli(with({"rename", "scheme", "--test", text}, steps));
}

std::filesystem::file_time_type mtime(const std::string& file) {
  return std::filesystem::last_write_time(file);
}

class RenameSchemeCli : public test::organise::TOrganiseTree {
 protected:
  RRun scheme(const std::vector<std::string>& args) {
    return test::runkbcli(with(with({"rename", "scheme"}, args), {media.path()}));
  }
  // The file's modification time set back an hour, so that a rewrite shows.
  void age(const std::string& file) {
    std::filesystem::last_write_time(file, mtime(file) - std::chrono::hours(1));
  }
  std::string v2title(const std::string& file) {
    TFileTags tags;
    tags.loadfromfile(file, true);
    return tags.advanced().supportedtags().Title;
  }
  std::string v1title(const std::string& file) {
    TFileTags tags;
    tags.loadfromfile(file, true);
    return tags.simple().supportedtags().Title;
  }
};

// --test prints the scheme's result on the text and nothing else; the steps work in their fixed
// order whatever the order of the options, positions count characters, and each option reaches
// its step with its parameters.
TEST(RenameSchemeTest, TestPrintsTheSchemesResultOnTheText) {
  test::TTempDir data;
  test::TEnvVar appdata("APPDATA", data.path().c_str());
  struct RCase {
    std::string text;
    std::vector<std::string> steps;
    std::string result;
  } const cases[] = {
      {suggested,
       {"--unbracket", "numbers", "anywhere"},
       "01 - [Testartist] _ 02 _ Testtitel - 03{}"},
      {suggested,
       {"--unbracket", "numbers", "front"},
       "01 - [Testartist] _ (02) _ Testtitel - 03{}"},
      {suggested,
       {"--unbracket", "empty", "anywhere"},
       "(01) - [Testartist] _ (02) _ Testtitel - 03"},
      {suggested, {"--separators-to", "-"}, "(01) - [Testartist] - (02) - Testtitel - 03{}"},
      {"Track 7", {"--number-digits", "first", "3"}, "Track 007"},
      {"0007", {"--number-digits", "last", "2"}, "07"},
      {"1234", {"--number-digits", "every", "2"}, "1234"},
      {"1-02-3", {"--number-digits", "every", "2"}, "01-02-03"},
      {"CD1 - 03", {"--number-sub", "last", "5"}, "CD1 - -2"},
      {"CD1 - 03", {"--number-add", "first", "65000"}, "CD65001 - 03"},
      {"2147483646 x", {"--number-add", "every", "1"}, "2147483647 x"},
      {"MyFavouriteSong", {"--before-capitals", "-"}, "-My-Favourite-Song"},
      {"x-AB", {"--before-capitals", "-"}, "x-AB"},
      {"über den wolken", {"--case", "every-word"}, "Über Den Wolken"},
      {"HELLO WORLD", {"--case", "first-word"}, "Hello world"},
      {"Artist - Title", {"--swap-first-last"}, "Title - Artist"},
      {"A_B~C", {"--swap-first-last"}, "C - B - A"},
      {"Song www.x.de live", {"--remove-links"}, "Song live"},
      {"Song (live) x", {"--remove-between", "(", ")"}, "Song  x"},
      {"(live) Song", {"--remove-between", "(", ")"}, "(live) Song"},
      {"AbbA", {"--replace-char", "every", "a", "-"}, "-bb-"},
      {"AbbA", {"--replace-char", "last", "b", "x"}, "AbxA"},
      {"AbbA", {"--replace-char", "every", "a", "-", "--replace-char-case"}, "AbbA"},
      {"A FEAT. B", {"--replace-text", "feat.", "ft."}, "A ft. B"},
      {"A FEAT. B", {"--replace-text-case", "--replace-text", "feat.", "ft."}, "A FEAT. B"},
      {"a:b:c", {"--replace-text", ":", ""}, "abc"},
      {"Intro 12 x", {"--remove-before-number"}, "12 x"},
      {"Intro 12 x", {"--remove-from-number"}, "Intro"},
      {"1 a 2 b 3", {"--remove-number", "last"}, "1 a 2 b"},
      {"a   b", {"--single-spaces"}, "a b"},
      {"Größe", {"--delete-char", "3", ""}, "Grße"},
      {"Größe", {"--delete-char", "3", "ß"}, "Größe"},
      {"Größe", {"--insert-after", "4", "–"}, "Größ–e"},
      {"Größe", {"--insert-after", "0", "x"}, "xGröße"},
      {"song", {"--add", "end", ".live", "--case", "upper"}, "SONG.live"},
      {"song", {"--add", "front", "01 "}, "01 song"},
      // Steps 3 and 13 in both orders: the separators go first, the added text stays.
      {"a-b", {"--add", "end", "-x", "--separators-to", "_"}, "a_b-x"},
      {"a-b", {"--separators-to", "_", "--add", "end", "-x"}, "a_b-x"},
      // Steps 6, 7, 12 and 17 given backwards.
      {"track 9 http://x.y End",
       {"--remove-links", "--case", "every-word", "--number-digits", "first", "3", "--number-add",
        "first", "1"},
       "Track 010 End"},
      {"track 9 http://x.y End",
       {"--number-add", "first", "1", "--number-digits", "first", "3", "--case", "every-word",
        "--remove-links"},
       "Track 010 End"},
      // A text with nothing left after the steps prints an empty line.
      {"123", {"--remove-number", "every"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + " " + c.steps.front());
    const RRun run = schemetest(c.text, c.steps);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, c.result + "\n");
    EXPECT_EQ(run.err, "");
  }
  EXPECT_TRUE(std::filesystem::is_empty(data.path()));
}

// A number beyond 32 bits, before or after the arithmetic, fails the scheme: the page's message
// on stderr, nothing on stdout, exit 1.
TEST(RenameSchemeTest, ANumberBeyond32BitsFailsTheScheme) {
  const std::vector<std::vector<std::string>> cases = {
      {"3000000000 x", "--number-add", "first", "1"},
      {"2147483647", "--number-add", "last", "1"},
      {"2147483648", "--number-sub", "every", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.front());
    const RRun run = schemetest(c.front(), {c.begin() + 1, c.end()});
    EXPECT_EQ(run.code, 1) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("Fehler beim Ändern des Dateinamens! ()\n", 0), 0u) << run.err;
  }
}

// The real run renames exactly as the dry run listed: only the name part goes through the
// scheme, the extension of the file name stays (none stays none), a full stop in a folder is no
// extension, a name that does not change is left alone, and a taken name is not replaced.
TEST_F(RenameSchemeCli, TheRunRenamesAsTheDryRunListed) {
  put("Track 7.flac", "fLaC" + std::string(64, '\0'));
  put("CD.1/Track 8.mp3", mp3({.title = "x"}));
  put("CD.1/Track 9", "no extension");
  put("Track 12.mp3", mp3({.title = "y"}));
  put("Track 3.mp3", mp3({.title = "z"}));
  put("Track 03.mp3", mp3({.title = "taken"}));
  const auto before = tree();
  const std::vector<std::string> steps = {"--target", "name", "--number-digits",
                                          "first",    "2",    "--all-types"};
  const RRun dry = scheme(with(steps, {"--dry-run"}));
  ASSERT_EQ(dry.code, 0) << dry.err;
  EXPECT_EQ(tree(), before);
  const auto rename = [&](const std::string& from, const std::string& to) {
    return "rename " + media.file(from) + " -> " + media.file(to);
  };
  // One line each, in the order the folders were read; the taken name is refused in the dry
  // run as in the real one.
  const std::set<std::string> renames = {rename("Track 7.flac", "Track 07.flac"),
                                         rename("CD.1/Track 8.mp3", "CD.1/Track 08.mp3"),
                                         rename("CD.1/Track 9", "CD.1/Track 09")};
  std::set<std::string> listed;
  for (const auto& line : lines(dry.out))
    if (line.rfind("rename ", 0) == 0) listed.insert(line);
  EXPECT_EQ(listed, renames) << dry.out;
  EXPECT_EQ(countlines(dry.out, "FAILED " + rename("Track 3.mp3", "Track 03.mp3") + " ("), 1u)
      << dry.out;
  EXPECT_EQ(lines(dry.out).size(), 4u) << dry.out;

  const RRun plan = scheme(steps);
  EXPECT_EQ(plan.code, 2);
  EXPECT_EQ(plan.out, dry.out);
  EXPECT_EQ(tree(), before);

  const RRun run = scheme(with(steps, {"--yes"}));
  EXPECT_EQ(run.code, 1) << run.err;
  EXPECT_EQ(run.out, dry.out);
  EXPECT_TRUE(contains(run.err, "kestrelbox-cli rename scheme: journal ")) << run.err;
  const auto after = tree();
  EXPECT_EQ(after.at("Track 07.flac"), before.at("Track 7.flac"));
  EXPECT_EQ(after.at("CD.1/Track 08.mp3"), before.at("CD.1/Track 8.mp3"));
  EXPECT_EQ(after.at("CD.1/Track 09"), before.at("CD.1/Track 9"));
  EXPECT_EQ(after.at("Track 12.mp3"), before.at("Track 12.mp3"));
  // The taken name is refused and logged; both files stay as they were.
  EXPECT_EQ(after.at("Track 3.mp3"), before.at("Track 3.mp3"));
  EXPECT_EQ(after.at("Track 03.mp3"), before.at("Track 03.mp3"));
  EXPECT_TRUE(contains(run.err, "Fehler beim Umbenennen zu Track 03.mp3")) << run.err;
  EXPECT_EQ(after.size(), before.size());
}

// A character no file name may hold becomes the replacement character of the settings.
TEST_F(RenameSchemeCli, TheSettingsReplaceACharacterANameCannotHold) {
  forcefolder(data.file("Kestrelbox"));
  test::writefile(settingsfilename(data.file("Kestrelbox")),
                  "\xEF\xBB\xBF[KONFIG]\r\nReplaceFileChar=+\r\n");
  const std::string file = put("AC-DC.mp3", mp3({.title = "x"}));
  const RRun run = scheme({"--target", "name", "--replace-char", "first", "-", "/", "--yes"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "rename " + file + " -> " + media.file("AC+DC.mp3") + "\n");
  EXPECT_EQ(names(), std::vector<std::string>{"AC+DC.mp3"});
}

// A tag field run writes the new value into both tags; the dry run lists the files the real run
// writes; a file whose field stays is not touched, and no name changes.
TEST_F(RenameSchemeCli, ATitleRunWritesBothTags) {
  const std::string a = put("a.mp3", mp3({.artist = "ABBA", .title = "waterloo_live"}));
  const std::string b = put("b.mp3", mp3({.artist = "ABBA", .title = "Sos"}));
  const std::vector<std::string> steps = {"--target", "title",  "--replace-text", "_live",
                                          " (live)",  "--case", "first-word"};
  const auto before = tree();
  const RRun dry = scheme(with(steps, {"--dry-run"}));
  ASSERT_EQ(dry.code, 0) << dry.err;
  EXPECT_EQ(tree(), before);
  EXPECT_EQ(dry.out, "tags " + a + " (Titel: Waterloo (live))\n") << dry.out;
  const RRun run = scheme(with(steps, {"--yes"}));
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, dry.out);
  const auto after = tree();
  EXPECT_EQ(after.at("b.mp3"), before.at("b.mp3"));
  EXPECT_NE(after.at("a.mp3"), before.at("a.mp3"));
  EXPECT_EQ(after.size(), before.size());
  EXPECT_EQ(v2title(a), "Waterloo (live)");
  EXPECT_EQ(v1title(a), "Waterloo (live)");
}

// What mutagen reads from a file whose title the scheme edited: both tags.
TEST_F(RenameSchemeCli, MutagenReadsTheEditedTitle) {
  std::string unused;
  if (!runprocess(std::vector<std::string>{"/usr/bin/python3", "-c", "import mutagen"}, unused,
                  10000))
    GTEST_SKIP() << "mutagen is not installed";
  const std::string a = put("a.mp3", mp3({.artist = "ABBA", .title = "waterloo_live"}));
  const RRun run = scheme(
      {"--target", "title", "--replace-text", "_LIVE", " (live)", "--case", "first-word", "--yes"});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string out =
      test::runtool({"/usr/bin/python3", "-c",
                     "import sys, mutagen.id3 as m\n"
                     "t = m.ID3(sys.argv[1])\n"
                     "v1 = m.ParseID3v1(open(sys.argv[1], 'rb').read()[-128:])\n"
                     "print(t['TIT2'].text[0], '|', t['TPE1'].text[0], '|', v1['TIT2'].text[0])\n",
                     a});
  EXPECT_EQ(out, "Waterloo (live) | ABBA | Waterloo (live)\n");
}

// A field the scheme leaves as it is is not written (bytes and time stay); with --always-write
// it is written back.
TEST_F(RenameSchemeCli, AFieldThatStaysIsWrittenOnlyWhenAsked) {
  const std::string file = put("a.mp3", mp3({.artist = "ABBA", .title = "Waterloo"}));
  age(file);
  const auto bytes = test::readfile(file);
  const auto time = mtime(file);
  const std::vector<std::string> steps = {"--target", "title", "--case", "first-word"};
  const RRun run = scheme(with(steps, {"--yes"}));
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(test::readfile(file), bytes);
  EXPECT_EQ(mtime(file), time);

  const RRun always = scheme(with(steps, {"--always-write", "--yes"}));
  ASSERT_EQ(always.code, 0) << always.err;
  EXPECT_EQ(always.out, "tags " + file + " (Titel: Waterloo)\n");
  EXPECT_GT(mtime(file), time);
  EXPECT_EQ(v2title(file), "Waterloo");
  EXPECT_EQ(v1title(file), "Waterloo");
}

// A step that fails on a tag field keeps the old value: the failure is told on stderr with the
// file, nothing is written, and the other files are edited.
TEST_F(RenameSchemeCli, AFailedStepKeepsTheFieldAndWritesNothing) {
  const std::string big = put("a.mp3", mp3({.artist = "ABBA", .title = "Take 3000000000"}));
  const std::string small = put("b.mp3", mp3({.artist = "ABBA", .title = "Take 7"}));
  age(big);
  const auto bytes = test::readfile(big);
  const auto time = mtime(big);
  for (const char* mode : {"--dry-run", "--yes"}) {
    SCOPED_TRACE(mode);
    const RRun run = scheme({"--target", "title", "--number-add", "last", "1", mode});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(contains(run.err, "\n" + big + "\n>Fehler beim Ändern des Tags! (Take 3000000000)"))
        << run.err;
    EXPECT_EQ(run.out, "skip " + big + " (Fehler beim Ändern des Tags! (Take 3000000000))\ntags " +
                           small + " (Titel: Take 8)\n");
    EXPECT_EQ(test::readfile(big), bytes);
    EXPECT_EQ(mtime(big), time);
  }
  EXPECT_EQ(v2title(big), "Take 3000000000");
  EXPECT_EQ(v2title(small), "Take 8");
}

// Undo names the runs and takes them back newest first: the names, then the tags, byte for
// byte.
TEST_F(RenameSchemeCli, UndoRestoresNamesAndTags) {
  put("01 waterloo.mp3", mp3({.artist = "ABBA", .album = "Arrival", .title = "waterloo"}));
  put("sub/02 sos.mp3", mp3({.artist = "abba", .album = "arrival", .title = "sos"}));
  const auto before = tree();
  const RRun tags = scheme({"--target", "album", "--case", "upper", "--yes"});
  ASSERT_EQ(tags.code, 0) << tags.err;
  EXPECT_EQ(countlines(tags.out, "tags "), 2u) << tags.out;
  const RRun names = scheme({"--target", "name", "--remove-before-number", "--number-add", "every",
                             "10", "--case", "every-word", "--yes"});
  ASSERT_EQ(names.code, 0) << names.err;
  EXPECT_EQ(names.out, "rename " + media.file("01 waterloo.mp3") + " -> " +
                           media.file("11 Waterloo.mp3") + "\nrename " +
                           media.file("sub/02 sos.mp3") + " -> " + media.file("sub/12 Sos.mp3") +
                           "\n");
  ASSERT_NE(tree(), before);

  const RRun list = test::runkbcli({"undo", "--list"});
  ASSERT_EQ(list.code, 0) << list.err;
  EXPECT_EQ(countlines(list.out, ""), 2u) << list.out;
  for (const auto& line : lines(list.out))
    if (!line.empty()) {
      EXPECT_TRUE(contains(line, "rename scheme  2 operations")) << list.out;
    }
  for (int k = 0; k < 2; ++k) {
    const RRun undo = test::runkbcli({"undo", "--yes"});
    ASSERT_EQ(undo.code, 0) << undo.err;
    EXPECT_TRUE(contains(undo.err, "rename scheme")) << undo.err;
  }
  EXPECT_EQ(tree(), before);
}

// What a user can get wrong is refused with 2 before a folder is read: nothing on stdout,
// nothing changed, not even the data folder made.
TEST_F(RenameSchemeCli, WrongUsageExitsWith2AndReadsNothing) {
  put("a.mp3", mp3({.artist = "ABBA", .title = "Waterloo"}));
  const std::string m = media.path();
  const std::vector<std::string> name = {"--target", "name"};
  refused(
      {"rename", "scheme"},
      {
          {{"--yes", m}, "--target or --test is needed"},
          {{"--target", "name", "--yes", m}, "no step given"},
          {{"--test", "x"}, "no step given"},
          {{"--target", "genre", "--single-spaces", "--yes", m},
           "--target takes name, title, artist, album, comment, not 'genre'"},
          {{"--target", "name", "--always-write", "--single-spaces", "--yes", m},
           "--always-write goes with a tag field"},
          {{"--test", "x", "--single-spaces", m}, "no PATH with it"},
          {{"--test", "x", "--single-spaces", "--yes"}, "no --yes with it"},
          {{"--test", "x", "--single-spaces", "--target", "title"}, "no --target with it"},
          {with(name, {"--single-spaces", "--single-spaces", "--yes", m}),
           "--single-spaces given twice"},
          {with(name, {"--replace-char", "each", "a", "b", "--yes", m}),
           "--replace-char takes first, last, every, not 'each'"},
          {with(name, {"--replace-char", "every", "ab", "b", "--yes", m}),
           "--replace-char takes one character, not 'ab'"},
          {with(name, {"--replace-char", "every", "a", "", "--yes", m}),
           "--replace-char takes one character, not ''"},
          {with(name, {"--replace-char-case", "--yes", m}),
           "--replace-char-case goes with --replace-char"},
          {with(name, {"--replace-text-case", "--single-spaces", "--yes", m}),
           "--replace-text-case goes with --replace-text"},
          {with(name, {"--replace-text", "", "x", "--yes", m}), "the text to replace must not"},
          {with(name, {"--separators-to", "--", "--yes", m}),
           "--separators-to takes one character or \"\", not '--'"},
          {with(name, {"--remove-between", "(", "", "--yes", m}), "the end text must not"},
          {with(name, {"--remove-before-number", "--remove-from-number", "--yes", m}),
           "--remove-before-number or --remove-from-number, not both"},
          {with(name, {"--number-add", "first", "1", "--number-sub", "first", "1", "--yes", m}),
           "--number-add or --number-sub, not both"},
          {with(name, {"--number-add", "first", "0", "--yes", m}),
           "--number-add takes a number from 1 to 65000, not '0'"},
          {with(name, {"--number-sub", "last", "65001", "--yes", m}),
           "--number-sub takes a number from 1 to 65000, not '65001'"},
          {with(name, {"--number-add", "first", "+5", "--yes", m}),
           "--number-add takes a number from 1 to 65000, not '+5'"},
          {with(name, {"--number-add", "first", "99999999999", "--yes", m}),
           "--number-add takes a number from 1 to 65000"},
          {with(name, {"--number-digits", "every", "10", "--yes", m}),
           "--number-digits takes a number from 1 to 9, not '10'"},
          {with(name, {"--number-digits", "every", "0", "--yes", m}),
           "--number-digits takes a number from 1 to 9, not '0'"},
          {with(name, {"--remove-number", "all", "--yes", m}),
           "--remove-number takes first, last, every, not 'all'"},
          {with(name, {"--unbracket", "numbers", "back", "--yes", m}),
           "--unbracket takes front, anywhere, not 'back'"},
          {with(name, {"--unbracket", "digits", "front", "--yes", m}),
           "--unbracket takes numbers, empty, all, not 'digits'"},
          {with(name, {"--before-capitals", "", "--yes", m}),
           "--before-capitals takes one character, not ''"},
          {with(name, {"--case", "title", "--yes", m}),
           "--case takes first-word, every-word, upper, lower, not 'title'"},
          {with(name, {"--add", "back", "x", "--yes", m}), "--add takes front, end, not 'back'"},
          {with(name, {"--add", "end", "", "--yes", m}), "--add: the text must not be empty"},
          {with(name, {"--insert-after", "100", "x", "--yes", m}),
           "--insert-after takes a number from 0 to 99, not '100'"},
          {with(name, {"--insert-after", "1", "", "--yes", m}),
           "--insert-after: the text must not be empty"},
          {with(name, {"--delete-char", "0", "", "--yes", m}),
           "--delete-char takes a number from 1 to 99, not '0'"},
          {with(name, {"--delete-char", "1", "ab", "--yes", m}),
           "--delete-char takes one character or \"\", not 'ab'"},
          {with(name, {"--single-spaces", "--dry-run", "--yes", m}), "not both"},
          {with(name, {"--single-spaces", "--yes"}), "at least one folder"},
          {with(name, {"--single-spaces", "--yes", media.file("missing")}), "not a folder: "},
          {with(name, {"--yes", m, "--add", "end"}), "'--add' needs a value"},
          {with(name, {"--sep1", "-", "--yes", m}), "unknown option: --sep1"},
      },
      true);
}

// The start check refuses an empty file list with the page's text.
TEST_F(RenameSchemeCli, AnEmptyFolderIsRefusedWithThePagesText) {
  refused({"rename", "scheme"},
          {{{"--target", "name", "--single-spaces", "--yes", media.path()},
            "Es muß mindestens ein zu bearbeitendes Laufwerk angegeben werden!"}},
          false);
}

}  // namespace
}  // namespace kb
