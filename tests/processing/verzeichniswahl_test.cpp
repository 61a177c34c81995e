/*
 * Tests the selection module, which scans chosen folders into the file list ar_Dateien and records
 * each choice in verzeichnisauswahl. Folders read with subfolders are stored with a leading "!",
 * and dropped or picked files add the marker "[manuelle Dateiauswahl]". zusammenstellungladen
 * replays letzteverzeichnisauswahl by rescanning only its folders, and weiter copies the current
 * selection there. The fixture clears both selections and the file list and builds an album and an
 * other folder.
 */
#include "processing/verzeichniswahl.h"

#include <gtest/gtest.h>

#include "foundation/fileprimitives.h"
#include "foundation/programvalues.h"
#include "foundation/toolbox.h"
#include "support/testsupport.h"
#include "tables/workinglists.h"

namespace kb {
namespace {

namespace vw = verzeichniswahl;

class Selection : public ::testing::Test {
 protected:
  void SetUp() override {
    ar_Dateien_init();
    verzeichnisauswahl().clear();
    letzteverzeichnisauswahl().clear();
    for (const char* f : {"album/cd1/a.mp3", "album/b.flac", "album/notes.txt", "other/c.jpg"}) {
      ASSERT_TRUE(forcefolder(ordnervon(dir.file(f))));
      test::writefile(dir.file(f), "x");
    }
  }
  std::vector<std::string> files() {
    std::vector<std::string> result;
    TdynGrid& grid = ar_Dateien();
    for (std::int32_t r = 0; r < grid.rowcount(); ++r) result.push_back(grid.getcell(0, r));
    return result;
  }
  test::TTempDir dir;
  test::TRecorder recorder;
};

// A folder's own files come before those of its subfolders. The stored entry carries the "!"
// marker, while auswahlanzeige shows the bare path. anzahltext reports the number of files listed.
TEST_F(Selection, FoldersAreScannedIntoTheFileList) {
  EXPECT_EQ(vw::anzahltext(), "=> keine Dateien gewählt");
  ASSERT_TRUE(vw::verzeichnishinzufuegen(dir.file("album"), true, false, false));
  EXPECT_EQ(files(),
            (std::vector<std::string>{dir.file("album/b.flac"), dir.file("album/cd1/a.mp3")}));
  EXPECT_EQ(vw::anzahltext(), "=> 2 Datei(n)");
  EXPECT_EQ(verzeichnisauswahl().entries(), std::vector<std::string>{"!" + dir.file("album")});
  EXPECT_EQ(vw::auswahlanzeige(), std::vector<std::string>{dir.file("album")});

  // The same folder again is refused; its parent adds only the files not listed yet.
  EXPECT_FALSE(vw::verzeichnishinzufuegen(dir.file("album"), false, false, false));
  EXPECT_EQ(recorder->warnings(), std::vector<std::string>{"Diesen Pfad wurde schon hinzugefügt!"});
  // With the fourth argument true, notes.txt and c.jpg join the list; the earlier call, with
  // false, had left them out.
  ASSERT_TRUE(vw::verzeichnishinzufuegen(dir.path(), true, false, true));
  EXPECT_EQ(files(),
            (std::vector<std::string>{dir.file("album/b.flac"), dir.file("album/cd1/a.mp3"),
                                      dir.file("album/notes.txt"), dir.file("other/c.jpg")}));
}

TEST_F(Selection, EmptyFolderRemovalIsRefusedAtTheSystemRoots) {
  EXPECT_TRUE(vw::issystemroot("C:\\"));
  EXPECT_TRUE(vw::issystemroot("c:"));
  EXPECT_TRUE(vw::issystemroot("/"));
  EXPECT_FALSE(vw::issystemroot("d:\\"));
  test::TEnvVar home("HOME", dir.path().c_str());
  EXPECT_TRUE(vw::issystemroot(dir.path() + "/"));
  ASSERT_TRUE(forcefolder(dir.file("empty")));
  vw::verzeichnishinzufuegen(dir.path(), true, true, false);
  EXPECT_TRUE(directoryexists(dir.file("empty")));
  ASSERT_EQ(recorder->warnings().size(), 1u);
  EXPECT_EQ(recorder->warnings()[0],
            "Sie haben die Funktion \"Leere Verzeichnisse entfernen\" in der Systemroot gewählt,"
            "\n\rFunktion wurde aus sicherheitsgründen deaktiviert!");
}

// The same file dropped twice is listed once, and a name with no such file is not added. A dropped
// folder adds its files and is stored itself, and the manual marker is stored only once. An empty
// picked name adds nothing.
TEST_F(Selection, DroppedFilesAndFolders) {
  vw::dropitem(dir.file("album/b.flac"), true);
  vw::dropitem(dir.file("album/b.flac"), true);
  vw::dropitem(dir.file("album/B.flac"), true);  // no such file on a case-sensitive system
  vw::dropitem(dir.file("other"), false);
  vw::dropdone();
  EXPECT_EQ(files(), (std::vector<std::string>{dir.file("album/b.flac"), dir.file("other/c.jpg")}));
  EXPECT_EQ(verzeichnisauswahl().entries(),
            (std::vector<std::string>{dir.file("other"), "[manuelle Dateiauswahl]"}));
  vw::dateienhinzufuegen(dir.file("album"), {"notes.txt", ""});
  EXPECT_EQ(files().back(), dir.file("album/notes.txt"));
  EXPECT_EQ(verzeichnisauswahl().entries().size(), 2u);  // the marker only once
}

// With nothing saved, zusammenstellungladen reports it and returns false. Loading rescans album
// with subfolders and other. The marker and the missing folder are left out, the folders are
// stored with a trailing delimiter, and the earlier dropped notes.txt is no longer in the list.
TEST_F(Selection, RepeatingTheLastSelectionRescansOnlyFolders) {
  EXPECT_FALSE(vw::zusammenstellungladen());
  EXPECT_EQ(recorder->texts(TRecordingMessages::RKind::information),
            std::vector<std::string>{"Es wurde keine gespeicherte Zusammenstellung gefunden!"});
  letzteverzeichnisauswahl().assign(
      {"!" + dir.file("album"), "[manuelle Dateiauswahl]", dir.file("other"), dir.file("gone")});
  vw::dropitem(dir.file("album/notes.txt"), false);
  ASSERT_TRUE(vw::zusammenstellungladen());
  EXPECT_EQ(files(),
            (std::vector<std::string>{dir.file("album/b.flac"), dir.file("album/cd1/a.mp3"),
                                      dir.file("other/c.jpg")}));
  EXPECT_EQ(verzeichnisauswahl().entries(),
            (std::vector<std::string>{"!" + dir.file("album/"), dir.file("other/")}));
}

// With nothing chosen, weiter asks for confirmation, and the answer no returns false. With a
// folder chosen it returns true and copies the selection to letzteverzeichnisauswahl.
// VerzeichniswahlZuruecksetzen empties both the selection and the count.
TEST_F(Selection, WeiterAsksWhenNothingIsChosenAndRecordsTheSelection) {
  recorder->answer(mr::no);
  EXPECT_FALSE(vw::weiter());
  EXPECT_EQ(recorder->texts(TRecordingMessages::RKind::confirmation),
            std::vector<std::string>{"Es wurden keine Verzeichnisse gewählt, trotzdem schließen?"});
  vw::verzeichnishinzufuegen(dir.file("other"), false, false, false);
  EXPECT_TRUE(vw::weiter());
  EXPECT_EQ(letzteverzeichnisauswahl().entries(), std::vector<std::string>{dir.file("other")});
  vw::VerzeichniswahlZuruecksetzen();
  EXPECT_TRUE(verzeichnisauswahl().empty());
  EXPECT_EQ(vw::anzahltext(), "=> keine Dateien gewählt");
}

}  // namespace
}  // namespace kb
