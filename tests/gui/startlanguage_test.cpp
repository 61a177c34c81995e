/*
 * Tests that the language a session starts in reaches the program's own widgets, the buttons of
 * Qt's standard message boxes and the licence agreement shown before the main window. The code
 * stored for the program file wins; otherwise the LANG locale decides. The fixture gives each test
 * empty settings in a temporary folder and points the program folder at the build's catalogues,
 * restoring shared state afterwards. Modal dialogs are answered by a 10 ms timer that waits for
 * the dialog, reads its texts and clicks a button.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <ostream>
#include <string>

#include "app/eula.h"
#include "app/mainform.h"
#include "app/mainprogram.h"
#include "common/qtbridge.h"
#include "common/qtseams.h"
#include "foundation/dispatcher.h"
#include "foundation/languagecode.h"
#include "foundation/messages.h"
#include "foundation/programvalues.h"
#include "foundation/settings.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "gui/guisupport.h"
#include "processing/programstart.h"
#include "support/testsupport.h"

namespace kb::gui {
namespace {

// One start language case; yes and no are the expected standard button texts, with their
// ampersands.
struct RStartCase {
  const char* name;
  const char* lang;
  const char* stored;  // code stored for the main program, nullptr for none
  const char* neubeginnen;
  const char* yes;
  const char* no;
};

// A fresh start: the catalogues of the build, empty settings, no locale variable but LANG.
class LanguageFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    setuidispatcher(std::make_shared<TQtDispatcher>());
    ASSERT_TRUE(programstart());
    registerallpages();
    // Saved because programvalues() is shared by all tests; TearDown puts it back.
    programfolder_ = programvalues().programfolder;
    programvalues().programfolder = KB_PROGRAM_DIR;
  }
  void TearDown() override {
    // Unloading the catalogues and clearing the translator lets the next test start untranslated;
    // debugstart is reset in case the debug question switched it on.
    unloadtranslations();
    settranslator(nullptr);
    programvalues().programfolder = programfolder_;
    settings().debugstart = false;
    setuidispatcher(nullptr);
  }

  test::TTempDir data;
  // Both config variables point at the temporary folder, so settings start empty on either
  // platform.
  test::TEnvVar appdata{"APPDATA", data.path().c_str()};
  test::TEnvVar config{"XDG_CONFIG_HOME", data.path().c_str()};
  // Clearing LC_ALL and LC_MESSAGES leaves LANG as the only locale variable; either of them would
  // otherwise take precedence over it.
  test::TEnvVar all{"LC_ALL", nullptr};
  test::TEnvVar messages{"LC_MESSAGES", nullptr};
  std::string programfolder_;
};

// The language a session starts in, seen through the real main window: a button of its own and
// the buttons of a standard question (Konfiguration > Programmdebug asks Yes/No) speak the same
// language, chosen by the stored code, else by the locale.
class StartLanguage : public LanguageFixture, public ::testing::WithParamInterface<RStartCase> {};

TEST_P(StartLanguage, OwnWindowsAndStandardDialogsSpeakOneLanguage) {
  const RStartCase& c = GetParam();
  test::TEnvVar lang("LANG", c.lang);
  const std::string programfile = pfadplus(KB_PROGRAM_DIR, "kestrelbox");
  // Written before loadtranslations, which reads the stored code for this program file.
  if (c.stored != nullptr) setzeSprachcode(programfile, c.stored);

  // As the program starts: the language, then the seams, then the main window.
  loadtranslations(qs(programfile));
  installtextseam();
  TMessagesScope dialogs(std::make_shared<TQtMessages>());
  TMainform main;
  main.show();

  QPushButton* neu = nullptr;
  ASSERT_TRUE(pollfor([&] {
    neu = main.findChild<QPushButton*>("btn_neubeginnen");
    return neu != nullptr && neu->isVisible();
  }));
  EXPECT_EQ(neu->text().toStdString(), c.neubeginnen);

  // Konfiguration > Programmdebug, by mouse; the question that follows is answered "No".
  QMenuBar* bar = main.menuBar();
  ASSERT_GE(bar->actions().size(), 2);
  QAction* konfiguration = bar->actions().at(1);
  QMenu* menu = konfiguration->menu();
  ASSERT_NE(menu, nullptr);
  QAction* debug = nullptr;
  // Matched without ampersands against the translated source text, so the entry is found in either
  // language.
  for (QAction* action : menu->actions())
    if (QString(action->text()).remove('&') == TMainform::tr("&Programmdebug").remove('&'))
      debug = action;
  ASSERT_NE(debug, nullptr);
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(konfiguration).center());
  ASSERT_TRUE(pollfor([&] { return menu->isVisible(); }));

  QString yes;
  QString no;
  // Started before the menu click, because the question runs its own modal loop until answered;
  // the timer fires inside that loop, waits for a visible box with a No button, and stops itself
  // so it answers once.
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible() || box->button(QMessageBox::No) == nullptr) return;
    answer.stop();
    yes = box->button(QMessageBox::Yes)->text();
    no = box->button(QMessageBox::No)->text();
    QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
  });
  answer.start(10);
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(debug).center());
  ASSERT_TRUE(
      pollfor([&] { return !no.isEmpty() && QApplication::activeModalWidget() == nullptr; }));
  EXPECT_EQ(yes.toStdString(), c.yes);
  EXPECT_EQ(no.toStdString(), c.no);
  // Answering No must leave the debug setting and its menu check off.
  EXPECT_FALSE(settings().debugstart);
  EXPECT_FALSE(debug->isChecked());
}

void PrintTo(const RStartCase& c, std::ostream* out) {
  *out << c.name;
}

// Going by the expected texts, a locale without a catalogue falls back to German, and a stored
// code outweighs LANG.
INSTANTIATE_TEST_SUITE_P(
    Locales, StartLanguage,
    ::testing::Values(
        RStartCase{"English", "en_US.UTF-8", nullptr, "Start over", "&Yes", "&No"},
        RStartCase{"German", "de_DE.UTF-8", nullptr, "Neu beginnen", "&Ja", "&Nein"},
        RStartCase{"FrenchWithoutTexts", "fr_FR.UTF-8", nullptr, "Neu beginnen", "&Ja", "&Nein"},
        RStartCase{"StoredGermanWins", "en_US.UTF-8", "DE", "Neu beginnen", "&Ja", "&Nein"},
        RStartCase{"StoredEnglishWins", "de_DE.UTF-8", "EN", "Start over", "&Yes", "&No"}),
    [](const ::testing::TestParamInfo<RStartCase>& info) { return std::string(info.param.name); });

struct REulaCase {
  const char* lang;
  const char* title;
  const char* agree;
};

class EulaLanguage : public LanguageFixture {};

// The agreement comes before the main window, and already in the session's language.
TEST_F(EulaLanguage, TheAgreementSpeaksTheLocalesLanguage) {
  const REulaCase cases[] = {{"en_US.UTF-8", "License agreement", "I agree"},
                             {"de_DE.UTF-8", "Lizenzabkommen", "Ich stimme zu"}};
  for (const REulaCase& c : cases) {
    SCOPED_TRACE(c.lang);
    test::TEnvVar lang("LANG", c.lang);
    loadtranslations(qs(pfadplus(KB_PROGRAM_DIR, "kestrelbox")));
    // Each locale gets its own settings file, so agreeing in one case does not skip the dialog in
    // the next.
    const std::string settingsfile = data.file(std::string("eula-") + c.lang + ".ini");
    QString title;
    QString agree;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
      auto* form = qobject_cast<TEulaform*>(QApplication::activeModalWidget());
      if (form == nullptr || !form->isVisible()) return;
      answer.stop();
      title = form->windowTitle();
      auto* button = form->findChild<QPushButton*>("btn_zustimmen");
      // Without the button, Escape closes the form so that eulahandling returns and the
      // expectations fail instead of waiting forever.
      if (button == nullptr) {
        QTest::keyClick(form, Qt::Key_Escape);
        return;
      }
      agree = button->text();
      QTest::mouseClick(button, Qt::LeftButton);
    });
    answer.start(10);
    // Blocks while the form is shown; readeulaok then confirms that the agreement was stored.
    EXPECT_TRUE(eulahandling(settingsfile));
    EXPECT_EQ(title.toStdString(), c.title);
    EXPECT_EQ(agree.toStdString(), c.agree);
    EXPECT_TRUE(readeulaok(settingsfile));
    unloadtranslations();
  }
}

}  // namespace
}  // namespace kb::gui
