#include "functions/duplicates/autoselect.h"
#include "functions/organise/realops.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "functions/searchfixture.h"
#include "tables/textfile.h"

namespace kb {
namespace {

// The real disk without a journal: these tests are about what the evaluation decides.
TEchteOperationen platte;

std::vector<std::string> loglines() {
  std::vector<std::string> lines;
  TTextFileReader reader(dpautowahlfile());
  while (!reader.EndOfFile()) lines.push_back(reader.ReadLine());
  return lines;
}

class AutoSelect : public test::TSearchFixture {
 protected:
  // A file of `size` bytes below the media folder (not in the file list).
  std::string make(const std::string& name, std::size_t size) {
    const std::string path = media.file(name);
    forcefolder(ordnervon(path));
    test::writefile(path, std::string(size, 'x'));
    return path;
  }
  // Records the pairs as a search would and saves the process file.
  void result(const std::vector<std::pair<std::string, std::string>>& pairs,
              bool withsizes = true) {
    ar_doppelt_clear();
    for (const auto& [a, b] : pairs)
      ar_doppelt_addpair(a, "", withsizes ? std::to_string(dateigroesse(a)) : "", b, "",
                         withsizes ? std::to_string(dateigroesse(b)) : "", "", "");
    savedoppelt();
  }
  std::vector<std::string> header() {
    return {"# ",
            "# Folgende Dateien wurden als löschbare Duplikate vorhandener Dateien erkannt.",
            "# Es wurde jeweils die besste Datei behalten (unter Berücksichtigung aller "
            "Einstellungen)",
            "# ",
            "# Sie können all diese Dateien im Aufräumfunktionen-Menü automatisch löschen oder "
            "verschieben lassen.",
            "# ",
            "# Wollen Sie einzelne Dateien nicht löschen, entfernen Sie diese einfach aus diesem "
            "LOG,",
            "# oder starten Sie die manuelle Auswahl.",
            "# ",
            "# Zusammenfassung der Funktion finden Sie am Ende dieses Logs. (Anzahl der Dateien "
            "und Datenmenge)",
            "# "};
  }
};

TEST_F(AutoSelect, KeepsByTheRulesAndWritesTheLog) {
  const auto a = make("pref1/a.mp3", 100);
  const auto b = make("pref2/b.mp3", 200);
  const auto c = make("never/c.mp3", 50);
  const auto d = make("never/d.mp3", 80);
  const auto e = make("avoid/e.mp3", 10);
  const auto f = make("plain/f.mp3", 900);
  const auto g = make("plain/g.mp3", 30);
  const auto h = make("plain/h.mp3", 30);
  const auto i = make("plain/i.mp3", 30);
  const std::string j = media.file("plain/gone.mp3");
  result({{a, b}, {c, d}, {e, f}, {g, h}, {i, j}});
  const std::string process = test::readfile(dpworkfile());
  RAutowahlVerzeichnisse folders;
  folders.bevorzugt = {media.file("PREF1/"), media.file("pref2/")};  // case is ignored
  folders.moeglichstnicht = {media.file("avoid/")};
  folders.nicht = {media.file("never/")};
  std::int32_t groups = 0;
  ASSERT_EQ(ladeprozess(groups), RLadestatus::ok);
  EXPECT_EQ(groups, 5);
  ASSERT_TRUE(autoauswahl(folders, groups));
  std::vector<std::string> expected = header();
  for (const std::string& line : std::vector<std::string>{
           std::string(), a, "# Behaltene Datei: " + b,  // the first preferred folder goes first
           std::string(), "# Behaltene Datei: " + d,     // never-delete: the larger, nothing listed
           std::string(), f, "# Behaltene Datei: " + e,  // avoid-deleting wins over size
           std::string(), h, "# Behaltene Datei: " + g,  // equal: the first in the list
           std::string(), "# ", "# Anzahl löschbare Duplikate: 3",
           "# Datenmenge der Dateien: 1030 (0.00 MB)", "# "})
    expected.push_back(line);
  EXPECT_EQ(loglines(), expected);
  EXPECT_EQ(logzeilen(), 3);
  EXPECT_EQ(test::readfile(dpworkfile()), process);  // the scores lived in memory only
}

TEST_F(AutoSelect, SizesAreReadWhenTheResultHasNone) {
  const auto small = make("x/small.mp3", 10);
  const auto big = make("y/big.mp3", 20);
  result({{small, big}}, false);
  std::int32_t groups = 0;
  ASSERT_EQ(ladeprozess(groups), RLadestatus::ok);
  ASSERT_TRUE(autoauswahl({}, groups));
  const auto lines = loglines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "# Behaltene Datei: " + big), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), small), lines.end());
}

// An edited log: the line the user removed stays, a group whose kept file vanished is skipped,
// the others are deleted; never every copy of a recording.
TEST_F(AutoSelect, DeletingCarriesOutWhatRemainsOfTheLog) {
  const auto a1 = make("a/1.mp3", 10);
  const auto a2 = make("a/2.mp3", 10);
  const auto a3 = make("a/3.mp3", 30);
  const auto b1 = make("b/1.mp3", 10);
  const auto b2 = make("b/2.mp3", 30);
  result({{a3, a1}, {a3, a2}, {b2, b1}});
  std::int32_t groups = 0;
  ASSERT_EQ(ladeprozess(groups), RLadestatus::ok);
  ASSERT_TRUE(autoauswahl({}, groups));
  // The user keeps a2 by removing its line; b's kept file disappears meanwhile.
  std::vector<std::string> lines = loglines();
  lines.erase(std::find(lines.begin(), lines.end(), a2));
  {
    TTextFileWriter writer(dpautowahlfile(), false);
    for (const auto& line : lines) writer.WriteLine(line);
    writer.close();
  }
  ::unlink(b2.c_str());
  std::vector<std::string> reported;
  const RLogergebnis result = logloeschen(platte, false, [&](RLogmeldung, const std::string& line) {
    reported.push_back(line);
    return true;
  });
  EXPECT_FALSE(result.vollstaendig());  // b1 was not carried out
  EXPECT_EQ(result.erledigt, 1);
  EXPECT_EQ(result.nichterledigt, 1);
  EXPECT_FALSE(fileexists(a1));
  EXPECT_TRUE(fileexists(a2));
  EXPECT_TRUE(fileexists(a3));
  EXPECT_TRUE(fileexists(b1));  // the last copy of b stays
  EXPECT_TRUE(fileexists(dpworkfile()));
  // The log keeps what was not carried out, without what was.
  lines.erase(std::find(lines.begin(), lines.end(), a1));
  EXPECT_EQ(loglines(), lines);
  EXPECT_EQ(
      reported,
      (std::vector<std::string>{
          "Vorgang läuft ...", a1, "Gruppe übersprungen, die behaltene Datei fehlt: " + b2, "",
          "Nicht ausgeführte Einträge: 1 (sie bleiben im Log)", "*** Vorgang abgeschlossen"}));
}

TEST_F(AutoSelect, AnAbortKeepsTheLog) {
  const auto a = make("a.mp3", 10);
  const auto b = make("b.mp3", 20);
  const auto c = make("c.mp3", 10);
  result({{b, a}, {b, c}});
  std::int32_t groups = 0;
  ASSERT_EQ(ladeprozess(groups), RLadestatus::ok);
  ASSERT_TRUE(autoauswahl({}, groups));
  int lines = 0;
  EXPECT_TRUE(logloeschen(platte, false, [&](RLogmeldung, const std::string&) {
                return ++lines < 2;
              }).abgebrochen);
  EXPECT_FALSE(fileexists(a));  // the first line was carried out before the stop
  EXPECT_TRUE(fileexists(c));
  EXPECT_TRUE(fileexists(dpautowahlfile()));
}

// An editor that drops the byte-order mark leaves a log that is refused as a whole.
TEST_F(AutoSelect, ALogWithoutItsMarkIsRefusedAndNothingIsDeleted) {
  const auto a = make("a.mp3", 10);
  const auto b = make("b.mp3", 20);
  test::writefile(dpautowahlfile(), a + "\r\n# Behaltene Datei: " + b + "\r\n");
  EXPECT_EQ(logzeilen(), 0);
  EXPECT_EQ(
      logloeschen(platte, false, [](RLogmeldung, const std::string&) { return true; }).verweigert,
      "Datei " + dpautowahlfile() +
          " hat eine falsche Zeichenkodierung und kann daher nicht geladen werden!");
  EXPECT_TRUE(fileexists(a));
  EXPECT_TRUE(fileexists(dpautowahlfile()));
}

TEST_F(AutoSelect, MovingWithAndWithoutFolders) {
  test::TTempDir target;
  // Four files of one name in four folders, each kept against a larger copy.
  std::vector<std::pair<std::string, std::string>> pairs;
  std::vector<std::string> listed;
  for (int k = 0; k < 4; ++k) {
    const auto keep = make("keep" + std::to_string(k) + "/song.mp3", 50);
    const auto go = make("d" + std::to_string(k) + "/song.mp3", 10);
    pairs.push_back({keep, go});
    listed.push_back(go);
  }
  result(pairs);
  std::int32_t groups = 0;
  ASSERT_EQ(ladeprozess(groups), RLadestatus::ok);
  ASSERT_TRUE(autoauswahl({}, groups));
  int lines = 0;
  EXPECT_TRUE(logverschieben(platte, target.path(), false, [&](RLogmeldung, const std::string&) {
                ++lines;
                return true;
              }).vollstaendig());
  for (const char* name : {"song.mp3", "song(2).mp3", "song(3).mp3", "song(4).mp3"})
    EXPECT_TRUE(fileexists(target.file(name))) << name;
  for (const auto& go : listed) EXPECT_FALSE(fileexists(go));

  // With folders: the file's folder rebuilt below the target; an existing file is not replaced.
  const auto again = make("d0/song.mp3", 10);
  const auto occupied = make("d1/song.mp3", 10);
  result({{pairs[0].first, again}, {pairs[1].first, occupied}});
  ASSERT_EQ(ladeprozess(groups), RLadestatus::ok);
  ASSERT_TRUE(autoauswahl({}, groups));
  const std::string rebuilt = target.path() + again;
  forcefolder(ordnervon(target.path() + occupied));
  test::writefile(target.path() + occupied, "already here");
  std::vector<std::string> reported;
  EXPECT_FALSE(
      logverschieben(platte, target.path(), true, [&](RLogmeldung, const std::string& line) {
        reported.push_back(line);
        return true;
      }).vollstaendig());  // the occupied target is reported and the line stays
  EXPECT_TRUE(fileexists(rebuilt));
  EXPECT_TRUE(fileexists(occupied));  // not moved
  EXPECT_EQ(test::readfile(target.path() + occupied), "already here");
  EXPECT_EQ(std::count_if(reported.begin(), reported.end(),
                          [](const std::string& l) {
                            return l.rfind("Fehler beim Verschieben/Umbenennen", 0) == 0;
                          }),
            1);
}

TEST_F(AutoSelect, FinishingArchivesBothFiles) {
  const auto a = make("a.mp3", 10);
  const auto b = make("b.mp3", 20);
  result({{a, b}});
  std::int32_t groups = 0;
  ASSERT_EQ(ladeprozess(groups), RLadestatus::ok);
  ASSERT_TRUE(autoauswahl({}, groups));
  auswertungabschliessen();
  EXPECT_FALSE(fileexists(dpworkfile()));
  EXPECT_FALSE(fileexists(dpautowahlfile()));
  int archived = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(pfadplus(programvalues().datafolder, "Backup"))) {
    const std::string name = entry.path().filename().string();
    archived += name.rfind("dp_work.tmp20", 0) == 0 || name.rfind("dp_autowahl_log.txt20", 0) == 0;
  }
  EXPECT_EQ(archived, 2);
}

}  // namespace
}  // namespace kb
