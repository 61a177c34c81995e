/*
 * Tests the shared working lists. The duplicate table groups paths from recorded pairs, is checked
 * against a full-scan reference and against concurrent writers, and always ends in an empty spare
 * row. The sort list keys rows by folder and moves the recorded files for one folder through
 * caller-supplied or default file actions. Each row is tried once, and each failure is reported.
 * The memory release clears the lists at two levels and runs the registered hooks by stage.
 */
#include "tables/workinglists.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <thread>

#include "foundation/debuglog.h"
#include "foundation/fileprimitives.h"
#include "foundation/programvalues.h"
#include "foundation/toolbox.h"
#include "support/doppelt_reference.h"
#include "support/testsupport.h"

namespace kb {
namespace {

// Copies a grid cell by cell, column first in getcell, so that whole tables compare in one
// EXPECT_EQ and print on failure.
std::vector<std::vector<std::string>> rowsof(const TdynGrid& grid) {
  std::vector<std::vector<std::string>> rows;
  for (std::int32_t r = 0; r < grid.rowcount(); ++r) {
    std::vector<std::string> row;
    for (std::int32_t c = 0; c < grid.colcount(); ++c) row.push_back(grid.getcell(c, r));
    rows.push_back(std::move(row));
  }
  return rows;
}

void pair(std::string_view a, std::string_view b) {
  ar_doppelt_addpair(a, "i" + std::string(a), "1", b, "i" + std::string(b), "2", "", "");
}

TEST(Doppelt, PairsBuildGroups) {
  ar_doppelt_init();
  pair("/a", "/b");
  // One pair fills rows 0 and 1 with group 1 in column 3 and 9999 in column 4, and an empty spare
  // row stays at the end.
  EXPECT_EQ(rowsof(ar_doppelt()),
            (std::vector<std::vector<std::string>>{{"/a", "i/a", "1", "1", "9999", ""},
                                                   {"/b", "i/b", "2", "1", "9999", ""},
                                                   {"", "", "", "", "", ""}}));
  pair("/a", "/c");  // shares its first file: only the second is appended
  pair("/b", "/c");  // both known: nothing
  pair("/x", "/y");
  TdynGrid& grid = ar_doppelt();
  // Trace: /c fills spare row 2 with group 1, /x and /y take rows 3 and 4 as group 2, and row 5
  // becomes the spare row.
  ASSERT_EQ(grid.rowcount(), 6);
  EXPECT_EQ(grid.getcell(0, 2), "/c");
  EXPECT_EQ(grid.getcell(3, 2), "1");
  EXPECT_EQ(grid.getcell(3, 4), "2");

  ar_doppelt_addpair("", "", "", "/only2", "", "", "", "d2");  // a group with the second file only
  ar_doppelt_addpair("/only1", "", "", "", "", "", "d1", "");  // a group of one file
  // /only2 alone fills row 5 as group 3 with its description in column 5, and /only1 fills row 6
  // as group 4, which leaves row 7 spare.
  EXPECT_EQ(grid.getcell(3, 5), "3");
  EXPECT_EQ(grid.getcell(5, 5), "d2");
  EXPECT_EQ(grid.getcell(0, 6), "/only1");
  EXPECT_EQ(grid.getcell(3, 6), "4");
  EXPECT_EQ(grid.rowcount(), 8);

  // A known first file with an empty second path appends an empty path, as a scan would.
  ar_doppelt_addpair("/a", "", "", "", "", "", "", "");
  EXPECT_EQ(grid.getcell(0, 7), "");
  EXPECT_EQ(grid.getcell(3, 7), "1");

  // The appended empty path filled row 7 and added spare row 8, so the removal takes the table
  // from 9 rows back to 8.
  ar_doppelt_removesparerow();
  EXPECT_EQ(grid.rowcount(), 8);  // the last row has an empty path: removed only once
}

TEST(Doppelt, NewGroupAfterFourGroupsIsFive) {
  ar_doppelt_init();
  for (int g = 0; g < 4; ++g) pair("/p" + std::to_string(g), "/q" + std::to_string(g));
  pair("/new1", "/new2");
  // Four pairs fill rows 0 to 7 with groups 1 to 4, so the new group lands in row 8, one past the
  // highest group.
  EXPECT_EQ(ar_doppelt().getcell(3, 8), "5");
}

TEST(Doppelt, IndexFollowsChangesMadeOutsideAddpair) {
  ar_doppelt_init();
  pair("/a", "/b");
  ar_doppelt().setcell(doppelt::gruppe, 0, "x");  // /a loses its readable group
  ar_doppelt().setcell(doppelt::gruppe, 1, "41");
  // With row 0's group unreadable, /a no longer counts as known, so both paths go in as a new
  // group, one past the highest readable group: 41 + 1.
  pair("/a", "/c");
  TdynGrid& grid = ar_doppelt();
  EXPECT_EQ(grid.getcell(3, 2), "42");
  EXPECT_EQ(grid.getcell(3, 3), "42");
}

// Random pairs over a small set of paths, with occasional empty paths and outside edits: the
// indexed recording must leave exactly the table that the scan of every row leaves.
TEST(Doppelt, AgreesWithTheFullScanOnRandomPairs) {
  std::mt19937 random(20261213);
  for (int round = 0; round < 20; ++round) {
    ar_doppelt_init();
    TdynGrid reference("reference");
    reference.setcolcount(doppelt::spalten);
    reference.clearlikestringgrid();
    const int paths = 5 + round * 10;
    // A pick equal to paths gives an empty path. With 5 to 195 paths, early rounds repeat paths
    // often and later rounds rarely do.
    std::uniform_int_distribution<int> pick(0, paths);
    for (int i = 0; i < 300; ++i) {
      auto name = [&] {
        const int n = pick(random);
        return n == paths ? std::string() : "/m/f" + std::to_string(n);
      };
      const std::string a = name();
      const std::string b = name();
      // The edit happens at i = 96, 193 and 290 and sets one row's group to a value from 0 to 49
      // before the pair is recorded.
      if (i % 97 == 96) {
        // An outside edit of a group number, applied to both tables.
        const std::int32_t row = static_cast<std::int32_t>(random() % reference.rowcount());
        const std::string value = std::to_string(random() % 50);
        reference.setcell(doppelt::gruppe, row, value);
        ar_doppelt().setcell(doppelt::gruppe, row, value);
      }
      reference::addpair_scan(reference, a, "i", "s", b, "j", "t", "d1", "d2");
      ar_doppelt_addpair(a, "i", "s", b, "j", "t", "d1", "d2");
      ar_doppelt_nummerieren();
      ASSERT_EQ(rowsof(ar_doppelt()), rowsof(reference)) << "round " << round << " pair " << i;
    }
  }
}

TEST(Doppelt, ConcurrentPairsNeverShareARow) {
  ar_doppelt_init();
  std::vector<std::thread> workers;
  // Each worker pairs 500 distinct paths with one shared path, which makes one group of 501 rows.
  // That gives 4 × 501 rows plus the spare row, and a row taken by two threads would change the
  // count or the number of groups.
  for (int w = 0; w < 4; ++w)
    workers.emplace_back([w] {
      for (int i = 0; i < 500; ++i)
        pair("/w" + std::to_string(w) + "/" + std::to_string(i), "/w" + std::to_string(w) + "/x");
    });
  for (auto& t : workers) t.join();
  TdynGrid& grid = ar_doppelt();
  EXPECT_EQ(grid.rowcount(), 4 * 501 + 1);
  std::set<std::string> groups;
  // The spare last row is skipped, because its empty group cell would count as a fifth value.
  for (std::int32_t r = 0; r + 1 < grid.rowcount(); ++r) groups.insert(grid.getcell(3, r));
  EXPECT_EQ(groups.size(), 4u);
}

TEST(Sortlist, AddFillsTheOpenLastRow) {
  ar_sortlist_init();
  ar_sortlist_add("/t/A", "/s/1.mp3", "/t/A/1.mp3");
  EXPECT_EQ(ar_sortlist().rowcount(), 1);
  ar_sortlist_add("/t/B", "/s/2.mp3", "/t/B/2.mp3");
  EXPECT_EQ(ar_sortlist().rowcount(), 2);
  // The key is compared trimmed and upper-cased, so this padded lower-case form finds /t/A.
  EXPECT_TRUE(ar_sortlist_contains(" /t/a "));
  EXPECT_FALSE(ar_sortlist_contains("/t/C"));
}

// A failed row used to end the call, and every later call ended at it again, so the files
// recorded after it for the same folder were never moved. Each row is now tried once.
TEST(Sortlist, ExecuteGoesOnPastAFailedRowAndTriesItOnce) {
  test::TTempDir dir;
  test::writefile(dir.file("1.mp3"), "1");
  test::writefile(dir.file("2.mp3"), "2");
  test::writefile(dir.file("3.mp3"), "3");
  test::writefile(dir.file("4.mp3"), "4");
  test::writefile(dir.file("blocker"), "a file where a folder should be");
  ASSERT_TRUE(forcefolder(dir.file("Album")));
  test::writefile(dir.file("Album/2.mp3"), "already there");
  const std::string target = dir.file("Album");
  ar_sortlist_init();
  // Row 0 fails because its destination exists, row 2 fails because blocker is a file and cannot
  // become a folder, only row 3 moves, and row 1 belongs to another folder.
  ar_sortlist_add(target, dir.file("2.mp3"), dir.file("Album/2.mp3"));
  ar_sortlist_add(dir.file("Other"), dir.file("3.mp3"), dir.file("Other/3.mp3"));
  ar_sortlist_add(target, dir.file("4.mp3"), dir.file("blocker/4.mp3"));
  ar_sortlist_add(target, dir.file("1.mp3"), dir.file("Album/1.mp3"));

  std::string fehler;
  EXPECT_FALSE(ar_sortlist_execute(target, fehler));
  // Failures are reported in row order. A refused move names the source's folder, and a folder
  // that cannot be made is named with its trailing separator.
  EXPECT_EQ(fehler, "Verschieben:" + dir.path() + "; Pfad anlegen:" + dir.file("blocker/") + "; ");
  EXPECT_EQ(test::readfile(dir.file("Album/1.mp3")), "1");
  EXPECT_EQ(test::readfile(dir.file("Album/2.mp3")), "already there");
  EXPECT_EQ(test::readfile(dir.file("2.mp3")), "2");
  EXPECT_EQ(test::readfile(dir.file("4.mp3")), "4");
  // The moved row keeps its folder; the failed rows keep what they would have moved.
  EXPECT_EQ(rowsof(ar_sortlist())[3], (std::vector<std::string>{target, "", ""}));
  EXPECT_EQ(ar_sortlist().getcell(1, 0), dir.file("2.mp3"));
  EXPECT_EQ(ar_sortlist().getcell(1, 2), dir.file("4.mp3"));

  // A later file of the folder does not meet the same failures again.
  EXPECT_TRUE(ar_sortlist_execute(target, fehler));
  EXPECT_EQ(fehler, "");
  EXPECT_TRUE(ar_sortlist_contains(target));

  EXPECT_TRUE(ar_sortlist_execute(dir.file("Other"), fehler));  // creates the folder
  EXPECT_EQ(fehler, "");
  EXPECT_EQ(test::readfile(dir.file("Other/3.mp3")), "3");
}

// The caller's actions do the work, in the order of the rows; a folder is only created when the
// action that asks says it is missing.
TEST(Sortlist, ExecuteWorksThroughTheActionsGiven) {
  std::vector<std::string> calls;
  std::set<std::string> folders{"/t/A"};
  // Each action records its call. Only /t/A exists at first, and the move of /s/3.mp3 fails.
  const RSortlistAktionen aktionen{
      .ordnerexistiert = [&](const std::string& o) { return folders.contains(o); },
      .ordneranlegen =
          [&](const std::string& o, std::string&) {
            calls.push_back("mkdir " + o);
            folders.insert(o);
            return true;
          },
      .verschieben =
          [&](const std::string& q, const std::string& z, std::string& fehler) {
            calls.push_back("move " + q + " " + z);
            fehler = "refused";
            return q != "/s/3.mp3";
          },
  };
  ar_sortlist_init();
  ar_sortlist_add("/t/A", "/s/1.mp3", "/t/A/1.mp3");
  ar_sortlist_add("/t/a ", "/s/2.mp3", "/t/A/Sub/2.mp3");
  ar_sortlist_add("/t/A", "/s/3.mp3", "/t/A/3.mp3");
  ar_sortlist_add("/t/B", "/s/4.mp3", "/t/B/4.mp3");
  std::string fehler;
  // The key matches rows 0 to 2, " /t/a " included, but not /t/B. Row 0's folder exists, so no
  // folder is made for it, while /t/A/Sub is created before row 1 moves.
  EXPECT_FALSE(ar_sortlist_execute(" /T/A", fehler, aktionen));
  // The report names the refused move's source folder, not the text the action set.
  EXPECT_EQ(fehler, "Verschieben:/s; ");
  EXPECT_EQ(calls,
            (std::vector<std::string>{"move /s/1.mp3 /t/A/1.mp3", "mkdir /t/A/Sub",
                                      "move /s/2.mp3 /t/A/Sub/2.mp3", "move /s/3.mp3 /t/A/3.mp3"}));
  EXPECT_EQ(ar_sortlist().getcell(1, 3), "/s/4.mp3");
}

// Keys compare upper-cased and trimmed; the index follows the list when it is changed directly.
TEST(Sortlist, ContainsFollowsTheListAndItsKeys) {
  ar_sortlist_init();
  EXPECT_FALSE(ar_sortlist_contains(""));
  ar_sortlist_add("/m/\xC3\xA4rger/", "/s/1.mp3", "/m/\xC3\xA4rger/1.mp3");
  EXPECT_TRUE(ar_sortlist_contains("  /M/\xC3\x84RGER/ "));
  // A trailing separator is part of the key.
  EXPECT_FALSE(ar_sortlist_contains("/m/\xC3\xA4rger"));
  ar_sortlist().setcell(0, 0, "/m/other/");
  EXPECT_FALSE(ar_sortlist_contains("/m/\xC3\xA4rger/"));
  EXPECT_TRUE(ar_sortlist_contains("/M/OTHER/"));
  ar_sortlist_clear();
  EXPECT_FALSE(ar_sortlist_contains("/m/other/"));
  ar_sortlist_add("/m/x/", "/s/2.mp3", "/m/x/2.mp3");
  EXPECT_EQ(ar_sortlist().rowcount(), 1);
}

TEST(Sortlist, ExecuteReportsAFolderThatCannotBeCreated) {
  test::TTempDir dir;
  test::writefile(dir.file("1.mp3"), "1");
  test::writefile(dir.file("blocker"), "a file where a folder should be");
  ar_sortlist_init();
  ar_sortlist_add("T", dir.file("1.mp3"), dir.file("blocker/sub/1.mp3"));
  std::string fehler;
  EXPECT_FALSE(ar_sortlist_execute("T", fehler));
  // The key T only groups the rows; the report names the destination folder that could not be
  // made.
  EXPECT_EQ(fehler, "Pfad anlegen:" + dir.file("blocker/sub/") + "; ");
}

TEST(Speicherfreigabe, EmptiesListsAndRunsTheHooksInOrder) {
  test::TTempDir dir;
  test::TRecorder recorder;
  ar_Dateien_init();
  ar_doppelt_init();
  ar_sortlist_init();
  ar_Dateien2_init();
  TdynGrid& files = ar_Dateien();
  files.setrowcount(2);
  for (std::int32_t c = 0; c < dateien::spalten; ++c) {
    files.setcell(c, 0, "a" + std::to_string(c));
    files.setcell(c, 1, "b" + std::to_string(c));
  }
  pair("/a", "/b");
  ar_Dateien2_1().setcell(0, 0, "x");
  verzeichnisauswahl().assign({"/m"});

  std::vector<std::string> calls;
  // The hooks are registered out of order, but the runs below call them by stage, speicher, then
  // alles, then anzeige, and alles only on a full release.
  registerspeicherfreigabe(RFreigabeStufe::anzeige, [&] { calls.push_back("anzeige"); });
  registerspeicherfreigabe(RFreigabeStufe::alles, [&] { calls.push_back("alles"); });
  registerspeicherfreigabe(RFreigabeStufe::speicher, [&] { calls.push_back("speicher"); });

  ASSERT_TRUE(debugstart("s", dir.path()));
  // A partial release keeps the file list's row count and first column but clears its other cells.
  // It empties the duplicate table down to its spare row, clears the second list and keeps the
  // folder selection. The debug dump records the action under the given name.
  speicherfreigabe(false, "Test");
  EXPECT_NE(debugdump().find("letzte aktion: Speicherfreigabe: Test"), std::string::npos);
  debugstop(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"speicher", "anzeige"}));
  EXPECT_EQ(files.rowcount(), 2);
  EXPECT_EQ(files.getcell(0, 1), "b0");
  for (std::int32_t c = 1; c < dateien::spalten; ++c) EXPECT_EQ(files.getcell(c, 1), "");
  EXPECT_EQ(ar_doppelt().rowcount(), 1);
  EXPECT_EQ(ar_Dateien2_1().getcell(0, 0), "");
  EXPECT_FALSE(verzeichnisauswahl().empty());

  calls.clear();
  // A full release also runs the alles hook, shrinks the file list to one empty row and empties
  // the folder selection.
  speicherfreigabe(true, "Test");
  EXPECT_EQ(calls, (std::vector<std::string>{"speicher", "alles", "anzeige"}));
  EXPECT_EQ(files.rowcount(), 1);
  EXPECT_EQ(files.getcell(0, 0), "");
  EXPECT_TRUE(verzeichnisauswahl().empty());
  EXPECT_EQ(recorder->count(), 0u);
}

TEST(Workinglists, DebugNames) {
  EXPECT_EQ(ar_Dateien2_1().debugname(), "ar_Dateien2");
  EXPECT_EQ(ar_Dateien2_2().debugname(), "ar_Dateien2");
  EXPECT_EQ(ar_Dateien_copy().debugname(), "ar_Dateien_copy");
  EXPECT_EQ(ar_doppelt().debugname(), "ar_doppelt");
}

}  // namespace
}  // namespace kb
