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
#include "organise/organisetestsupport.h"
#include "support/testsupport.h"

namespace kb {
namespace {

using organise::journalids;
using organise::journallesen;
using organise::RJournalInhalt;

std::vector<std::string> zeilen(const std::string& text) {
  std::vector<std::string> result;
  std::size_t pos = 0;
  for (std::size_t ende; (ende = text.find('\n', pos)) != std::string::npos; pos = ende + 1)
    result.push_back(text.substr(pos, ende - pos));
  return result;
}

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
  const std::string seltsam = dir.file("we\tird\nna\\me\r.mp3");
  test::writefile(seltsam, "one");
  test::writefile(dir.file("b.mp3"), "two");
  test::writefile(dir.file("c.mp3"), "three");

  const RLaufergebnis ergebnis = organisieren(
      "sort tags", {{"feld1", "Artist"}, {"basis", "a\tb"}}, false, [&](iDateioperationen& ops) {
        std::string fehler;
        ops.ordneranlegen(dir.file("Neu"), true, fehler);
        ops.verschieben(seltsam, dir.file("Neu/we\tird\nna\\me\r.mp3"), fehler);
        ops.verschieben(dir.file("b.mp3"), dir.file("c.mp3"), fehler);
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
  EXPECT_EQ(move.vorher->groesse, 3);
  // The state after the move is what undo checks the disk against.
  EXPECT_EQ(move.nachher, organise::dateistand(move.nach));

  const auto& refused = inhalt.schritte[2];
  EXPECT_EQ(refused.art, ROpArt::rename);
  EXPECT_TRUE(refused.beendet);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.grund, errortext(EEXIST));

  ASSERT_EQ(inhalt.vermerke.size(), 1u);
  EXPECT_EQ(inhalt.vermerke[0].art, ROpArt::skip);
  EXPECT_EQ(inhalt.vermerke[0].grund, "already sorted");

  // One line each: the head (5), a planned and an outcome line per change, the note, the end.
  const auto text = zeilen(test::readfile(organise::journaldatei(ergebnis.journal)));
  EXPECT_EQ(text.size(), 5u + 2 * 3 + 1 + 1);
  // Each outcome follows the line written before its change.
  for (std::size_t n = 1; n <= 3; ++n) {
    std::size_t geplant = 0;
    std::size_t erledigt = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i].starts_with("P\t" + std::to_string(n) + "\t")) geplant = i;
      if (text[i].starts_with("D\t" + std::to_string(n) + "\t")) erledigt = i;
    }
    EXPECT_GT(geplant, 0u) << n;
    EXPECT_GT(erledigt, geplant) << n;
  }
}

TEST(Journal, DryRunWritesNoneAndPlansWhatTheRealRunDoes) {
  test::TJournalUmgebung umgebung;
  test::TTempDir dir;
  test::writefile(dir.file("a.mp3"), "a");
  const PcbOrganisieren engine = [&](iDateioperationen& ops) {
    std::string fehler;
    ops.ordneranlegen(dir.file("A/B"), true, fehler);
    ops.verschieben(dir.file("a.mp3"), dir.file("A/B/a.mp3"), fehler);
    return true;
  };
  const RLaufergebnis probe = organisieren("sort names", {}, true, engine);
  EXPECT_TRUE(probe.gestartet());
  EXPECT_TRUE(probe.journal.empty());
  EXPECT_TRUE(journalids().empty());
  EXPECT_TRUE(fileexists(dir.file("a.mp3")));

  const RLaufergebnis echt = organisieren("sort names", {}, false, engine);
  EXPECT_EQ(probe.operationen, echt.operationen);
  EXPECT_EQ(echt.operationen.size(), 3u);
  EXPECT_EQ(journalids().size(), 1u);
}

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
  const RLaufergebnis ergebnis = organisieren("sort tags", {}, false, [&](iDateioperationen&) {
    gelaufen = true;
    return true;
  });
  EXPECT_FALSE(ergebnis.gestartet());
  EXPECT_FALSE(gelaufen);
}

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
  EXPECT_EQ(uebrig.back(), ids[3]);
  const std::string ordner = organise::journalordner(false);
  EXPECT_FALSE(fileexists(pfadplus(ordner, ids[0] + ".1.alt")));
  EXPECT_TRUE(fileexists(pfadplus(ordner, ids[5] + ".1.alt")));
}

}  // namespace
}  // namespace kb
