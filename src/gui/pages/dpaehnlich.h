#pragma once

#include <QDialog>

#include "common/pagehost.h"
#include "functions/duplicates/similarsearch.h"
#include "pages/suchseite.h"

class QLineEdit;
class QRadioButton;
class QSlider;
class QSpinBox;

namespace kb::gui {

// The settings of the search by similar file information; created once, the values last until
// the program ends.
class TZusatzoptionen_doppeltesuchenaehnliche : public QDialog {
  Q_OBJECT
 public:
  explicit TZusatzoptionen_doppeltesuchenaehnliche(QWidget* parent = nullptr);
  void preset();
  void anzeigen() { exec(); }
  // The values of this dialog and of the exclusion dialog.
  RAehnlichOptionen optionen() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QSpinBox* e_proz_;
  QRadioButton* c_tagsverwenden_;
  QRadioButton* c_tagsnichtverwenden_;
  QSpinBox* e_mingr_;
  QSlider* trThreads_;
};

// The twelve words whose files the search leaves out.
class Tzusatzoptionen_dateienignorieren : public QDialog {
  Q_OBJECT
 public:
  explicit Tzusatzoptionen_dateienignorieren(QWidget* parent = nullptr);
  void preset();
  void anzeigen() { exec(); }
  RIgnoreWords woerter() const;
  void setwoerter(const RIgnoreWords& words);

 private:
  std::array<QLineEdit*, 12> e_;
};

TZusatzoptionen_doppeltesuchenaehnliche& aehnlichoptionen();
Tzusatzoptionen_dateienignorieren& ignorieroptionen();

// Step 3/4 of the search by similar file information.
class TDI_funktion_dpdateiinformationen : public TSuchseite {
  Q_OBJECT
 public:
  explicit TDI_funktion_dpdateiinformationen(QWidget* parent);
  void doppeltefinden_startClick();
};

void registerdpaehnlich();

}  // namespace kb::gui
