#pragma once

#include <array>

#include "functions/organise/schemarun.h"
#include "pages/organisierseite.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace kb::gui {

// Step 3/4 of editing file names or one tag field by a scheme: seventeen steps, each with its
// box and parameters, in two columns in the order they are applied; the target; a test of the
// scheme on a sample text.
class TDI_funktion_dateinamentagsbearbeiten : public TOrganisierseite {
  Q_OBJECT
 public:
  explicit TDI_funktion_dateinamentagsbearbeiten(QWidget* parent);

 protected:
  std::optional<RStartfehler> pruefen() override;
  std::string startfrage() const override;
  RLaufergebnis ausfuehren(bool probelauf) override;

 private:
  void DUE_auswahlChange();
  void Dateinamenbearbeiten_testClick();
  bool an(int schritt) const;
  // The scheme as the controls set it now: a step is in it exactly when its box is checked.
  RSchema schema() const;

  // The step boxes, by step number (index 0 unused).
  std::array<QCheckBox*, 18> due_{};
  QComboBox* due1a_;
  QComboBox* due1b_;
  QComboBox* due1c_;
  QCheckBox* due1d_;
  QLineEdit* due2a_;
  QLineEdit* due2b_;
  QCheckBox* due2c_;
  QComboBox* due3a_;
  QLineEdit* due17a_;
  QLineEdit* due17b_;
  QComboBox* due4a_;
  QComboBox* due6a_;
  QComboBox* due6c_;
  QSpinBox* due6b_;
  QComboBox* due5a_;
  QSpinBox* due5b_;
  QComboBox* due16a_;
  QComboBox* due7a_;
  QComboBox* due7b_;
  QComboBox* due9a_;
  QComboBox* due10a_;
  QComboBox* due11a_;
  QLineEdit* due11b_;
  QSpinBox* due13a_;
  QLineEdit* due13b_;
  QSpinBox* due12a_;
  QLineEdit* due12b_;
  QComboBox* auswahl_;
  QCheckBox* immerrueckschreiben_;
  RSchemaOptionen optionen_;
};

void registerdateinamentagsbearbeiten();

}  // namespace kb::gui
