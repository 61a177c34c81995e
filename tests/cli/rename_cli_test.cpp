#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/organisetree.h"
#include "foundation/fileprimitives.h"
#include "foundation/settings.h"
#include "foundation/toolbox.h"
#include "support/testsupport.h"

// Renaming files after their tags through the command line: what the dry run, the plan and a
// real run print and do, a second run that finds nothing to do, the options that shape the
// names, undo, and the invocations refused before anything is read.
namespace kb {
namespace {

using RRun = test::RCliRun;
using test::organise::contains;
using test::organise::countlines;
using test::organise::lines;
using test::organise::mp3;
using test::organise::RMp3Tags;
using test::organise::with;

class RenameCli : public test::organise::TOrganiseTree {
 protected:
  // Two files whose tags name them alike, and one without a title.
  void collection() {
    put("a.mp3", mp3({.artist = "ABBA", .album = "Arrival", .title = "Waterloo"}));
    put("b.mp3", mp3({.artist = "ABBA", .album = "Other", .title = "Waterloo"}));
    put("c.mp3", mp3({.artist = "ABBA", .album = "Arrival"}));
  }
  std::string renameline(const std::string& from, const std::string& to) const {
    return "rename " + media.file(from) + " -> " + media.file(to);
  }
};

// The dry run lists the renames and changes nothing; the plan without --yes is the same list
// with exit 2; the real run does exactly what the dry run listed (the second file of a name
// gets a counter), names its journal, and a second run finds every file named already.
TEST_F(RenameCli, TheRunDoesWhatTheDryRunListedAndASecondRunNothing) {
  collection();
  const auto before = tree();
  const RRun dry = test::runkbcli({"rename", "from-tags", "--dry-run", media.path()});
  ASSERT_EQ(dry.code, 0) << dry.err;
  EXPECT_EQ(tree(), before);
  EXPECT_EQ(countlines(dry.out, renameline("a.mp3", "ABBA-Waterloo.mp3")), 1u) << dry.out;
  EXPECT_EQ(countlines(dry.out, renameline("b.mp3", "ABBA-Waterloo(1).mp3")), 1u) << dry.out;
  EXPECT_EQ(countlines(dry.out, "skip " + media.file("c.mp3") + " ("), 1u) << dry.out;
  EXPECT_EQ(lines(dry.out).size(), 3u) << dry.out;

  const RRun plan = test::runkbcli({"rename", "from-tags", media.path()});
  EXPECT_EQ(plan.code, 2) << plan.err;
  EXPECT_EQ(plan.out, dry.out);
  EXPECT_TRUE(contains(plan.err, "--yes")) << plan.err;
  EXPECT_EQ(tree(), before);

  const RRun run = test::runkbcli({"rename", "from-tags", "--yes", media.path()});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, dry.out);
  EXPECT_TRUE(contains(run.err, "kestrelbox-cli rename from-tags: journal ")) << run.err;
  const auto renamed = tree();
  EXPECT_EQ(renamed.size(), 3u);
  EXPECT_EQ(renamed.at("ABBA-Waterloo.mp3"), before.at("a.mp3"));
  EXPECT_EQ(renamed.at("ABBA-Waterloo(1).mp3"), before.at("b.mp3"));
  EXPECT_EQ(renamed.at("c.mp3"), before.at("c.mp3"));

  // The file named with its counter stays so, in a dry run and in a real one.
  for (const char* mode : {"--dry-run", "--yes"}) {
    SCOPED_TRACE(mode);
    const RRun again = test::runkbcli({"rename", "from-tags", mode, media.path()});
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(countlines(again.out, "rename "), 0u) << again.out;
    EXPECT_EQ(tree(), renamed);
  }
  // Only the first run changed anything: it is the one run undo can take back.
  const RRun list = test::runkbcli({"undo", "--list"});
  ASSERT_EQ(list.code, 0) << list.err;
  ASSERT_EQ(lines(list.out).size(), 1u) << list.out;
  EXPECT_TRUE(contains(list.out, "rename from-tags  2 operations")) << list.out;
}

// Undo names the run and takes every rename back, byte for byte; its JSON lines hold the
// renames the run did.
TEST_F(RenameCli, UndoPutsTheNamesBack) {
  collection();
  put("sub/x.mp3", mp3({.artist = "Queen", .title = "Innuendo"}));
  const auto before = tree();
  const RRun run = test::runkbcli({"rename", "from-tags", "--yes", "--json", media.path()});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(contains(run.out, "{\"op\":\"rename\",\"from\":\"" + media.file("sub/x.mp3") +
                                    "\",\"to\":\"" + media.file("sub/Queen-Innuendo.mp3") +
                                    "\",\"reason\":\"\",\"ok\":true}"))
      << run.out;
  ASSERT_NE(tree(), before);
  const RRun plan = test::runkbcli({"undo", "--dry-run"});
  ASSERT_EQ(plan.code, 0) << plan.err;
  EXPECT_TRUE(contains(plan.err, "rename from-tags")) << plan.err;
  EXPECT_EQ(countlines(plan.out, "undo rename back "), 3u) << plan.out;
  const RRun undo = test::runkbcli({"undo", "--yes"});
  ASSERT_EQ(undo.code, 0) << undo.err;
  EXPECT_EQ(tree(), before);
}

// The options reach the engine: fields and their order, separators (one character, also one
// that is more than one byte), blanks around them, fixed texts, a missing field, the character
// a name must hold (in the name, not in the folder), and the replacement character of the
// settings for a character no file name may hold.
TEST_F(RenameCli, TheOptionsShapeTheNames) {
  forcefolder(data.file("Kestrelbox"));
  test::writefile(settingsfilename(data.file("Kestrelbox")),
                  "\xEF\xBB\xBF[KONFIG]\r\nReplaceFileChar=_\r\n");
  const RMp3Tags tags{
      .artist = "AC/DC", .album = "Arrival", .title = "Waterloo", .track = "3", .year = "1974"};
  struct RCase {
    std::string file;  // below the media folder, each in a folder of its own
    std::vector<std::string> args;
    std::string target;  // the new name in the same folder; empty: the file is skipped
  } const cases[] = {
      {"1/x.mp3", {}, "AC_DC-Waterloo.mp3"},
      {"2/x.mp3", {"--spaced"}, "AC_DC - Waterloo.mp3"},
      {"3/x.mp3", {"--fields", "track,title"}, "03-Waterloo.mp3"},
      {"4/x.mp3",
       {"--fields", "album,year,title,artist", "--sep1", "_", "--sep2", "+", "--sep3",
        "\xE2\x80\x93"},
       "Arrival_1974+Waterloo\xE2\x80\x93"
       "AC_DC.mp3"},
      {"5/x.mp3",
       {"--fields", "title", "--prefix", "My ", "--suffix", " (live)"},
       "My Waterloo (live).mp3"},
      {"6/x.mp3", {"--fields", "title,comment"}, ""},
      {"7/x.mp3", {"--fields", "title,comment", "--allow-missing"}, "Waterloo.mp3"},
      {"8~/x.mp3", {"--only-if-char", "~"}, ""},
      {"9/x~.mp3", {"--only-if-char", "~"}, "AC_DC-Waterloo.mp3"},
      {"10/x.tar.mp3", {"--fields", "title"}, "Waterloo.mp3"},
      // A file without extension (whose tags no reader takes) in a folder with a full stop keeps
      // its folder and gets no extension.
      {"11.2/x", {"--prefix", "Named", "--allow-missing", "--all-types"}, "Named"},
  };
  for (const auto& c : cases) put(c.file, mp3(tags));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string file = media.file(c.file);
    const RRun run =
        test::runkbcli(with(with({"rename", "from-tags"}, c.args), {"--dry-run", ordnervon(file)}));
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string line =
        c.target.empty() ? "skip " + file + " ("
                         : "rename " + file + " -> " + ordnervon(file) + "/" + c.target + "\n";
    EXPECT_EQ(run.out.rfind(line, 0), 0u) << line << "\n" << run.out;
    EXPECT_EQ(lines(run.out).size(), 1u) << run.out;
  }
}

// What a user can get wrong is refused with 2 before a folder is read: nothing printed on
// stdout, nothing changed, not even the data folder made.
TEST_F(RenameCli, WrongUsageExitsWith2AndReadsNothing) {
  collection();
  const auto before = tree();
  const std::string m = media.path();
  refused({"rename", "from-tags"},
          {
              {{"--fields", "composer", "--yes", m}, "unknown field 'composer'"},
              {{"--fields", "title,Artist", "--yes", m}, "unknown field 'Artist'"},
              {{"--fields", "title,", "--yes", m}, "unknown field ''"},
              {{"--fields", "title,none", "--yes", m}, "unknown field 'none'"},
              {{"--fields", "track,title,artist,album,year", "--yes", m}, "at most 4 fields"},
              {{"--sep1", "ab", "--yes", m}, "--sep1 takes one character"},
              {{"--sep3", "\xE2\x80\x93\xE2\x80\x93", "--yes", m}, "--sep3 takes one character"},
              {{"--dry-run", "--yes", m}, "not both"},
              {{"--yes"}, "at least one folder"},
              {{"--yes", m, media.file("missing")}, "not a folder: "},
              {{"--yes", media.file("a.mp3")}, "not a folder: "},
              {{"--sep4", "-", "--yes", m}, "unknown option: --sep4"},
              {{"--yes", m, "--fields"}, "'--fields' needs a value"},
          },
          true);
  const RRun missing = test::runkbcli({"rename", m});
  EXPECT_EQ(missing.code, 2);
  EXPECT_TRUE(contains(missing.err, "kestrelbox-cli rename: unknown renaming '" + m + "'"))
      << missing.err;
  const RRun none = test::runkbcli({"rename"});
  EXPECT_EQ(none.code, 2);
  EXPECT_TRUE(contains(none.err, "kestrelbox-cli rename: which renaming? (from-tags, scheme)"))
      << none.err;
}

// The start checks refuse with their texts and exit 2: no files, a missing separator before a
// chosen field, and a repair character that is not one character.
TEST_F(RenameCli, TheStartChecksRefuseWithTheirTexts) {
  test::TTempDir empty;
  collection();
  const auto before = tree();
  const std::string m = media.path();
  refused(
      {"rename", "from-tags"},
      {
          {{"--yes", empty.path()},
           "Es muß mindestens ein zu bearbeitendes Laufwerk angegeben werden!"},
          {{"--sep1", "", "--yes", m}, "Einer der benötigten Separatoren wurde nicht angegeben !"},
          {{"--fields", "artist,title,album", "--sep2", "", "--yes", m},
           "Einer der benötigten Separatoren wurde nicht angegeben !"},
          {{"--only-if-char", "~~", "--yes", m},
           "Für die Option \"Nur Dateinamensreparatur\" müssen Sie genau ein Zeichen wählen!"},
          {{"--only-if-char", "", "--yes", m},
           "Für die Option \"Nur Dateinamensreparatur\" müssen Sie genau ein Zeichen wählen!"},
      },
      false);
  // An empty separator before a field that is not chosen is no error.
  const RRun unused = test::runkbcli({"rename", "from-tags", "--sep2", "", "--dry-run", m});
  EXPECT_EQ(unused.code, 0) << unused.err;
}

// A tag that cannot be read is told on stderr after the run, with the file, by every
// organising command that reads tags, in the dry run as in the plan.
TEST_F(RenameCli, AnUnreadableTagIsToldOnStderr) {
  // A FLAC file too short to hold its stream information.
  const std::string file = put("Waterloo - ABBA.flac", "fLaC" + std::string(100, '\0'));
  put("b.mp3", mp3({.artist = "ABBA", .title = "SOS"}));
  const auto before = tree();
  const std::vector<std::vector<std::string>> commands = {
      {"sort", "tags", "--by", "artist", "--dry-run"},
      {"rename", "from-tags", "--dry-run"},
      {"rename", "from-tags"},
      {"tag", "from-names", "--split", "title,artist", "--dry-run"},
  };
  for (const auto& command : commands) {
    SCOPED_TRACE(command[0] + " " + command[1] + " " + command.back());
    const RRun run = test::runkbcli(with(command, {media.path()}));
    EXPECT_EQ(run.code, command.back() == "--dry-run" ? 0 : 2) << run.err;
    EXPECT_TRUE(contains(run.err, "\n" + file + "\n>Fehler beim Laden des Tag ")) << run.err;
    EXPECT_EQ(tree(), before);
  }
}

}  // namespace
}  // namespace kb
