/*
 * Drives the main window as a user would. Step 1 chooses a function, step 2 adds a folder, and the
 * function's page runs a search whose saved result file is compared byte for byte. Further tests
 * follow a search through automatic selection and deletion, check that closing is refused while a
 * function is active, and cover the single-instance lock and a message dialog's remembered answer.
 * Before each test the fixture fills a temporary media tree, points the program's settings folders
 * into a second temporary folder, and starts the program with a Qt dispatcher. Because pages open
 * through the event loop, every wait goes through pollfor or pollfind.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <set>

#include "app/mainform.h"
#include "app/mainprogram.h"
#include "common/application.h"
#include "common/messagedlg.h"
#include "common/pagehost.h"
#include "common/qtbridge.h"
#include "common/qtseams.h"
#include "common/statusframe.h"
#include "foundation/dispatcher.h"
#include "foundation/fileprimitives.h"
#include "foundation/meldung.h"
#include "foundation/programvalues.h"
#include "foundation/settings.h"
#include "foundation/toolbox.h"
#include "gui/guisupport.h"
#include "pages/aktionsauswahl.h"
#include "pages/dpauswerten.h"
#include "pages/functiontable.h"
#include "pages/menue.h"
#include "pages/verzeichniswahlpage.h"
#include "processing/assistant.h"
#include "processing/programstart.h"
#include "support/testsupport.h"
#include "tables/workinglists.h"

namespace kb::gui {
namespace {

class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    setuidispatcher(std::make_shared<TQtDispatcher>());
    // Each file gets one byte, "x", so searches in later tests see equal contents unless a test
    // rewrites a file.
    for (const char* f : {"a/one.mp3", "a/two.flac", "a/sub/three.jpg", "a/notes.txt"}) {
      ASSERT_TRUE(forcefolder(ordnervon(media.file(f))));
      test::writefile(media.file(f), "x");
    }
    // `programstart` runs after the environment variables of the fixture have been set. Pages are
    // registered only afterwards, and the assistant is reset last.
    ASSERT_TRUE(programstart());
    registerallpages();
    freshsession();
  }
  void TearDown() override { setuidispatcher(nullptr); }

  test::TTempDir data;
  test::TTempDir media;
  test::TEnvVar appdata{"APPDATA", data.path().c_str()};
  test::TEnvVar config{"XDG_CONFIG_HOME", data.path().c_str()};
  test::TRecorder recorder;
};

TEST_F(MainWindow, StepOneThenStepTwoWithAScannedFolder) {
  TMainform main;
  main.show();
  auto* menue = pollfind<TDI_Menue>(
      [] { return dynamic_cast<TDI_Menue*>(pagehost::currentmenupage("TDI_Menue")); });
  ASSERT_NE(menue, nullptr);
  ASSERT_NE(pollfind<TCWPage>([] { return pagehost::currentpage("TDI_aktionsauswahl"); }), nullptr);
  // Step 1 reports status 1 once the function choice is open.
  EXPECT_TRUE(pollfor([&] { return menue->steps().status(1) == 1; }));
  EXPECT_TRUE(
      pollfor([&] { return main.findChild<QGroupBox*>("grpMain")->title() == "Funktion wählen"; }));

  // Every function has its page now: each main button is offered enabled, without the hint of
  // a function not yet available; the synchronisation is a direct function of its own button.
  for (std::size_t m = 0; m < hauptmenues().size(); ++m) {
    // Button numbers follow the index into `hauptmenues()`, and each button's text must equal that
    // entry's `knopf`.
    auto* haupt = main.findChild<QPushButton*>(QString("btn_haupt%1").arg(m));
    ASSERT_NE(haupt, nullptr) << m;
    EXPECT_EQ(haupt->text(), hauptmenues()[m].knopf) << m;
    EXPECT_TRUE(haupt->isEnabled()) << m;
    EXPECT_TRUE(haupt->toolTip().isEmpty()) << m;
  }
  // Main button 4 is the synchronisation, and its page must be registered.
  auto* synchronisieren = main.findChild<QPushButton*>("btn_haupt4");
  ASSERT_NE(synchronisieren, nullptr);
  EXPECT_EQ(synchronisieren->text(), "Medienbestände synchronisieren");
  EXPECT_TRUE(pagehost::pageexists("TDI_funktion_autosyn"));

  // Step 3 before a function is chosen only informs.
  menue->findChild<QPushButton*>("btn_Schritt3")->click();
  // `back()` is the latest information, the one that clicking step 3 produced.
  EXPECT_EQ(recorder->texts(TRecordingMessages::RKind::information).back(),
            "Bitte wählen Sie zuerst eine Funktion!");

  menue->findChild<QPushButton*>("btn_Schritt2")->click();
  auto* wahl = pollfind<TDI_Verzeichniswahl>([] {
    return dynamic_cast<TDI_Verzeichniswahl*>(pagehost::currentpage("TDI_Verzeichniswahl"));
  });
  ASSERT_NE(wahl, nullptr);
  EXPECT_TRUE(
      pollfor([&] { return main.findChild<QGroupBox*>("grpMain")->title() == "Verzeichniswahl"; }));
  EXPECT_TRUE(main.acceptDrops());  // the selection page takes dropped files

  // Adds the folder through the page's own method, so no folder dialog opens.
  wahl->verzeichnishinzufuegen(qs(media.file("a")));
  // Three of the four files written in SetUp are listed, with a/one.mp3 in the first row.
  EXPECT_EQ(ar_Dateien().rowcount(), 3);
  EXPECT_EQ(ar_Dateien().getcell(0, 0), media.file("a/one.mp3"));
  EXPECT_EQ(wahl->findChild<QLabel*>("lbl_anzahl")->text(), "=> 3 Datei(n)");
  ASSERT_EQ(wahl->auswahlliste()->count(), 1);
  // The list item keeps the folder's path in its user role, apart from its display text.
  EXPECT_EQ(wahl->auswahlliste()->item(0)->data(Qt::UserRole).toString(), qs(media.file("a")));
  // Step 2 reaches status 2 once a folder has been added.
  EXPECT_TRUE(pollfor([&] { return menue->steps().status(2) == 2; }));

  wahl->findChild<QPushButton*>("btn_weiter")->click();
  // The stored selection holds the folder with a leading "!".
  EXPECT_EQ(letzteverzeichnisauswahl().entries(), std::vector<std::string>{"!" + media.file("a")});
  // `pollfind` stops only on a non-null pointer, so the lambda returns address 1 once no page is
  // open. The address is only compared and never dereferenced.
  EXPECT_EQ(pollfind<TCWPage>([] {
              return pagehost::currentpage() == nullptr ? reinterpret_cast<TCWPage*>(1) : nullptr;
            }),
            reinterpret_cast<TCWPage*>(1));
  main.close();
}

// Chooses the function in step 1, the folder in step 2 and starts the search on its page;
// returns the result file's text once the search has ended.
std::string searchfromstepone(TMainform& main, const std::string& media, const char* funktion,
                              const char* titel, const char* startbutton, const std::string& data) {
  EXPECT_NE(pollfind<TCWPage>([] { return pagehost::currentpage("TDI_aktionsauswahl"); }), nullptr);
  auto* button = main.findChild<QPushButton*>(funktion);
  EXPECT_NE(button, nullptr);
  // Each EXPECT failure returns an empty string, since EXPECT does not stop the function and the
  // following steps would use a null pointer.
  if (button == nullptr) return "";
  EXPECT_TRUE(button->isEnabled());
  button->click();
  auto* wahl = pollfind<TDI_Verzeichniswahl>([] {
    return dynamic_cast<TDI_Verzeichniswahl*>(pagehost::currentpage("TDI_Verzeichniswahl"));
  });
  EXPECT_NE(wahl, nullptr);
  if (wahl == nullptr) return "";
  wahl->verzeichnishinzufuegen(qs(media));
  wahl->findChild<QPushButton*>("btn_weiter")->click();
  TCWPage* page = pollfind<TCWPage>([funktion] { return pagehost::currentpage(funktion); });
  EXPECT_NE(page, nullptr);
  if (page == nullptr) return "";
  EXPECT_TRUE(pollfor([&] { return main.findChild<QGroupBox*>("grpMain")->title() == titel; }))
      << main.findChild<QGroupBox*>("grpMain")->title().toStdString();
  page->findChild<QPushButton*>(startbutton)->click();
  // The result is written to Kestrelbox/dp_work.tmp below `data`, the folder that APPDATA points
  // to.
  const std::string result = pfadplus(pfadplus(data, "Kestrelbox"), "dp_work.tmp");
  QElapsedTimer timer;
  timer.start();
  // Waits at most 20 s while the function is still active or the file is missing. Events are
  // processed in 20 ms slices, so the search's dispatched work can proceed.
  while ((assistant::functionactive() || !fileexists(result)) && timer.elapsed() < 20000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_FALSE(assistant::functionactive());
  // A missing file yields an empty string, which never equals an expected result.
  return fileexists(result) ? test::readfile(result) : "";
}

// A row of the result file: path, text, size, group, mark, detail.
std::string resultrow(const std::string& path, const std::string& text, const std::string& size,
                      const std::string& group, const std::string& detail = "") {
  // The two-byte separator follows every field, including the last, and the row ends in CRLF. The
  // fifth field is always "9999". For example, resultrow("p", "", "1", "1") gives p, "", 1, 1,
  // 9999 and "", each followed by the separator.
  const std::string sep = "\xC2\xA1";
  return path + sep + text + sep + size + sep + group + sep + "9999" + sep + detail + sep + "\r\n";
}

TEST_F(MainWindow, CopySearchFromStepOneToTheSavedResult) {
  test::writefile(media.file("a/two.flac"), "other");
  test::writefile(media.file("a/sub/three.jpg"), "third");
  // a/one.mp3 and a/copy.mp3 hold "x"; the other two files were given different contents, so only
  // that pair forms group 1 with size 1.
  test::writefile(media.file("a/copy.mp3"), "x");  // the same bytes as a/one.mp3
  TMainform main;
  main.show();
  recorder->answer(mr::yes);
  EXPECT_EQ(searchfromstepone(main, media.file("a"), "TDI_funktion_dpkopien",
                              "Suche Kopien gleicher Dateien über Inhaltsvergleich",
                              "dateigroessenvergleichen_start", data.path()),
            "\xEF\xBB\xBF#DOPPELT\r\n" + resultrow(media.file("a/copy.mp3"), "", "1", "1") +
                resultrow(media.file("a/one.mp3"), "", "1", "1"));
  auto* menue = dynamic_cast<TDI_Menue*>(pagehost::currentmenupage("TDI_Menue"));
  ASSERT_NE(menue, nullptr);
  // The fifth hint appears once the result has been saved.
  EXPECT_TRUE(pollfor([&] { return menue->findChild<QLabel*>("img_Hinweis5")->isVisible(); }));
  main.close();
}

TEST_F(MainWindow, SimilarSearchFromStepOneToTheSavedResult) {
  const std::string big(5000, 'y');
  // These three files share identical bytes but unrelated names. The search by file information
  // does not group them, while the two Queen files, 5000 and 5001 bytes long, form group 1.
  for (const char* f : {"a/one.mp3", "a/two.flac", "a/sub/three.jpg"})
    test::writefile(media.file(f), big);
  test::writefile(media.file("a/Queen - Bohemian Rhapsody.mp3"), big);
  test::writefile(media.file("a/sub/queen bohemian rhapsody.flac"), big + "z");
  TMainform main;
  main.show();
  recorder->answer(mr::yes);
  EXPECT_EQ(searchfromstepone(main, media.file("a"), "TDI_funktion_dpdateiinformationen",
                              "Suche nach doppelten (auch ähnlichen) Mediendateien über "
                              "Dateiinformationen",
                              "doppeltefinden_start", data.path()),
            "\xEF\xBB\xBF#DOPPELT\r\n" +
                resultrow(media.file("a/Queen - Bohemian Rhapsody.mp3"),
                          "QUEEN - BOHEMIAN RHAPSODY", "5000", "1") +
                resultrow(media.file("a/sub/queen bohemian rhapsody.flac"),
                          "QUEEN BOHEMIAN RHAPSODY", "5001", "1"));
  main.close();
}

TEST_F(MainWindow, ContentSearchFromStepOneToTheSavedResult) {
  // Equally long fingerprints: the first file counts as the longer one.
  const std::string samples = test::swellingnoise(100);
  test::writefile(media.file("a/noise.wav"), test::pcmwav(1, 16, 8000, samples));
  // The copy is the same noise plus two bytes, one more 16-bit sample at the end.
  test::writefile(media.file("a/sub/noise copy.wav"), test::pcmwav(1, 16, 8000, samples + "\1\1"));
  TMainform main;
  main.show();
  recorder->answer(mr::yes);
  EXPECT_EQ(searchfromstepone(main, media.file("a"), "TDI_funktion_dpinhaltsvergleich",
                              "Suche nach doppelten Mediendateien über Inhaltsanalyse",
                              "b_inhaltsvergleich_start", data.path()),
            "\xEF\xBB\xBF#DOPPELT\r\n" +
                resultrow(media.file("a/noise.wav"), "", "", "1",
                          "100% Übereinstimmung durch kleineren Datei bei Position 0%") +
                resultrow(media.file("a/sub/noise copy.wav"), "", "", "1",
                          "100% Übereinstimmung in größeren Datei bei Position 0%"));
  main.close();
}

// From the search to a cleaned tree: the evaluation page follows the search, the automatic
// selection writes the log (shown in the editor), deleting leaves one copy of each set.
TEST_F(MainWindow, CopySearchThenAutomaticSelectionAndDelete) {
  // Two sets with different contents, each file 3000 bytes: two files of '1' and three of '2'.
  for (const char* f : {"a/one.mp3", "a/sub/one copy.mp3"})
    test::writefile(media.file(f), std::string(3000, '1'));
  for (const char* f : {"a/two.flac", "a/sub/two copy.flac", "a/sub/two third.flac"})
    test::writefile(media.file(f), std::string(3000, '2'));
  TMainform main;
  main.show();
  recorder->answer(mr::yes);
  const std::string result =
      searchfromstepone(main, media.file("a"), "TDI_funktion_dpkopien",
                        "Suche Kopien gleicher Dateien über Inhaltsvergleich",
                        "dateigroessenvergleichen_start", data.path());
  ASSERT_FALSE(result.empty());
  auto* page = dynamic_cast<TDI_dpAuswerten*>(
      pollfind<TCWPage>([] { return pagehost::currentpage("TDI_dpAuswerten"); }));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->findChild<QLabel*>("P_Status")->text(),
            "Duplikate gefunden, wählen Sie eine der folgenden Möglichkeiten:");
  // Deleting stays disabled until the automatic selection has run.
  EXPECT_FALSE(page->findChild<QPushButton*>("auto_loeschen")->isEnabled());
  QString shown;
  // Replaces the log display, so the log's path is captured instead of opening the editor.
  page->logzeigen = [&](const QString& file) { shown = file; };
  page->findChild<QPushButton*>("auto_auswahlfortsetzen")->click();
  EXPECT_TRUE(shown.endsWith("dp_autowahl_log.txt"));
  EXPECT_TRUE(page->findChild<QPushButton*>("auto_loeschen")->isEnabled());
  recorder->answer(mr::yes);
  // The status dialog stays open after the run; close it when it appears.
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<TStatusdlg*>(top); d != nullptr && d->isVisible() && d->isModal())
        d->accept();
  });
  closer.start(20);
  page->findChild<QPushButton*>("auto_loeschen")->click();
  int ones = 0;
  int twos = 0;
  // `fileexists` gives a bool, so the sums count the survivors of each set; exactly one must
  // remain of each.
  for (const char* f : {"a/one.mp3", "a/sub/one copy.mp3"}) ones += fileexists(media.file(f));
  for (const char* f : {"a/two.flac", "a/sub/two copy.flac", "a/sub/two third.flac"})
    twos += fileexists(media.file(f));
  EXPECT_EQ(ones, 1);
  EXPECT_EQ(twos, 1);
  // The jpg belongs to no set and must survive the deletion.
  EXPECT_TRUE(fileexists(media.file("a/sub/three.jpg")));
  EXPECT_FALSE(page->findChild<QPushButton*>("auto_loeschen")->isEnabled());
  main.close();
}

TEST_F(MainWindow, ClosingIsRefusedWhileAFunctionRuns) {
  TMainform main;
  main.show();
  ASSERT_NE(pollfind<TCWPage>([] { return pagehost::currentmenupage("TDI_Menue"); }), nullptr);
  // Marks a function as active, so `close` is refused with the information checked below.
  pagehost::functionstarted();
  EXPECT_FALSE(main.close());
  EXPECT_EQ(recorder->texts(TRecordingMessages::RKind::information).back(),
            "Es ist derzeit eine Programmfunktion aktiv!\n\r");
  pagehost::functionended();
  // The setting is changed just before the permitted close. Loading it back from the settings file
  // shows that closing saved it.
  settings().debugstart = true;
  EXPECT_TRUE(main.close());
  RSettings back;
  loadsettings(back, settingsfilename(), programvalues().versiontext, heutetagnummer());
  EXPECT_TRUE(back.debugstart);  // the settings were saved on close
}

TEST(SingleInstanceGuard, SecondStartIsRefusedWithTheProgramName) {
  test::TTempDir dir;
  // The lock is created below a temporary runtime folder, so it does not clash with a running
  // program.
  test::TEnvVar runtime("XDG_RUNTIME_DIR", dir.path().c_str());
  test::TRecorder recorder;
  TSingleInstance first;
  TSingleInstance second;
  EXPECT_TRUE(singleinstanceguard(first, "/opt/kb/kestrelbox"));
  // A second guard for the same program path is refused with one warning that names only the file
  // name.
  EXPECT_FALSE(singleinstanceguard(second, "/opt/kb/kestrelbox"));
  EXPECT_EQ(recorder->warnings(),
            std::vector<std::string>{"Anwendung \"kestrelbox\" läuft bereits!"});
  // The lock is named after the program file: a copy under another name starts.
  TSingleInstance copy;
  // A different file name gets its own lock, and the warning count stays at 1.
  EXPECT_TRUE(singleinstanceguard(copy, "/home/user/kestrelbox-copy"));
  EXPECT_EQ(recorder->warnings().size(), 1u);
}

TEST(MessageDialog, SuppressedQuestionIsNotShownAgain) {
  // Clears the remembered answers, so the first question for 101 is really shown.
  meldungmemory().clear();
  // Counts every dialog shown: a later dialog may reuse an earlier one's address, so each is
  // marked when it is first seen.
  int dialogs = 0;
  // Answers the dialog when it appears: ticks the box and presses "Ja", with the mouse.
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<Tmessagedlgform*>(widget);
      if (dialog == nullptr || !dialog->isVisible() || dialog->property("answered").toBool())
        continue;
      // The property marks the dialog as answered, so a dialog that is still visible is not
      // clicked twice. A new dialog at a reused address starts without the mark.
      dialog->setProperty("answered", true);
      ++dialogs;
      // Ticks the box named cobj and clicks "Ja"; the memory then holds yes for 101.
      QTest::mouseClick(dialog->findChild<QCheckBox*>("cobj"), Qt::LeftButton);
      QTest::mouseClick(dialog->findChild<QPushButton*>(QString("button%1").arg(mb::ja)),
                        Qt::LeftButton);
    }
  });
  answer.start(20);
  TQtMessages messages;
  EXPECT_EQ(messages.meldung("Datei löschen?", 3, mb::ja | mb::nein, 101), mr::yes);
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(meldungmemory().remembered(101), mr::yes);
  // The second question with number 101 returns yes from the memory, without a new dialog.
  EXPECT_EQ(messages.meldung("Datei löschen?", 3, mb::ja | mb::nein, 101), mr::yes);
  EXPECT_EQ(dialogs, 1);  // answered from the memory, nothing shown
  // Another number is asked again.
  EXPECT_EQ(messages.meldung("Datei löschen?", 3, mb::ja | mb::nein, 102), mr::yes);
  EXPECT_EQ(dialogs, 2);
}

}  // namespace
}  // namespace kb::gui
