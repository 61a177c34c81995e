#include "functions/organise/undo.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/fileprimitives.h"
#include "foundation/toolbox.h"
#include "functions/organise/journal.h"
#include "functions/organise/organiserun.h"
#include "organise/organisetestsupport.h"
#include "support/testsupport.h"

namespace kb {
namespace {

void setzezeit(const std::string& pfad, time_t sekunden) {
  const timespec zeiten[2] = {{sekunden, 0}, {sekunden, 0}};
  ::utimensat(AT_FDCWD, pfad.c_str(), zeiten, 0);
}

// A small collection: files in two folders, with their own modes and times.
void sammlung(const test::TTempDir& dir) {
  ::mkdir(dir.file("in").c_str(), 0755);
  ::mkdir(dir.file("in/cd").c_str(), 0755);
  for (int i = 0; i < 6; ++i) {
    const std::string datei = dir.file((i < 3 ? "in/" : "in/cd/") + std::to_string(i) + ".mp3");
    test::writefile(datei, std::string(100 + i, static_cast<char>('a' + i)));
    ::chmod(datei.c_str(), i % 2 == 0 ? 0644 : 0600);
    setzezeit(datei, 1000000000 + i * 1000);
  }
}

// Sorts the collection into new folders "out/A" and "out/B" (two levels each), renames one
// file and copies one.
PcbOrganisieren sortierer(const test::TTempDir& dir, int bisabbruch = -1) {
  return [&dir, bisabbruch](iDateioperationen& ops) {
    std::string fehler;
    int verschoben = 0;
    for (int i = 0; i < 6; ++i) {
      const std::string ordner = dir.file(i % 2 == 0 ? "out/A" : "out/B");
      ops.ordneranlegen(ordner, true, fehler);
      const std::string von = dir.file((i < 3 ? "in/" : "in/cd/") + std::to_string(i) + ".mp3");
      ops.verschieben(von, pfadplus(ordner, std::to_string(i) + ".mp3"), fehler);
      if (++verschoben == bisabbruch) ::raise(SIGKILL);
    }
    ops.verschieben(dir.file("out/A/0.mp3"), dir.file("out/A/zero.mp3"), fehler);
    ops.kopieren(dir.file("out/B/1.mp3"), dir.file("out/1-copy.mp3"), fehler);
    return true;
  };
}

std::vector<RRueckStand> staende(const RRueckplan& plan) {
  std::vector<RRueckStand> result;
  for (const auto& s : plan.schritte) result.push_back(s.stand);
  return result;
}

TEST(Undo, RestoresAMovedAndRenamedTreeByteForByte) {
  test::TJournalUmgebung umgebung;
  test::TTempDir dir;
  sammlung(dir);
  const auto vorher = test::baum(dir.path());

  const RLaufergebnis lauf = organisieren("sort tags", {}, false, sortierer(dir));
  ASSERT_EQ(lauf.fehler, 0);
  ASSERT_NE(test::baum(dir.path()), vorher);
  const auto letzter = letzterlauf();
  ASSERT_TRUE(letzter.has_value());
  EXPECT_EQ(letzter->id, lauf.journal);
  EXPECT_EQ(letzter->operationen, 3 + 6 + 2);  // out, out/A, out/B, six moves, rename, copy
  EXPECT_FALSE(letzter->unterbrochen);

  RRueckplan plan;
  std::string fehler;
  ASSERT_TRUE(rueckplan(lauf.journal, plan, fehler)) << fehler;
  ASSERT_EQ(plan.schritte.size(), 11u);
  EXPECT_EQ(staende(plan), std::vector<RRueckStand>(11, RRueckStand::offen));
  // Reverse order: the copy first, the first folder last.
  EXPECT_EQ(plan.schritte.front().op.art, ROpArt::copy);
  EXPECT_EQ(plan.schritte.front().op.nach, dir.file("out/1-copy.mp3"));
  EXPECT_EQ(plan.schritte.back().op, (ROperation{ROpArt::mkdir, dir.file("out"), "", "", true}));
  EXPECT_NE(test::baum(dir.path()), vorher) << "the plan changes nothing";

  RRueckplan ergebnis;
  ASSERT_TRUE(rueckgaengig(lauf.journal, ergebnis, fehler)) << fehler;
  EXPECT_EQ(staende(ergebnis), staende(plan));
  EXPECT_EQ(test::baum(dir.path()), vorher);

  EXPECT_FALSE(letzterlauf().has_value());
  ASSERT_EQ(laeufe().size(), 1u);
  EXPECT_TRUE(laeufe()[0].rueckgaengig);
}

TEST(Undo, TheLastRunIsTheNewestNotTakenBack) {
  test::TJournalUmgebung umgebung;
  test::TTempDir dir;
  auto lauf = [&](const std::string& name) {
    return organisieren("sort names", {}, false, [&](iDateioperationen& ops) {
      std::string fehler;
      return ops.ordneranlegen(dir.file(name), true, fehler);
    });
  };
  const std::string erster = lauf("one").journal;
  const std::string zweiter = lauf("two").journal;
  ASSERT_EQ(letzterlauf()->id, zweiter);
  RRueckplan ergebnis;
  std::string fehler;
  ASSERT_TRUE(rueckgaengig(zweiter, ergebnis, fehler));
  EXPECT_FALSE(directoryexists(dir.file("two")));
  ASSERT_TRUE(letzterlauf().has_value());
  EXPECT_EQ(letzterlauf()->id, erster);
  EXPECT_FALSE(rueckplan("no-such-run", ergebnis, fehler));
  EXPECT_FALSE(fehler.empty());
}

// Each step is checked against the disk just before it is undone: a file changed, moved on or
// whose old place is taken since the plan was shown is left alone and listed with the reason;
// nothing is ever replaced.
TEST(Undo, SkipsStepsTheDiskNoLongerMatches) {
  test::TJournalUmgebung umgebung;
  test::TTempDir dir;
  for (const char* name : {"a.mp3", "b.mp3", "c.mp3", "d.mp3"})
    test::writefile(dir.file(name), name);
  const RLaufergebnis lauf = organisieren("sort names", {}, false, [&](iDateioperationen& ops) {
    std::string fehler;
    ops.ordneranlegen(dir.file("N"), true, fehler);
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3", "d.mp3"})
      ops.verschieben(dir.file(name), pfadplus(dir.file("N"), name), fehler);
    return true;
  });
  RRueckplan plan;
  std::string fehler;
  ASSERT_TRUE(rueckplan(lauf.journal, plan, fehler));
  EXPECT_EQ(staende(plan), std::vector<RRueckStand>(5, RRueckStand::offen));

  // After the plan was shown: a is touched, b's old place is taken, c moved on.
  setzezeit(dir.file("N/a.mp3"), 1234567890);
  test::writefile(dir.file("b.mp3"), "someone else's b");
  ASSERT_TRUE(renamenoreplace(dir.file("N/c.mp3"), dir.file("N/c2.mp3")));

  RRueckplan ergebnis;
  ASSERT_TRUE(rueckgaengig(lauf.journal, ergebnis, fehler));
  ASSERT_EQ(ergebnis.schritte.size(), 5u);
  struct RErwartet {
    std::string datei;
    RRueckStand stand;
    std::string grund;
  };
  const std::vector<RErwartet> erwartet{
      {"d.mp3", RRueckStand::offen, ""},
      {"c.mp3", RRueckStand::uebersprungen, "Die Datei ist nicht mehr an ihrem neuen Ort."},
      {"b.mp3", RRueckStand::uebersprungen, "Am alten Ort liegt jetzt eine andere Datei."},
      {"a.mp3", RRueckStand::uebersprungen, "Die Datei wurde seither verändert."},
      {"N", RRueckStand::uebersprungen, "Der Ordner ist nicht leer."},
  };
  for (std::size_t i = 0; i < erwartet.size(); ++i) {
    EXPECT_EQ(
        dateinamevon(ergebnis.schritte[i].op.art == ROpArt::mkdir ? ergebnis.schritte[i].op.von
                                                                  : ergebnis.schritte[i].op.nach),
        erwartet[i].datei);
    EXPECT_EQ(ergebnis.schritte[i].stand, erwartet[i].stand) << erwartet[i].datei;
    EXPECT_EQ(ergebnis.schritte[i].grund, erwartet[i].grund) << erwartet[i].datei;
  }
  EXPECT_EQ(test::readfile(dir.file("d.mp3")), "d.mp3");
  EXPECT_EQ(test::readfile(dir.file("b.mp3")), "someone else's b");
  EXPECT_EQ(test::readfile(dir.file("N/b.mp3")), "b.mp3");
  EXPECT_EQ(test::readfile(dir.file("N/a.mp3")), "a.mp3");
  EXPECT_TRUE(fileexists(dir.file("N/c2.mp3")));
  EXPECT_FALSE(fileexists(dir.file("a.mp3")));
}

// A new file made out of another (a cover out of a media file's tag) is created complete and
// never over another entry; undo removes it only while it is as the run left it.
TEST(Undo, RemovesCreatedFilesOnlyWhileUnchanged) {
  test::TJournalUmgebung umgebung;
  test::TTempDir dir;
  test::writefile(dir.file("taken.jpg"), "mine");
  test::writefile(dir.file("a.mp3"), "media");
  const Tbytes bild{0xFF, 0xD8, 0xFF, 0xE0, 'x'};
  const RLaufergebnis lauf = organisieren("tag batch", {}, false, [&](iDateioperationen& ops) {
    std::string fehler;
    for (const char* name : {"a.jpg", "b.jpg", "taken.jpg"})
      ops.dateianlegen(dir.file("a.mp3"), dir.file(name), bild, "Cover (front)", fehler);
    return true;
  });
  EXPECT_EQ(lauf.fehler, 1);
  EXPECT_EQ(test::readfile(dir.file("taken.jpg")), "mine");
  EXPECT_EQ(test::readfile(dir.file("a.jpg")), std::string(bild.begin(), bild.end()));
  test::writefile(dir.file("b.jpg"), "edited since");

  RRueckplan ergebnis;
  std::string fehler;
  ASSERT_TRUE(rueckgaengig(lauf.journal, ergebnis, fehler)) << fehler;
  ASSERT_EQ(ergebnis.schritte.size(), 2u);
  EXPECT_EQ(ergebnis.schritte[0].stand, RRueckStand::uebersprungen);
  EXPECT_EQ(ergebnis.schritte[0].grund, "Die Kopie wurde seither verändert.");
  EXPECT_EQ(ergebnis.schritte[1].stand, RRueckStand::offen);
  EXPECT_FALSE(fileexists(dir.file("a.jpg")));
  EXPECT_EQ(test::readfile(dir.file("b.jpg")), "edited since");
  EXPECT_EQ(test::readfile(dir.file("taken.jpg")), "mine");
}

// The plan counts what the steps before will do: a folder emptied by moving its files back is
// removed, a folder that keeps a file of someone else's is not.
TEST(Undo, PlanSeesFoldersEmptiedByTheStepsBefore) {
  test::TJournalUmgebung umgebung;
  test::TTempDir dir;
  test::writefile(dir.file("a.mp3"), "a");
  test::writefile(dir.file("b.mp3"), "b");
  const RLaufergebnis lauf = organisieren("sort tags", {}, false, [&](iDateioperationen& ops) {
    std::string fehler;
    ops.ordneranlegen(dir.file("X/Y"), true, fehler);
    ops.ordneranlegen(dir.file("Z"), true, fehler);
    ops.verschieben(dir.file("a.mp3"), dir.file("X/Y/a.mp3"), fehler);
    ops.verschieben(dir.file("b.mp3"), dir.file("Z/b.mp3"), fehler);
    return true;
  });
  test::writefile(dir.file("Z/mine.txt"), "stays");
  RRueckplan plan;
  std::string fehler;
  ASSERT_TRUE(rueckplan(lauf.journal, plan, fehler));
  EXPECT_EQ(staende(plan), (std::vector<RRueckStand>{RRueckStand::offen, RRueckStand::offen,
                                                     RRueckStand::uebersprungen, RRueckStand::offen,
                                                     RRueckStand::offen}));
  RRueckplan ergebnis;
  ASSERT_TRUE(rueckgaengig(lauf.journal, ergebnis, fehler));
  EXPECT_EQ(staende(ergebnis), staende(plan));
  EXPECT_FALSE(directoryexists(dir.file("X")));
  EXPECT_EQ(test::readfile(dir.file("Z/mine.txt")), "stays");
  EXPECT_EQ(test::readfile(dir.file("a.mp3")), "a");
  EXPECT_EQ(test::readfile(dir.file("b.mp3")), "b");
}

// A run killed half-way leaves a journal from which undo restores what was done, also the
// change whose outcome line was never written.
TEST(Undo, RestoresWhatARunKilledHalfWayDid) {
  test::TJournalUmgebung umgebung;
  test::TTempDir dir;
  sammlung(dir);
  const auto vorher = test::baum(dir.path());

  const pid_t kind = ::fork();
  ASSERT_GE(kind, 0);
  if (kind == 0) {
    organisieren("sort tags", {{"feld1", "Artist"}}, false, sortierer(dir, 4));
    ::_exit(0);  // not reached: the engine kills the process after the fourth move
  }
  int status = 0;
  ASSERT_EQ(::waitpid(kind, &status, 0), kind);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  const auto lauf = letzterlauf();
  ASSERT_TRUE(lauf.has_value());
  EXPECT_TRUE(lauf->unterbrochen);
  organise::RJournalInhalt inhalt;
  std::string fehler;
  ASSERT_TRUE(organise::journallesen(lauf->id, inhalt, fehler));
  EXPECT_FALSE(inhalt.beendet);
  EXPECT_EQ(inhalt.schritte.size(), 3u + 4u);
  EXPECT_FALSE(fileexists(dir.file("in/cd/3.mp3")));
  EXPECT_TRUE(fileexists(dir.file("in/cd/4.mp3")));

  // The outcome of the last move went down with the process: whether it happened is for undo
  // to read from the disk.
  ASSERT_FALSE(inhalt.schritte.back().beendet);
  EXPECT_TRUE(inhalt.schritte[inhalt.schritte.size() - 2].beendet);

  RRueckplan ergebnis;
  ASSERT_TRUE(rueckgaengig(lauf->id, ergebnis, fehler)) << fehler;
  EXPECT_EQ(staende(ergebnis), std::vector<RRueckStand>(7, RRueckStand::offen));
  EXPECT_EQ(test::baum(dir.path()), vorher);
}

// A change begun but not done (the line before it stands, the disk is unchanged) leaves
// nothing to undo.
TEST(Undo, AChangeBegunButNotDoneNeedsNothing) {
  test::TJournalUmgebung umgebung;
  test::TTempDir dir;
  test::writefile(dir.file("a.mp3"), "a");
  test::writefile(dir.file("b.mp3"), "b");
  const RLaufergebnis lauf = organisieren("sort tags", {}, false, [&](iDateioperationen& ops) {
    std::string fehler;
    return ops.verschieben(dir.file("a.mp3"), dir.file("a2.mp3"), fehler);
  });
  // The line of a second rename, as written before it; the process ended before the rename.
  const auto stand = organise::dateistand(dir.file("b.mp3"));
  const std::string zeile = "P\t2\trename\t" + dir.file("b.mp3") + "\t" + dir.file("b2.mp3") +
                            "\t" + std::to_string(stand->dev) + ":" + std::to_string(stand->ino) +
                            ":" + std::to_string(stand->groesse) + ":" +
                            std::to_string(stand->mtime) + "\n";
  const std::string datei = organise::journaldatei(lauf.journal);
  test::writefile(datei, test::readfile(datei) + zeile);

  RRueckplan plan;
  std::string fehler;
  ASSERT_TRUE(rueckplan(lauf.journal, plan, fehler));
  ASSERT_EQ(plan.schritte.size(), 1u);
  EXPECT_EQ(plan.schritte[0].op.von, dir.file("a.mp3"));
  RRueckplan ergebnis;
  ASSERT_TRUE(rueckgaengig(lauf.journal, ergebnis, fehler));
  EXPECT_EQ(test::readfile(dir.file("a.mp3")), "a");
  EXPECT_EQ(test::readfile(dir.file("b.mp3")), "b");
}

TEST(Undo, MovesBackAcrossFileSystems) {
  test::TJournalUmgebung umgebung;
  test::TTempDir dir;
  struct stat a {};
  struct stat b {};
  if (::stat(dir.path().c_str(), &a) != 0 || ::stat("/dev/shm", &b) != 0 || a.st_dev == b.st_dev)
    GTEST_SKIP() << "no second file system at /dev/shm";
  const std::string anderswo = "/dev/shm/kbtest-undo-" + std::to_string(::getpid());
  test::writefile(dir.file("a.mp3"), std::string(300000, 'x'));
  ::chmod(dir.file("a.mp3").c_str(), 0640);
  setzezeit(dir.file("a.mp3"), 1100000000);
  const auto vorher = test::baum(dir.path());
  const RLaufergebnis lauf = organisieren("sort tags", {}, false, [&](iDateioperationen& ops) {
    std::string fehler;
    ops.ordneranlegen(anderswo, true, fehler);
    return ops.verschieben(dir.file("a.mp3"), anderswo + "/a.mp3", fehler);
  });
  EXPECT_EQ(lauf.fehler, 0);
  EXPECT_FALSE(fileexists(dir.file("a.mp3")));
  RRueckplan ergebnis;
  std::string fehler;
  ASSERT_TRUE(rueckgaengig(lauf.journal, ergebnis, fehler));
  EXPECT_EQ(staende(ergebnis), std::vector<RRueckStand>(2, RRueckStand::offen));
  EXPECT_EQ(test::baum(dir.path()), vorher);
  EXPECT_FALSE(directoryexists(anderswo));
}

}  // namespace
}  // namespace kb

namespace kb {
namespace {

// A move across file systems cut short after the copy was complete and before the source was
// removed leaves the file at both places. Undo removes the copy only when it is the same bytes;
// otherwise both stay and the step is listed.
TEST(Undo, AnUnconfirmedMoveFoundAtBothPlacesRemovesOnlyAnIdenticalCopy) {
  test::TTempDir dir;
  struct stat a {};
  struct stat b {};
  if (::stat(dir.path().c_str(), &a) != 0 || ::stat("/dev/shm", &b) != 0 || a.st_dev == b.st_dev)
    GTEST_SKIP() << "no second file system at /dev/shm";
  for (const bool gleich : {true, false}) {
    SCOPED_TRACE(gleich);
    test::TJournalUmgebung umgebung;
    const std::string anderswo = "/dev/shm/kbtest-both-" + std::to_string(::getpid());
    ::mkdir(anderswo.c_str(), 0700);
    struct TWeg {
      std::string ordner;
      ~TWeg() { std::filesystem::remove_all(ordner); }
    } weg{anderswo};
    const std::string quelle = dir.file("a.mp3");
    const std::string kopie = anderswo + "/a.mp3";
    test::writefile(quelle, "the song");
    setzezeit(quelle, 1200000000);
    test::writefile(kopie, gleich ? "the song" : "the sonG");
    setzezeit(kopie, 1200000000);
    // The journal of a run whose only change is that move, begun but not confirmed.
    const RLaufergebnis lauf = organisieren("sort tags", {}, false, [&](iDateioperationen& ops) {
      std::string fehler;
      return ops.ordneranlegen(dir.file("unused"), true, fehler);
    });
    const auto stand = organise::dateistand(quelle);
    const std::string datei = organise::journaldatei(lauf.journal);
    test::writefile(datei, test::readfile(datei) + "P\t2\tmove\t" + quelle + "\t" + kopie + "\t" +
                               std::to_string(stand->dev) + ":" + std::to_string(stand->ino) + ":" +
                               std::to_string(stand->groesse) + ":" + std::to_string(stand->mtime) +
                               "\n");
    RRueckplan ergebnis;
    std::string fehler;
    ASSERT_TRUE(rueckgaengig(lauf.journal, ergebnis, fehler)) << fehler;
    ASSERT_EQ(ergebnis.schritte.size(), 2u);
    EXPECT_EQ(ergebnis.schritte[0].stand, gleich ? RRueckStand::offen : RRueckStand::uebersprungen);
    EXPECT_EQ(ergebnis.schritte[0].grund,
              gleich ? "" : "Die Datei liegt am alten und am neuen Ort, mit verschiedenem Inhalt.");
    EXPECT_EQ(test::readfile(quelle), "the song");
    EXPECT_EQ(fileexists(kopie), !gleich);
  }
}

}  // namespace
}  // namespace kb
