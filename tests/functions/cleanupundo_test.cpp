#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "foundation/fileprimitives.h"
#include "foundation/toolbox.h"
#include "functions/duplicates/autoselect.h"
#include "functions/organise/journal.h"
#include "functions/organise/organiserun.h"
#include "functions/organise/undo.h"
#include "functions/searchfixture.h"
#include "platform/papierkorb.h"
#include "tables/textfile.h"

// A clean-up of a duplicate result as one run of the journal: what went into the trash or was
// moved comes back with undo; what was deleted for good is on record as gone.
namespace kb {
namespace {

namespace fs = std::filesystem;

class CleanupUndo : public test::TSearchFixture {
 protected:
  void SetUp() override {
    TSearchFixture::SetUp();
    fs::create_directories(xdg.file("data"));
    behalten = make("k.mp3", inhalt);
    kopie1 = make("a/k.mp3", inhalt);
    kopie2 = make("b c/k (2).mp3", inhalt);
    ar_doppelt_clear();
    const std::string groesse = std::to_string(inhalt.size());
    for (const std::string& kopie : {kopie1, kopie2})
      ar_doppelt_addpair(behalten, "", groesse, kopie, "", groesse, "", "");
    merkeergebnisart(RErgebnisart::inhalt);
    savedoppelt();
    TTextFileWriter log(dpautowahlfile(), false);
    for (const std::string& line :
         {std::string(), kopie1, kopie2, "# Behaltene Datei: " + behalten})
      log.WriteLine(line);
    log.close();
  }
  std::string make(const std::string& name, const std::string& content) {
    const std::string path = media.file(name);
    forcefolder(ordnervon(path));
    test::writefile(path, content);
    return path;
  }
  // Carries the log out as the page and the command line do: one run of the journal.
  RLaufergebnis ausfuehren(const std::function<RLogergebnis(iDateioperationen&)>& ablauf) {
    return organisieren(auswahllogfunktion, {}, false, [&](iDateioperationen& ops) {
      ergebnis = ablauf(ops);
      return !ergebnis.abgebrochen;
    });
  }
  std::string papierkorb() const { return xdg.file("data/Trash"); }

  const std::string inhalt = std::string(3000, 'x') + "the one recording";
  test::TTempDir xdg;
  test::TEnvVar daten{"XDG_DATA_HOME", xdg.file("data").c_str()};
  std::string behalten, kopie1, kopie2;
  RLogergebnis ergebnis;
};

TEST_F(CleanupUndo, ACleanUpIntoTheTrashComesBackWhole) {
  const RLaufergebnis lauf = ausfuehren([](iDateioperationen& ops) {
    return logloeschen(ops, true, [](auto, auto&) { return true; });
  });
  ASSERT_TRUE(lauf.gestartet()) << lauf.fehlertext;
  EXPECT_TRUE(ergebnis.vollstaendig());
  EXPECT_EQ(ergebnis.erledigt, 2);
  EXPECT_FALSE(fs::exists(kopie1));
  EXPECT_FALSE(fs::exists(kopie2));
  EXPECT_EQ(test::readfile(behalten), inhalt);
  // In the trash, each with its info file naming where it came from.
  std::set<std::string> herkunft;
  for (const auto& info : fs::directory_iterator(papierkorb() + "/info")) {
    std::string original, zeit;
    ASSERT_TRUE(trashinfolesen(info.path().string(), "/", original, zeit));
    herkunft.insert(original);
    const std::string name = info.path().filename().string();
    const std::string datei =
        papierkorb() + "/files/" + name.substr(0, name.size() - std::string(".trashinfo").size());
    EXPECT_EQ(test::readfile(datei), inhalt);
  }
  EXPECT_EQ(herkunft, (std::set<std::string>{kopie1, kopie2}));

  // The run is the newest of the journal, and undo takes it back whole.
  ASSERT_FALSE(lauf.journal.empty());
  const auto letzter = letzterlauf();
  ASSERT_TRUE(letzter);
  EXPECT_EQ(letzter->id, lauf.journal);
  EXPECT_EQ(letzter->funktion, "apply-log");
  RRueckplan plan;
  std::string fehler;
  ASSERT_TRUE(rueckplan(lauf.journal, plan, fehler)) << fehler;
  ASSERT_EQ(plan.schritte.size(), 2u);
  for (const RRueckSchritt& schritt : plan.schritte) {
    EXPECT_EQ(schritt.op.art, ROpArt::trash);
    EXPECT_EQ(schritt.stand, RRueckStand::offen) << schritt.grund;
  }
  RRueckplan erledigt;
  ASSERT_TRUE(rueckgaengig(lauf.journal, erledigt, fehler)) << fehler;
  EXPECT_EQ(test::readfile(kopie1), inhalt);
  EXPECT_EQ(test::readfile(kopie2), inhalt);
  EXPECT_TRUE(fs::is_empty(papierkorb() + "/files"));
  EXPECT_TRUE(fs::is_empty(papierkorb() + "/info"));
  EXPECT_FALSE(letzterlauf().has_value() && letzterlauf()->id == lauf.journal);
}

// Undo puts nothing back over a file that has taken the old place since; that step stays in
// the trash, the others come back.
TEST_F(CleanupUndo, AStepThatNoLongerMatchesIsSkipped) {
  const RLaufergebnis lauf = ausfuehren([](iDateioperationen& ops) {
    return logloeschen(ops, true, [](auto, auto&) { return true; });
  });
  ASSERT_FALSE(lauf.journal.empty());
  test::writefile(kopie1, "a new file");
  RRueckplan erledigt;
  std::string fehler;
  ASSERT_TRUE(rueckgaengig(lauf.journal, erledigt, fehler)) << fehler;
  EXPECT_EQ(test::readfile(kopie1), "a new file");
  EXPECT_EQ(test::readfile(kopie2), inhalt);
  int uebersprungen = 0;
  for (const RRueckSchritt& schritt : erledigt.schritte)
    if (schritt.stand == RRueckStand::uebersprungen) {
      ++uebersprungen;
      EXPECT_EQ(schritt.op.von, kopie1);
      EXPECT_EQ(schritt.grund, "Am alten Ort liegt jetzt eine andere Datei.");
    }
  EXPECT_EQ(uebersprungen, 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(papierkorb() + "/files"), {}), 1);
}

TEST_F(CleanupUndo, ADeletionForGoodIsOnRecordAsNotUndoable) {
  const RLaufergebnis lauf = ausfuehren([](iDateioperationen& ops) {
    return logloeschen(ops, false, [](auto, auto&) { return true; });
  });
  ASSERT_FALSE(lauf.journal.empty());
  EXPECT_FALSE(fs::exists(kopie1));
  EXPECT_FALSE(fs::exists(papierkorb()));
  RRueckplan plan;
  std::string fehler;
  ASSERT_TRUE(rueckplan(lauf.journal, plan, fehler)) << fehler;
  ASSERT_EQ(plan.schritte.size(), 2u);
  for (const RRueckSchritt& schritt : plan.schritte) {
    EXPECT_EQ(schritt.op.art, ROpArt::del);
    EXPECT_EQ(schritt.stand, RRueckStand::uebersprungen);
    EXPECT_EQ(schritt.grund,
              "Die Datei wurde endgültig gelöscht und kann nicht zurückgeholt werden.");
  }
}

// A trash that cannot be made stops each deletion; nothing is deleted instead, the lines stay
// in the log and no run is recorded.
TEST_F(CleanupUndo, AnUnusableTrashDeletesNothing) {
  test::writefile(papierkorb(), "not a folder");
  std::vector<std::string> gemeldet;
  const RLaufergebnis lauf = ausfuehren([&](iDateioperationen& ops) {
    return logloeschen(ops, true, [&](RLogmeldung art, const std::string& zeile) {
      if (art == RLogmeldung::nichterledigt) gemeldet.push_back(zeile);
      return true;
    });
  });
  EXPECT_EQ(ergebnis.erledigt, 0);
  EXPECT_EQ(ergebnis.nichterledigt, 2);
  ASSERT_EQ(gemeldet.size(), 2u);
  EXPECT_NE(gemeldet[0].find("Papierkorb"), std::string::npos) << gemeldet[0];
  EXPECT_EQ(test::readfile(kopie1), inhalt);
  EXPECT_EQ(test::readfile(kopie2), inhalt);
  EXPECT_TRUE(lauf.journal.empty());
}

TEST_F(CleanupUndo, AMoveWithItsFoldersIsTakenBackAndTheFoldersGo) {
  const std::string ziel = data.file("moved/here");
  const RLaufergebnis lauf = ausfuehren([&](iDateioperationen& ops) {
    return logverschieben(ops, ziel, true, [](auto, auto&) { return true; });
  });
  ASSERT_TRUE(ergebnis.vollstaendig());
  const std::string verschoben = ziel + kopie1;
  EXPECT_EQ(test::readfile(verschoben), inhalt);
  RRueckplan erledigt;
  std::string fehler;
  ASSERT_TRUE(rueckgaengig(lauf.journal, erledigt, fehler)) << fehler;
  EXPECT_EQ(test::readfile(kopie1), inhalt);
  EXPECT_EQ(test::readfile(kopie2), inhalt);
  // Every folder the run made is gone again, up to the one that was there before.
  EXPECT_FALSE(fs::exists(data.file("moved")));
}

}  // namespace
}  // namespace kb
