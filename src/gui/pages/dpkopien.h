#pragma once

#include <QDialog>

#include "common/pagehost.h"
#include "functions/duplicates/exactcopies.h"
#include "pages/suchseite.h"

class QCheckBox;
class QRadioButton;
class QSlider;

namespace kb::gui {

// The settings of the copy search; created once, its values last until the program ends.
class Tzusatzoptionen_kopienfinden : public QDialog {
  Q_OBJECT
 public:
  explicit Tzusatzoptionen_kopienfinden(QWidget* parent = nullptr);
  void preset();
  RKopienOptionen optionen() const;

 private:
  QCheckBox* c_inhaltpruefen_;
  QRadioButton* c_inhalt_vollst_;
  QRadioButton* c_inhalt_ohnetags_;
  QSlider* trThreads_;
};

Tzusatzoptionen_kopienfinden& kopienoptionen();

// Step 3/4 of the copy search.
class TDI_funktion_dpkopien : public TSuchseite {
  Q_OBJECT
 public:
  explicit TDI_funktion_dpkopien(QWidget* parent);
  void dateigroessenvergleichen_startClick();
};

void registerdpkopien();

}  // namespace kb::gui
