#pragma once

#include <array>

#include "pages/sortseite.h"

class QCheckBox;
class QLineEdit;

namespace kb::gui {

// Step 3/4 of sorting files into folders named after the leading part of their file names.
class TDI_funktion_sortierennachdateinamen : public TSortseite {
  Q_OBJECT
 public:
  explicit TDI_funktion_sortierennachdateinamen(QWidget* parent);

 protected:
  std::optional<RStartfehler> pruefen() override;
  std::string startfrage() const override;
  RLaufergebnis ausfuehren(bool probelauf) override;

 private:
  std::array<QLineEdit*, 4> trennzeichen_;
  QLineEdit* mindestanzzeichen_;
  QCheckBox* cbSeperatorennurgueltigwennLeerzeichen_;
  RSortNamenOptionen optionen_;
};

void registersortierennachdateinamen();

}  // namespace kb::gui
