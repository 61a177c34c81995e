#pragma once

#include <QDialog>

#include "processing/subdirectory.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kb::gui {

// The scanner's small modeless window: current folder, phase, activity, the log of folders that
// could not be read, and the button that cancels (by closing the window).
class Tsubdirectoryform : public QDialog, public iScannerView {
  Q_OBJECT
 public:
  explicit Tsubdirectoryform(QWidget* parent = nullptr);

  void show() override;
  void close() override;
  bool visible() const override { return isVisible(); }
  void setcaption(std::string_view text) override;
  void setcurrentfolder(std::string_view text) override;
  void setstatus(std::string_view text) override;
  void setactivity(std::string_view text) override;
  void setbuttoncaption(std::string_view text) override;
  void clearlog() override;
  void addlog(std::string_view line) override;
  void processmessages() override;

 private:
  QLabel* aktuellesverzeichnis_;
  QLabel* statuslabel_;
  QLabel* p_status_;
  QPlainTextEdit* log_;
  QPushButton* abbrechen_;
};

// The program's scanner window, connected to the program's scanner on first use.
Tsubdirectoryform& scannerwindow();

}  // namespace kb::gui
