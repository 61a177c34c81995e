#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "processing/assistant.h"
#include "processing/verzeichniswahl.h"

namespace kb::gui {

// Runs `act` once `window` is visible (a modal window starts its own event loop, so the action
// is queued before it is shown). Lives on the stack around the call that shows the window.
class TWhenShown {
 public:
  TWhenShown(QWidget& window, std::function<void()> act) : act_(std::move(act)) {
    QObject::connect(&poll_, &QTimer::timeout, [this, &window] {
      if (done_ || !window.isVisible()) return;
      done_ = true;
      act_();
    });
    poll_.start(10);
  }

 private:
  QTimer poll_;
  bool done_ = false;
  std::function<void()> act_;
};

// Processes events until `done` holds (at most `ms`); whether it came to hold.
inline bool pollfor(const std::function<bool()>& done, int ms = 5000) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < ms)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

// Processes events until `find` gives what it looks for (at most `ms`); null when it never did.
template <class T>
T* pollfind(const std::function<T*()>& find, int ms = 5000) {
  T* result = nullptr;
  pollfor([&] { return (result = find()) != nullptr; }, ms);
  return result;
}

// The assistant's choices as a fresh program start has them. Tests of the main window share one
// process, and an earlier test's chosen function and folders would otherwise carry over.
inline void freshsession() {
  assistant::setchosenfunction("");
  assistant::clearpagevalues();
  verzeichniswahl::VerzeichniswahlZuruecksetzen();
}

}  // namespace kb::gui
