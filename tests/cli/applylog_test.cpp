/*
 * Checks the command line's autoselect and apply-log steps from end to end. Each case writes media
 * files into a temporary folder and runs the content search and then autoselect, which writes the
 * log under the APPDATA data folder. It then runs apply-log with --delete or --move and checks the
 * exit code, stdout, stderr, the files left and the log left. The fixture's helpers create files,
 * locate the log and insert lines by hand just before a kept file's marker.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "cli/clirun.h"
#include "foundation/fileprimitives.h"
#include "foundation/toolbox.h"
#include "platform/process.h"
#include "support/testsupport.h"

// The selection log carried out through the command line: what it refuses, what it reports
// where, and what it leaves in the log.
namespace kb {
namespace {

using RRun = test::RCliRun;

// Each call runs the program once. The fixture sets APPDATA, so every run in a case shares one
// temporary data folder, which is how the log written by one call reaches the next.
RRun cli(std::vector<std::string> args) {
  return test::runkbcli(std::move(args));
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class ApplyLog : public ::testing::Test {
 protected:
  // Creates missing parent folders first, so a name like "a_keep/a.mp3" works; the full path it
  // returns is what the expected output compares against.
  std::string make(const std::string& name, const std::string& content) {
    const std::string path = media.file(name);
    forcefolder(ordnervon(path));
    test::writefile(path, content);
    return path;
  }
  std::string log() const { return data.file("Kestrelbox/dp_autowahl_log.txt"); }
  // The search by content and the automatic selection over the media folder.
  void select(std::vector<std::string> search = {"dupes", "exact"}) {
    // The media folder goes last, after any given options, so callers pass only the search words;
    // for example {"dupes", "exact", "--mode", "size"} is run with the folder appended.
    search.push_back(media.path());
    const RRun found = cli(search);
    ASSERT_EQ(found.code, 0) << found.err;
    const RRun selected = cli({"autoselect"});
    ASSERT_EQ(selected.code, 0) << selected.err;
  }
  // Inserts lines into the log before the marker of the kept file `keep`.
  void addlines(const std::string& keep, const std::vector<std::string>& lines) {
    std::string text = test::readfile(log());
    // The marker is matched with its CRLF line end, as the log writes it, so a name cannot also
    // match as the prefix of a longer one.
    const std::size_t at = text.find("# Behaltene Datei: " + keep + "\r\n");
    ASSERT_NE(at, std::string::npos) << text;
    std::string added;
    for (const auto& line : lines) added += line + "\r\n";
    // The lines go just above the marker, where the log lists a group's files to act on (see the
    // autoselect check further down).
    text.insert(at, added);
    test::writefile(log(), text);
  }

  test::TTempDir data;
  test::TTempDir media;
  // Declared after data, and members are built in declaration order, so data.path() exists when
  // the variable is set.
  test::TEnvVar appdata{"APPDATA", data.path().c_str()};
};

TEST_F(ApplyLog, ALogThatCannotBeReadIsRefusedAndNothingIsTouched) {
  const auto keep = make("a_keep/a.mp3", std::string(3000, 'a'));
  const auto copy = make("b_copy/a.mp3", std::string(3000, 'a'));
  select();
  const std::string written = test::readfile(log());
  test::TTempDir target;
  const struct {
    const char* name;
    std::string content;
  } logs[] = {{"without mark", written.substr(3)}, {"empty", ""}};
  for (const auto& bad : logs) {
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"apply-log", "--delete", "--yes"},
          std::vector<std::string>{"apply-log", "--move", target.path(), "--yes"}}) {
      // Rewritten before each command, so every run starts from the same bad log and the final
      // comparison against bad.content holds.
      test::writefile(log(), bad.content);
      const RRun run = cli(command);
      EXPECT_EQ(run.code, 1) << bad.name << run.err;
      EXPECT_TRUE(contains(run.err,
                           "hat eine falsche Zeichenkodierung und kann daher nicht "
                           "geladen werden!"))
          << bad.name << run.err;
      // A refused log prints nothing to stdout, which carries only the files that were processed.
      EXPECT_EQ(run.out, "") << bad.name;
      EXPECT_TRUE(fileexists(copy)) << bad.name;
      EXPECT_TRUE(fileexists(keep)) << bad.name;
      EXPECT_EQ(test::readfile(log()), bad.content) << bad.name;
    }
  }
}

TEST_F(ApplyLog, MovingIntoAMissingFolderCreatesIt) {
  make("a_keep/a.mp3", std::string(3000, 'a'));
  const auto copy = make("b_copy/a.mp3", std::string(3000, 'a'));
  make("a_keep/b.mp3", std::string(3000, 'b'));
  const auto other = make("b_copy/b.mp3", std::string(3000, 'b'));
  select();
  test::TTempDir base;
  const std::string target = base.file("not/there/yet");
  const RRun run = cli({"apply-log", "--move", target, "--yes"});
  EXPECT_EQ(run.code, 0) << run.err;
  // stdout lists each moved source path on its own line.
  EXPECT_EQ(run.out, copy + "\n" + other + "\n");  // data only
  // Without --keep-structure the files land directly in the target under their own names, so a.mp3
  // and b.mp3 sit side by side.
  EXPECT_TRUE(fileexists(target + "/a.mp3"));
  EXPECT_TRUE(fileexists(target + "/b.mp3"));
  EXPECT_FALSE(fileexists(copy));
  EXPECT_FALSE(fileexists(log()));  // a complete run removes the log
}

TEST_F(ApplyLog, AFileNotMovedFailsTheRunAndStaysInTheLog) {
  make("a_keep/a.mp3", std::string(3000, 'a'));
  const auto copy = make("b_copy/a.mp3", std::string(3000, 'a'));
  make("a_keep/b.mp3", std::string(3000, 'b'));
  const auto other = make("b_copy/b.mp3", std::string(3000, 'b'));
  select();
  const std::string written = test::readfile(log());

  // A target that cannot be made (below a file) is refused before the first file.
  test::TTempDir base;
  test::writefile(base.file("plain"), "x");
  // "plain" is a file, so no folder can be created below it.
  RRun run = cli({"apply-log", "--move", base.file("plain/sub"), "--yes"});
  EXPECT_EQ(run.code, 1);
  // The folder is named with a trailing delimiter.
  EXPECT_TRUE(contains(run.err, "Fehler beim Verzeichnis anlegen: " + base.file("plain/sub/")))
      << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(fileexists(copy));
  EXPECT_TRUE(fileexists(other));
  EXPECT_EQ(test::readfile(log()), written);

  // An occupied target: that file is reported with its target, the other one is moved.
  const std::string occupied = base.file("t") + copy;
  forcefolder(ordnervon(occupied));
  test::writefile(occupied, "already here");
  run = cli({"apply-log", "--move", base.file("t"), "--keep-structure", "--yes"});
  EXPECT_EQ(run.code, 1);
  // The run goes on past the blocked file, so other is moved and printed.
  EXPECT_EQ(run.out, other + "\n");
  EXPECT_TRUE(contains(run.err, "Fehler beim Verschieben/Umbenennen"));
  EXPECT_TRUE(contains(run.err, copy + " -> " + occupied)) << run.err;
  EXPECT_EQ(test::readfile(occupied), "already here");
  EXPECT_TRUE(fileexists(copy));
  EXPECT_TRUE(fileexists(base.file("t") + other));
  const std::string left = test::readfile(log());
  // The failed file's line stays in the log and the moved file's line is removed, so a second run
  // only retries what failed.
  EXPECT_TRUE(contains(left, "\r\n" + copy + "\r\n"));
  EXPECT_FALSE(contains(left, "\r\n" + other + "\r\n"));

  // Once the way is free, carrying the log out again does the rest.
  ::unlink(occupied.c_str());
  run = cli({"apply-log", "--move", base.file("t"), "--keep-structure", "--yes"});
  EXPECT_EQ(run.code, 0) << run.err;
  // Only the file left over is printed, and the now complete run removes the log.
  EXPECT_EQ(run.out, copy + "\n");
  EXPECT_FALSE(fileexists(log()));
}

TEST_F(ApplyLog, ASizeOnlyResultNeedsTrustSize) {
  const auto first = make("one/a.mp3", std::string(3000, 'a'));
  const auto second = make("two/a.mp3", std::string(3000, 'z'));  // same size, other recording
  // --mode size groups files by size alone.
  select({"dupes", "exact", "--mode", "size"});
  const std::string written = test::readfile(log());
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"apply-log", "--delete", "--yes"},
        std::vector<std::string>{"apply-log", "--move", media.file("moved"), "--yes"}}) {
    const RRun run = cli(command);
    // Without --trust-size both actions end with code 2 and change nothing.
    EXPECT_EQ(run.code, 2);
    EXPECT_TRUE(contains(run.err, "nur nach gleicher Dateigröße (sehr unsicher)")) << run.err;
    EXPECT_TRUE(contains(run.err, "--trust-size")) << run.err;
    EXPECT_TRUE(fileexists(first));
    EXPECT_TRUE(fileexists(second));
    EXPECT_EQ(test::readfile(log()), written);
  }
  const RRun trusted = cli({"apply-log", "--delete", "--trust-size", "--yes"});
  EXPECT_EQ(trusted.code, 0) << trusted.err;
  // Exactly one of the pair is deleted: the two results differ only if one file is gone.
  EXPECT_NE(fileexists(first), fileexists(second));
}

// The user removes lines from the log; lines added by hand are not carried out.
TEST_F(ApplyLog, LinesAddedByHandAreSkipped) {
  const auto keep = make("a/keep.mp3", std::string(4000, 'k'));
  const auto copy = make("b/copy.mp3", std::string(4000, 'k'));
  test::TTempDir elsewhere;
  const std::string outside = elsewhere.file("outside.mp3");
  // Same content, but outside the searched folder, so the search never saw it.
  test::writefile(outside, std::string(4000, 'k'));
  const std::string notes = media.file("a/notes.txt");
  test::writefile(notes, "not a media file");
  select();
  ASSERT_TRUE(contains(test::readfile(log()), "# Behaltene Datei: " + keep));
  // Three hand-made lines: a file outside the search, a non-media file, and the kept file itself.
  addlines(keep, {outside, notes, keep});
  const RRun run = cli({"apply-log", "--delete", "--yes"});
  // Code 1 reports the skipped lines, even though the real copy was deleted.
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out, copy + "\n");
  for (const auto& line : {outside, notes, keep}) {
    EXPECT_TRUE(fileexists(line)) << line;
    // Each skipped line is reported as its reason, then "): ", then the path.
    EXPECT_TRUE(contains(run.err, "): " + line)) << run.err;
  }
}

// The kept file was replaced after the search: its copies are no longer copies of anything kept.
TEST_F(ApplyLog, AKeptFileReplacedSinceTheSearchProtectsItsCopies) {
  const struct {
    const char* name;
    std::string content;
    std::string message;
  } cases[] = {
      {"same size", std::string(4000, 'r'),
       "Übersprungen (Inhalt weicht von der behaltenen Datei ab): "},
      {"other size", "short",
       "Gruppe übersprungen, die Größe der behaltenen Datei weicht vom Ergebnis der "
       "Duplikatsuche ab: "},
  };
  for (const auto& c : cases) {
    // Both files and the log are rebuilt in each round, so the second case starts from fresh
    // copies.
    const auto keep = make("a/keep.mp3", std::string(4000, 'k'));
    const auto copy = make("b/copy.mp3", std::string(4000, 'k'));
    select();
    ASSERT_TRUE(contains(test::readfile(log()), "# Behaltene Datei: " + keep));
    // The kept file is overwritten after the search, once with the same size and once with a
    // different size.
    test::writefile(keep, c.content);
    const RRun run = cli({"apply-log", "--delete", "--yes"});
    EXPECT_EQ(run.code, 1) << c.name;
    // Nothing is deleted: the copy is checked to still hold its original content.
    EXPECT_EQ(run.out, "") << c.name;
    EXPECT_TRUE(contains(run.err, c.message)) << c.name << run.err;
    EXPECT_EQ(test::readfile(copy), std::string(4000, 'k')) << c.name;
  }
}

// A folder reached through a symbolic link holds the same files, not copies of them.
TEST_F(ApplyLog, TheOnlyCopyReachedThroughALinkedFolderStays) {
  const auto only = make("music/only_copy.mp3", std::string(5000, 'm'));
  ASSERT_EQ(::symlink(media.file("music").c_str(), media.file("music_link").c_str()), 0);
  // The link and the folder are both searched, so the same file is met under two paths. The exit
  // codes of these three calls are not checked; only the file's survival is.
  cli({"dupes", "exact", media.file("music_link"), media.file("music")});
  cli({"autoselect"});
  cli({"apply-log", "--delete", "--yes"});
  EXPECT_EQ(test::readfile(only), std::string(5000, 'm'));
}

TEST_F(ApplyLog, AutoselectWalksTheGroupsThatExist) {
  const auto a = make("a.mp3", std::string(100, 'a'));
  const auto b = make("b.mp3", std::string(50, 'a'));
  // The field separator of the work file, given as raw bytes.
  const std::string sep = "\xC2\xA1";
  forcefolder(data.file("Kestrelbox"));
  // A work file written by hand: a marker line, then one line per file with its fields. autoselect
  // reads it without any search having run.
  test::writefile(data.file("Kestrelbox/dp_work.tmp"),
                  "\xEF\xBB\xBF#DOPPELT\r\n" + a + sep + sep + "100" + sep + "2000000000" + sep +
                      "9999" + sep + sep + "\r\n" + b + sep + sep + "50" + sep + "2000000000" +
                      sep + "9999" + sep + sep + "\r\n");
  const RRun run = cli({"autoselect"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, log() + "\n1\n");
  // The smaller b.mp3 is listed to act on, above the marker that keeps a.mp3.
  EXPECT_TRUE(contains(test::readfile(log()), "\r\n" + b + "\r\n# Behaltene Datei: " + a + "\r\n"));
}

// A folder option that names no folder (a typo, a file) would protect nothing while the user
// believes it does: the selection is refused and the previous log stays.
TEST_F(ApplyLog, AutoselectRefusesFolderOptionsThatNameNoFolder) {
  make("A/x.mp3", std::string(300, 'x'));
  make("B/x.mp3", std::string(300, 'x'));
  select();
  const std::string before = test::readfile(log());
  // Two wrong cases for each option: a path that does not exist ("Bx"), and a path that names a
  // file.
  for (const char* option : {"--prefer-delete", "--avoid-delete", "--never-delete"})
    for (const std::string& given : {media.file("Bx"), media.file("B/x.mp3")}) {
      const RRun run = cli({"autoselect", option, given});
      EXPECT_EQ(run.code, 2) << option << " " << given << run.err;
      EXPECT_TRUE(contains(run.err, "not a folder: " + given)) << run.err;
      EXPECT_EQ(test::readfile(log()), before);
    }
  // With a real folder the call succeeds, and B's file is not among the lines to act on.
  EXPECT_EQ(cli({"autoselect", "--never-delete", media.file("B")}).code, 0);
  EXPECT_FALSE(contains(test::readfile(log()), "\r\n" + media.file("B/x.mp3") + "\r\n"));
}

}  // namespace
}  // namespace kb
