#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/pagehost.h"
#include "functions/organise/organiserun.h"
#include "functions/organise/sortfolders.h"

class QVBoxLayout;

namespace kb {
class TStatusModel;
}

// What every page of an organising function shares: "Beginnen" with the page's checks, its
// question and the run with journal, and "Vorschau", the same run over the simulated disk.
namespace kb::gui {

class TOrganisierseite : public TCWPage {
  Q_OBJECT
 public:
  TOrganisierseite(const char* pageclass, QWidget* parent);
  ~TOrganisierseite() override;
  bool isFunctionCW() const override { return true; }

  void beginnenClick();
  void vorschauClick();

 protected:
  // The page's own description and controls go here, before `knoepfe`.
  QVBoxLayout* inhalt() const { return layout_; }
  // After the page's own controls: "Beginnen" (named `startname`) and "Vorschau".
  void knoepfe(const char* startname);

  // Reads the controls into the page's options and checks them.
  virtual std::optional<RStartfehler> pruefen() = 0;
  // A check of controls the base of a group of pages adds, after the page's own checks.
  virtual std::optional<RStartfehler> nachpruefen() { return std::nullopt; }
  // The question before a real run.
  virtual std::string startfrage() const = 0;
  // The run with the options of the last check.
  virtual RLaufergebnis ausfuehren(bool probelauf) = 0;

 private:
  bool geprueft();

  QVBoxLayout* layout_;
};

// The run of an organising page for its engine: the status frame of the program, the journal
// under `funktion`.
RLaufergebnis organisierlauf(const char* funktion,
                             const std::vector<RLaufeinstellung>& einstellungen, bool probelauf,
                             const std::function<bool(iDateioperationen&, TStatusModel&)>& engine);

}  // namespace kb::gui
