#pragma once

#include <array>

#include "functions/organise/namesfromtags.h"
#include "pages/organisierseite.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kb::gui {

// Step 3/4 of renaming files after their tags: up to four fields with separators between them
// and a fixed text before and after.
class TDI_funktion_dateinamenaustags : public TOrganisierseite {
  Q_OBJECT
 public:
  explicit TDI_funktion_dateinamenaustags(QWidget* parent);

 protected:
  std::optional<RStartfehler> pruefen() override;
  std::string startfrage() const override;
  RLaufergebnis ausfuehren(bool probelauf) override;

 private:
  // A field chosen in list k + 1 (1 to 3) needs separator k; emptying it ends the scheme there.
  void wahlChange(std::size_t k);

  QLineEdit* n_starttext_;
  std::array<QComboBox*, 4> n_wahl_;
  std::array<QLineEdit*, 3> n_separator_;
  QLineEdit* n_stoptext_;
  QCheckBox* cbTrennermitLeerzeichen_;
  QCheckBox* cbauchwennnichtalle_;
  QCheckBox* cbnurdateinamensrep_;
  QLineEdit* nur_dateinamensrep_zeichen_;
  RNamenAusTagsOptionen optionen_;
};

void registerdateinamenaustags();

}  // namespace kb::gui
