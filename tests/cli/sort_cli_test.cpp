#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cli/organisetree.h"
#include "foundation/fileprimitives.h"
#include "foundation/settings.h"
#include "foundation/toolbox.h"
#include "json.h"
#include "support/testsupport.h"

// Sorting into folders and taking it back through the command line: what a dry run and a plan
// print and leave alone, what a real run moves and what undo puts back.
namespace kb {
namespace {

using RRun = test::RCliRun;
using test::organise::contains;
using test::organise::countlines;
using test::organise::lines;
using test::organise::with;

class SortCli : public test::organise::TOrganiseTree {
 protected:
  // A file of the media folder with its tags, the title its name, which makes each file's bytes
  // its own.
  std::string make(const std::string& name, const std::string& artist,
                   const std::string& album = "Album") {
    return put(name, test::organise::mp3({.artist = artist, .album = album, .title = name}));
  }
  // Three files by file name and by artist: two of "Abba", one of "Solo".
  void collection() {
    make("Abba - One.mp3", "Abba");
    make("Abba - Two.mp3", "Abba");
    make("Solo - Alone.mp3", "Solo");
  }
};

const std::vector<std::vector<std::string>>& sorts() {
  static const std::vector<std::vector<std::string>> commands = {
      {"sort", "names"},
      {"sort", "tags", "--by", "artist"},
  };
  return commands;
}

// The dry run prints the moves the run would do, one per line, and changes nothing: the lone
// file of its folder is deferred and stays.
TEST_F(SortCli, TheDryRunListsTheMovesAndChangesNothing) {
  collection();
  const auto before = tree();
  for (const auto& command : sorts()) {
    SCOPED_TRACE(command[1]);
    const RRun run = test::runkbcli(with(command, {"--dry-run", media.path()}));
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(tree(), before);
    const std::string folder = media.file("Abba");
    EXPECT_EQ(countlines(run.out, "mkdir " + folder), 1u) << run.out;
    for (const char* name : {"Abba - One.mp3", "Abba - Two.mp3"})
      EXPECT_EQ(countlines(run.out, "move " + media.file(name) + " -> " + folder + "/" + name), 1u)
          << run.out;
    EXPECT_EQ(countlines(run.out, "move "), 2u) << run.out;
    EXPECT_EQ(countlines(run.out, "move " + media.file("Solo")), 0u) << run.out;
    EXPECT_EQ(countlines(run.out, "mkdir " + media.file("Solo")), 0u) << run.out;
    EXPECT_EQ(countlines(run.out, "defer " + media.file("Solo - Alone.mp3")), 1u) << run.out;
    // No journal was written: there is nothing to take back.
    const RRun list = test::runkbcli({"undo", "--list"});
    ASSERT_EQ(list.code, 0) << list.err;
    EXPECT_EQ(list.out, "");
  }
}

// The JSON lines are valid for any file name: a quote is escaped, a name that is not UTF-8
// keeps its bytes in the "_b64" member.
TEST_F(SortCli, TheDryRunsJsonLinesHoldAnyFileName) {
  const std::string quoted = make("Ab\"ba - One.mp3", "Ab\"ba");
  make("Ab\"ba - Two.mp3", "Ab\"ba");
  const std::string latin = make("Zed - \xE9t\xE9.mp3", "Zed");
  make("Zed - b.mp3", "Zed");
  const auto before = tree();
  const RRun run = test::runkbcli({"sort", "names", "--dry-run", "--json", media.path()});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(tree(), before);
  EXPECT_TRUE(cli::TJson::isutf8(run.out));
  std::size_t moves = 0;
  for (const auto& line : lines(run.out)) {
    if (line.empty()) continue;
    EXPECT_EQ(line.rfind("{\"op\":\"", 0), 0u) << line;
    EXPECT_EQ(line.back(), '}') << line;
    for (const char* member : {"\"from\":", "\"to\":", "\"reason\":"})
      EXPECT_TRUE(contains(line, member)) << line;
    if (contains(line, "{\"op\":\"move\"")) ++moves;
  }
  EXPECT_EQ(moves, 4u) << run.out;
  EXPECT_TRUE(contains(run.out, cli::TJson::quotepath("from", quoted))) << run.out;
  EXPECT_TRUE(contains(run.out, "Ab\\\"ba - One.mp3")) << run.out;
  EXPECT_TRUE(contains(run.out, cli::TJson::quotepath("from", latin))) << run.out;
  EXPECT_TRUE(contains(run.out, "\"from_b64\":\"" + cli::TJson::base64(latin) + "\"")) << run.out;
}

// Without --yes or --dry-run the command prints the plan (the dry run's list), moves nothing
// and exits with 2.
TEST_F(SortCli, WithoutYesThePlanIsPrintedAndNothingMoves) {
  collection();
  const auto before = tree();
  for (const auto& command : sorts()) {
    SCOPED_TRACE(command[1]);
    const RRun dry = test::runkbcli(with(command, {"--dry-run", media.path()}));
    ASSERT_EQ(dry.code, 0) << dry.err;
    const RRun plan = test::runkbcli(with(command, {media.path()}));
    EXPECT_EQ(plan.code, 2) << plan.err;
    EXPECT_EQ(plan.out, dry.out);
    EXPECT_TRUE(contains(plan.err, "--yes")) << plan.err;
    EXPECT_EQ(tree(), before);
  }
}

// A real run moves what the dry run listed and names its journal; undo shows its plan without
// changing anything, then puts the tree back byte for byte, the folders made removed.
TEST_F(SortCli, YesMovesAndUndoPutsTheTreeBack) {
  collection();
  make("sub/Abba - Three.mp3", "Abba");
  make("sub/Abba - Four.mp3", "Abba");
  const auto before = tree();
  for (const auto& command : sorts()) {
    SCOPED_TRACE(command[1]);
    const RRun dry = test::runkbcli(with(command, {"--dry-run", media.path()}));
    ASSERT_EQ(dry.code, 0) << dry.err;
    const RRun run = test::runkbcli(with(command, {"--yes", media.path()}));
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, dry.out);
    EXPECT_TRUE(contains(run.err, "journal ")) << run.err;
    const auto sorted = tree();
    for (const char* name : {"Abba/Abba - One.mp3", "Abba/Abba - Two.mp3",
                             "sub/Abba/Abba - Three.mp3", "sub/Abba/Abba - Four.mp3"})
      EXPECT_EQ(sorted.count(name), 1u) << name;
    EXPECT_EQ(sorted.count("Abba - One.mp3"), 0u);
    EXPECT_EQ(sorted.at("Abba/Abba - One.mp3"), before.at("Abba - One.mp3"));
    EXPECT_EQ(sorted.count("Solo - Alone.mp3"), 1u);

    // The newest run comes first.
    const RRun list = test::runkbcli({"undo", "--list"});
    ASSERT_EQ(list.code, 0) << list.err;
    ASSERT_FALSE(list.out.empty());
    const std::string newest = lines(list.out).front();
    EXPECT_TRUE(contains(newest, command[0] + " " + command[1])) << list.out;
    EXPECT_FALSE(contains(newest, "undone")) << list.out;

    const RRun plan = test::runkbcli({"undo", "--dry-run"});
    ASSERT_EQ(plan.code, 0) << plan.err;
    EXPECT_EQ(countlines(plan.out, "undo move "), 4u) << plan.out;
    EXPECT_EQ(countlines(plan.out, "skip "), 0u) << plan.out;
    EXPECT_EQ(tree(), sorted);
    const RRun unconfirmed = test::runkbcli({"undo"});
    EXPECT_EQ(unconfirmed.code, 2) << unconfirmed.err;
    EXPECT_EQ(unconfirmed.out, plan.out);
    EXPECT_EQ(tree(), sorted);

    const RRun undo = test::runkbcli({"undo", "--yes"});
    ASSERT_EQ(undo.code, 0) << undo.err;
    EXPECT_EQ(tree(), before);
    const RRun after = test::runkbcli({"undo", "--list"});
    ASSERT_FALSE(after.out.empty());
    EXPECT_TRUE(contains(lines(after.out).front(), "undone")) << after.out;
    // Nothing is left to take back.
    EXPECT_EQ(test::runkbcli({"undo", "--dry-run"}).code, 1);
  }
}

// A file moved away after the run is not fetched back, and nothing takes its old place; the
// other steps are done and the run ends with 1.
TEST_F(SortCli, UndoSkipsAFileMovedAwayInBetween) {
  collection();
  const auto before = tree();
  const RRun run = test::runkbcli({"sort", "names", "--yes", media.path()});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string moved = media.file("Abba/Abba - Two.mp3");
  const std::string elsewhere = media.file("Elsewhere.mp3");
  ASSERT_EQ(std::rename(moved.c_str(), elsewhere.c_str()), 0);

  const RRun undo = test::runkbcli({"undo", "--yes"});
  EXPECT_EQ(undo.code, 1) << undo.err;
  EXPECT_EQ(countlines(undo.out, "skip move back " + moved + " -> "), 1u) << undo.out;
  const auto after = tree();
  EXPECT_EQ(after.at("Abba - One.mp3"), before.at("Abba - One.mp3"));
  EXPECT_EQ(after.count("Abba - Two.mp3"), 0u);
  EXPECT_EQ(after.at("Elsewhere.mp3"), before.at("Abba - Two.mp3"));
}

// A file that took the old place of a moved file in between is never replaced.
TEST_F(SortCli, UndoNeverReplacesAFileAtTheOldPlace) {
  collection();
  const RRun run = test::runkbcli({"sort", "names", "--yes", media.path()});
  ASSERT_EQ(run.code, 0) << run.err;
  test::writefile(media.file("Abba - One.mp3"), "new");

  const RRun undo = test::runkbcli({"undo", "--yes"});
  EXPECT_EQ(undo.code, 1) << undo.err;
  EXPECT_EQ(countlines(undo.out, "skip move back " + media.file("Abba/Abba - One.mp3") + " -> "),
            1u)
      << undo.out;
  const auto after = tree();
  EXPECT_EQ(after.at("Abba - One.mp3"), "new");
  EXPECT_EQ(after.count("Abba/Abba - One.mp3"), 1u);
  EXPECT_EQ(after.count("Abba - Two.mp3"), 1u);
}

// A file at the target is never replaced: that move fails and is marked, the others are done,
// the run ends with 1, and undo takes back only what was done.
TEST_F(SortCli, AnExistingTargetIsKeptAndTheRunEndsWith1) {
  collection();
  const std::string kept = media.file("Abba/Abba - One.mp3");
  forcefolder(ordnervon(kept));
  test::writefile(kept, "kept");
  const auto before = tree();
  for (const bool json : {false, true}) {
    SCOPED_TRACE(json ? "json" : "text");
    std::vector<std::string> args = {"sort", "names", "--yes", media.path()};
    if (json) args.insert(args.begin() + 2, "--json");
    const RRun run = test::runkbcli(args);
    EXPECT_EQ(run.code, 1) << run.err;
    const std::string from = media.file("Abba - One.mp3");
    if (json) {
      EXPECT_TRUE(contains(run.out, "{\"op\":\"move\",\"from\":\"" + from + "\",\"to\":\"" + kept +
                                        "\",\"reason\":\"" + errortext(EEXIST) +
                                        "\",\"ok\":false}"))
          << run.out;
    } else {
      EXPECT_EQ(countlines(run.out, "FAILED move " + from + " -> " + kept), 1u) << run.out;
      EXPECT_EQ(countlines(run.out, "move " + media.file("Abba - Two.mp3")), 1u) << run.out;
    }
    EXPECT_TRUE(contains(run.err, "operations failed: 1")) << run.err;
    const auto after = tree();
    EXPECT_EQ(after.at("Abba/Abba - One.mp3"), "kept");
    EXPECT_EQ(after.at("Abba - One.mp3"), before.at("Abba - One.mp3"));
  }
  // The second run did nothing and left no journal: the newest run is the first one, and undo
  // takes back its move of "Abba - Two.mp3" alone.
  const RRun list = test::runkbcli({"undo", "--list"});
  EXPECT_EQ(countlines(list.out, ""), 1u) << list.out;
  const RRun first = test::runkbcli({"undo", "--yes"});
  EXPECT_EQ(first.code, 0) << first.err;
  EXPECT_EQ(first.out, "undo move back " + media.file("Abba/Abba - Two.mp3") + " -> " +
                           media.file("Abba - Two.mp3") + "\n");
  EXPECT_EQ(tree(), before);
}

// Only a run of the list can be taken back: another id fails with 1 and changes nothing; with
// every run taken back there is nothing left to undo.
TEST_F(SortCli, OnlyARunOfTheListIsTakenBack) {
  collection();
  const auto before = tree();
  const RRun sorted = test::runkbcli({"sort", "names", "--yes", media.path()});
  ASSERT_EQ(sorted.code, 0) << sorted.err;
  const auto after = tree();
  for (const char* id : {"20990101-000000-000000", "../Journal/x", ""}) {
    for (const char* mode : {"--dry-run", "--yes"}) {
      SCOPED_TRACE(std::string(id) + " " + mode);
      const RRun run = test::runkbcli({"undo", "--run", id, mode});
      EXPECT_EQ(run.code, 1) << run.err;
      EXPECT_TRUE(contains(run.err, "no run '" + std::string(id) + "'")) << run.err;
      EXPECT_EQ(run.out, "");
    }
  }
  EXPECT_EQ(tree(), after);
  ASSERT_EQ(test::runkbcli({"undo", "--yes"}).code, 0);
  EXPECT_EQ(test::runkbcli({"undo", "--yes"}).code, 1);
  EXPECT_EQ(tree(), before);
}

// The options a user can get wrong are refused with 2 before anything is read or moved.
TEST_F(SortCli, WrongUsageExitsWith2AndMovesNothing) {
  collection();
  const auto before = tree();
  const std::string m = media.path();
  struct RCase {
    std::vector<std::string> args;
    const char* message;
  } const cases[] = {
      {{"sort", "tags", "--by", "composer", "--dry-run", m}, "unknown field 'composer'"},
      {{"sort", "tags", "--by", "artist", "--sub", "Artist", "--dry-run", m},
       "unknown field 'Artist'"},
      {{"sort", "tags", "--dry-run", m}, "--by FIELD is needed"},
      {{"sort", "tags", "--by", "artist", "--dry-run", "--yes", m}, "not both"},
      {{"sort", "names", "--dry-run", "--yes", m}, "not both"},
      {{"sort", "tags", "--by", "artist", "--yes"}, "at least one folder"},
      {{"sort", "names", "--dry-run"}, "at least one folder"},
      {{"sort", "names", "--yes", m, media.file("no such folder")}, "not a folder: "},
      {{"sort", "tags", "--by", "artist", "--yes", media.file("Abba - One.mp3")}, "not a folder: "},
      {{"sort", "names", "--sep", "ab", "--yes", m}, "one character"},
      {{"sort", "names", "--sep", "", "--yes", m}, "one character"},
      {{"sort", "names", "--sep", "-", "--sep", "_", "--sep", "+", "--sep", "~", "--sep", "=",
        "--yes", m},
       "at most 4 separators"},
      {{"sort", "names", "--min-chars", "x", "--yes", m}, "--min-chars"},
      {{"sort", "names", "--min-chars", "10", "--yes", m}, "--min-chars"},
      {{"sort", "copy", m}, "unknown sort 'copy'"},
      {{"undo", "--dry-run", "--yes"}, "not both"},
      {{"undo", "--list", "--yes"}, "--list"},
      {{"undo", "--yes", m}, "no operands"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[1] + " " + c.message);
    const RRun run = test::runkbcli(c.args);
    EXPECT_EQ(run.code, 2) << run.err;
    EXPECT_TRUE(contains(run.err, c.message)) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(tree(), before);
  }
}

// The start checks of the pages refuse a run with their texts and exit 2: no files, and a base
// folder that does not exist.
TEST_F(SortCli, TheStartChecksRefuseWithTheirTexts) {
  test::TTempDir empty;
  collection();
  const auto before = tree();
  const std::string missing = media.file("no such folder");
  struct RCase {
    std::vector<std::string> args;
    const char* message;
  } const cases[] = {
      {{"sort", "tags", "--by", "artist", "--yes", empty.path()},
       "Es muß mindestens ein zu bearbeitendes Laufwerk angegeben werden!"},
      {{"sort", "names", "--yes", empty.path()},
       "Es muß mindestens ein zu bearbeitendes Laufwerk angegeben werden!"},
      {{"sort", "tags", "--by", "artist", "--into", missing, "--yes", media.path()},
       "Das von Ihnen angegebene Zielverzeichnis existiert nicht!"},
      {{"sort", "names", "--into", missing, "--yes", media.path()},
       "Das von Ihnen angegebene Zielverzeichnis existiert nicht!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const RRun run = test::runkbcli(c.args);
    EXPECT_EQ(run.code, 2) << run.err;
    EXPECT_TRUE(contains(run.err, c.message)) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(tree(), before);
  }
}

// The fields and the options of the command line reach the engine: two fields joined with
// " - ", a subfolder, a common base folder, single files moved at once, and the replacement
// character of the settings file for a ":" in a tag.
TEST_F(SortCli, TheOptionsShapeTheFolders) {
  make("a.mp3", "AC:DC", "Back");
  make("b.mp3", "AC:DC", "Back");
  make("c.mp3", "Solo", "Only");
  test::TTempDir base;
  forcefolder(data.file("Kestrelbox"));
  test::writefile(settingsfilename(data.file("Kestrelbox")),
                  "\xEF\xBB\xBF[KONFIG]\r\nReplaceFileChar=_\r\n");
  struct RCase {
    std::vector<std::string> args;
    std::vector<std::string> moves;  // "FROM -> TO" below the media or base folder
  } const cases[] = {
      {{"--by", "artist"}, {"a.mp3 -> AC_DC/a.mp3", "b.mp3 -> AC_DC/b.mp3"}},
      {{"--by", "artist", "--and", "album"},
       {"a.mp3 -> AC_DC - Back/a.mp3", "b.mp3 -> AC_DC - Back/b.mp3"}},
      {{"--by", "artist", "--sub", "album"},
       {"a.mp3 -> AC_DC/Back/a.mp3", "b.mp3 -> AC_DC/Back/b.mp3"}},
      {{"--by", "album", "--single"},
       {"a.mp3 -> Back/a.mp3", "b.mp3 -> Back/b.mp3", "c.mp3 -> Only/c.mp3"}},
      {{"--by", "artist", "--into", base.path()},
       {"a.mp3 -> +AC_DC/a.mp3", "b.mp3 -> +AC_DC/b.mp3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const RRun run =
        test::runkbcli(with(with({"sort", "tags"}, c.args), {"--dry-run", media.path()}));
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(countlines(run.out, "move "), c.moves.size()) << run.out;
    for (std::string move : c.moves) {
      const auto arrow = move.find(" -> ");
      std::string to = move.substr(arrow + 4);
      to = to[0] == '+' ? base.file(to.substr(1)) : media.file(to);
      const std::string line = "move " + media.file(move.substr(0, arrow)) + " -> " + to;
      EXPECT_EQ(countlines(run.out, line), 1u) << line << "\n" << run.out;
    }
  }
}

// The options of the sort by names reach the engine: the default separators and minimum, a
// minimum of 0, a separator of one's own, separators only between blanks, single files.
TEST_F(SortCli, TheNameOptionsShapeTheGroups) {
  for (const char* name : {"AB-CD-EF.mp3", "AB-CD-XY.mp3", "Foo+Bar.mp3", "Foo+Baz.mp3",
                           "Tight-One.mp3", "Tight-Two.mp3", "Lonely_x.mp3"})
    make(name, "Someone");
  struct RCase {
    std::vector<std::string> args;
    std::vector<std::string> moves;  // "FROM -> TO" below the media folder
  } const cases[] = {
      {{},
       {"AB-CD-EF.mp3 -> AB-CD/AB-CD-EF.mp3", "AB-CD-XY.mp3 -> AB-CD/AB-CD-XY.mp3",
        "Tight-One.mp3 -> Tight/Tight-One.mp3", "Tight-Two.mp3 -> Tight/Tight-Two.mp3"}},
      {{"--min-chars", "0"},
       {"AB-CD-EF.mp3 -> AB/AB-CD-EF.mp3", "AB-CD-XY.mp3 -> AB/AB-CD-XY.mp3",
        "Tight-One.mp3 -> Tight/Tight-One.mp3", "Tight-Two.mp3 -> Tight/Tight-Two.mp3"}},
      {{"--sep", "+"}, {"Foo+Bar.mp3 -> Foo/Foo+Bar.mp3", "Foo+Baz.mp3 -> Foo/Foo+Baz.mp3"}},
      {{"--spaced"}, {}},
      {{"--sep", "_", "--single"}, {"Lonely_x.mp3 -> Lonely/Lonely_x.mp3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "defaults" : c.args.front());
    const RRun run =
        test::runkbcli(with(with({"sort", "names"}, c.args), {"--dry-run", media.path()}));
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(countlines(run.out, "move "), c.moves.size()) << run.out;
    for (const std::string& move : c.moves) {
      const auto arrow = move.find(" -> ");
      const std::string line =
          "move " + media.file(move.substr(0, arrow)) + " -> " + media.file(move.substr(arrow + 4));
      EXPECT_EQ(countlines(run.out, line), 1u) << line << "\n" << run.out;
    }
  }
}

}  // namespace
}  // namespace kb
