#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "common/messagedlg.h"
#include "common/qtbridge.h"
#include "common/qtseams.h"
#include "foundation/dispatcher.h"
#include "foundation/fileprimitives.h"
#include "foundation/meldung.h"
#include "foundation/messages.h"
#include "foundation/settings.h"
#include "foundation/toolbox.h"
#include "gui/browsersupport.h"
#include "gui/guisupport.h"
#include "mediainfo/filetypes.h"
#include "organise/organisetestsupport.h"
#include "resultbrowser/resultbrowser.h"
#include "support/testsupport.h"
#include "tables/workinglists.h"

namespace kb::gui {
namespace {

// Records like the test recorder, but a numbered question goes through the real dialog rules:
// one whose "Ja" was remembered is answered without being shown (nor recorded).
class TMerkendeMessages : public TRecordingMessages {
 public:
  int meldung(std::string_view text, int art, int schaltflaechen, int nummer) override {
    return meldungablauf(text, art, schaltflaechen, nummer, meldungmemory(),
                         [&](const RMeldungDialog&, bool& checked) {
                           checked = false;
                           return TRecordingMessages::meldung(text, art, schaltflaechen, nummer);
                         });
  }
};

constexpr const char* inhalt = "recording of two thousand bytes";

class BrowserKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    initfiletypes("", "", "");
    ar_doppelt_init();
    meldungmemory().clear();
    forcefolder(dir.file("m"));
    for (const char* name : {"a1.mp3", "a2.mp3", "a3.mp3"}) {
      files[name] = dir.file(std::string("m/") + name);
      test::writefile(files[name], inhalt);
    }
  }
  void TearDown() override { browser.close(); }
  // One group of the given files (in list order), each with the size the search recorded.
  void zeige(const std::vector<std::string>& group) {
    ar_doppelt_clear();
    const std::string size = std::to_string(std::string(inhalt).size());
    for (std::size_t i = 1; i < group.size(); ++i)
      ar_doppelt_addpair(group[0], "", size, group[i], "", size, "", "");
    ar_doppelt_removesparerow();
    browser.start(false, false);
    ASSERT_TRUE(pollfor([&] { return browser.isVisible() && browser.grid()->rowCount() > 1; }));
  }
  void waehlemitmaus(const std::string& path) { gui::waehlemitmaus(browser, path); }

  test::TTempDir dir;
  // Each action of the browser is a run of the journal, in a data folder of the test's own.
  test::TJournalUmgebung journal;
  std::shared_ptr<TMerkendeMessages> recorder = std::make_shared<TMerkendeMessages>();
  TMessagesScope scope{recorder};
  std::map<std::string, std::string> files;
  Tauswerten browser;
};

// The keys reach the actions even where the buttons are disabled: each must refuse a selected
// file that is gone, and "keep only this" must then never delete the remaining copies.
TEST_F(BrowserKeys, KeysOnAMissingFileTouchNothing) {
  const std::string notfound =
      files["a1.mp3"] + " nicht gefunden, möglicherweise wurde sie gelöscht oder verschoben!";
  const struct {
    Qt::Key key;
    bool remembered;  // the question was answered "Ja" with "zukünftig nicht mehr anzeigen"
  } cases[] = {
      {Qt::Key_Insert, false}, {Qt::Key_Insert, true},     {Qt::Key_Delete, false},
      {Qt::Key_Delete, true},  {Qt::Key_Backspace, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.key));
    SCOPED_TRACE(c.remembered);
    for (const auto& [name, path] : files) test::writefile(path, inhalt);
    meldungmemory().clear();
    recorder->clear();
    zeige({files["a1.mp3"], files["a2.mp3"], files["a3.mp3"]});
    browser.ordnerwaehlen = [&](QWidget*) { return qs(dir.path()); };
    waehlemitmaus(files["a1.mp3"]);
    ASSERT_EQ(::unlink(files["a1.mp3"].c_str()), 0);  // deleted outside the program
    if (c.remembered) {
      meldungmemory().remember(101, mr::yes);
      meldungmemory().remember(102, mr::yes);
    } else {
      recorder->answer(mr::yes);
    }
    QTest::keyClick(browser.grid(), c.key);
    EXPECT_TRUE(pollfor([&] { return !recorder->warnings().empty(); }));
    EXPECT_EQ(recorder->warnings(), std::vector<std::string>{notfound});
    EXPECT_TRUE(fileexists(files["a2.mp3"]));
    EXPECT_TRUE(fileexists(files["a3.mp3"]));
    EXPECT_TRUE(recorder->texts(TRecordingMessages::RKind::meldung).empty());
    browser.close();
  }
}

TEST_F(BrowserKeys, KeepOnlyThisSparesChangedMembersAndTheKeptFileUnderAnotherPath) {
  // m_link is the folder m under a second name: m_link/a1.mp3 is the kept file itself.
  ASSERT_EQ(::symlink(dir.file("m").c_str(), dir.file("m_link").c_str()), 0);
  const std::string alias = dir.file("m_link/a1.mp3");
  zeige({files["a1.mp3"], alias, files["a2.mp3"], files["a3.mp3"]});
  waehlemitmaus(files["a1.mp3"]);
  test::writefile(files["a3.mp3"], "a3 was rewritten after the search");
  meldungmemory().remember(102, mr::yes);
  QTest::keyClick(browser.grid(), Qt::Key_Insert);
  EXPECT_TRUE(pollfor([&] { return !fileexists(files["a2.mp3"]); }));
  EXPECT_TRUE(fileexists(files["a1.mp3"]));
  EXPECT_TRUE(fileexists(alias));
  EXPECT_EQ(test::readfile(files["a3.mp3"]), "a3 was rewritten after the search");
  EXPECT_EQ(recorder->warnings(),
            std::vector<std::string>{files["a3.mp3"] +
                                     " hat nicht mehr die Größe aus dem Suchergebnis, "
                                     "möglicherweise wurde sie verändert oder ersetzt! Die Datei "
                                     "bleibt unangetastet."});

  // Only the kept file is left, under two names: nothing more to delete.
  recorder->clear();
  ASSERT_EQ(::unlink(files["a3.mp3"].c_str()), 0);
  waehlemitmaus(alias);
  QTest::keyClick(browser.grid(), Qt::Key_Insert);
  EXPECT_TRUE(pollfor([&] { return !recorder->warnings().empty(); }));
  EXPECT_EQ(recorder->warnings(),
            std::vector<std::string>{"Es existiert bereits nurnoch diese eine Datei!"});
  EXPECT_TRUE(fileexists(files["a1.mp3"]));
}

// Working through a group by keyboard alone: the first file is ready without a click, the
// buttons follow the selection, and "keep only this" names what it would delete.
TEST_F(BrowserKeys, KeepOnlyThisByKeyFromTheFirstFile) {
  zeige({files["a1.mp3"], files["a2.mp3"], files["a3.mp3"]});
  auto* loeschen = browser.findChild<QPushButton*>("btnloeschen");
  auto* ersetzen = browser.findChild<QPushButton*>("btnersetzen");
  EXPECT_EQ(browser.gewaehltedatei(), files["a1.mp3"]);
  EXPECT_EQ(browser.grid()->currentRow(), 0);
  EXPECT_TRUE(loeschen->isEnabled());
  QTest::keyClick(browser.grid(), Qt::Key_Down);
  EXPECT_EQ(browser.gewaehltedatei(), files["a2.mp3"]);
  recorder->answer(mr::yes);
  QTest::keyClick(browser.grid(), Qt::Key_Insert);
  EXPECT_TRUE(
      pollfor([&] { return !fileexists(files["a1.mp3"]) && !fileexists(files["a3.mp3"]); }));
  EXPECT_TRUE(fileexists(files["a2.mp3"]));
  const auto fragen = recorder->texts(TRecordingMessages::RKind::meldung);
  ASSERT_EQ(fragen.size(), 1u);
  EXPECT_NE(fragen[0].find("\"" + files["a1.mp3"] + "\""), std::string::npos) << fragen[0];
  EXPECT_NE(fragen[0].find("\"" + files["a3.mp3"] + "\""), std::string::npos) << fragen[0];
  EXPECT_EQ(fragen[0].find(files["a2.mp3"]), std::string::npos) << fragen[0];
  // Reloaded: the first file is selected again; it is gone, so only "Ersetzen" is offered.
  EXPECT_TRUE(pollfor([&] { return browser.gewaehltedatei() == files["a1.mp3"]; }));
  EXPECT_TRUE(ersetzen->isEnabled());
  EXPECT_FALSE(loeschen->isEnabled());
}

// While a group loads nothing is selected, and then no button is offered, "Ersetzen" included.
TEST_F(BrowserKeys, NoButtonWithoutASelection) {
  std::vector<std::string> group;
  for (int i = 0; i < 12; ++i) {
    group.push_back(dir.file("m/g" + std::to_string(i) + ".mp3"));
    test::writefile(group.back(), inhalt);
  }
  int ohneauswahl = 0;
  std::vector<std::string> falsch;
  QTimer beobachter;
  QObject::connect(&beobachter, &QTimer::timeout, [&] {
    if (!browser.isVisible() || browser.grid()->currentRow() >= 0) return;
    ++ohneauswahl;
    for (QPushButton* b : browser.findChildren<QPushButton*>())
      if (b->objectName().startsWith("btn") && b->objectName() != "btnAbbrechen" &&
          b->objectName() != "btnZurueck" && b->objectName() != "btnWeiter" &&
          b->objectName() != "btnspringen" && b->isEnabled())
        falsch.push_back(ss(b->objectName()));
  });
  beobachter.start(0);
  zeige(group);
  EXPECT_TRUE(pollfor([&] { return browser.gewaehltedatei() == group[0]; }));
  beobachter.stop();
  EXPECT_GT(ohneauswahl, 0);
  EXPECT_EQ(falsch, std::vector<std::string>{});
}

// Escape closes the browser as "Abbrechen" does: the answers remembered with "zukünftig nicht
// mehr anzeigen" are forgotten, so the next session asks again before deleting.
TEST_F(BrowserKeys, EscapeClosesAndForgetsTheRememberedAnswers) {
  zeige({files["a1.mp3"], files["a2.mp3"]});
  meldungmemory().remember(101, mr::yes);
  auto* abbrechen = browser.findChild<QPushButton*>("btnAbbrechen");
  abbrechen->setFocus();
  QTest::keyClick(abbrechen, Qt::Key_Escape);
  EXPECT_TRUE(pollfor([&] { return !browser.isVisible(); }));
  EXPECT_EQ(meldungmemory().remembered(101), 0);
}

// The delete question in its real window, by keyboard and mouse: Enter keeps the file; "Ja"
// with "zukünftig nicht mehr anzeigen" ticked deletes it, and the next file goes unasked.
TEST_F(BrowserKeys, DeleteQuestionInItsWindowIsRememberedWhenTicked) {
  setuidispatcher(std::make_shared<TQtDispatcher>());
  TMessagesScope fenster{std::make_shared<TQtMessages>()};
  zeige({files["a1.mp3"], files["a2.mp3"], files["a3.mp3"]});
  std::vector<std::string> fragen;  // the text of every window shown
  bool ankreuzen = false;
  QTimer antwort;
  QObject::connect(&antwort, &QTimer::timeout, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<Tmessagedlgform*>(widget);
      if (dialog == nullptr || !dialog->isVisible() || dialog->property("beantwortet").toBool())
        continue;
      dialog->setProperty("beantwortet", true);
      fragen.push_back(ss(dialog->findChild<QTextEdit*>("tobj")->toPlainText()));
      if (ankreuzen) {
        QTest::mouseClick(dialog->findChild<QCheckBox*>("cobj"), Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QString("button%1").arg(mb::ja)),
                          Qt::LeftButton);
      } else {
        QTest::keyClick(dialog->focusWidget() != nullptr ? dialog->focusWidget() : dialog,
                        Qt::Key_Return);
      }
    }
  });
  antwort.start(20);
  ASSERT_EQ(browser.gewaehltedatei(), files["a1.mp3"]);
  QTest::keyClick(browser.grid(), Qt::Key_Delete);
  ASSERT_EQ(fragen.size(), 1u);
  EXPECT_NE(fragen[0].find(files["a1.mp3"]), std::string::npos) << fragen[0];
  EXPECT_TRUE(fileexists(files["a1.mp3"]));

  ankreuzen = true;
  QTest::keyClick(browser.grid(), Qt::Key_Delete);
  EXPECT_EQ(fragen.size(), 2u);
  EXPECT_FALSE(fileexists(files["a1.mp3"]));

  ASSERT_TRUE(pollfor([&] { return browser.gewaehltedatei() == files["a1.mp3"]; }));
  QTest::keyClick(browser.grid(), Qt::Key_Down);
  ASSERT_EQ(browser.gewaehltedatei(), files["a2.mp3"]);
  QTest::keyClick(browser.grid(), Qt::Key_Delete);
  EXPECT_EQ(fragen.size(), 2u);  // answered from the memory
  EXPECT_FALSE(fileexists(files["a2.mp3"]));
  EXPECT_TRUE(fileexists(files["a3.mp3"]));
  antwort.stop();
  setuidispatcher(nullptr);
}

// A "yes" remembered for moving files into the trash is no "yes" to deleting them for good: when
// the setting is switched off, the browser asks again.
TEST_F(BrowserKeys, AnAnswerRememberedForTheTrashIsNoAnswerForDeletingForGood) {
  test::TEnvVar daten{"XDG_DATA_HOME", dir.file("xdg").c_str()};
  const bool vorher = settings().papierkorb;
  settings().papierkorb = true;
  setuidispatcher(std::make_shared<TQtDispatcher>());
  TMessagesScope fenster{std::make_shared<TQtMessages>()};
  zeige({files["a1.mp3"], files["a2.mp3"], files["a3.mp3"]});
  std::vector<std::string> fragen;
  QTimer antwort;
  QObject::connect(&antwort, &QTimer::timeout, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<Tmessagedlgform*>(widget);
      if (dialog == nullptr || !dialog->isVisible() || dialog->property("beantwortet").toBool())
        continue;
      dialog->setProperty("beantwortet", true);
      fragen.push_back(ss(dialog->findChild<QTextEdit*>("tobj")->toPlainText()));
      // Ticked "do not ask again" and "Ja" on the trash question; "Nein" on any other.
      if (fragen.back().find("Papierkorb") != std::string::npos) {
        QTest::mouseClick(dialog->findChild<QCheckBox*>("cobj"), Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QString("button%1").arg(mb::ja)),
                          Qt::LeftButton);
      } else {
        QTest::mouseClick(dialog->findChild<QPushButton*>(QString("button%1").arg(mb::nein)),
                          Qt::LeftButton);
      }
    }
  });
  antwort.start(20);
  ASSERT_EQ(browser.gewaehltedatei(), files["a1.mp3"]);
  QTest::keyClick(browser.grid(), Qt::Key_Delete);
  ASSERT_EQ(fragen.size(), 1u);
  EXPECT_FALSE(fileexists(files["a1.mp3"]));
  EXPECT_TRUE(fileexists(dir.file("xdg/Trash/files/a1.mp3")));

  settings().papierkorb = false;
  ASSERT_TRUE(pollfor([&] { return browser.gewaehltedatei() == files["a1.mp3"]; }));
  QTest::keyClick(browser.grid(), Qt::Key_Down);
  ASSERT_EQ(browser.gewaehltedatei(), files["a2.mp3"]);
  QTest::keyClick(browser.grid(), Qt::Key_Delete);
  ASSERT_EQ(fragen.size(), 2u);  // asked, not answered from the memory
  EXPECT_NE(fragen[1].find("unwiederruflich"), std::string::npos) << fragen[1];
  EXPECT_TRUE(fileexists(files["a2.mp3"]));
  antwort.stop();
  setuidispatcher(nullptr);
  settings().papierkorb = vorher;
}

}  // namespace
}  // namespace kb::gui
