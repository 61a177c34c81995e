/*
 * Checks that a drop on the main window is ignored while the folder scanner runs and taken once it
 * is done. Repeating the selection page's scan reads thirty files from a tree. A zero-interval
 * timer sends one drag-enter and drop pair the first time the scanner window is visible. The file
 * list must then hold exactly the tree's files in order, and a later drop must append the dropped
 * folder's file.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include "app/mainform.h"
#include "app/mainprogram.h"
#include "common/pagehost.h"
#include "common/qtbridge.h"
#include "common/qtseams.h"
#include "common/scannerwindow.h"
#include "foundation/dispatcher.h"
#include "foundation/fileprimitives.h"
#include "foundation/programvalues.h"
#include "foundation/toolbox.h"
#include "gui/guisupport.h"
#include "pages/menue.h"
#include "pages/verzeichniswahlpage.h"
#include "processing/programstart.h"
#include "support/testsupport.h"
#include "tables/workinglists.h"

namespace kb::gui {
namespace {

// A folder dropped onto the main window while the selection page's scan is still running must
// not start a second scan, which would empty the lists of the first.
TEST(DropWhileScan, ADroppedFolderIsIgnoredWhileTheScannerWorks) {
  test::TTempDir data;
  test::TTempDir media;
  test::TEnvVar appdata{"APPDATA", data.path().c_str()};
  test::TEnvVar config{"XDG_CONFIG_HOME", data.path().c_str()};
  test::TRecorder recorder;
  setuidispatcher(std::make_shared<TQtDispatcher>());
  std::vector<std::string> expected;
  // k runs from 10 to 39, so every folder name has two digits and the text order of d10 to d39
  // matches the order pushed into expected.
  for (int k = 10; k < 40; ++k) {
    const std::string f = media.file("tree/d" + std::to_string(k) + "/f.mp3");
    ASSERT_TRUE(forcefolder(ordnervon(f)));
    test::writefile(f, "x");
    expected.push_back(f);
  }
  ASSERT_TRUE(forcefolder(media.file("dropped")));
  test::writefile(media.file("dropped/g.mp3"), "y");
  ASSERT_TRUE(programstart());
  registerallpages();

  TMainform main;
  main.show();
  auto* menue = pollfind<TDI_Menue>(
      [] { return dynamic_cast<TDI_Menue*>(pagehost::currentmenupage("TDI_Menue")); });
  ASSERT_NE(menue, nullptr);
  ASSERT_NE(pollfind<TCWPage>([] { return pagehost::currentpage("TDI_aktionsauswahl"); }), nullptr);
  letzteverzeichnisauswahl().assign({"!" + media.file("tree")});
  menue->findChild<QPushButton*>("btn_Schritt2")->click();
  auto* wahl = pollfind<TDI_Verzeichniswahl>([] {
    return dynamic_cast<TDI_Verzeichniswahl*>(pagehost::currentpage("TDI_Verzeichniswahl"));
  });
  ASSERT_NE(wahl, nullptr);
  // Drops are only delivered once the main form accepts them, so the test waits for that before
  // arming the timer.
  ASSERT_NE(pollfind<TMainform>([&main] { return main.acceptDrops() ? &main : nullptr; }), nullptr);

  // The drop arrives as soon as the scan lets the window work.
  bool droppedwhilescanning = false;
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(qs(media.file("dropped")))});
  QTimer dropper;
  // As a drag from a file manager arrives: it enters the window, then it is dropped.
  auto dropnow = [&] {
    const QPoint centre(main.width() / 2, main.height() / 2);
    QDragEnterEvent enter(centre, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&main, &enter);
    QDropEvent drop(QPointF(centre), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&main, &drop);
  };
  QObject::connect(&dropper, &QTimer::timeout, [&] {
    // The timer fires on every pass of the event loop, including before the scanner shows; it
    // drops only once, while the scanner window is visible.
    if (droppedwhilescanning || !scannerwindow().isVisible()) return;
    droppedwhilescanning = true;
    dropnow();
  });
  dropper.start(0);
  wahl->findChild<QPushButton*>("btn_wiederholen")->click();
  QElapsedTimer timer;
  timer.start();
  // Pumps events so the timer and the scan can run, ending when the scanner window hides or after
  // 10000 ms.
  while (scannerwindow().isVisible() && timer.elapsed() < 10000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  dropper.stop();

  // Without this the list checks would also pass if the drop had never happened during the scan.
  ASSERT_TRUE(droppedwhilescanning);
  std::vector<std::string> listed;
  for (std::int32_t r = 0; r < ar_Dateien().rowcount(); ++r)
    listed.push_back(ar_Dateien().getcell(0, r));
  EXPECT_EQ(listed, expected);
  EXPECT_EQ(verzeichnisauswahl().entries(),
            std::vector<std::string>{"!" + media.file("tree") + "/"});

  // After the scan the same drop is taken.
  dropnow();
  // The dropped folder's only file is now the last row, after the thirty tree files.
  EXPECT_EQ(ar_Dateien().getcell(0, ar_Dateien().rowcount() - 1), media.file("dropped/g.mp3"));
  main.close();
  setuidispatcher(nullptr);
}

}  // namespace
}  // namespace kb::gui
