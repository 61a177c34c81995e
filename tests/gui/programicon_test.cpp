#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "app/mainform.h"
#include "app/mainprogram.h"
#include "common/application.h"
#include "common/qtbridge.h"
#include "common/qtseams.h"
#include "foundation/dispatcher.h"
#include "foundation/programvalues.h"
#include "gui/guisupport.h"
#include "mediainfo/filetypes.h"
#include "platform/sysinfo.h"
#include "processing/programstart.h"
#include "support/testsupport.h"
#include "tageditor/tageditor.h"
#include "tageditor/tageditorprogram.h"

namespace kb::gui {
namespace {

// The sizes an icon offers, smallest first.
std::vector<int> sizesof(const QIcon& icon) {
  std::vector<int> sizes;
  for (const QSize& size : icon.availableSizes()) {
    EXPECT_EQ(size.width(), size.height());
    sizes.push_back(size.width());
  }
  std::sort(sizes.begin(), sizes.end());
  return sizes;
}

const std::vector<int> iconsizes{48, 128, 256};

// The programs set their identity right after the application object exists; the test program
// has one application for all tests, which starts without an icon (restored after each test).
class ProgramIcon : public ::testing::Test {
 protected:
  void SetUp() override {
    QApplication::setWindowIcon(QIcon());
    ASSERT_TRUE(QApplication::windowIcon().isNull());
  }
  void TearDown() override {
    QApplication::setWindowIcon(QIcon());
    QGuiApplication::setDesktopFileName(QString());
  }
};

// Every size is the bitmap the build rendered from the SVG, not a scaled neighbour.
TEST_F(ProgramIcon, TheIconHoldsTheRenderedBitmaps) {
  const QIcon icon = programicon();
  ASSERT_FALSE(icon.isNull());
  EXPECT_EQ(sizesof(icon), iconsizes);
  for (int size : iconsizes) {
    SCOPED_TRACE(size);
    const QString file = QString("%1/%2x%2/kestrelbox.png").arg(KB_ICON_DIR).arg(size);
    const QImage rendered(file);
    ASSERT_FALSE(rendered.isNull()) << file.toStdString();
    const QImage shown = icon.pixmap(QSize(size, size)).toImage();
    EXPECT_EQ(shown.size(), QSize(size, size));
    EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied),
              rendered.convertToFormat(QImage::Format_ARGB32_Premultiplied));
  }
}

// The main window, and the program information box opened from its menu, carry the icon.
TEST_F(ProgramIcon, MainWindowAndItsDialogs) {
  test::TTempDir data;
  test::TEnvVar appdata("APPDATA", data.path().c_str());
  test::TEnvVar config("XDG_CONFIG_HOME", data.path().c_str());
  setuidispatcher(std::make_shared<TQtDispatcher>());
  ASSERT_TRUE(programstart());
  registerallpages();
  freshsession();

  // As runmainprogram does it after creating the application.
  setprogramidentity(QStringLiteral("kestrelbox"));
  EXPECT_EQ(QGuiApplication::desktopFileName(), "kestrelbox");
  TMainform main;
  main.show();
  ASSERT_TRUE(pollfor([&] { return main.isVisible(); }));
  EXPECT_FALSE(main.windowIcon().isNull());
  EXPECT_EQ(sizesof(main.windowIcon()), iconsizes);

  // Hilfe > Programminformationen, by mouse.
  QMenuBar* bar = main.menuBar();
  ASSERT_FALSE(bar->actions().isEmpty());
  QAction* hilfe = bar->actions().back();
  QMenu* menu = hilfe->menu();
  ASSERT_NE(menu, nullptr);
  QAction* info = nullptr;
  for (QAction* action : menu->actions())
    if (action->text() == TMainform::tr("Programm&informationen")) info = action;
  ASSERT_NE(info, nullptr);
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(hilfe).center());
  ASSERT_TRUE(pollfor([&] { return menu->isVisible(); }));

  std::vector<int> boxsizes;
  QString text;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    answer.stop();
    boxsizes = sizesof(box->windowIcon());
    text = box->text();
    QTest::keyClick(box, Qt::Key_Escape);
  });
  answer.start(10);
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(info).center());
  ASSERT_TRUE(
      pollfor([&] { return !text.isEmpty() && QApplication::activeModalWidget() == nullptr; }));
  EXPECT_EQ(boxsizes, iconsizes);
  // The description names what the program does, the organising functions included.
  for (const char* function : {"Duplikate", "sortieren", "umbenennen", "Tags bearbeiten",
                               "konvertieren", "synchronisieren"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(function))) << function;
  EXPECT_FALSE(text.contains("nicht enthalten"));
  // The version the command line prints with --version, made from the project's version.
  EXPECT_TRUE(text.contains(QString::fromStdString(GetAppVersionStr(true)))) << text.toStdString();
  main.close();
  setuidispatcher(nullptr);
}

// The tag editor program's window carries the icon while it walks through its files.
TEST_F(ProgramIcon, TagEditorWindow) {
  initfiletypes("", "", "");
  test::TTempDir dir;
  const std::string file = dir.file("song.mp3");
  test::writefile(file, test::mpegframes(4));

  // As runtageditorprogram does it after creating the application.
  setprogramidentity(QStringLiteral("kestrelbox-tageditor"));
  EXPECT_EQ(QGuiApplication::desktopFileName(), "kestrelbox-tageditor");
  TfrmMain main({qs(file)});
  std::vector<int> sizes;
  bool shown = false;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    TTageditor* editor = main.editor();
    if (editor == nullptr || !editor->isVisible() || shown) return;
    shown = true;
    sizes = sizesof(editor->windowIcon());
    if (auto* cancel = editor->findChild<QPushButton*>("btnAbbruch"))
      QTest::mouseClick(cancel, Qt::LeftButton);
  });
  timer.start(20);
  main.start();
  ASSERT_TRUE(shown);
  EXPECT_EQ(sizes, iconsizes);
  EXPECT_EQ(main.gezeigt(), std::vector<std::string>{file});
}

}  // namespace
}  // namespace kb::gui
