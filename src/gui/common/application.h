#pragma once

#include <QApplication>
#include <QIcon>
#include <QString>
#include <functional>
#include <string>

#include "platform/singleinstance.h"

namespace kb::gui {

// The application object of both programs: every exception that reaches the event loop goes to
// the installed report (the main program's report of unexpected errors); without one it is
// dropped.
class TKestrelboxApplication : public QApplication {
  Q_OBJECT
 public:
  TKestrelboxApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
  void setexceptionreport(std::function<void(const QString&)> report) {
    report_ = std::move(report);
  }

 private:
  std::function<void(const QString&)> report_;
};

// The program's icon, embedded in the program (48, 128 and 256 px).
QIcon programicon();

// Gives every window of the program the icon and names the program's launcher
// ("kestrelbox" for kestrelbox.desktop), by which desktops match windows to their menu entry.
void setprogramidentity(const QString& desktopentry);

// Takes the program's single-instance lock; shows "Anwendung ... läuft bereits!" and returns false
// when another instance holds it.
bool singleinstanceguard(TSingleInstance& instance, const std::string& programfile);

}  // namespace kb::gui
