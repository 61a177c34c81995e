/*
 * Drives the tag editor window through its dialog for real MP3, FLAC, OGG and text files and reads
 * the results back from disk, some of them also with mutagen. The fixture writes a small PNG and
 * builds MP3s with both tag kinds; `edit` opens a file in a `TTageditor` and runs the test's
 * clicks once the window shows, and every action here ends with "Ok" or "Abbruch". The editor's
 * file, cover-type and export dialogs are swapped for callbacks. `walk` runs the standalone
 * `TfrmMain` through a file list by pressing buttons from a timer. The fingerprint test fills a
 * store and picks the hit from the modal hit list.
 */
#include "tageditor/tageditor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "common/qtbridge.h"
#include "fingerprint/afpdecoder.h"
#include "fingerprint/afpmemory.h"
#include "foundation/fileprimitives.h"
#include "foundation/programvalues.h"
#include "gui/guisupport.h"
#include "mediainfo/filetypes.h"
#include "platform/process.h"
#include "support/testsupport.h"
#include "tageditor/tageditorfingerprintdlg.h"
#include "tageditor/tageditorprogram.h"

namespace kb::gui {
namespace {

// Non-fatal lookup by object name: a missing widget is reported with its name, and the test goes
// on with null.
template <class T>
T* child(QWidget& parent, const char* name) {
  T* found = parent.findChild<T*>(name);
  EXPECT_NE(found, nullptr) << name;
  return found;
}

// Uses `QAbstractButton::click`, which emits the button's signals without mouse events; a missing
// button only adds a failure.
void click(QWidget& parent, const char* name) {
  if (auto* b = child<QPushButton>(parent, name)) b->click();
}

// Each test gets a fresh temporary folder and a recorder that collects the warnings shown and
// answers the questions asked.
class TagEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    initfiletypes("", "", "");
    // The 32x24 size of this picture is checked again on the exported cover.
    picture = dir.file("cover.png");
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    // ASSERT in SetUp stops the test before any file uses a picture that could not be written.
    ASSERT_TRUE(image.save(qs(picture)));
  }
  // An MP3 with an ID3v2 tag (title, artist, one cover) and an ID3v1 tag.
  std::string taggedmp3(const std::string& name) {
    // Twenty MPEG frames of audio; the tests later look for the same bytes to prove the audio was
    // kept.
    const std::string path = dir.file(name);
    test::writefile(path, test::mpegframes(20));
    // The advanced tag is written first; the ID3v1 tag is then loaded from that file and saved
    // over it, so the file ends up with both.
    TAdvancedTag tag;
    tag.loadfromfile(path, true);
    tag.supportedtags().Title = "Old Title";
    tag.supportedtags().Artist = "The Band";
    EXPECT_TRUE(tag.SetCoverFromFile(picture, 3));
    EXPECT_TRUE(tag.savetofile(path, nullptr, true)) << tag.error();
    TSimpleTag v1;
    v1.loadfromfile(path);
    v1.supportedtags().Title = "V1 Title";
    // A spelling the genre drop-down shows as a different item; the first test checks that it
    // survives a save unchanged.
    v1.supportedtags().genre = "AlternRock";
    EXPECT_TRUE(v1.savetofile(path)) << v1.error();
    return path;
  }
  // Shows the editor on `file`, runs `act` once it is open.
  bool edit(TTageditor& editor, const std::string& file, RTagEditExt* ext,
            const std::function<void()>& act) {
    // Registered before `anzeigen`, so the action runs while the window is open and closes it.
    TWhenShown when(editor, act);
    return editor.anzeigen(file, ext, nullptr);
  }

  test::TTempDir dir;
  test::TRecorder recorder;
  std::string picture;
};

// One edit through the widgets, then every output: the ext fields, the advanced tag, the untouched
// ID3v1 tag, the audio, and the file as mutagen sees it.
TEST_F(TagEditor, ChangesExactlyTheEditedFieldsAndKeepsTheAudio) {
  const std::string mp3 = taggedmp3("song.mp3");
  TTageditor editor;
  RTagEditExt ext;
  QString shownid3v1genre;
  EXPECT_TRUE(edit(editor, mp3, &ext, [&] {
    EXPECT_EQ(child<QLineEdit>(editor, "eA_Titel")->text(), "Old Title");
    EXPECT_EQ(child<QLineEdit>(editor, "eS_Titel")->text(), "V1 Title");
    // A genre the list spells otherwise shows as its item.
    shownid3v1genre = child<QComboBox>(editor, "cbS_Genre")->currentText();
    EXPECT_EQ(child<QComboBox>(editor, "cbCover")->count(), 1);
    EXPECT_FALSE(editor.windowTitle().endsWith("(geändert)"));
    child<QLineEdit>(editor, "eA_Titel")->setText("New Title");
    // Typing into a field is enough for the title to get the changed marker.
    EXPECT_TRUE(editor.windowTitle().endsWith(" (geändert)"));
    // The rating checkbox is ticked before the slider is moved; both the ext output and the tag
    // then hold 4.
    child<QCheckBox>(editor, "cbWertung")->setChecked(true);
    child<QSlider>(editor, "tbWertung")->setValue(4);
    // The group is typed into the editable box and added with its button; it comes back as
    // `o_gruppen` and `v_groups`.
    child<QComboBox>(editor, "cbGruppen")->setEditText("Party");
    click(editor, "btnGruppeHinzu");
    click(editor, "btnOk");
  }));
  EXPECT_EQ(shownid3v1genre, "Alt. Rock");
  EXPECT_EQ(ext.o_aktion, Rtageditextoutaktion::oa_Ok);
  // The display name is built from the saved artist and the new title, joined by " - ".
  EXPECT_EQ(ext.o_anzeigename, "The Band - New Title");
  EXPECT_EQ(ext.o_gruppen, "Party");
  EXPECT_EQ(ext.o_wertung, 4);
  // Any warning shown during the edit fails the test.
  for (const auto& w : recorder->warnings()) ADD_FAILURE() << w;

  TAdvancedTag back;
  ASSERT_TRUE(back.loadfromfile(mp3, true));
  EXPECT_EQ(back.supportedtags().Title, "New Title");
  EXPECT_EQ(back.supportedtags().Artist, "The Band");
  EXPECT_EQ(back.supportedtags().v_rating, 4);
  EXPECT_EQ(back.supportedtags().v_groups, "Party");
  EXPECT_EQ(back.Covers().size(), 1u);
  TSimpleTag v1;
  ASSERT_TRUE(v1.loadfromfile(mp3));
  EXPECT_EQ(v1.supportedtags().Title, "V1 Title");
  EXPECT_EQ(v1.supportedtags().genre, "AlternRock");  // written back unchanged
  // The file's last byte is the ID3v1 genre number (as the genre test below checks against
  // `genreindex`), so this proves the byte was written back as it was.
  EXPECT_EQ(static_cast<std::uint8_t>(test::readfile(mp3).back()), 40);
  // The original frames are found whole somewhere in the file, whatever the tags around them.
  EXPECT_NE(test::readfile(mp3).find(test::mpegframes(20)),
            std::string::npos);  // the audio is intact

  std::string unused;
  // The mutagen check runs only when python3 can import it; otherwise it is left out without a
  // failure.
  if (runprocess(std::vector<std::string>{"/usr/bin/python3", "-c", "import mutagen"}, unused,
                 10000)) {
    const std::string out = test::runtool(
        {"/usr/bin/python3", "-c",
         "import sys,mutagen.id3 as m; t=m.ID3(sys.argv[1]); print(t['TIT2'].text[0]); "
         "print(t['TPE1'].text[0]); print(len(t.getall('APIC')))",
         mp3});
    // One APIC frame, so the cover was not duplicated by the save.
    EXPECT_EQ(out, "New Title\nThe Band\n1\n");
  }
}

TEST_F(TagEditor, OkWithoutChangesWritesNothing) {
  const std::string mp3 = taggedmp3("same.mp3");
  const std::string before = test::readfile(mp3);
  TTageditor editor;
  // With no change, "Ok" makes `anzeigen` return false and the file's bytes stay the same; a null
  // ext is accepted.
  EXPECT_FALSE(edit(editor, mp3, nullptr, [&] { click(editor, "btnOk"); }));
  EXPECT_EQ(test::readfile(mp3), before);
}

// A file whose advanced tag cannot be read is shown without its fields; saving then must not
// put empty tags in place of the ones the file has.
TEST_F(TagEditor, TagsThatCouldNotBeReadAreNeverWritten) {
  const std::string mp3 = dir.file("unreadable.mp3");
  // The length 10 is given explicitly because the literal holds NUL bytes, at which the plain
  // `const char*` constructor would stop.
  test::writefile(mp3, std::string("ID3\x03\0\0\0\0\0\0", 10) + test::mpegframes(20));
  TSimpleTag v1;
  ASSERT_TRUE(v1.loadfromfile(mp3));
  v1.supportedtags().Title = "V1 Title";
  ASSERT_TRUE(v1.savetofile(mp3)) << v1.error();
  const std::string before = test::readfile(mp3);
  TTageditor editor;
  edit(editor, mp3, nullptr, [&] {
    // Toggling the encoding box counts as a change, so "Ok" really tries to save.
    child<QCheckBox>(editor, "cbUnicode")->toggle();
    EXPECT_TRUE(editor.windowTitle().endsWith(" (geändert)"));
    click(editor, "btnOk");
    // A failed save keeps the window open, so "Abbruch" is needed to close it.
    EXPECT_TRUE(editor.isVisible());
    click(editor, "btnAbbruch");
  });
  const auto& warnings = recorder->warnings();
  // One warning for the failed load, one for the refused save; `rfind(prefix, 0) == 0` is a
  // starts-with test.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0].rfind("Es ist ein Fehler beim Laden aufgetreten (advanced tag)", 0), 0u)
      << warnings[0];
  EXPECT_EQ(warnings[1].rfind("Es ist ein Fehler beim Speichern aufgetreten (advanced tag)", 0), 0u)
      << warnings[1];
  EXPECT_TRUE(test::readfile(mp3) == before);
}

// "Löschen" on a page removes that tag from the file at once (the ID3v1 tag is blanked in place)
// and the page shows what the file now holds; a tag that could not be removed stays on its page
// with the reason.
TEST_F(TagEditor, DeletingATagRemovesItOrSaysWhyNot) {
  const struct {
    bool advanced;
    bool filegone;  // the file is taken away behind the editor's back
  } cases[] = {{true, false}, {false, false}, {true, true}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.advanced ? "advanced" : "simple") + (c.filegone ? ", gone" : ""));
    // A new file for each case, so a tag removed in one case does not carry into the next.
    const std::string mp3 = taggedmp3("delete" + std::to_string(n++) + ".mp3");
    // Warnings from the previous case are dropped; "yes" answers the deletion question.
    recorder->clear();
    recorder->answer(mr::yes);
    TTageditor editor;
    QString titleafter;
    QString typeafter;
    edit(editor, mp3, nullptr, [&] {
      auto* button = child<QPushButton>(editor, c.advanced ? "btnA_Loeschen" : "btnS_Loeschen");
      // The page of the button in front, as the user brings it there.
      auto* tabs = editor.findChild<QTabWidget*>();
      for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(button)) tabs->setCurrentIndex(i);
      // Removed while the window holds the loaded tags, so the deletion's write fails after the
      // page was filled.
      if (c.filegone) ::unlink(mp3.c_str());
      QTest::mouseClick(button, Qt::LeftButton);
      titleafter = child<QLineEdit>(editor, c.advanced ? "eA_Titel" : "eS_Titel")->text();
      typeafter = child<QLabel>(editor, c.advanced ? "lblA_Tagtyp" : "lblS_Tagtyp")->text();
      click(editor, "btnAbbruch");
    });
    if (c.filegone) {
      // The failed deletion leaves the page showing the old title.
      EXPECT_EQ(titleafter, "Old Title");
      ASSERT_EQ(recorder->warnings().size(), 1u);
      EXPECT_EQ(recorder->warnings()[0].rfind("Es ist ein Fehler beim Speichern aufgetreten", 0),
                0u)
          << recorder->warnings()[0];
      continue;
    }
    for (const auto& w : recorder->warnings()) ADD_FAILURE() << w;
    EXPECT_TRUE(titleafter.isEmpty());
    // The ID3v1 block stays, blank; the ID3v2 tag is gone and the page says so.
    EXPECT_EQ(typeafter.endsWith(" (n.v.)"), c.advanced) << typeafter.toStdString();
    TAdvancedTag v2;
    ASSERT_TRUE(v2.loadfromfile(mp3, true));
    // After an advanced deletion no ID3v2 tag is found; after a simple one it is still there.
    EXPECT_EQ(v2.tagPresent(), !c.advanced);
    TSimpleTag v1;
    ASSERT_TRUE(v1.loadfromfile(mp3));
    // Removing the ID3v1 tag blanks its title, while removing the advanced tag leaves the ID3v1
    // title alone.
    EXPECT_EQ(v1.supportedtags().Title, c.advanced ? "V1 Title" : "");
  }
}

TEST_F(TagEditor, CoversAddedExportedAndRemoved) {
  const std::string mp3 = taggedmp3("covers.mp3");
  TTageditor editor;
  // The picker returns the fixture's PNG, the type picker sets type 4 and accepts, and the export
  // picker keeps the proposal, so the export lands on the proposed path.
  editor.coverdateiwaehlen = [&](QWidget*) { return qs(picture); };
  editor.covertypwaehlen = [](std::uint8_t& typ) {
    typ = 4;
    return true;
  };
  QString proposal;
  editor.exportzielwaehlen = [&](QWidget*, const QString& vorschlag) {
    proposal = vorschlag;
    return vorschlag;
  };
  edit(editor, mp3, nullptr, [&] {
    click(editor, "btnCoverHinzu");
    EXPECT_EQ(child<QComboBox>(editor, "cbCover")->count(), 2);
    click(editor, "btnCoverExport");
    click(editor, "btnOk");
  });
  // The proposal is the MP3's name with "_Cover" and the picture's extension, in the MP3's folder:
  // "covers.mp3" gives "covers_Cover.png".
  EXPECT_EQ(proposal, qs(dir.file("covers_Cover.png")));
  QImage exported(proposal);
  EXPECT_EQ(exported.size(), QSize(32, 24));
  TAdvancedTag back;
  ASSERT_TRUE(back.loadfromfile(mp3, true));
  ASSERT_EQ(back.Covers().size(), 2u);
  // The added cover comes after the existing one, with the type set by the picker.
  EXPECT_EQ(back.Covers()[1].CoverType, 4);

  // The same editor object opens the file again and removes covers; the file then holds none.
  edit(editor, mp3, nullptr, [&] {
    click(editor, "btnCoverLoeschen");
    click(editor, "btnOk");
  });
  ASSERT_TRUE(back.loadfromfile(mp3, true));
  EXPECT_TRUE(back.Covers().empty());
}

TEST_F(TagEditor, ReadOnlyFlacIsSavedAndOggIsShownReadOnly) {
  if (!test::havetool("sox")) GTEST_SKIP() << "sox missing";
  const std::string flac = dir.file("locked.flac");
  // A one-second sine made by sox; mode 0444 makes the file read-only, and the title must still be
  // saved without a warning.
  test::runtool({"sox", "-n", "-r", "8000", "-c", "1", flac, "synth", "1", "sine", "440"});
  ::chmod(flac.c_str(), 0444);
  TTageditor editor;
  edit(editor, flac, nullptr, [&] {
    child<QLineEdit>(editor, "eA_Titel")->setText("Flac Title");
    click(editor, "btnOk");
  });
  for (const auto& w : recorder->warnings()) ADD_FAILURE() << w;
  TAdvancedTag back;
  ASSERT_TRUE(back.loadfromfile(flac, false));
  EXPECT_EQ(back.supportedtags().Title, "Flac Title");

  const std::string ogg = dir.file("song.ogg");
  test::runtool({"sox", "-n", "-r", "8000", "-c", "1", ogg, "synth", "1", "sine", "440"});
  const std::string before = test::readfile(ogg);
  bool pageenabled = true;
  bool coverpage = true;
  edit(editor, ogg, nullptr, [&] {
    // For OGG the first tag page is disabled and the third tab is hidden, and "Ok" leaves the
    // file's bytes as they were.
    auto* tabs = child<QTabWidget>(editor, "pcTags");
    pageenabled = tabs->widget(0)->isEnabled();
    coverpage = tabs->isTabVisible(2);
    click(editor, "btnOk");
  });
  EXPECT_FALSE(pageenabled);
  EXPECT_FALSE(coverpage);
  EXPECT_EQ(test::readfile(ogg), before);
}

// The standalone program's walk, driven by the buttons pressed in each window.
std::vector<std::string> walk(const QStringList& files, std::vector<const char*> presses) {
  TfrmMain main(files);
  // With no files, the file chooser returns an empty list, as if cancelled.
  main.dateienwaehlen = [](QWidget*) { return QStringList(); };
  // The lambda is copied into the connection and is not mutable, so the press counter lives behind
  // a shared pointer.
  auto next = std::make_shared<std::size_t>(0);
  auto timer = std::make_shared<QTimer>();
  QObject::connect(timer.get(), &QTimer::timeout, [&main, presses, next] {
    TTageditor* editor = main.editor();
    // Ticks that come while no editor is shown, or after the last press, do nothing.
    if (editor == nullptr || !editor->isVisible() || *next >= presses.size()) return;
    click(*editor, presses[(*next)++]);
  });
  timer->start(20);
  main.start();
  // `gezeigt` lists the files in the order the editor showed them.
  return main.gezeigt();
}

TEST_F(TagEditor, StandaloneWalkThroughTheFiles) {
  const std::string a = taggedmp3("a.mp3");
  const std::string b = taggedmp3("b.mp3");
  const std::string c = taggedmp3("c.mp3");
  const QStringList three{qs(a), qs(b), qs(c)};
  // "Nächste" on the last file shows it again: a, b, c, then c once more before "Ok" ends the
  // walk.
  EXPECT_EQ(walk(three, {"btnNaechste", "btnNaechste", "btnNaechste", "btnOk"}),
            (std::vector<std::string>{a, b, c, c}));
  // "Vorherige" on the first file stays on it.
  EXPECT_EQ(walk(three, {"btnVorherige", "btnAbbruch"}), (std::vector<std::string>{a, a}));
  const std::string text = dir.file("notes.txt");
  test::writefile(text, "not media");
  // A file that is no media is still shown in the editor, then the walk goes on to the MP3.
  EXPECT_EQ(walk({qs(text), qs(a)}, {"btnOk", "btnOk"}), (std::vector<std::string>{text, a}));
  // No files and a cancelled chooser give an empty walk.
  EXPECT_TRUE(walk({}, {}).empty());  // no arguments, the dialog cancelled
}

TEST_F(TagEditor, IdentificationOffersTheTagOfAStoredRecording) {
  if (!test::havetool("lame")) GTEST_SKIP() << "lame missing";
  const std::string samples = test::swellingnoise(100);
  // The same noise is encoded at two bit rates; only the 128 kbit/s file is tagged and stored, and
  // the editor opens the other.
  const std::string wav = dir.file("noise.wav");
  test::writefile(wav, test::pcmwav(1, 16, 8000, samples));
  const std::string original = dir.file("original.mp3");
  const std::string copy = dir.file("copy.mp3");
  test::runtool({"lame", "--quiet", "-b", "128", wav, original});
  test::runtool({"lame", "--quiet", "-b", "64", wav, copy});
  TAdvancedTag tag;
  tag.loadfromfile(original, false);
  tag.supportedtags().Title = "Known Title";
  tag.supportedtags().Artist = "Known Artist";
  ASSERT_TRUE(tag.savetofile(original, nullptr, true));
  test::TTempDir data;
  {
    TAFPmemory store;
    ASSERT_TRUE(store.Init(data.path()));
    TAFPDecoder decoder;
    RAFP afp;
    ASSERT_TRUE(decoder.AFPDecode(original, afp));
    store.Add(original, afp);
  }
  RTagEditExt ext;
  ext.d_dbpath = data.path();
  ext.d_ininame = data.file("none.ini");
  TTageditor editor;
  bool offered = false;
  bool blocksothers = false;
  edit(editor, copy, &ext, [&] {
    EXPECT_TRUE(child<QPushButton>(editor, "btnErkennen")->isEnabled());
    // The hit list, once it is filled and the dialog waits for the choice.
    QTimer choose;
    // The click on "btnErkennen" returns only after the hit dialog is done, so the choice must be
    // made from this timer while that click waits.
    QObject::connect(&choose, &QTimer::timeout, [&] {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<TTageditorFingerprintDlg*>(top);
        if (dialog == nullptr || !dialog->isVisible()) continue;
        auto* list = dialog->findChild<QListWidget*>("lbTreffer");
        // Waits until the list is filled and the dialog is modal, not just shown.
        if (list->count() == 0 || !dialog->isModal()) continue;
        choose.stop();
        offered = list->count() == 1 && list->item(0)->text() == qs(original);
        // Modal for the window system too: the editor behind it takes no keys or clicks.
        blocksothers = QApplication::activeModalWidget() == dialog;
        // Choosing the stored recording fills the editor's fields with its tag, as checked below.
        dialog->waehle(original);
      }
    });
    choose.start(10);
    click(editor, "btnErkennen");
    EXPECT_EQ(child<QLineEdit>(editor, "eA_Titel")->text(), "Known Title");
    EXPECT_EQ(child<QLineEdit>(editor, "eA_Interpret")->text(), "Known Artist");
    click(editor, "btnAbbruch");
  });
  EXPECT_TRUE(offered);
  EXPECT_TRUE(blocksothers);
}

}  // namespace
}  // namespace kb::gui

namespace kb::gui {
namespace {

// An ID3v1 genre that the drop-down spells otherwise shows as its item, and a save through the
// window (typing a new title, clicking "Ok") writes the same genre number back.
TEST_F(TagEditor, Id3v1GenresSpelledOtherwiseSurviveASave) {
  // Each pair is the genre as stored in the tag table and the item the drop-down shows for it.
  const std::pair<const char*, const char*> genres[] = {
      {"A capella", "A Cappella"},      {"AlternRock", "Alt. Rock"},
      {"Gangsta", "Gangsta Rap"},       {"Christian Gangsta Rap", "Christian Gangsta"},
      {"Drum & Bass", "Drum & Base"},   {"Fast Fusion", "Fast-Fusion"},
      {"Folk-Rock", "Folk/Rock"},       {"Psychadelic", "Psychedelic"},
      {"Rhytmic Soul", "Rhythmic Soul"}};
  std::string unused;
  const bool havemutagen = runprocess(
      std::vector<std::string>{"/usr/bin/python3", "-c", "import mutagen"}, unused, 10000);
  // The genre as mutagen reads the ID3v1 tag.
  auto mutagengenre = [](const std::string& file) {
    // Parses only the last 128 bytes of the file with mutagen's ID3v1 reader and prints the first
    // genre.
    return test::runtool({"/usr/bin/python3", "-c",
                          "import sys, mutagen.id3 as m\n"
                          "data = open(sys.argv[1], 'rb').read()[-128:]\n"
                          "print(m.ParseID3v1(data)['TCON'].genres[0])",
                          file});
  };
  for (const auto& [table, shown] : genres) {
    SCOPED_TRACE(table);
    // The same path each round; the file is written anew, so no earlier tag remains.
    const std::string mp3 = dir.file("genre.mp3");
    test::writefile(mp3, test::mpegframes(20));
    TSimpleTag v1;
    v1.loadfromfile(mp3);
    v1.supportedtags().Title = "Old";
    v1.supportedtags().genre = table;
    ASSERT_TRUE(v1.savetofile(mp3)) << v1.error();
    // The last byte holds the genre number, which must match the table's index for the stored
    // spelling.
    const int number = static_cast<std::uint8_t>(test::readfile(mp3).back());
    ASSERT_EQ(number, genreindex(table));
    const std::string before = havemutagen ? mutagengenre(mp3) : std::string();

    TTageditor editor;
    QString genre;
    edit(editor, mp3, nullptr, [&] {
      auto* pages = child<QTabWidget>(editor, "pcTags");
      auto* title = child<QLineEdit>(editor, "eS_Titel");
      // The page holding the title is brought forward with a real click on its tab, as the user
      // would do.
      for (int i = 0; i < pages->count(); ++i)
        if (pages->widget(i)->isAncestorOf(title))
          QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {},
                            pages->tabBar()->tabRect(i).center());
      genre = child<QComboBox>(editor, "cbS_Genre")->currentText();
      QTest::mouseClick(title, Qt::LeftButton);
      // End, then typing, appends to the old text: "Old" becomes "Old New".
      QTest::keyClick(title, Qt::Key_End);
      QTest::keyClicks(title, " New");
      QTest::mouseClick(child<QPushButton>(editor, "btnOk"), Qt::LeftButton);
    });
    EXPECT_EQ(genre, shown);
    ASSERT_TRUE(v1.loadfromfile(mp3));
    EXPECT_EQ(v1.supportedtags().Title, "Old New");
    EXPECT_EQ(v1.supportedtags().genre, table);
    // The genre byte after the save equals the one before, although the drop-down showed another
    // spelling.
    EXPECT_EQ(static_cast<std::uint8_t>(test::readfile(mp3).back()), number);
    for (const auto& w : recorder->warnings()) ADD_FAILURE() << w;
    if (havemutagen) {
      // When mutagen is there, its reading of the genre before and after must agree.
      EXPECT_FALSE(before.empty());
      EXPECT_EQ(mutagengenre(mp3), before);
    }
  }
}

}  // namespace
}  // namespace kb::gui
