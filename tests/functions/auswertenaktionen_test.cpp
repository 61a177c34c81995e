#include <gtest/gtest.h>
#include <unistd.h>

#include "foundation/fileprimitives.h"
#include "foundation/toolbox.h"
#include "functions/duplicates/resultbrowser.h"
#include "functions/organise/realops.h"
#include "support/testsupport.h"
#include "tables/workinglists.h"

namespace kb {
namespace {

// The real disk without a journal: these tests are about what the evaluation decides.
TEchteOperationen platte;

constexpr std::string_view inhalt = "one recording";
const std::string groesse = std::to_string(inhalt.size());

class AuswertenAktionen : public ::testing::Test {
 protected:
  void SetUp() override {
    ar_doppelt_init();
    forcefolder(dir.file("m"));
    forcefolder(dir.file("ziel"));
  }
  std::string datei(const std::string& name) {
    const std::string path = dir.file("m/" + name);
    test::writefile(path, inhalt);
    return path;
  }
  // One group of the files in list order (rows 0, 1, ...), with the size the search recorded.
  void gruppe(const std::vector<std::string>& paths, const std::string& size) {
    ar_doppelt_clear();
    for (std::size_t i = 1; i < paths.size(); ++i)
      ar_doppelt_addpair(paths[0], "", size, paths[i], "", size, "", "");
    ar_doppelt_removesparerow();
  }
  std::string nichtgefunden(const std::string& path) {
    return path + " nicht gefunden, möglicherweise wurde sie gelöscht oder verschoben!";
  }
  std::string veraendert(const std::string& path) {
    return path +
           " hat nicht mehr die Größe aus dem Suchergebnis, möglicherweise wurde sie verändert "
           "oder ersetzt! Die Datei bleibt unangetastet.";
  }

  test::TTempDir dir;
  test::TRecorder recorder;
  TAuswertenAktionen aktionen;
};

// Delete, keep only this and move on a selected file that is gone or no longer of the recorded
// size: nothing on disk changes and the user is told why.
TEST_F(AuswertenAktionen, NoActionOnAFileThatIsGoneOrChanged) {
  const struct {
    const char* name;
    std::function<void(TAuswertenAktionen&, const std::string& ziel)> act;
  } actions[] = {
      {"loesche", [](TAuswertenAktionen& a,
                     const std::string&) { EXPECT_FALSE(a.loesche(0, platte, false)); }},
      {"behalte",
       [](TAuswertenAktionen& a, const std::string&) {
         a.behalte(0, {1, 2}, platte, false);
       }},
      {"verschiebe",
       [](TAuswertenAktionen& a, const std::string& ziel) {
         EXPECT_FALSE(a.verschiebe(0, ziel, false, platte, false));
         EXPECT_FALSE(a.verschiebe(0, ziel, true, platte, false));
       }},
  };
  const struct {
    const char* name;
    bool entfernt;  // else rewritten with another size
  } states[] = {{"gone", true}, {"changed", false}};
  for (const auto& action : actions) {
    for (const auto& state : states) {
      SCOPED_TRACE(std::string(action.name) + " " + state.name);
      const std::string a1 = datei("a1.mp3");
      const std::string a2 = datei("a2.mp3");
      const std::string a3 = datei("a3.mp3");
      gruppe({a1, a2, a3}, groesse);
      if (state.entfernt)
        ASSERT_EQ(::unlink(a1.c_str()), 0);
      else
        test::writefile(a1, "another recording");
      recorder->clear();
      const std::string ziel = dir.file("ziel/a1.mp3");
      action.act(aktionen, ziel);
      EXPECT_EQ(recorder->warnings().size() >= 1 ? recorder->warnings()[0] : "",
                state.entfernt ? nichtgefunden(a1) : veraendert(a1));
      EXPECT_EQ(aktionen.zustand(0),
                state.entfernt ? RDateiZustand::fehlt : RDateiZustand::veraendert);
      EXPECT_EQ(fileexists(a1), !state.entfernt);
      EXPECT_EQ(test::readfile(a2), inhalt);
      EXPECT_EQ(test::readfile(a3), inhalt);
      EXPECT_FALSE(fileexists(ziel));
    }
  }
}

TEST_F(AuswertenAktionen, TheRecordedSizeOrTheBrowsersOwnChangeIsAccepted) {
  const std::string a1 = datei("a1.mp3");
  const std::string a2 = datei("a2.mp3");
  const struct {
    std::string stored;
    std::string content;
    RDateiZustand expected;
  } cases[] = {
      {groesse, std::string(inhalt), RDateiZustand::vorhanden},
      {groesse, "longer than it was", RDateiZustand::veraendert},
      {"0", "", RDateiZustand::vorhanden},
      {"-1", "", RDateiZustand::veraendert},              // missing when the search ran
      {"", "any size at all", RDateiZustand::vorhanden},  // the search recorded no size
      {"  ", "any size at all", RDateiZustand::vorhanden},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("stored '" + c.stored + "', content '" + c.content + "'");
    test::writefile(a1, c.content);
    gruppe({a1, a2}, c.stored);
    EXPECT_EQ(aktionen.zustand(0), c.expected);
    recorder->clear();
    EXPECT_EQ(aktionen.pruefe(0), c.expected == RDateiZustand::vorhanden);
    EXPECT_EQ(recorder->warnings().size(), c.expected == RDateiZustand::vorhanden ? 0u : 1u);
  }
  EXPECT_EQ(aktionen.zustand(-1), RDateiZustand::fehlt);
  EXPECT_EQ(aktionen.zustand(5), RDateiZustand::fehlt);

  // The browser's own tag editor changed a1: its new size counts as well, for that file only.
  gruppe({a1, a2}, groesse);
  test::writefile(a1, "a1 with a longer tag");
  test::writefile(a2, "a2 changed elsewhere");
  aktionen.geaendert(a1);
  EXPECT_EQ(aktionen.zustand(0), RDateiZustand::vorhanden);
  EXPECT_EQ(aktionen.zustand(1), RDateiZustand::veraendert);
  aktionen.vergessen();
  EXPECT_EQ(aktionen.zustand(0), RDateiZustand::veraendert);
}

TEST_F(AuswertenAktionen, KeepOnlyThisDeletesOnlyUnchangedOtherFiles) {
  const std::string kept = datei("kept.mp3");
  const std::string copy = datei("copy.mp3");
  const std::string changed = datei("changed.mp3");
  const std::string gone = datei("gone.mp3");
  // The kept file under three more names: a linked folder, a hard link, a linked file.
  ASSERT_EQ(::symlink(dir.file("m").c_str(), dir.file("m_link").c_str()), 0);
  const std::string throughlink = dir.file("m_link/kept.mp3");
  const std::string hardlink = dir.file("m/hardlink.mp3");
  ASSERT_EQ(::link(kept.c_str(), hardlink.c_str()), 0);
  const std::string filelink = dir.file("m/filelink.mp3");
  ASSERT_EQ(::symlink(kept.c_str(), filelink.c_str()), 0);
  gruppe({kept, throughlink, copy, hardlink, changed, filelink, gone}, groesse);
  ASSERT_EQ(::unlink(gone.c_str()), 0);

  // Rows: 0 kept, 1 throughlink, 2 copy, 3 hardlink, 4 changed, 5 filelink, 6 gone.
  EXPECT_EQ(aktionen.andere(0), (std::vector<std::int32_t>{2, 4}));
  EXPECT_EQ(aktionen.andere(1), (std::vector<std::int32_t>{2, 4}));
  test::writefile(changed, "changed after the question");
  // Every other row offered, as if the folders had been swapped after the question.
  aktionen.behalte(0, {1, 2, 3, 4, 5, 6}, platte, false);
  EXPECT_FALSE(fileexists(copy));
  EXPECT_TRUE(fileexists(kept));
  EXPECT_TRUE(fileexists(hardlink));
  EXPECT_TRUE(fileexists(filelink));
  EXPECT_EQ(test::readfile(changed), "changed after the question");
  const auto same = [](const std::string& path) {
    return path + " ist dieselbe Datei wie die behaltene und wird nicht gelöscht!";
  };
  EXPECT_EQ(recorder->warnings(),
            (std::vector<std::string>{same(throughlink), same(hardlink), veraendert(changed),
                                      same(filelink), nichtgefunden(gone)}));

  // The changed file is still offered (and would be skipped again); the aliases never are.
  EXPECT_EQ(aktionen.andere(0), (std::vector<std::int32_t>{4}));
}

TEST_F(AuswertenAktionen, DeleteAndMoveActOnAnUnchangedFile) {
  const std::string a1 = datei("a1.mp3");
  const std::string a2 = datei("a2.mp3");
  gruppe({a1, a2}, groesse);
  const std::string ziel = dir.file("ziel/a1.mp3");
  test::writefile(ziel, "older");
  EXPECT_FALSE(aktionen.verschiebe(0, ziel, false, platte, false));  // never replaces unless asked
  EXPECT_EQ(recorder->warnings().size(), 1u);
  EXPECT_EQ(test::readfile(ziel), "older");
  EXPECT_TRUE(aktionen.verschiebe(0, ziel, true, platte, false));
  EXPECT_EQ(test::readfile(ziel), inhalt);
  EXPECT_FALSE(fileexists(a1));
  EXPECT_TRUE(aktionen.loesche(1, platte, false));
  EXPECT_FALSE(fileexists(a2));
  EXPECT_EQ(recorder->warnings().size(), 1u);
}

}  // namespace
}  // namespace kb
