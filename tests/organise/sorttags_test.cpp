#include <gtest/gtest.h>

#include "foundation/fileprimitives.h"
#include "foundation/texts.h"
#include "sortfixture.h"

namespace kb {
namespace {

using test::readfile;
using test::sortfixture::RFelder;
using SortTags = test::sortfixture::TSammlung;

RSortTagsOptionen nachartist() {
  return RSortTagsOptionen{};
}

// The first file of a new folder waits; the second creates the folder and takes the first one
// along; a file alone with its name stays where it is.
TEST_F(SortTags, TheFirstFileWaitsForTheSecondAndALoneFileStays) {
  const std::vector<std::string> files = {
      mp3("a.mp3", {.artist = "Abba"}),
      mp3("c.mp3", {.artist = "Queen"}),
      mp3("b.mp3", {.artist = "Abba"}),
  };
  const std::string a = readfile(files[0]);
  const std::string b = readfile(files[2]);
  const RLaufergebnis r = probeundecht([&](bool p) { return tags(files, nachartist(), p); });
  EXPECT_EQ(kurz(r), (std::vector<std::string>{
                         "defer a.mp3 -> Abba/a.mp3",
                         "defer c.mp3 -> Queen/c.mp3",
                         "mkdir Abba",
                         "move a.mp3 -> Abba/a.mp3",
                         "move b.mp3 -> Abba/b.mp3",
                         "skip c.mp3",
                     }));
  EXPECT_EQ(r.fehler, 0);
  EXPECT_FALSE(r.abgebrochen);
  EXPECT_EQ(readfile(pfad("Abba/a.mp3")), a);
  EXPECT_EQ(readfile(pfad("Abba/b.mp3")), b);
  EXPECT_TRUE(fileexists(pfad("c.mp3")));
  EXPECT_FALSE(directoryexists(pfad("Queen")));
}

// With "auch einzelne Dateien verschieben" every file with a usable name moves at once; an
// existing folder takes a file at once also without it.
TEST_F(SortTags, SingleFilesMoveAtOnceAndAnExistingFolderTakesAFileAtOnce) {
  const std::vector<std::string> files = {mp3("a.mp3", {.artist = "Queen"}),
                                          mp3("b.mp3", {.artist = "Abba"})};
  ASSERT_TRUE(forcefolder(pfad("Abba")));
  RSortTagsOptionen o;
  const RLaufergebnis einzeln = [&] {
    RSortTagsOptionen e = o;
    e.einzeln = true;
    return tags(files, e, true);
  }();
  EXPECT_EQ(kurz(einzeln), (std::vector<std::string>{"mkdir Queen", "move a.mp3 -> Queen/a.mp3",
                                                     "move b.mp3 -> Abba/b.mp3"}));
  const RLaufergebnis r = probeundecht([&](bool p) { return tags(files, o, p); });
  EXPECT_EQ(kurz(r), (std::vector<std::string>{"defer a.mp3 -> Queen/a.mp3",
                                               "move b.mp3 -> Abba/b.mp3", "skip a.mp3"}));
}

// The folder name from the fields: the Part's cases and the names of dots that used to climb
// into the parent folder or hide themselves.
TEST_F(SortTags, FolderNamesFromTheFields) {
  const struct {
    RFelder felder;
    RSortFeld feld1, feld2;
    const char* ordner;  // empty: the file stays
  } cases[] = {
      {{.artist = "AC/DC: Live?"}, RSortFeld::artist, RSortFeld::keins, "AC DC  Live"},
      {{.artist = "Name."}, RSortFeld::artist, RSortFeld::keins, "Name"},
      {{.artist = "...."}, RSortFeld::artist, RSortFeld::keins, ""},
      {{.artist = "...And You"}, RSortFeld::artist, RSortFeld::keins, "And You"},
      {{.track = "7"}, RSortFeld::track, RSortFeld::keins, ""},
      {{.track = "07"}, RSortFeld::track, RSortFeld::keins, "07"},
      {{.album = "Gold"}, RSortFeld::artist, RSortFeld::album, "Gold"},
      {{.artist = "Abba"}, RSortFeld::artist, RSortFeld::album, "Abba -"},
      {{.artist = "Abba", .album = "Gold"}, RSortFeld::artist, RSortFeld::album, "Abba - Gold"},
      {{.artist = " Abba "}, RSortFeld::artist, RSortFeld::keins, "Abba"},
      {{.artist = "   ", .v1artist = "Simple"}, RSortFeld::artist, RSortFeld::keins, "Simple"},
      {{.artist = "Adv", .v1artist = "Simple"}, RSortFeld::artist, RSortFeld::keins, "Adv"},
      {{.titel = "T1", .jahr = "1999"}, RSortFeld::jahr, RSortFeld::titel, "1999 - T1"},
      {{.genre = "Pop", .kommentar = "gut"}, RSortFeld::genre, RSortFeld::kommentar, "Pop - gut"},
      {{}, RSortFeld::artist, RSortFeld::keins, ""},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(n);
    const std::string rel = "c" + std::to_string(n++);
    const std::string file = mp3(rel + "/f.mp3", c.felder);
    RSortTagsOptionen o;
    o.feld1 = c.feld1;
    o.feld2 = c.feld2;
    o.einzeln = true;
    const RLaufergebnis r = tags({file}, o, false);
    ASSERT_EQ(r.operationen.size(), std::string(c.ordner).empty() ? 1u : 2u);
    if (std::string(c.ordner).empty()) {
      EXPECT_EQ(r.operationen[0].art, ROpArt::skip);
      EXPECT_TRUE(fileexists(file));
    } else {
      EXPECT_TRUE(fileexists(pfad(rel + "/" + c.ordner + "/f.mp3")));
    }
  }
}

// "Abba" and "ABBA" are one folder: a pending folder's spelling is taken, and an existing
// folder's wins over it (an exact name before one in another letter case).
TEST_F(SortTags, NamesThatDifferInLetterCaseLandInOneFolder) {
  const std::vector<std::string> files = {
      mp3("x/a.mp3", {.artist = "Abba", .album = "Gold"}),
      mp3("x/b.mp3", {.artist = "ABBA", .album = "GOLD"}),
      mp3("x/c.mp3", {.artist = "abba", .album = "gold"}),
      mp3("y/a.mp3", {.artist = "QUEEN"}),
      mp3("y/b.mp3", {.artist = "Queen"}),
      mp3("y/c.mp3", {.artist = "Muse"}),
  };
  ASSERT_TRUE(forcefolder(pfad("y/queen")));
  ASSERT_TRUE(forcefolder(pfad("y/Muse")));
  ASSERT_TRUE(forcefolder(pfad("y/MUSE")));
  RSortTagsOptionen o;
  o.unterfeld = RSortFeld::album;
  probeundecht([&](bool p) { return tags(files, o, p); });
  for (const char* f : {"x/Abba/Gold/a.mp3", "x/Abba/Gold/b.mp3", "x/Abba/Gold/c.mp3",
                        "y/queen/a.mp3", "y/queen/b.mp3", "y/Muse/c.mp3"})
    EXPECT_TRUE(fileexists(pfad(f))) << f;
  EXPECT_FALSE(directoryexists(pfad("x/ABBA")));
}

// Sorting a sorted collection again changes nothing: a file in the folder of its name (and
// subfolder) stays instead of going into ABBA/ABBA.
TEST_F(SortTags, ASecondRunDoesNotNest) {
  for (const RSortFeld unterfeld : {RSortFeld::keins, RSortFeld::album}) {
    SCOPED_TRACE(static_cast<int>(unterfeld));
    std::vector<std::string> files;
    for (int k = 0; k < 4; ++k)
      files.push_back(
          mp3("r" + std::to_string(static_cast<int>(unterfeld)) + "/" + std::to_string(k) + ".mp3",
              {.artist = k % 2 ? "ABBA" : "Abba", .album = "Gold"}));
    RSortTagsOptionen o;
    o.unterfeld = unterfeld;
    const RLaufergebnis erst = tags(files, o, false);
    ASSERT_EQ(erst.fehler, 0);
    const auto sortiert = baum();
    std::vector<std::string> jetzt;
    for (const auto& f : allefiles())
      if (f.find("/r" + std::to_string(static_cast<int>(unterfeld)) + "/") != std::string::npos)
        jetzt.push_back(f);
    ASSERT_EQ(jetzt.size(), 4u);
    const RLaufergebnis zweit = probeundecht([&](bool p) { return tags(jetzt, o, p); });
    EXPECT_EQ(baum(), sortiert);
    ASSERT_EQ(zweit.operationen.size(), 4u);
    for (const ROperation& op : zweit.operationen) EXPECT_EQ(op.art, ROpArt::skip) << op.von;
  }
}

// With a common base folder files of one artist from several folders meet there; a file that
// already lies in its folder below the base stays.
TEST_F(SortTags, ACommonBaseFolderGathersFilesFromSeveralFolders) {
  ASSERT_TRUE(forcefolder(pfad("out")));
  const std::vector<std::string> files = {
      mp3("s1/q.mp3", {.artist = "Queen"}),
      mp3("s2/r.mp3", {.artist = "Queen"}),
      mp3("s1/a.mp3", {.artist = "Abba"}),
      mp3("out/Abba/c.mp3", {.artist = "abba"}),
  };
  RSortTagsOptionen o;
  o.basis = pfad("out");
  ASSERT_FALSE(pruefesorttags(*liste(files), o).has_value());
  EXPECT_EQ(o.basis, pfad("out/"));
  const RLaufergebnis r = probeundecht([&](bool p) { return tags(files, o, p); });
  EXPECT_EQ(kurz(r), (std::vector<std::string>{
                         "defer s1/q.mp3 -> out/Queen/q.mp3",
                         "mkdir out/Queen",
                         "move s1/q.mp3 -> out/Queen/q.mp3",
                         "move s2/r.mp3 -> out/Queen/r.mp3",
                         "move s1/a.mp3 -> out/Abba/a.mp3",
                         "skip out/Abba/c.mp3",
                     }));
}

// Without a common base the same artist in two folders makes no folder in either: each file is
// the only one of its folder.
TEST_F(SortTags, TheSameArtistInTwoFoldersStaysWithoutACommonBase) {
  const std::vector<std::string> files = {mp3("s1/a.mp3", {.artist = "Abba"}),
                                          mp3("s2/b.mp3", {.artist = "Abba"})};
  const RLaufergebnis r = probeundecht([&](bool p) { return tags(files, nachartist(), p); });
  EXPECT_EQ(kurz(r), (std::vector<std::string>{"defer s1/a.mp3 -> s1/Abba/a.mp3",
                                               "defer s2/b.mp3 -> s2/Abba/b.mp3", "skip s1/a.mp3",
                                               "skip s2/b.mp3"}));
}

// A folder name that ends in a blank is another folder than the one without it: the new folder
// goes into the file's own folder as it is spelt.
TEST_F(SortTags, TheOwnFolderIsTakenAsItIsSpelt) {
  const std::vector<std::string> files = {mp3("s1 /a.mp3", {.artist = "Abba"}),
                                          mp3("s1 /b.mp3", {.artist = "Abba"})};
  probeundecht([&](bool p) { return tags(files, nachartist(), p); });
  EXPECT_TRUE(fileexists(pfad("s1 /Abba/a.mp3")));
  EXPECT_TRUE(fileexists(pfad("s1 /Abba/b.mp3")));
  EXPECT_FALSE(directoryexists(pfad("s1")));
}

// An occupied target is logged with the Part's text and never replaced; the run goes on.
TEST_F(SortTags, AnExistingTargetIsLoggedAndNeverReplaced) {
  const std::vector<std::string> files = {mp3("a.mp3", {.artist = "Abba"}),
                                          mp3("b.mp3", {.artist = "Abba"})};
  ASSERT_TRUE(forcefolder(pfad("Abba")));
  test::writefile(pfad("Abba/a.mp3"), "already there");
  const std::string inhalt = readfile(files[0]);
  const RLaufergebnis r = probeundecht([&](bool p) { return tags(files, nachartist(), p); });
  EXPECT_EQ(kurz(r), (std::vector<std::string>{"move a.mp3 -> Abba/a.mp3 FAILED",
                                               "move b.mp3 -> Abba/b.mp3"}));
  EXPECT_EQ(r.fehler, 1);
  EXPECT_EQ(readfile(pfad("Abba/a.mp3")), "already there");
  EXPECT_EQ(readfile(files[0]), inhalt);
  EXPECT_EQ(
      status->texts().log,
      (std::vector<std::string>{files[0],
                                ">" + formattext("Fehler beim Verschieben der Datei %s nach %s",
                                                 {files[0], pfad("Abba/a.mp3")}),
                                ""}));
}

// A folder that cannot be created is logged; the file stays, the run goes on.
TEST_F(SortTags, AFolderThatCannotBeCreatedIsLogged) {
  const std::vector<std::string> files = {mp3("a.mp3", {.artist = "Abba"}),
                                          mp3("b.mp3", {.artist = "Queen"})};
  test::writefile(pfad("Abba"), "a file where the folder would go");
  RSortTagsOptionen o;
  o.einzeln = true;
  const RLaufergebnis r = probeundecht([&](bool p) { return tags(files, o, p); });
  EXPECT_EQ(kurz(r), (std::vector<std::string>{"mkdir Abba FAILED", "mkdir Queen",
                                               "move b.mp3 -> Queen/b.mp3"}));
  EXPECT_EQ(
      status->texts().log,
      (std::vector<std::string>{pfad("Abba"), ">Fehler beim Anlegen des Verzeichnisses!", ""}));
  EXPECT_TRUE(fileexists(files[0]));
}

// The abort of the status frame ends the run before the next file; what was done stays.
TEST_F(SortTags, AnAbortEndsTheRunBeforeTheNextFile) {
  struct TView : iStatusView {
    TStatusModel* model = nullptr;
    int calls = 0;
    bool visible() const override { return true; }
    void processmessages() override {
      if (++calls == 3) model->closequery();
    }
    void refresh(const RStatusTexts&) override {}
    void finish(bool) override {}
  } view;
  double now = 0;
  TStatusModel model([&] { return now += 1; });
  view.model = &model;
  model.setview(&view);
  const std::vector<std::string> files = {mp3("a.mp3", {.artist = "Abba"}),
                                          mp3("b.mp3", {.artist = "Abba"}),
                                          mp3("c.mp3", {.artist = "Abba"})};
  RSortTagsOptionen o;
  o.einzeln = true;
  const auto grid = liste(files);
  const RLaufergebnis r =
      organisieren("sort tags", einstellungen(o), false,
                   [&](iDateioperationen& ops) { return sortierenachtags(*grid, o, ops, model); });
  EXPECT_TRUE(r.abgebrochen);
  EXPECT_EQ(kurz(r), (std::vector<std::string>{"mkdir Abba", "move a.mp3 -> Abba/a.mp3",
                                               "move b.mp3 -> Abba/b.mp3"}));
  EXPECT_TRUE(fileexists(files[2]));
}

// A file whose tags cannot be read is logged with the reader's text and, having no name, left
// alone; the frame shows the function's caption and ends with its button turned to "close".
TEST_F(SortTags, UnreadableTagsAreLoggedAndTheFileStays) {
  const std::vector<std::string> files = {pfad("missing.mp3"), mp3("a.mp3", {.artist = "Abba"})};
  const RLaufergebnis r = tags(files, nachartist(), false);
  EXPECT_EQ(kurz(r), (std::vector<std::string>{"skip missing.mp3", "defer a.mp3 -> Abba/a.mp3",
                                               "skip a.mp3"}));
  const auto& log = status->texts().log;
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], files[0]);
  EXPECT_EQ(log[1].rfind(">Fehler beim Laden des Tag ", 0), 0u) << log[1];
  EXPECT_GT(log[1].size(), std::string(">Fehler beim Laden des Tag ").size());
  EXPECT_EQ(status->texts().caption, "Lese Dateien - Bitte warten");
  EXPECT_TRUE(status->texts().buttonisok);
}

// While the frame is paused the run waits before the next file, polling the window, and goes
// on where it stopped.
TEST_F(SortTags, APauseHoldsTheRunUntilItIsLifted) {
  struct TView : iStatusView {
    TStatusModel* model = nullptr;
    std::vector<bool> paused;  // the pause state at each poll
    bool visible() const override { return true; }
    void processmessages() override {
      paused.push_back(model->checkpaused());
      // The first file's progress starts the run (and clears the pause): pause at the second
      // file's, lift it at the next poll; a run that never looks again is ended, not waited for.
      if (paused.size() == 2 || paused.size() == 3) model->pauseclick();
      if (paused.size() > 10) model->closequery();
    }
    void refresh(const RStatusTexts&) override {}
    void finish(bool) override {}
  } view;
  double now = 0;
  TStatusModel model([&] { return now += 1; });
  view.model = &model;
  model.setview(&view);
  const std::vector<std::string> files = {mp3("a.mp3", {.artist = "Abba"}),
                                          mp3("b.mp3", {.artist = "Abba"}),
                                          mp3("c.mp3", {.artist = "Abba"})};
  const auto grid = liste(files);
  const RSortTagsOptionen o;
  const RLaufergebnis r =
      organisieren("sort tags", einstellungen(o), false,
                   [&](iDateioperationen& ops) { return sortierenachtags(*grid, o, ops, model); });
  EXPECT_FALSE(r.abgebrochen);
  EXPECT_EQ(view.paused, (std::vector<bool>{false, false, true, false}));
  for (const char* f : {"Abba/a.mp3", "Abba/b.mp3", "Abba/c.mp3"})
    EXPECT_TRUE(fileexists(pfad(f))) << f;
}

// The journal's head names the settings as the page shows them.
TEST(SortSettings, NameEachOption) {
  RSortTagsOptionen tags;
  tags.feld2 = RSortFeld::jahr;
  tags.unterfeld = RSortFeld::kommentar;
  tags.basis = "/out/";
  EXPECT_EQ(einstellungen(tags), (std::vector<RLaufeinstellung>{{"feld1", "Artist"},
                                                                {"feld2", "Jahr"},
                                                                {"unterfeld", "Kommentar"},
                                                                {"einzeln", "0"},
                                                                {"basis", "/out/"},
                                                                {"ersatz", " "}}));
  RSortNamenOptionen namen;
  namen.nurmitleerzeichen = true;
  namen.einzeln = true;
  EXPECT_EQ(einstellungen(namen), (std::vector<RLaufeinstellung>{{"trenner1", "-"},
                                                                 {"trenner2", "_"},
                                                                 {"trenner3", ""},
                                                                 {"trenner4", ""},
                                                                 {"mindestzeichen", "3"},
                                                                 {"nurmitleerzeichen", "1"},
                                                                 {"einzeln", "1"},
                                                                 {"basis", ""},
                                                                 {"ersatz", " "}}));
}

TEST(SortStart, ChecksBeforeAnyQuestion) {
  test::TTempDir dir;
  TdynGrid files("t");
  files.setcolcount(1);
  files.setrowcount(1);
  files.setcell(0, 0, "/");
  RSortTagsOptionen tags;
  auto f = pruefesorttags(files, tags);
  ASSERT_TRUE(f.has_value());
  EXPECT_EQ(f->text, "Es muß mindestens ein zu bearbeitendes Laufwerk angegeben werden!");
  EXPECT_FALSE(f->warnung);

  files.setcell(0, 0, dir.file("a.mp3"));
  tags.feld1 = RSortFeld::keins;
  tags.feld2 = RSortFeld::artist;
  f = pruefesorttags(files, tags);
  ASSERT_TRUE(f.has_value());
  EXPECT_EQ(f->text, "Es muss mindestens ein Sortierfeld angegeben werden!");
  EXPECT_FALSE(f->warnung);

  tags.feld1 = RSortFeld::album;
  tags.basis = dir.file("none");
  f = pruefesorttags(files, tags);
  ASSERT_TRUE(f.has_value());
  EXPECT_EQ(f->text, "Das von Ihnen angegebene Zielverzeichnis existiert nicht!");
  EXPECT_TRUE(f->warnung);
  tags.basis = "  " + dir.path() + "  ";
  EXPECT_FALSE(pruefesorttags(files, tags).has_value());
  EXPECT_EQ(tags.basis, dir.path() + "/");
  tags.basis.clear();
  EXPECT_FALSE(pruefesorttags(files, tags).has_value());
  EXPECT_EQ(tags.basis, "");

  RSortNamenOptionen namen;
  namen.trenner = {"", "", "", ""};
  f = pruefesortnamen(files, namen);
  ASSERT_TRUE(f.has_value());
  EXPECT_EQ(f->text, "Es muss mindestens ein Trennzeichen eingegeben werden!");
  EXPECT_TRUE(f->warnung);
  namen.trenner[3] = "+";
  namen.mindestzeichen = " ";
  f = pruefesortnamen(files, namen);
  ASSERT_TRUE(f.has_value());
  EXPECT_EQ(f->text,
            "Es muss die Mindestanzahl der Zeichen vor dem Trennzeichen angegeben werden !");
  namen.mindestzeichen = "x";
  namen.basis = dir.file("none/");
  f = pruefesortnamen(files, namen);
  ASSERT_TRUE(f.has_value());
  EXPECT_EQ(f->text, "Das von Ihnen angegebene Zielverzeichnis existiert nicht!");
  namen.basis = dir.path();
  EXPECT_FALSE(pruefesortnamen(files, namen).has_value());
  EXPECT_EQ(namen.basis, dir.path() + "/");
}

}  // namespace
}  // namespace kb
