/*
 * Tests the organise journal, which `organisieren` writes for a real run and which `journallesen`,
 * `journalueberblick`, `journalids` and `laeufe` read back. The journal is made of escaped,
 * tab-separated lines: a head, then a "P" line before each change and a "D" line after it, then
 * notes, then an "X" end line. Each test opens a `TJournalUmgebung` so journals land in a fresh
 * data folder. It drives a callback engine through `iDateioperationen` and compares the run's
 * result with what the journal reads back. Dry runs, a journal that cannot grow, pruning to the
 * newest twenty and damaged end lines are covered too.
 */
#include "functions/organise/journal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/fileprimitives.h"
#include "foundation/toolbox.h"
#include "functions/organise/organiserun.h"
#include "functions/organise/undo.h"
#include "organise/organisetestsupport.h"
#include "support/filesizelimit.h"
#include "support/testsupport.h"

namespace kb {
namespace {

using organise::journalids;
using organise::journallesen;
using organise::RJournalInhalt;

// Splits at each '\n' and keeps only complete lines: a trailing piece without a newline is
// dropped, so "a\nb" gives {"a"} and "" gives an empty vector. The line count below therefore
// counts only fully written lines.
std::vector<std::string> zeilen(const std::string& text) {
  std::vector<std::string> result;
  std::size_t pos = 0;
  for (std::size_t ende; (ende = text.find('\n', pos)) != std::string::npos; pos = ende + 1)
    result.push_back(text.substr(pos, ende - pos));
  return result;
}

// The fields cover a raw tab, newline and CR, a backslash before 't' that must not turn into a
// tab, a lone backslash, an empty field and bytes that are not text. All of them must survive
// `escapefeld` and `zeilenfelder` unchanged.
TEST(Journal, FieldsWithAnyByteReadBackUnchanged) {
  const std::vector<std::string> felder{
      "plain",          "tab\there", "line\nfeed", "cr\rhere",
      "back\\slash\\t", "\\",        "",           std::string("\xff\x01", 2)};
  std::string zeile;
  for (std::size_t i = 0; i < felder.size(); ++i)
    zeile += (i > 0 ? "\t" : "") + organise::escapefeld(felder[i]);
  EXPECT_EQ(zeile.find('\n'), std::string::npos);
  EXPECT_EQ(zeile.find('\r'), std::string::npos);
  EXPECT_EQ(organise::zeilenfelder(zeile), felder);
}

// A real run writes one journal: its head, a line before each change and its outcome after it,
// also for paths holding the characters that separate fields and lines.
TEST(Journal, HoldsALineForEachChangeWithItsState) {
  test::TJournalUmgebung umgebung;
  test::TTempDir dir;
  // The name holds a tab, a newline, a backslash and a CR, which are every character the journal
  // uses to separate fields and lines.
  const std::string seltsam = dir.file("we\tird\nna\\me\r.mp3");
  test::writefile(seltsam, "one");
  test::writefile(dir.file("b.mp3"), "two");
  test::writefile(dir.file("c.mp3"), "three");

  // The false argument makes this a real run, not a dry run. One settings value holds a tab. The
  // engine makes a folder, moves the odd file, tries to move b.mp3 onto the existing c.mp3 and
  // adds a note.
  const RLaufergebnis ergebnis = organisieren(
      "sort tags", {{"feld1", "Artist"}, {"basis", "a\tb"}}, false, [&](iDateioperationen& ops) {
        std::string fehler;
        ops.ordneranlegen(dir.file("Neu"), true, fehler);
        ops.verschieben(seltsam, dir.file("Neu/we\tird\nna\\me\r.mp3"), fehler);
        // The target c.mp3 already exists, so this change is refused with EEXIST. It is journaled
        // as a rename and is the run's single error.
        ops.verschieben(dir.file("b.mp3"), dir.file("c.mp3"), fehler);
        // A note records no change: it appears in `ablauf` but not in `schritte`.
        ops.vermerken(ROpArt::skip, dir.file("c.mp3"), "", "already sorted");
        return true;
      });
  ASSERT_TRUE(ergebnis.gestartet()) << ergebnis.fehlertext;
  ASSERT_FALSE(ergebnis.journal.empty());
  EXPECT_EQ(ergebnis.fehler, 1);
  EXPECT_FALSE(ergebnis.abgebrochen);
  EXPECT_EQ(journalids(), std::vector<std::string>{ergebnis.journal});

  RJournalInhalt inhalt;
  std::string fehler;
  ASSERT_TRUE(journallesen(ergebnis.journal, inhalt, fehler)) << fehler;
  EXPECT_EQ(inhalt.funktion, "sort tags");
  EXPECT_EQ(inhalt.zeit.size(), 19u);
  EXPECT_EQ(inhalt.einstellungen,
            (std::vector<RLaufeinstellung>{{"feld1", "Artist"}, {"basis", "a\tb"}}));
  EXPECT_TRUE(inhalt.beendet);
  // The three steps are the folder, the move and the refused rename; the note is not a step.
  ASSERT_EQ(inhalt.schritte.size(), 3u);

  const auto& mkdir = inhalt.schritte[0];
  EXPECT_EQ(mkdir.art, ROpArt::mkdir);
  EXPECT_EQ(mkdir.von, dir.file("Neu"));
  EXPECT_TRUE(mkdir.beendet && mkdir.ok);

  const auto& move = inhalt.schritte[1];
  EXPECT_EQ(move.art, ROpArt::move);
  EXPECT_EQ(move.von, seltsam);
  EXPECT_EQ(move.nach, dir.file("Neu/we\tird\nna\\me\r.mp3"));
  EXPECT_TRUE(move.beendet && move.ok);
  ASSERT_TRUE(move.vorher.has_value());
  // `groesse` 3 is the byte length of "one", the moved file's content.
  EXPECT_EQ(move.vorher->groesse, 3);
  // The state after the move is what undo checks the disk against.
  EXPECT_EQ(move.nachher, organise::dateistand(move.nach));

  const auto& refused = inhalt.schritte[2];
  EXPECT_EQ(refused.art, ROpArt::rename);
  EXPECT_TRUE(refused.beendet);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.grund, errortext(EEXIST));

  // The run's own list and the journal's agree.
  EXPECT_EQ(inhalt.ablauf, ergebnis.operationen);
  // `ablauf` holds the three changes in order, with the note at index 3.
  ASSERT_EQ(inhalt.ablauf.size(), 4u);
  EXPECT_EQ(inhalt.ablauf[3], (ROperation{ROpArt::skip, dir.file("c.mp3"), "", "already sorted"}));

  // One line each: the head (5), a planned and an outcome line per change, the note, the end.
  const auto text = zeilen(test::readfile(organise::journaldatei(ergebnis.journal)));
  // 5 head lines + 2 × 3 change lines + 1 note + 1 end line = 13 complete lines.
  EXPECT_EQ(text.size(), 5u + 2 * 3 + 1 + 1);
  // Each outcome follows the line written before its change.
  for (std::size_t n = 1; n <= 3; ++n) {
    std::size_t geplant = 0;
    std::size_t erledigt = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      // Steps are numbered from 1. An index left at 0 means the line was not found, since the head
      // lines come first and no P or D line can sit at index 0.
      if (text[i].starts_with("P\t" + std::to_string(n) + "\t")) geplant = i;
      if (text[i].starts_with("D\t" + std::to_string(n) + "\t")) erledigt = i;
    }
    EXPECT_GT(geplant, 0u) << n;
    EXPECT_GT(erledigt, geplant) << n;
  }
}

// Write-ahead: a change whose line cannot be written (here the journal cannot grow) is not done,
// and is refused with the journal's failure.
TEST(Journal, NoChangeWithoutItsLine) {
  test::TJournalUmgebung umgebung;
  test::TTempDir dir;
  test::writefile(dir.file("a.mp3"), "a");
  std::string fehler;
  bool verschoben = true;
  std::string journal;
  const RLaufergebnis ergebnis = organisieren("sort tags", {}, false, [&](iDateioperationen& ops) {
    std::string nebenbei;
    ops.ordneranlegen(dir.file("N"), true, nebenbei);
    // After the folder change the journal exists, and it is the only one, so `front()` is this
    // run's journal.
    journal = organise::journaldatei(journalids().front());
    // Room for part of the next line only.
    test::TFileSizeLimit voll(static_cast<rlim_t>(organise::dateistand(journal)->groesse + 10));
    // The size limit lasts only until the callback returns. Here it leaves room for only part of
    // the P line naming both paths, so the move must be refused before a.mp3 is touched. Once
    // `voll` is gone, the end line can still be written.
    verschoben = ops.verschieben(dir.file("a.mp3"), dir.file("b.mp3"), fehler);
    return true;
  });
  EXPECT_FALSE(verschoben);
  EXPECT_TRUE(fehler.starts_with("Das Journal kann nicht geschrieben werden: ")) << fehler;
  EXPECT_TRUE(fileexists(dir.file("a.mp3")));
  EXPECT_FALSE(fileexists(dir.file("b.mp3")));
  // The run's list holds the folder and the refused move, while the journal's steps hold only the
  // folder.
  ASSERT_EQ(ergebnis.operationen.size(), 2u);
  EXPECT_FALSE(ergebnis.operationen[1].ok);
  EXPECT_EQ(ergebnis.fehler, 1);
  // The cut line left no part behind: the journal still reads, to its end line.
  RJournalInhalt inhalt;
  ASSERT_TRUE(journallesen(ergebnis.journal, inhalt, fehler));
  EXPECT_TRUE(inhalt.beendet);
  ASSERT_EQ(inhalt.schritte.size(), 1u);
  EXPECT_EQ(inhalt.schritte[0].art, ROpArt::mkdir);
  // Neither path of the refused move appears anywhere, so no fragment of its cut line stayed in
  // the file.
  EXPECT_EQ(test::readfile(journal).find("a.mp3"), std::string::npos);
}

// The same engine runs as a dry run and then as a real run. Its four calls yield five entries in
// both runs. The move of the missing gone.mp3 is the one error.
TEST(Journal, DryRunWritesNoneAndPlansWhatTheRealRunDoes) {
  test::TJournalUmgebung umgebung;
  test::TTempDir dir;
  test::writefile(dir.file("a.mp3"), "a");
  const PcbOrganisieren engine = [&](iDateioperationen& ops) {
    std::string fehler;
    ops.ordneranlegen(dir.file("A/B"), true, fehler);
    ops.vermerken(ROpArt::defer, dir.file("b.mp3"), dir.file("A/B/b.mp3"), "first of its folder");
    ops.verschieben(dir.file("a.mp3"), dir.file("A/B/a.mp3"), fehler);
    ops.verschieben(dir.file("gone.mp3"), dir.file("A/B/gone.mp3"), fehler);
    return true;
  };
  const RLaufergebnis probe = organisieren("sort names", {}, true, engine);
  EXPECT_TRUE(probe.gestartet());
  // A dry run returns no journal id, lists no journal and leaves a.mp3 where it was.
  EXPECT_TRUE(probe.journal.empty());
  EXPECT_TRUE(journalids().empty());
  EXPECT_TRUE(fileexists(dir.file("a.mp3")));

  const RLaufergebnis echt = organisieren("sort names", {}, false, engine);
  EXPECT_EQ(probe.operationen, echt.operationen);
  EXPECT_EQ(echt.operationen.size(), 5u);
  EXPECT_EQ(echt.fehler, 1);
  RJournalInhalt inhalt;
  std::string fehler;
  ASSERT_TRUE(journallesen(echt.journal, inhalt, fehler));
  // The journal's list of the real run equals the plan of the dry run.
  EXPECT_EQ(inhalt.ablauf, probe.operationen);
}

// A run whose only entry is a note changes nothing on disk, so no journal is kept or listed.
TEST(Journal, ARunThatChangedNothingLeavesNone) {
  test::TJournalUmgebung umgebung;
  const RLaufergebnis ergebnis = organisieren("sort tags", {}, false, [](iDateioperationen& ops) {
    ops.vermerken(ROpArt::defer, "/nowhere/a.mp3", "/nowhere/A/a.mp3", "");
    return true;
  });
  EXPECT_TRUE(ergebnis.gestartet());
  EXPECT_TRUE(ergebnis.journal.empty());
  EXPECT_TRUE(journalids().empty());
}

TEST(Journal, NoDataFolderNoRun) {
  test::TJournalUmgebung umgebung;
  // A file where the journal folder belongs: the journal cannot be opened.
  test::writefile(pfadplus(umgebung.daten(), "Kestrelbox"), "in the way");
  bool gelaufen = false;
  // If the journal cannot be opened, the engine is never called and the run counts as not started.
  const RLaufergebnis ergebnis = organisieren("sort tags", {}, false, [&](iDateioperationen&) {
    gelaufen = true;
    return true;
  });
  EXPECT_FALSE(ergebnis.gestartet());
  EXPECT_FALSE(gelaufen);
}

// Twenty-three runs each make one folder. Runs 0 and 5 also get a side file named after their id.
// Pruning keeps twenty runs, so run 0 loses its side file with its journal while run 5 keeps its
// own.
TEST(Journal, OnlyTheNewestTwentyRemainWithTheirSideFiles) {
  test::TJournalUmgebung umgebung;
  test::TTempDir dir;
  std::vector<std::string> ids;
  for (int i = 0; i < 23; ++i) {
    const RLaufergebnis ergebnis =
        organisieren("sort tags", {}, false, [&](iDateioperationen& ops) {
          std::string fehler;
          return ops.ordneranlegen(dir.file("d" + std::to_string(i)), true, fehler);
        });
    ASSERT_FALSE(ergebnis.journal.empty());
    ids.push_back(ergebnis.journal);
    if (i == 0 || i == 5)
      test::writefile(pfadplus(organise::journalordner(false), ids.back() + ".1.alt"), "kept");
  }
  const std::vector<std::string> uebrig = journalids();
  ASSERT_EQ(uebrig.size(), 20u);
  EXPECT_EQ(uebrig.front(), ids.back());
  // The list is newest first. 23 − 20 = 3 runs are dropped, so the oldest kept is `ids[3]`.
  EXPECT_EQ(uebrig.back(), ids[3]);
  const std::string ordner = organise::journalordner(false);
  EXPECT_FALSE(fileexists(pfadplus(ordner, ids[0] + ".1.alt")));
  EXPECT_TRUE(fileexists(pfadplus(ordner, ids[5] + ".1.alt")));
}

}  // namespace
}  // namespace kb

namespace kb {
namespace {

// The list of runs reads only the head and the last line of a journal where that tells enough,
// and gives what the whole journal gives.
TEST(Journal, OverviewAgreesWithTheWholeJournal) {
  test::TJournalUmgebung umgebung;
  test::TTempDir dir;
  // Runs an engine that makes `ordner` folders, each a journaled step, and returns the journal id.
  auto lauf = [&](const std::string& name, int ordner) {
    return organisieren(name, {{"x", "y"}}, false,
                        [&](iDateioperationen& ops) {
                          std::string fehler;
                          for (int i = 0; i < ordner; ++i)
                            ops.ordneranlegen(dir.file(name + std::to_string(i)), true, fehler);
                          return true;
                        })
        .journal;
  };
  const std::string fertig = lauf("finished", 3);
  const std::string zurueck = lauf("undone", 2);
  const std::string abgebrochen = lauf("killed", 4);
  RRueckplan ergebnis;
  std::string fehler;
  ASSERT_TRUE(rueckgaengig(zurueck, ergebnis, fehler));
  // A run killed before its end line.
  const std::string datei = organise::journaldatei(abgebrochen);
  std::string text = test::readfile(datei);
  // Cutting from the last "X\t" removes the end line, as if the run had been killed before writing
  // it.
  text.erase(text.rfind("X\t"));
  test::writefile(datei, text);

  RJournalInhalt kurz;
  // `journalueberblick` succeeds where the head and end line tell enough. It fails for the cut
  // journal, which `laeufe` must then read in full.
  EXPECT_TRUE(organise::journalueberblick(fertig, kurz));
  EXPECT_TRUE(organise::journalueberblick(zurueck, kurz));
  EXPECT_FALSE(organise::journalueberblick(abgebrochen, kurz));

  const std::vector<RJournalInfo> liste = laeufe();
  ASSERT_EQ(liste.size(), 3u);
  for (const RJournalInfo& info : liste) {
    SCOPED_TRACE(info.id);
    RJournalInhalt ganz;
    ASSERT_TRUE(journallesen(info.id, ganz, fehler));
    EXPECT_EQ(info.funktion, ganz.funktion);
    EXPECT_EQ(info.zeit, ganz.zeit);
    EXPECT_EQ(info.operationen, static_cast<std::int32_t>(ganz.schritte.size()));
    EXPECT_EQ(info.rueckgaengig, ganz.rueckgaengig);
  }
  // Newest first: the killed run leads with its 4 steps counted from its lines, and the finished
  // run comes last with 3.
  EXPECT_EQ(liste[0].id, abgebrochen);
  EXPECT_EQ(liste[0].operationen, 4);
  EXPECT_EQ(liste[1].funktion, "undone");
  EXPECT_TRUE(liste[1].rueckgaengig);
  EXPECT_EQ(liste[2].operationen, 3);
}

// A damaged journal whose end line claims more changes than the file can hold is not believed:
// the list counts its lines instead of making room for the claimed number.
TEST(Journal, AnEndLineClaimingTooManyChangesIsNotBelieved) {
  test::TJournalUmgebung umgebung;
  test::TTempDir dir;
  const std::string id = organisieren("damaged", {}, false, [&](iDateioperationen& ops) {
                           std::string fehler;
                           return ops.ordneranlegen(dir.file("a"), true, fehler);
                         }).journal;
  const std::string datei = organise::journaldatei(id);
  std::string text = test::readfile(datei);
  // Searching back from `size()` − 2 skips the final newline and finds the tab before the end
  // line's last field.
  const std::size_t ende = text.rfind('\t', text.size() - 2);
  ASSERT_NE(ende, std::string::npos);
  // Overwrites that last field, up to but not including the newline, with a count far larger than
  // the file's lines.
  text.replace(ende + 1, text.size() - ende - 2, "999999999999999");
  test::writefile(datei, text);

  RJournalInhalt kurz;
  EXPECT_FALSE(organise::journalueberblick(id, kurz));
  const std::vector<RJournalInfo> liste = laeufe();
  ASSERT_EQ(liste.size(), 1u);
  // The count comes from the one folder line actually present.
  EXPECT_EQ(liste[0].operationen, 1);
}

}  // namespace
}  // namespace kb
