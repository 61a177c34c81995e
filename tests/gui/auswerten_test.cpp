#include "resultbrowser/resultbrowser.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTableWidget>

#include "common/qtbridge.h"
#include "foundation/fileprimitives.h"
#include "foundation/meldung.h"
#include "foundation/messages.h"
#include "foundation/settings.h"
#include "foundation/toolbox.h"
#include "gui/guisupport.h"
#include "mediainfo/filetypes.h"
#include "organise/organisetestsupport.h"
#include "support/testsupport.h"
#include "tables/workinglists.h"

namespace kb::gui {
namespace {

class Browser : public ::testing::Test {
 protected:
  void SetUp() override {
    initfiletypes("", "", "");
    ar_doppelt_init();
    meldungmemory().clear();
    for (const char* name :
         {"a1.mp3", "a2.mp3", "a3.mp3", "b1.mp3", "b2.mp3", "c1.mp3", "c2.mp3"}) {
      files[name] = dir.file(std::string("m/") + name);
      forcefolder(ordnervon(files[name]));
      test::writefile(files[name], std::string(2000, name[0]));
    }
  }
  void TearDown() override { browser.close(); }
  // Three groups: a (three files), b, c.
  void load() {
    ar_doppelt_clear();
    ar_doppelt_addpair(files["a1.mp3"], "", "", files["a2.mp3"], "", "", "", "");
    ar_doppelt_addpair(files["a1.mp3"], "", "", files["a3.mp3"], "", "", "", "");
    ar_doppelt_addpair(files["b1.mp3"], "", "", files["b2.mp3"], "", "", "", "");
    ar_doppelt_addpair(files["c1.mp3"], "", "", files["c2.mp3"], "", "", "", "");
    ar_doppelt_removesparerow();
    browser.start(false, false);
  }
  QPushButton* button(const char* name) { return browser.findChild<QPushButton*>(name); }

  test::TTempDir dir;
  // Each action of the browser is a run of the journal, in a data folder of the test's own.
  test::TJournalUmgebung journal;
  test::TRecorder recorder;
  std::map<std::string, std::string> files;
  Tauswerten browser;
};

TEST_F(Browser, ShowsGroupsAndNavigates) {
  load();
  EXPECT_EQ(browser.gruppe(), 1);
  EXPECT_EQ(browser.gruppen(), 3);
  EXPECT_EQ(browser.grid()->rowCount(), 9);  // three rows per file
  // The group's first file is selected: the caption names it.
  EXPECT_EQ(browser.gewaehltedatei(), files["a1.mp3"]);
  EXPECT_EQ(browser.windowTitle(), qs("Doppelte Dateien gefunden - " + files["a1.mp3"]));
  browser.zurueck();  // nothing before the first group
  pollfor([] { return false; }, 300);
  EXPECT_EQ(browser.gruppe(), 1);
  browser.weiter();
  pollfor([&] { return browser.gruppe() == 2; });
  EXPECT_EQ(browser.grid()->rowCount(), 6);
  EXPECT_EQ(settings().dpabfragepos, 2);
  browser.sprungfragen = [](QWidget*, int, bool& ok) {
    ok = true;
    return 7;  // beyond the last group: nothing happens
  };
  browser.springen();
  pollfor([] { return false; }, 300);
  EXPECT_EQ(browser.gruppe(), 2);
  browser.weiter();
  pollfor([&] { return browser.gruppe() == 3; });
  browser.weiter();
  pollfor([&] { return !browser.isVisible(); });
  EXPECT_FALSE(browser.isVisible());
  EXPECT_EQ(recorder->texts(TRecordingMessages::RKind::information).back(),
            "Keine weiteren Dateien!");
}

TEST_F(Browser, KeepOnlyThisDeletesTheOthersAfterTheQuestion) {
  load();
  browser.waehle(1);  // a2
  EXPECT_EQ(browser.gewaehltedatei(), files["a2.mp3"]);
  recorder->answer(mr::no);
  button("btnnurdiesesbehalten")->click();
  EXPECT_TRUE(fileexists(files["a1.mp3"]));
  recorder->answer(mr::yes);
  button("btnnurdiesesbehalten")->click();
  EXPECT_FALSE(fileexists(files["a1.mp3"]));
  EXPECT_TRUE(fileexists(files["a2.mp3"]));
  EXPECT_FALSE(fileexists(files["a3.mp3"]));
  // The others are gone now: the block of a1 says so and only "Ersetzen" stays for it.
  browser.waehle(0);
  EXPECT_EQ(browser.grid()->item(1, 1)->text(), "Datei entfernt / verschoben / umbenannt");
  EXPECT_TRUE(button("btnersetzen")->isEnabled());
  EXPECT_FALSE(button("btnloeschen")->isEnabled());
  EXPECT_FALSE(button("btnabspielen")->isEnabled());
  browser.waehle(1);
  button("btnnurdiesesbehalten")->click();
  EXPECT_EQ(recorder->warnings().back(), "Es existiert bereits nurnoch diese eine Datei!");
  // "Ersetzen" re-creates the missing file from the remaining member.
  browser.waehle(0);
  recorder->answer(mr::yes);
  button("btnersetzen")->click();
  EXPECT_TRUE(fileexists(files["a1.mp3"]));
}

TEST_F(Browser, MoveRemembersItsTargetWhenTheQuestionIsSuppressed) {
  test::TTempDir target;
  load();
  int asked = 0;
  browser.ordnerwaehlen = [&](QWidget*) {
    ++asked;
    return qs(target.path());
  };
  browser.waehle(0);
  recorder->answer(mr::yes);
  button("btnverschieben")->click();
  EXPECT_TRUE(fileexists(target.file("a1.mp3")));
  EXPECT_FALSE(fileexists(files["a1.mp3"]));
  meldungmemory().remember(104, mr::yes);  // "zukünftig nicht mehr anzeigen" was ticked
  browser.waehle(1);
  button("btnverschieben")->click();
  EXPECT_TRUE(fileexists(target.file("a2.mp3")));
  EXPECT_EQ(asked, 1);
  // An existing target is only replaced after its own question.
  test::writefile(target.file("a3.mp3"), "older");
  browser.waehle(2);
  recorder->answer(mr::no);
  button("btnverschieben")->click();
  EXPECT_EQ(test::readfile(target.file("a3.mp3")), "older");
  EXPECT_TRUE(fileexists(files["a3.mp3"]));
}

TEST_F(Browser, NoGroupsMeansNothingToShow) {
  ar_doppelt_clear();
  browser.start(false, false);
  EXPECT_FALSE(browser.isVisible());
  EXPECT_EQ(recorder->texts(TRecordingMessages::RKind::information).back(),
            "Funktion abgeschlossen - keine Dateien gefunden!");
}

}  // namespace
}  // namespace kb::gui
