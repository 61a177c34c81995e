#pragma once

#include <QApplication>
#include <QPointer>

#include "app/mainform.h"
#include "platform/singleinstance.h"

namespace kb::gui {

// The application object: every exception that reaches the event loop goes to the main window's
// report of unexpected errors.
class TKestrelboxApplication : public QApplication {
  Q_OBJECT
 public:
  TKestrelboxApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
  void setmainform(TMainform* form) { mainform_ = form; }

 private:
  QPointer<TMainform> mainform_;
};

// Takes the program's single-instance lock; shows "Anwendung ... läuft bereits!" and returns false
// when another instance holds it.
bool singleinstanceguard(TSingleInstance& instance, const std::string& programfile);

// Registers every page of the program with the page host.
void registerallpages();

// The whole start of the main program up to the running event loop; returns the exit code.
int runmainprogram(int argc, char** argv);

}  // namespace kb::gui
