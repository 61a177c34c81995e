#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>

#include "common/application.h"
#include "processing/executer.h"

int main(int argc, char** argv) {
  // A screen of a small laptop (1366 x 768), so that the windows are tested on the size that
  // users with little room have.
  const QString config = QDir::temp().filePath(
      QString("kb_test_gui_screen_%1.json").arg(QCoreApplication::applicationPid()));
  QFile file(config);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    file.write(R"({"windowFrameMargins": true, "screens": [{"name": "laptop", "x": 0, "y": 0,
                   "width": 1366, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96,
                   "dpr": 1}]})");
  file.close();
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
  kb::gui::TKestrelboxApplication app(argc, argv);
  QFile::remove(config);
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  // The executer's workers wait on a shared condition; left running, they hold up the program's
  // end, as they would the main window's if it did not stop them.
  kb::stopmulticore();
  return result;
}
