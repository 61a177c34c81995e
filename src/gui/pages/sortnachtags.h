#pragma once

#include "pages/sortseite.h"

class QComboBox;

namespace kb::gui {

// Step 3/4 of sorting files into folders named after one or two tag fields, with an optional
// subfolder named after a third.
class TDI_funktion_sortierennachtags : public TSortseite {
  Q_OBJECT
 public:
  explicit TDI_funktion_sortierennachtags(QWidget* parent);

 protected:
  std::optional<RStartfehler> pruefen() override;
  std::string startfrage() const override;
  RLaufergebnis ausfuehren(bool probelauf) override;

 private:
  QComboBox* ID3_sort1_;
  QComboBox* ID3_sort2_;
  QComboBox* ID3_sort_unterverz_;
  RSortTagsOptionen optionen_;
};

void registersortierennachtags();

}  // namespace kb::gui
