#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "app/mainform.h"
#include "app/mainprogram.h"
#include "common/pagehost.h"
#include "common/qtbridge.h"
#include "common/qtseams.h"
#include "common/statusframe.h"
#include "foundation/dispatcher.h"
#include "foundation/fileprimitives.h"
#include "foundation/meldung.h"
#include "foundation/toolbox.h"
#include "gui/assistantsupport.h"
#include "gui/guisupport.h"
#include "pages/verzeichniswahlpage.h"
#include "processing/assistant.h"
#include "processing/programstart.h"
#include "processing/statusmodel.h"
#include "resultbrowser/resultbrowser.h"
#include "support/testsupport.h"
#include "tables/workinglists.h"

namespace kb::gui {
namespace {

// A search may take a while under load: the default wait here is longer than elsewhere.
bool until(const std::function<bool()>& done, int ms = 20000) {
  return pollfor(done, ms);
}

Tstatusframe* rahmen() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* frame = qobject_cast<Tstatusframe*>(widget)) return frame;
  return nullptr;
}

bool rahmensichtbar() {
  const Tstatusframe* frame = rahmen();
  return frame != nullptr && frame->isVisible();
}

// A click where the user clicks: through the window, so a window blocked by a modal one
// ignores it as it would the mouse.
void fensterklick(QWidget* widget) {
  QWidget* window = widget->window();
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                    widget->mapTo(window, widget->rect().center()));
}

class UserFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    setuidispatcher(std::make_shared<TQtDispatcher>());
    ASSERT_TRUE(forcefolder(media.file("a/sub")));
    ASSERT_TRUE(programstart());
    registerallpages();
    freshsession();
    recorder->answer(mr::yes);  // "Wollen die gewählte Funktion jetzt starten?"
  }
  void TearDown() override {
    auswertenbrowser().close();
    setuidispatcher(nullptr);
  }

  QPushButton* suchseite(TMainform& main, const char* funktion, const char* start) {
    return funktionsseite(main, funktion, start, media.file("a"));
  }
  void stopthesearch(bool taste);
  std::string ergebnisdatei() const {
    return pfadplus(pfadplus(data.path(), "Kestrelbox"), "dp_work.tmp");
  }

  test::TTempDir data;
  test::TTempDir media;
  test::TEnvVar appdata{"APPDATA", data.path().c_str()};
  test::TEnvVar config{"XDG_CONFIG_HOME", data.path().c_str()};
  test::TRecorder recorder;
};

TEST_F(UserFlow, StatusFrameIsGoneAfterARun) {
  test::writefile(media.file("a/one.mp3"), "same");
  test::writefile(media.file("a/sub/copy.mp3"), "same");
  TMainform main;
  main.show();
  QPushButton* start = suchseite(main, "TDI_funktion_dpkopien", "dateigroessenvergleichen_start");
  ASSERT_NE(start, nullptr);
  bool gesehen = false;
  QTimer beobachter;
  QObject::connect(&beobachter, &QTimer::timeout, [&] { gesehen = gesehen || rahmensichtbar(); });
  beobachter.start(0);
  QTest::mouseClick(start, Qt::LeftButton);
  EXPECT_TRUE(until([&] { return !assistant::functionactive() && fileexists(ergebnisdatei()); }));
  EXPECT_TRUE(gesehen);
  EXPECT_TRUE(until([] { return !rahmensichtbar(); }));
  main.close();
}

// A run ended by the user, with the frame's button or with Escape: the frame goes at once and
// the run stops.
void UserFlow::stopthesearch(bool taste) {
  // Content of its own for each test: no fingerprint is known from an earlier run.
  const std::string samples = test::swellingnoise(30) + (taste ? "escape" : "button");
  for (int i = 0; i < 40; ++i)
    test::writefile(media.file("a/noise" + std::to_string(i) + ".wav"),
                    test::pcmwav(1, 16, 8000, samples + std::string(2 * i, '\1')));
  TMainform main;
  main.show();
  QPushButton* start =
      suchseite(main, "TDI_funktion_dpinhaltsvergleich", "b_inhaltsvergleich_start");
  ASSERT_NE(start, nullptr);
  bool abgebrochen = false;
  QTimer beobachter;
  // Once the run reports its first files the user stops it.
  QObject::connect(&beobachter, &QTimer::timeout, [&] {
    Tstatusframe* frame = rahmen();
    if (abgebrochen || frame == nullptr || !frame->isVisible()) return;
    auto* button = frame->findChild<QPushButton*>("btnAbbruchSchliessen");
    if (frame->findChild<QLabel*>("zahl_ges")->text() == "--" || button->text() != "Abbrechen")
      return;
    abgebrochen = true;
    if (taste)
      QTest::keyClick(frame->focusWidget() != nullptr ? frame->focusWidget() : frame,
                      Qt::Key_Escape);
    else
      QTest::mouseClick(button, Qt::LeftButton);
  });
  beobachter.start(0);
  QTest::mouseClick(start, Qt::LeftButton);
  EXPECT_TRUE(until([&] { return !assistant::functionactive(); }, 60000));
  ASSERT_TRUE(abgebrochen) << "the run ended before it could be stopped";
  EXPECT_TRUE(statusframe().checkabbruch());
  EXPECT_FALSE(rahmensichtbar());
  beobachter.stop();
  main.close();
}

TEST_F(UserFlow, StatusFrameIsGoneAfterAbbrechen) {
  stopthesearch(false);
}

TEST_F(UserFlow, StatusFrameIsGoneAfterEscapeDuringTheRun) {
  stopthesearch(true);
}

// A frame kept open for its log goes with "Schließen" or with Escape.
TEST_F(UserFlow, StatusFrameWithALogClosesOnEscape) {
  const std::string samples = test::swellingnoise(20);
  test::writefile(media.file("a/noise.wav"), test::pcmwav(1, 16, 8000, samples));
  test::writefile(media.file("a/sub/noise copy.wav"), test::pcmwav(1, 16, 8000, samples + "\1\1"));
  test::writefile(media.file("a/song.flac"), "fLaC");
  TMainform main;
  main.show();
  QPushButton* start =
      suchseite(main, "TDI_funktion_dpinhaltsvergleich", "b_inhaltsvergleich_start");
  ASSERT_NE(start, nullptr);
  QTest::mouseClick(start, Qt::LeftButton);
  ASSERT_TRUE(until([] {
    const Tstatusframe* frame = rahmen();
    return !assistant::functionactive() && frame != nullptr && frame->isVisible() &&
           frame->findChild<QPushButton*>("btnAbbruchSchliessen")->text() == "Schließen";
  }));
  Tstatusframe* frame = rahmen();
  EXPECT_FALSE(frame->findChild<QPushButton*>("btnPause")->isVisible());
  QTest::keyClick(frame->focusWidget() != nullptr ? frame->focusWidget() : frame, Qt::Key_Escape);
  EXPECT_TRUE(until([] { return !rahmensichtbar(); }));
  main.close();
}

// From step 1 to the browser: it opens on the first file, ready for its actions, and while it
// is open the main window cannot start over under it.
TEST_F(UserFlow, SearchToTheBrowserWhichKeepsItsListWhileOpen) {
  test::writefile(media.file("a/one.mp3"), "first");
  test::writefile(media.file("a/sub/one copy.mp3"), "first");
  test::writefile(media.file("a/two.flac"), "second!");
  test::writefile(media.file("a/sub/two copy.flac"), "second!");
  TMainform main;
  main.show();
  QPushButton* start = suchseite(main, "TDI_funktion_dpkopien", "dateigroessenvergleichen_start");
  ASSERT_NE(start, nullptr);
  QTest::mouseClick(start, Qt::LeftButton);
  ASSERT_TRUE(until([&] { return !assistant::functionactive() && fileexists(ergebnisdatei()); }));
  auto* fortsetzen = pollfind<QPushButton>([] {
    TCWPage* page = pagehost::currentpage("TDI_dpAuswerten");
    auto* b = page != nullptr ? page->findChild<QPushButton*>("man_auswahlfortsetzen") : nullptr;
    return b != nullptr && b->isVisible() && b->isEnabled() ? b : nullptr;
  });
  ASSERT_NE(fortsetzen, nullptr);
  fensterklick(fortsetzen);

  Tauswerten& browser = auswertenbrowser();
  ASSERT_TRUE(until([&] { return browser.isVisible() && !browser.gewaehltedatei().empty(); }));
  EXPECT_EQ(browser.gruppe(), 1);
  EXPECT_EQ(browser.gruppen(), 2);
  EXPECT_EQ(browser.gewaehltedatei(),
            ss(browser.grid()->item(0, 1)->data(Qt::UserRole).toString()));
  EXPECT_TRUE(browser.findChild<QPushButton*>("btnloeschen")->isEnabled());

  // "Neu beginnen" in the main window does not reach it while the browser is open.
  TCWPage* menue = pagehost::currentmenupage("TDI_Menue");
  ASSERT_NE(menue, nullptr);
  auto* neu = menue->findChild<QPushButton*>("btn_neubeginnen");
  ASSERT_NE(neu, nullptr);
  fensterklick(neu);
  QTest::keyClick(browser.grid(), Qt::Key_Right);
  EXPECT_TRUE(until([&] { return browser.gruppe() == 2 && !browser.gewaehltedatei().empty(); }));
  EXPECT_TRUE(fileexists(browser.gewaehltedatei()));
  EXPECT_NE(pagehost::currentpage("TDI_dpAuswerten"), nullptr);

  // Closed, the browser no longer holds the main window back.
  fensterklick(browser.findChild<QPushButton*>("btnAbbrechen"));
  ASSERT_TRUE(until([&] { return !browser.isVisible(); }));
  fensterklick(neu);
  EXPECT_TRUE(until([] { return pagehost::currentpage() == nullptr; }));
  main.close();
}

}  // namespace
}  // namespace kb::gui
