#pragma once

#include <QDialog>

#include "processing/statusmodel.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace kb::gui {

// The one progress window of a run. The rules live in the core's status model; this window shows
// its values and hands the button clicks back.
class Tstatusframe : public QDialog, public iStatusView {
  Q_OBJECT
 public:
  explicit Tstatusframe(QWidget* parent = nullptr);

  bool visible() const override { return isVisible(); }
  void show() override;
  void processmessages() override;
  void refresh(const RStatusTexts& texts) override;
  void finish(bool close) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  QProgressBar* ProgressBar_fortschritt_;
  QLabel* aktion_;
  QLabel* zahl_ges_;
  QLabel* zahl_verarbeitet_;
  QLabel* zahl_rest_;
  QLabel* aktuelledatei_;
  QCheckBox* c_ausblenden_;
  QLabel* zahlstat_dpd_;
  QLabel* zahlstat_dpm_;
  QLabel* zahlstat_restzeit_;
  QPushButton* btnPause_;
  QPushButton* btnAbbruchSchliessen_;
  QPlainTextEdit* log_memo_;
  std::size_t shownlog_ = 0;
};

// The program's status frame, connected to the core's status model.
Tstatusframe& statusframewindow();

// The simple log window of long file operations.
class TStatusdlg : public QDialog {
  Q_OBJECT
 public:
  explicit TStatusdlg(QWidget* parent = nullptr);
  void Clear(bool HideProgressbar);
  void AddLog(const QString& msg);
  void setProgressMax(int value);
  void setProgress(int value);

 private:
  QPlainTextEdit* MemoObj_;
  QProgressBar* ProgressBar_;
};

// The window that covers the end of a run while workers finish their current item.
void installwaitwindow();

}  // namespace kb::gui
