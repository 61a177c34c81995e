// The main window, the agreement, the settings dialog and the tag editor as a keyboard or mouse
// user meets them: nothing cut off or jumping, every window on the screen, menus with
// mnemonics, a visible focus, and Enter doing what the window is for.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <functional>
#include <map>
#include <set>

#include "app/eula.h"
#include "app/mainform.h"
#include "app/mainprogram.h"
#include "common/pagehost.h"
#include "common/qtbridge.h"
#include "common/qtseams.h"
#include "dialogs/konfig.h"
#include "foundation/dispatcher.h"
#include "foundation/fileprimitives.h"
#include "foundation/settings.h"
#include "gui/guisupport.h"
#include "mediainfo/filetypes.h"
#include "pages/aktionsauswahl.h"
#include "pages/dpauswerten.h"
#include "pages/menue.h"
#include "processing/programstart.h"
#include "support/testsupport.h"
#include "tageditor/tageditor.h"

namespace kb::gui {
namespace {

// The widget that receives the keyboard, as a user's key press would reach it.
QWidget* keytarget(QWidget& window) {
  // `focusWidget` can belong to another top-level window. A focus widget is used only when it lies
  // inside `window`; otherwise the window itself receives the key.
  QWidget* focus = QApplication::focusWidget();
  return focus != nullptr && focus->window() == &window ? focus : &window;
}

void press(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  // The key goes to the widget that has the focus, so that shortcuts and default buttons handle it
  // as they would a user's key press.
  QTest::keyClick(keytarget(window), key, modifiers);
}

// Every line of the label's text fits into the label's width.
void expectfits(const QLabel* label) {
  // An ASSERT inside a void helper returns only from the helper; the calling test carries on.
  ASSERT_NE(label, nullptr);
  // Only explicit '\n' breaks split the text. Each piece is measured in the label's own font
  // against the contents rectangle, which excludes the margins, so a long line that the label
  // would wrap still counts as one line here.
  for (const QString& line : label->text().split('\n'))
    EXPECT_LE(label->fontMetrics().horizontalAdvance(line), label->contentsRect().width())
        << label->objectName().toStdString() << ": " << line.toStdString();
}

class LayoutAndKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    // Gives the program a dispatcher on Qt's event loop before `programstart`; TearDown sets it
    // back to null.
    setuidispatcher(std::make_shared<TQtDispatcher>());
    ASSERT_TRUE(programstart());
    registerallpages();
    // Runs after the pages are registered. It resets the assistant's choices that an earlier test
    // in the same process left behind.
    freshsession();
  }
  void TearDown() override { setuidispatcher(nullptr); }

  // Shows the main window and waits until the step menu has opened step 1.
  TDI_Menue* start(TMainform& main) {
    main.show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
    TDI_Menue* menue = nullptr;
    EXPECT_TRUE(pollfor([&] {
      // Waiting ends only when both the step menu and the step 1 page exist, since the menu alone
      // can appear before step 1 opens.
      menue = dynamic_cast<TDI_Menue*>(pagehost::currentmenupage("TDI_Menue"));
      return menue != nullptr && pagehost::currentpage("TDI_aktionsauswahl") != nullptr;
    }));
    return menue;
  }

  test::TTempDir data;
  // Both variables point into a temporary folder for the lifetime of the fixture, so the settings
  // the program reads and writes stay inside it.
  test::TEnvVar appdata{"APPDATA", data.path().c_str()};
  test::TEnvVar config{"XDG_CONFIG_HOME", data.path().c_str()};
  test::TRecorder recorder;
};

TEST_F(LayoutAndKeys, StepMenuStaysInPlaceAndReadableWhileTheStatusBlinks) {
  TMainform main;
  TDI_Menue* menue = start(main);
  ASSERT_NE(menue, nullptr);
  // Holds the x position of each step button as first sampled. Every later sample must equal it.
  std::map<int, int> buttonx;
  const auto sample = [&] {
    for (int i = 1; i <= 5; ++i) {
      auto* button = menue->findChild<QPushButton*>(QString("btn_Schritt%1").arg(i));
      // The position is mapped into the main window, so a button that moves inside the menu is
      // caught, and a move of the whole window is not counted.
      const int x = button->mapTo(&main, QPoint(0, 0)).x();
      if (buttonx.count(i) == 0) buttonx[i] = x;
      EXPECT_EQ(x, buttonx[i]) << "the button of step " << i << " moved";
      expectfits(menue->findChild<QLabel*>(QString("lbl_Schritt%1").arg(i)));
    }
  };
  // Through both blink states of the active step, first step 1, then step 2 (clicked).
  for (const int active : {1, 2}) {
    if (active == 2) {
      QTest::mouseClick(menue->findChild<QPushButton*>("btn_Schritt2"), Qt::LeftButton);
      // Clicking step 2 counts as done only once the folder page is open.
      ASSERT_TRUE(pollfor([] { return pagehost::currentpage("TDI_Verzeichniswahl") != nullptr; }));
    }
    const auto* image = menue->findChild<QLabel*>(QString("img_Status%1").arg(active));
    // Sampling starts only after the active step reports status 1.
    ASSERT_TRUE(pollfor([&] { return menue->steps().status(active) == 1; }));
    // Three changes of visibility pass through both blink states at least once. Each sample
    // follows `processEvents`, so the layout has settled before positions and label widths are
    // read.
    for (int change = 0; change < 3; ++change) {
      const bool before = image->isVisible();
      ASSERT_TRUE(pollfor([&] { return image->isVisible() != before; }));
      QCoreApplication::processEvents();
      sample();
    }
  }
}

TEST_F(LayoutAndKeys, SubMenuButtonsShowTheirWholeText) {
  TMainform main;
  ASSERT_NE(start(main), nullptr);
  auto* auswahl = dynamic_cast<TDI_aktionsauswahl*>(pagehost::currentpage("TDI_aktionsauswahl"));
  ASSERT_NE(auswahl, nullptr);
  int opened = 0;
  // Main buttons are numbered from 0 and are visited until a number has no button.
  for (int m = 0;; ++m) {
    auto* haupt = auswahl->findChild<QPushButton*>(QString("btn_haupt%1").arg(m));
    if (haupt == nullptr) break;
    auto* panel = auswahl->findChild<QWidget*>(QString("pnl_unter%1").arg(m));
    // Main buttons without a sub panel, or with an empty one, are skipped and do not count toward
    // `opened`.
    if (panel == nullptr || panel->findChildren<QPushButton*>().isEmpty()) continue;
    QTest::mouseClick(haupt, Qt::LeftButton);
    ASSERT_TRUE(pollfor([&] { return auswahl->untermenuesichtbar(m); }));
    QCoreApplication::processEvents();
    ++opened;
    for (const QPushButton* button : panel->findChildren<QPushButton*>()) {
      // A size hint no wider than the button means its text is not cut off.
      EXPECT_LE(button->sizeHint().width(), button->width()) << button->text().toStdString();
      // The whole button lies inside the page area.
      const QPoint right = button->mapTo(&main, QPoint(button->width(), 0));
      // The button's right edge, in main-window coordinates, must not pass the right edge of
      // pnlMainContent.
      EXPECT_LE(right.x(),
                main.findChild<QWidget*>("pnlMainContent")->mapTo(&main, QPoint(0, 0)).x() +
                    main.findChild<QWidget*>("pnlMainContent")->width());
    }
  }
  // Requiring at least two opened panels keeps the test from passing with none checked.
  EXPECT_GE(opened, 2);
}

TEST_F(LayoutAndKeys, SettingsDialogFitsASmallScreenWithItsTitleBar) {
  QScreen* screen = QGuiApplication::primaryScreen();
  // The 1366 x 768 screen comes from the configuration file that gui_main.cpp hands to the
  // offscreen platform.
  ASSERT_EQ(screen->geometry(), QRect(0, 0, 1366, 768));
  constexpr int titlebar = 30;
  TMainform main;
  ASSERT_NE(start(main), nullptr);
  TfrmKonfig dialog(&main);
  bool checked = false;
  TWhenShown when(dialog, [&] {
    const QRect frame = dialog.frameGeometry();
    // The frame is extended 30 pixels upwards for a title bar. For example, a frame at y = 20
    // becomes y = -10 and fails the containment check.
    const QRect withtitle = frame.adjusted(0, -titlebar, 0, 0);
    EXPECT_TRUE(screen->availableGeometry().contains(withtitle))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    for (const char* name : {"btnOk", "btnAbbrechen"}) {
      auto* button = dialog.findChild<QPushButton*>(name);
      const QRect global(button->mapToGlobal(QPoint(0, 0)), button->size());
      EXPECT_TRUE(screen->availableGeometry().contains(global)) << name;
    }
    checked = true;
    // Cancel ends the dialog, so `anzeigen` returns false.
    QTest::mouseClick(dialog.findChild<QPushButton*>("btnAbbrechen"), Qt::LeftButton);
  });
  EXPECT_FALSE(dialog.anzeigen());
  EXPECT_TRUE(checked);
}

TEST_F(LayoutAndKeys, AutomaticSelectionOptionsFitASmallScreen) {
  constexpr int titlebar = 30;
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // The asserted 768 means the whole screen height is available. With 30 pixels for the title bar,
  // the frame may be at most 738 pixels high.
  ASSERT_EQ(area.height(), 768);
  // The dialog comes by reference from `autowahloptionen()`, so the test shows it and hides it
  // again instead of creating its own.
  Tzusatzoptionen_autowahl& dialog = autowahloptionen();
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_LE(dialog.frameGeometry().height() + titlebar, area.height());
  EXPECT_LE(dialog.frameGeometry().width(), area.width());
  dialog.hide();
}

TEST_F(LayoutAndKeys, EmptyPageAfterStartingAgainLeadsToStepOne) {
  TMainform main;
  TDI_Menue* menue = start(main);
  ASSERT_NE(menue, nullptr);
  auto* hinweis = main.findChild<QWidget*>("pnlHinweis");
  ASSERT_NE(hinweis, nullptr);
  // The hint panel is hidden while step 1 is open.
  EXPECT_FALSE(hinweis->isVisible());  // step 1 is open
  QTest::mouseClick(menue->findChild<QPushButton*>("btn_neubeginnen"), Qt::LeftButton);
  // Starting again leaves no page open, and the hint panel takes its place.
  ASSERT_TRUE(pollfor([&] { return pagehost::currentpage() == nullptr && hinweis->isVisible(); }));
  EXPECT_EQ(hinweis->findChild<QLabel*>("lblHinweis")->text(),
            "Es ist keine Seite geöffnet. Wählen Sie links in Schritt 1 eine Funktion.");
  EXPECT_FALSE(main.findChild<QWidget*>("imgClose")->isVisible());  // no page to close
  // The hint's button leads back to step 1 and hides the hint again.
  QTest::mouseClick(hinweis->findChild<QPushButton*>("btnZuSchritt1"), Qt::LeftButton);
  ASSERT_TRUE(pollfor([&] {
    return pagehost::currentpage("TDI_aktionsauswahl") != nullptr && !hinweis->isVisible();
  }));
}

TEST_F(LayoutAndKeys, EveryMenuEntryHasItsOwnMnemonic) {
  TMainform main;
  ASSERT_NE(start(main), nullptr);
  // Takes the letter after the first '&' in lower case, for example 'p' for "&Programm". The
  // result is a null QChar when there is no '&' or it is the last character.
  const auto mnemonic = [](const QString& text) {
    const int at = text.indexOf('&');
    return at >= 0 && at + 1 < text.size() ? text.at(at + 1).toLower() : QChar();
  };
  std::set<QChar> top;
  const auto menus = main.menuBar()->actions();
  // Exactly four top-level menus are expected, matching the four checked by keyboard in the next
  // test.
  ASSERT_EQ(menus.size(), 4);
  for (const QAction* menu : menus) {
    const QChar key = mnemonic(menu->text());
    EXPECT_FALSE(key.isNull()) << menu->text().toStdString();
    // `insert` reports false for a letter already taken, which fails the check for a duplicate
    // mnemonic.
    EXPECT_TRUE(top.insert(key).second) << menu->text().toStdString();
    // Each menu gets its own set, so a letter may repeat across menus but not within one.
    std::set<QChar> inner;
    for (const QAction* action : menu->menu()->actions()) {
      // Separators carry no text and so have no mnemonic.
      if (action->isSeparator()) continue;
      const QChar k = mnemonic(action->text());
      EXPECT_FALSE(k.isNull()) << action->text().toStdString();
      EXPECT_TRUE(inner.insert(k).second) << action->text().toStdString();
    }
  }
}

TEST_F(LayoutAndKeys, MenusOpenAndActByKeyboard) {
  TMainform main;
  ASSERT_NE(start(main), nullptr);
  // Alt + letter opens each menu; Escape closes it again.
  const std::vector<std::pair<Qt::Key, QString>> menus = {{Qt::Key_P, "&Programm"},
                                                          {Qt::Key_K, "&Konfiguration"},
                                                          {Qt::Key_S, "&Sprache"},
                                                          {Qt::Key_H, "&Hilfe"}};
  for (const auto& [key, title] : menus) {
    press(main, key, Qt::AltModifier);
    ASSERT_TRUE(pollfor([&] {
      auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      return popup != nullptr && popup->title() == title;
    })) << title.toStdString();
    // Escape closes the popup. Any popup still open afterwards is closed directly, so the next Alt
    // press is not swallowed by it.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    pollfor([] { return QApplication::activePopupWidget() == nullptr; });
    if (QApplication::activePopupWidget() != nullptr) QApplication::activePopupWidget()->close();
  }
  // Alt+H, then B: the user information.
  press(main, Qt::Key_H, Qt::AltModifier);
  ASSERT_TRUE(pollfor([] { return QApplication::activePopupWidget() != nullptr; }));
  // B picks the entry in the help menu whose information starts with the user ID text.
  QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_B);
  ASSERT_TRUE(pollfor([&] {
    const auto infos = recorder->texts(TRecordingMessages::RKind::information);
    return !infos.empty() && infos.back().rfind("Ihre UserID lautet:", 0) == 0;
  }));
}

TEST_F(LayoutAndKeys, StepButtonShowsTheKeyboardFocus) {
  TMainform main;
  TDI_Menue* menue = start(main);
  ASSERT_NE(menue, nullptr);
  auto* button = menue->findChild<QPushButton*>("btn_Schritt1");
  // The button's picture without focus is the reference for both comparisons below.
  const QImage without = button->grab().toImage();
  // Tab through the window until the step button has the focus.
  for (int k = 0; k < 60 && QApplication::focusWidget() != button; ++k) press(main, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), button);
  const QImage with = button->grab().toImage();
  // The focused picture must differ from the unfocused one. After Tab moves on, the button must
  // look exactly as before.
  EXPECT_NE(with, without);
  press(main, Qt::Key_Tab);
  ASSERT_NE(QApplication::focusWidget(), button);
  EXPECT_EQ(button->grab().toImage(), without);
}

TEST_F(LayoutAndKeys, EnterInTheFreshAgreementAgrees) {
  TEulaform form;
  bool pressed = false;
  TWhenShown when(form, [&] {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    press(form, Qt::Key_Return);
    pressed = true;
    // A wrong default leaves the window open; close it so that the test ends.
    if (!pollfor([&] { return !form.isVisible(); }, 2000)) form.reject();
  });
  // `exec` returns Accepted only if Return triggered the agreeing button; `reject` in the action
  // makes it return Rejected.
  EXPECT_EQ(form.exec(), QDialog::Accepted);
  EXPECT_TRUE(pressed);
}

TEST_F(LayoutAndKeys, EnterInTheTagEditorMeansOk) {
  // Initialises the file types with empty arguments before the tag editor handles an MP3.
  initfiletypes("", "", "");
  const std::string file = data.file("song.mp3");
  // Twenty audio frames without any tag.
  test::writefile(file, test::mpegframes(20));
  TTageditor editor;
  RTagEditExt ext;
  TWhenShown when(editor, [&] {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    press(editor, Qt::Key_Return);
    if (!pollfor([&] { return !editor.isVisible(); }, 2000)) editor.reject();
  });
  // Returns after the editor closes. `ext` then holds the chosen action, which Return must make
  // Ok.
  editor.anzeigen(file, &ext, nullptr);
  EXPECT_EQ(ext.o_aktion, Rtageditextoutaktion::oa_Ok);
}

}  // namespace
}  // namespace kb::gui
