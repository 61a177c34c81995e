#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "foundation/fileprimitives.h"
#include "functions/organise/undo.h"
#include "sortfixture.h"

// On generated collections the dry run of each sort plans exactly what the real run then does,
// including deferrals, folders that exist in another letter case, refused folders and moves onto
// occupied names; the real run loses and replaces nothing; and undoing it restores the tree byte
// for byte.
namespace kb {
namespace {

using test::readfile;
using test::sortfixture::RFelder;

class SortDryRun : public test::sortfixture::TSammlung {
 protected:
  std::mt19937 zufall;
  std::size_t wahl(std::size_t n) { return zufall() % n; }
  template <typename T>
  const T& eins(const std::vector<T>& v) {
    return v[wahl(v.size())];
  }

  const std::vector<std::string> quellen = {"s0", "s1", "s2/sub", "out/Abba"};
  const std::vector<std::string> artists = {"Abba", "ABBA", "abba",  "Queen", "QUEEN",   "Muse",
                                            "X",    "....", "AC/DC", "",      " Abba. ", "Pink"};
  const std::vector<std::string> alben = {"Gold", "GOLD", "Live", "", "The Wall", "."};

  // Folders and files that stand in the way: existing folders in other letter cases, a file
  // where a folder would go, and a file under the name a move would take.
  void hindernisse() {
    ASSERT_TRUE(forcefolder(pfad("out")));
    std::vector<std::string> ordner = quellen;
    ordner.push_back("out");
    for (const std::string& q : ordner) {
      ASSERT_TRUE(forcefolder(pfad(q)));
      switch (wahl(3)) {
        case 0:
          ASSERT_TRUE(forcefolder(pfad(q + "/abba/gold")));
          break;
        case 1:
          test::writefile(pfad(q + "/Queen"), "a file named like a folder");
          test::writefile(pfad(q + "/Pink"), "a file named like a folder");
          test::writefile(pfad(q + "/Live"), "a file named like a folder");
          break;
        default:
          ASSERT_TRUE(forcefolder(pfad(q + "/Muse")));
          for (int k = 0; k < 30; k += 2) {
            test::writefile(pfad(q + "/Muse/f" + std::to_string(k) + ".mp3"), "occupied");
            test::writefile(pfad(q + "/Muse/Muse - " + std::to_string(k) + ".mp3"), "occupied");
          }
          break;
      }
    }
  }

  // Occupies the name a file would take in the folder of its artist, in its own folder and
  // below the common base, for about every third file.
  void besetzt(const std::string& datei, const std::string& artist) {
    if (wahl(3) != 0 || artist.size() < 2 || artist.find_first_of("./ ") != std::string::npos)
      return;
    for (const std::string& ordner : {ordnervon(datei), pfad("out")}) {
      const std::string ziel = ordner + "/" + artist;
      if (fileexists(ziel)) continue;
      ASSERT_TRUE(forcefolder(ziel));
      test::writefile(ziel + "/" + dateinamevon(datei), "occupied " + datei);
    }
  }

  // What the runs did, over all seeds: the cases the test is meant to cover must have occurred.
  std::set<std::string> gesehen;
  void zaehle(const RLaufergebnis& r) {
    for (const ROperation& op : r.operationen)
      gesehen.insert(op.ok ? std::string(opname(op.art)) : "failed " + std::string(opname(op.art)));
  }
  void abgedeckt() {
    for (const char* art : {"mkdir", "move", "defer", "skip", "failed move", "failed mkdir"})
      EXPECT_TRUE(gesehen.contains(art)) << art;
  }

  // Takes the run back; every step must be done, and the tree must be as before the run.
  void zurueck(const RLaufergebnis& r, const std::map<std::string, std::string>& vorher) {
    // A run whose changes all failed did nothing and leaves no journal.
    if (r.journal.empty()) {
      EXPECT_EQ(r.fehler, std::count_if(r.operationen.begin(), r.operationen.end(),
                                        [](const ROperation& op) { return !op.ok; }));
      EXPECT_EQ(baum(), vorher);
      return;
    }
    RRueckplan plan;
    std::string fehler;
    ASSERT_TRUE(rueckgaengig(r.journal, plan, fehler)) << fehler;
    for (const RRueckSchritt& s : plan.schritte)
      EXPECT_EQ(s.stand, RRueckStand::offen) << zeile(s.op) << ": " << s.grund;
    EXPECT_EQ(baum(), vorher);
  }

  std::multiset<std::string> inhalte() const {
    std::multiset<std::string> result;
    for (const auto& f : allefiles()) result.insert(readfile(f));
    return result;
  }
};

TEST_F(SortDryRun, SortByTagsPlansWhatTheRealRunDoesAndUndoRestoresTheTree) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    zufall.seed(seed);
    std::filesystem::remove_all(dir.path());
    ASSERT_TRUE(forcefolder(dir.path()));
    hindernisse();
    std::vector<std::string> files;
    for (int k = 0; k < 24; ++k) {
      const std::string artist = eins(artists);
      files.push_back(mp3(eins(quellen) + "/f" + std::to_string(k) + ".mp3",
                          {.artist = artist, .album = eins(alben)}));
      besetzt(files.back(), artist);
    }
    RSortTagsOptionen o;
    o.feld1 = wahl(4) == 0 ? RSortFeld::album : RSortFeld::artist;
    o.feld2 = wahl(3) == 0 ? RSortFeld::album : RSortFeld::keins;
    o.unterfeld = wahl(2) == 0 ? RSortFeld::album : RSortFeld::keins;
    o.einzeln = wahl(3) == 0;
    if (wahl(2) == 0) o.basis = pfad("out/");
    if (wahl(2) == 0) o.ersatz = "_";
    const auto vorher = inhalte();
    const auto baumvorher = baum();
    const RLaufergebnis r = probeundecht([&](bool p) { return tags(files, o, p); });
    EXPECT_EQ(inhalte(), vorher);
    zurueck(r, baumvorher);
    EXPECT_FALSE(r.abgebrochen);
    zaehle(r);
  }
  abgedeckt();
}

TEST_F(SortDryRun, SortByNamesPlansWhatTheRealRunDoesAndUndoRestoresTheTree) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    zufall.seed(seed);
    std::filesystem::remove_all(dir.path());
    ASSERT_TRUE(forcefolder(dir.path()));
    hindernisse();
    std::vector<std::string> files;
    const std::vector<std::string> trenner = {" - ", "-", "_", " ", "+"};
    for (int k = 0; k < 30; ++k) {
      const std::string artist = eins(artists);
      const std::string name = artist + eins(trenner) + std::to_string(k) + ".mp3";
      if (name.find('/') != std::string::npos) continue;
      const std::string rel = eins(quellen) + "/" + name;
      if (fileexists(pfad(rel))) continue;
      files.push_back(datei(rel));
      besetzt(files.back(), artist);
    }
    files.push_back(pfad("s0/Muse - 1.mp3"));  // may be missing
    RSortNamenOptionen o;
    if (wahl(2) == 0) o.trenner = {"-", "+", "", ""};
    o.mindestzeichen = eins(std::vector<std::string>{"3", "0", "x", "5"});
    o.nurmitleerzeichen = wahl(3) == 0;
    o.einzeln = wahl(3) == 0;
    if (wahl(2) == 0) o.basis = pfad("out/");
    const auto vorher = inhalte();
    const auto baumvorher = baum();
    const RLaufergebnis r = probeundecht([&](bool p) { return namen(files, o, p); });
    EXPECT_EQ(inhalte(), vorher);
    zurueck(r, baumvorher);
    EXPECT_FALSE(r.abgebrochen);
    zaehle(r);
  }
  abgedeckt();
}

}  // namespace
}  // namespace kb
