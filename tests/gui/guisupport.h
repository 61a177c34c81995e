#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>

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

}  // namespace kb::gui
