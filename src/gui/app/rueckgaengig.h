#pragma once

#include <QDialog>

#include "functions/organise/undo.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace kb::gui {

// "Letzten Vorgang rückgängig machen": which run is taken back and what each of its steps will
// do; after undoing, what was skipped or failed.
class TRueckgaengigdlg : public QDialog {
  Q_OBJECT
 public:
  TRueckgaengigdlg(RRueckplan plan, QWidget* parent);
  QTableWidget* liste() const { return liste_; }

 private:
  void rueckgaengigClick();

  RRueckplan plan_;
  QLabel* lblLauf_;
  QLabel* lblStand_;
  QTableWidget* liste_;
  QPushButton* b_rueckgaengig_;
  QPushButton* b_abbrechen_;
};

// The menu entry: refused while a function runs; a message when there is no run to take back;
// else the dialog.
void letztenvorgangrueckgaengig(QWidget* parent);

}  // namespace kb::gui
