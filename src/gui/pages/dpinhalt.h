#pragma once

#include <QDialog>

#include "common/pagehost.h"
#include "functions/duplicates/contentsearch.h"
#include "pages/suchseite.h"

class QRadioButton;
class QSlider;
class QSpinBox;

namespace kb::gui {

// The settings of the search by content analysis; created once, the values last until the
// program ends.
class TZusatzoptionen_doppeltesuchenafp : public QDialog {
  Q_OBJECT
 public:
  explicit TZusatzoptionen_doppeltesuchenafp(QWidget* parent = nullptr);
  void preset();
  void anzeigen(const std::string& datenpfad);
  RInhaltOptionen optionen() const;
  void b_zuruecksetzenClick();

 private:
  QRadioButton* c_gespeicherteafpsnichtverwenden_;
  QRadioButton* c_gespeicherteafpsverwenden_;
  QSpinBox* e_proz_audio_;
  QSpinBox* e_proz_image_;
  QSlider* trThreads_;
};

TZusatzoptionen_doppeltesuchenafp& afpoptionen();

// Step 3/4 of the search by content analysis.
class TDI_funktion_dpinhaltsvergleich : public TSuchseite {
  Q_OBJECT
 public:
  explicit TDI_funktion_dpinhaltsvergleich(QWidget* parent);
  ~TDI_funktion_dpinhaltsvergleich() override;
  void b_inhaltsvergleich_startClick();
};

void registerdpinhalt();

}  // namespace kb::gui
