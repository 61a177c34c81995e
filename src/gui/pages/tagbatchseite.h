#pragma once

#include "functions/organise/tagbatch.h"
#include "pages/organisierseite.h"

class QCheckBox;
class QComboBox;

namespace kb::gui {

// Step 3/4 of whole-tag work: copying one tag into the other, removing tags and covers,
// exporting covers, and one operation on a single field of both tags. Nothing of the page is
// kept: it opens cleared every time.
class TDI_funktion_tagskopierenentfernen : public TOrganisierseite {
  Q_OBJECT
 public:
  explicit TDI_funktion_tagskopierenentfernen(QWidget* parent);

 protected:
  std::optional<RStartfehler> pruefen() override;
  std::string startfrage() const override;
  RLaufergebnis ausfuehren(bool probelauf) override;

 private:
  // "löschen" has no target: the target list is emptied and disabled.
  void tk_einzeltag_funktionChange();

  QCheckBox* tk_1kill_;
  QCheckBox* tk_2kill_;
  QCheckBox* tk_Coverkill_;
  QCheckBox* tk_coverexport_;
  QCheckBox* tk_1to2_;
  QCheckBox* tk_2to1_;
  QCheckBox* tk_einzeltag_;
  QComboBox* tk_einzeltag_vontag_;
  QComboBox* tk_einzeltag_funktion_;
  QComboBox* tk_einzeltag_nachtag_;
  RTagsBatchOptionen optionen_;
};

void registertagskopierenentfernen();

}  // namespace kb::gui
