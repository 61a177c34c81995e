#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/pagehost.h"
#include "functions/organise/organiserun.h"
#include "functions/organise/sortfolders.h"

class QAbstractButton;
class QBoxLayout;
class QHBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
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
  // After the page's own controls: "Beginnen" (named `startname`) and "Vorschau", in a row that
  // ends with a stretch; a page may add buttons of its own before it.
  QHBoxLayout* knoepfe(const char* startname);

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

// The field lists of the organising pages: the fields by their index (RSortFeld), the first empty.
QComboBox* feldliste(const char* name, RSortFeld vorgabe, QWidget* parent);
RSortFeld feld(const QComboBox* liste);

// An edit for one character, as narrow as that.
QLineEdit* zeichenfeld(const QString& name, const QString& vorgabe, QWidget* parent);

// A line of `layout` with a check box or radio button whose text wraps beside it: long texts
// would otherwise make a page wider than the main window. The text is a label named after the
// button + "_text"; a click on it clicks the button, as on the button's own text.
void umbruchzeile(QAbstractButton* knopf, const QString& text, QBoxLayout* layout);

// The text of a check box or radio button in a label of its own beside it (named after the button
// + "_text"): a click on it clicks the button, as on the button's own text.
QLabel* knopftext(QAbstractButton* knopf, const QString& text);

// An edit greyed as the window (and disabled), or enabled in the colour of an edit.
void grauen(QWidget* feld, bool grau);

}  // namespace kb::gui
