/*
 * Tests the copying of a missing list. Path levels are navigated with naechsteebene and ebenehoch,
 * ebenezeigen groups list rows per level with file and byte counts, and mbtext formats sizes.
 * pfadeeinlesen normalises backslash paths from other systems, and abbildunglesen and abbilden map
 * path prefixes. kopierplan works out each file's target or the reason it is skipped without
 * touching the disk. fehlbestandkopieren carries out the plan, writes log lines through one
 * callback and asks another callback whether to go on. liste fills column 0 with paths and column
 * 2 with sizes.
 */
#include "functions/organise/fehlbestandkopie.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/fileprimitives.h"
#include "foundation/toolbox.h"
#include "functions/organise/bestand.h"
#include "support/testsupport.h"

namespace kb {
namespace {

// Unlike fuellen, no minimum row count is kept and column 1 stays empty.
void liste(TdynGrid& t, const std::vector<std::pair<std::string, std::string>>& zeilen) {
  t.clearall();
  t.setcolcount(4);
  t.setrowcount(static_cast<std::int32_t>(zeilen.size()));
  for (std::size_t r = 0; r < zeilen.size(); ++r) {
    t.setcell(0, static_cast<std::int32_t>(r), zeilen[r].first);
    t.setcell(2, static_cast<std::int32_t>(r), zeilen[r].second);
  }
}

// naechsteebene reports whether a path lies below a level and names the next folder down as a
// bracketed label and a full folder. A file lying directly in the level returns true with both
// outputs empty. A level that only shares a text prefix with the path is not a folder of it.
TEST(Fehlbestand, TheNextLevelOfAPath) {
  struct Case {
    const char* pfad;
    const char* ebene;
    bool darunter;
    const char* anzeige;
    const char* ordner;
  } const cases[] = {
      {"/m/Music/a.mp3", "", true, "[m]", "/m"},
      {"/m/Music/a.mp3", "/m", true, "[Music]", "/m/Music"},
      {"/m/Music/a.mp3", "/m/Music", true, "", ""},
      {"/m/Music/a.mp3", "/m/Mus", false, "", ""},
      {"/m/Music/a.mp3", "/m/Music/a.mp3", false, "", ""},
      {"/n/Music/a.mp3", "/m", false, "", ""},
      {"D:/Musik/a.mp3", "", true, "[D:]", "D:"},
      {"D:/Musik/a.mp3", "D:", true, "[Musik]", "D:/Musik"},
      {"a.mp3", "", true, "", ""},
  };
  for (const auto& c : cases) {
    // The outputs start as "x" so the checks show they are cleared even when the call returns
    // false.
    std::string anzeige = "x";
    std::string ordner = "x";
    EXPECT_EQ(naechsteebene(c.pfad, c.ebene, true, anzeige, ordner), c.darunter)
        << c.pfad << " in " << c.ebene;
    EXPECT_EQ(anzeige, c.anzeige) << c.pfad << " in " << c.ebene;
    EXPECT_EQ(ordner, c.ordner) << c.pfad << " in " << c.ebene;
  }
  // ebenehoch returns the parent level, or the empty top level when there is none.
  EXPECT_EQ(ebenehoch("/m/Music"), "/m");
  EXPECT_EQ(ebenehoch("/m"), "");
  EXPECT_EQ(ebenehoch("D:"), "");
}

TEST(Fehlbestand, LevelsCountTheirFilesAndGoBackUp) {
  TdynGrid t("t");
  liste(t, {{"/m/Music/Rock/a.mp3", "5000000000"},
            {"/m/Music/Pop/b.mp3", "1048576"},
            {"/m/Video/c.mkv", "100"},
            {"/m/Music/Rock/d.mp3", "x"},
            {"/m/Music/e.mp3", "7"}});
  // The top level has one entry covering all 5 files. The size "x" counts as a file but adds no
  // bytes.
  auto top = ebenezeigen(t, "");
  ASSERT_EQ(top.size(), 1U);
  EXPECT_EQ(top[0].anzeige, "[m]");
  EXPECT_EQ(top[0].dateien, 5);
  EXPECT_EQ(top[0].bytes, 5000000000LL + 1048576 + 100 + 7);

  // The back entry "<--" comes first. Rock then comes before Pop, so the entries are not in
  // alphabetical order. e.mp3, lying directly in Music, forms no entry.
  auto music = ebenezeigen(t, "/m/Music");
  ASSERT_EQ(music.size(), 3U);
  EXPECT_TRUE(music[0].zurueck());
  EXPECT_EQ(music[0].anzeige, "<--");
  EXPECT_EQ(music[1].ordner, "/m/Music/Rock");
  EXPECT_EQ(music[1].dateien, 2);
  EXPECT_EQ(music[1].bytes, 5000000000LL);
  EXPECT_EQ(music[2].anzeige, "[Pop]");
  EXPECT_EQ(ebenehoch(ebenehoch("/m/Music")), "");

  // A level whose files lie directly in it has only the back entry.
  auto rock = ebenezeigen(t, "/m/Music/Rock");
  ASSERT_EQ(rock.size(), 1U);
  EXPECT_TRUE(rock[0].zurueck());

  EXPECT_EQ(listenbytes(t), 5000000000LL + 1048576 + 100 + 7);
  // Bytes are divided by 1048576, and halves round to the even number: 5000000000 gives 4768.37,
  // which becomes 4768.
  EXPECT_EQ(mbtext(5000000000LL), "4768 MB");
  EXPECT_EQ(mbtext(1048576 + 524288), "2 MB");      // 1.5 -> 2
  EXPECT_EQ(mbtext(2 * 1048576 + 524288), "2 MB");  // 2.5 -> 2
  EXPECT_EQ(mbtext(0), "0 MB");
}

TEST(Fehlbestand, PathsFromElsewhereAreReadAndMapped) {
  TdynGrid t("t");
  liste(t, {{"D:\\Musik\\Rock\\a.mp3", "1"},
            {"\\\\server\\share\\b.mp3", "1"},
            {"/m/Musik\\Live/c.mp3", "1"},
            {"/m/Music/d.mp3", "1"}});
  // Drive-letter and UNC paths have their backslashes turned into slashes. A path starting with
  // "/" keeps its backslash as part of a name.
  pfadeeinlesen(t);
  EXPECT_EQ(t.getcell(0, 0), "D:/Musik/Rock/a.mp3");
  EXPECT_EQ(t.getcell(0, 1), "//server/share/b.mp3");
  EXPECT_EQ(t.getcell(0, 2), "/m/Musik\\Live/c.mp3");  // a name of this system keeps its "\"

  std::vector<RPfadabbildung> karten(3);
  // A mapping is read as from=to. It needs an "=" and a non-empty left side, and it accepts
  // backslashes on the left and a trailing slash on the right.
  ASSERT_TRUE(abbildunglesen("D:\\Musik=/mnt/musik/", karten[0]));
  ASSERT_TRUE(abbildunglesen("//server/share=/srv", karten[1]));
  ASSERT_TRUE(abbildunglesen("/m/Mus=/x", karten[2]));
  RPfadabbildung falsch;
  EXPECT_FALSE(abbildunglesen("no-equals", falsch));
  EXPECT_FALSE(abbildunglesen("=/x", falsch));
  // Mapping applies only at whole-folder boundaries, and the trailing slash of "/mnt/musik/" does
  // not double in the result.
  abbilden(t, karten);
  EXPECT_EQ(t.getcell(0, 0), "/mnt/musik/Rock/a.mp3");
  EXPECT_EQ(t.getcell(0, 1), "/srv/b.mp3");
  EXPECT_EQ(t.getcell(0, 3), "/m/Music/d.mp3");  // "/m/Mus" is not a folder of it
  EXPECT_EQ(abbilden("/a/b", {{"/", "/new"}}), "/new/a/b");
}

class FehlbestandKopie : public ::testing::Test {
 protected:
  std::string quelle(const std::string& name, const std::string& inhalt) {
    const std::string pfad = src.file(name);
    forcefolder(ordnervon(pfad));
    test::writefile(pfad, inhalt);
    return pfad;
  }

  RKopierStand kopieren(const TdynGrid& t, const RKopierOptionen& o) {
    // The log is cleared per run, and the continue callback always answers true.
    log.clear();
    return fehlbestandkopieren(
        t, o, [this](const std::string& zeile) { log.push_back(zeile); },
        [](std::int32_t) { return true; });
  }

  test::TTempDir src;
  test::TTempDir dst;
  std::vector<std::string> log;
};

TEST_F(FehlbestandKopie, TheFoldersBelowTheLevelAreRebuiltAndNothingIsReplaced) {
  const std::string a = quelle("Musik/Rock/a.mp3", "aaa");
  const std::string b = quelle("Musik/Pop/b.mp3", "bbb");
  const std::string c = quelle("Musik/Pop/c.mp3", "ccc");
  // The source gets mode 0640 and a modification time of 1000000000 seconds. UTIME_OMIT leaves the
  // access time alone. Both are checked on the copy.
  ASSERT_EQ(::chmod(a.c_str(), 0640), 0);
  struct timespec zeiten[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, a.c_str(), zeiten, 0), 0);
  forcefolder(dst.file("Pop"));
  test::writefile(dst.file("Pop/c.mp3"), "already here");
  TdynGrid t("t");
  liste(t, {{a, "3"}, {b, "3"}, {c, "3"}, {src.file("Musik/Pop/gone.mp3"), "3"}});

  RKopierOptionen o;
  o.ziel = dst.path();
  o.ebene = src.file("Musik");
  // Targets keep the folders below the level, so Musik/Rock/a.mp3 becomes Rock/a.mp3. An empty
  // grund means the file will be copied; otherwise it holds the skip reason.
  const auto plan = kopierplan(t, o);
  ASSERT_EQ(plan.size(), 4U);
  EXPECT_EQ(plan[0].ziel, dst.file("Rock/a.mp3"));
  EXPECT_TRUE(plan[0].grund.empty());
  EXPECT_EQ(plan[2].grund, "Zieldatei existiert schon: " + dst.file("Pop/c.mp3"));
  EXPECT_EQ(plan[3].grund, "Quelldatei existiert nicht: " + src.file("Musik/Pop/gone.mp3"));
  EXPECT_FALSE(directoryexists(dst.file("Rock")));  // the plan changes nothing

  // Two files are copied. The existing c.mp3 and the missing gone.mp3 are skipped, and the
  // existing file keeps its content.
  const RKopierStand stand = kopieren(t, o);
  EXPECT_EQ(stand.kopiert, 2);
  EXPECT_EQ(stand.uebersprungen, 2);
  EXPECT_EQ(test::readfile(dst.file("Rock/a.mp3")), "aaa");
  EXPECT_EQ(test::readfile(dst.file("Pop/b.mp3")), "bbb");
  EXPECT_EQ(test::readfile(dst.file("Pop/c.mp3")), "already here");
  struct stat st {};
  ASSERT_EQ(::stat(dst.file("Rock/a.mp3").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640U);
  EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
  EXPECT_EQ(log.front(), "Kopiere Fehlbestand nach " + dst.path() + "/");
  EXPECT_EQ(log.back(), "abgeschlossen");
  EXPECT_NE(std::find(log.begin(), log.end(), "Verzeichnis anlegen: " + dst.file("Rock") + "/"),
            log.end());
  EXPECT_NE(
      std::find(log.begin(), log.end(), "Zieldatei existiert schon: " + dst.file("Pop/c.mp3")),
      log.end());
  // Only the copies are there: no temporary file is left.
  EXPECT_EQ(
      test::runtool({"find", dst.path(), "-type", "f"}).size(),
      (dst.file("Rock/a.mp3") + "\n" + dst.file("Pop/b.mp3") + "\n" + dst.file("Pop/c.mp3") + "\n")
          .size());
}

// A folder that cannot be made fails the files that need it; a file that is not there gets no
// folder made for it.
TEST_F(FehlbestandKopie, AFolderThatCannotBeMadeIsAFailure) {
  const std::string a = quelle("Musik/Rock/a.mp3", "a");
  // A plain file named Rock blocks the folder, so a.mp3 fails. gone.mp3 is skipped without
  // creating Jazz.
  test::writefile(dst.file("Rock"), "a file where the folder would go");
  TdynGrid t("t");
  liste(t, {{a, "1"}, {src.file("Musik/Jazz/gone.mp3"), "1"}});
  RKopierOptionen o;
  o.ziel = dst.path();
  o.ebene = src.file("Musik");
  const RKopierStand stand = kopieren(t, o);
  EXPECT_EQ(stand.kopiert, 0);
  EXPECT_EQ(stand.fehlgeschlagen, 1);
  EXPECT_EQ(stand.uebersprungen, 1);
  EXPECT_FALSE(directoryexists(dst.file("Jazz")));
  EXPECT_EQ(test::readfile(dst.file("Rock")), "a file where the folder would go");
}

TEST_F(FehlbestandKopie, TargetsAtTheTopFlatAndOfChosenEntries) {
  const std::string a = quelle("Musik/Rock/a.mp3", "a");
  const std::string b = quelle("Musik/Pop/a.mp3", "b");
  TdynGrid t("t");
  liste(t, {{a, "1"}, {b, "1"}});
  RKopierOptionen o;
  o.ziel = dst.path() + "/";
  // At the top the root's "/" is left out and the whole folder path is rebuilt.
  EXPECT_EQ(kopierplan(t, o)[0].ziel, dst.path() + src.file("Musik/Rock/a.mp3"));
  // Flat: the second a.mp3 meets the first.
  o.struktur = false;
  // Flat copies use only the file name. The plan counts its own earlier targets, so the second
  // a.mp3 is skipped although nothing is on disk yet.
  auto plan = kopierplan(t, o);
  EXPECT_EQ(plan[0].ziel, dst.file("a.mp3"));
  EXPECT_EQ(plan[1].grund, "Zieldatei existiert schon: " + dst.file("a.mp3"));
  // Only the chosen entry's files.
  o.ebene = src.file("Musik");
  // auswahl limits the plan to files under the chosen entry folders.
  o.auswahl = {src.file("Musik/Pop")};
  plan = kopierplan(t, o);
  ASSERT_EQ(plan.size(), 1U);
  EXPECT_EQ(plan[0].quelle, b);
  // A drive path that no mapping made one of this system is never read (it would be relative to
  // the current folder); mapped, its drive matches whatever the letter case.
  TdynGrid w("w");
  liste(w, {{"D:\\Musik\\Rock\\x.mp3", "1"}, {a, "1"}});
  pfadeeinlesen(w);
  RKopierOptionen ow;
  ow.ziel = dst.path();
  // The unmapped drive path is refused as not absolute. The lower-case mapping "d:\\musik" still
  // matches "D:/Musik".
  EXPECT_EQ(kopierplan(w, ow)[0].grund,
            "Pfad ist kein absoluter Pfad und wird nicht kopiert: D:/Musik/Rock/x.mp3");
  RPfadabbildung karte;
  ASSERT_TRUE(abbildunglesen("d:\\musik=" + src.file("Musik"), karte));
  abbilden(w, {karte});
  EXPECT_EQ(w.getcell(0, 0), src.file("Musik/Rock/x.mp3"));
}

TEST_F(FehlbestandKopie, PathsThatCouldLeaveTheTargetAndSelfCopiesAreRefused) {
  const std::string a = quelle("x/a.mp3", "a");
  quelle("y/b.mp3", "b");
  TdynGrid t("t");
  // Paths with ".." or "." components are refused before any target is worked out, and the reason
  // names the path as written.
  liste(t, {{src.file("x/../../../escape/b.mp3"), "1"}, {src.file("./x/a.mp3"), "1"}, {a, "1"}});
  RKopierOptionen o;
  o.ziel = src.file("x");
  o.ebene = src.path();
  o.struktur = false;
  const auto plan = kopierplan(t, o);
  ASSERT_EQ(plan.size(), 3U);
  EXPECT_EQ(plan[0].grund, "Pfad mit \"..\" oder \".\" wird nicht kopiert: " + plan[0].quelle);
  EXPECT_EQ(plan[1].grund, "Pfad mit \"..\" oder \".\" wird nicht kopiert: " + plan[1].quelle);
  // Copying a into its own folder finds the target already there, so the source is never
  // overwritten.
  EXPECT_EQ(plan[2].grund, "Zieldatei existiert schon: " + a);
  const RKopierStand stand = kopieren(t, o);
  EXPECT_EQ(stand.kopiert, 0);
  EXPECT_EQ(stand.uebersprungen, 3);
  EXPECT_FALSE(directoryexists(src.file("../escape")));
  EXPECT_EQ(test::readfile(a), "a");
}

TEST_F(FehlbestandKopie, TheUserStopsAfterTheCurrentFile) {
  TdynGrid t("t");
  liste(t, {{quelle("M/1.mp3", "1"), "1"}, {quelle("M/2.mp3", "2"), "1"}});
  RKopierOptionen o;
  o.ziel = dst.path();
  o.ebene = src.file("M");
  o.auswahl = {};
  o.struktur = false;
  log.clear();
  // Files directly in the level belong to no entry: choose the level's parent entry instead.
  o.ebene = src.path();
  // The continue callback answers true only for 0. One file is copied and the log ends with
  // "abgebrochen" instead of "abgeschlossen".
  const RKopierStand stand = fehlbestandkopieren(
      t, o, [this](const std::string& zeile) { log.push_back(zeile); },
      [](std::int32_t i) { return i < 1; });
  EXPECT_EQ(stand.kopiert, 1);
  EXPECT_TRUE(fileexists(dst.file("1.mp3")));
  EXPECT_FALSE(fileexists(dst.file("2.mp3")));
  EXPECT_EQ(log.back(), "abgebrochen");
}

}  // namespace
}  // namespace kb
