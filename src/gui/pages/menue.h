#pragma once

#include <QTimer>
#include <array>

#include "common/pagehost.h"
#include "processing/assistant.h"

class QLabel;
class QPushButton;

namespace kb::gui {

// The step menu: five step tiles with their status images, refreshed every 500 ms, and
// "Neu beginnen".
class TDI_Menue : public TCWPage {
  Q_OBJECT
 public:
  explicit TDI_Menue(QWidget* parent);
  void statusrefresh() override;
  void erststarthandling();
  void statusdynrefresh();
  void schritt(int n);
  const assistant::TStepStatus& steps() const { return steps_; }

 private:
  void neubeginnen();

  std::array<QPushButton*, 5> buttons_{};
  std::array<QLabel*, 5> images_{};
  QLabel* note_ = nullptr;
  assistant::TStepStatus steps_;
  QTimer timer_;
  bool blink_ = false;
};

void registermenue();

}  // namespace kb::gui
