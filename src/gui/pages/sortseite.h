#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "common/pagehost.h"
#include "functions/organise/organiserun.h"
#include "functions/organise/sortfolders.h"

class QBoxLayout;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

// What the two pages that sort files into folders share: the choice between moving single files
// at once or waiting for a second one, the folder the new folders go into, "Beginnen" with its
// checks, question and run, and "Vorschau", the same run over the simulated disk.
namespace kb::gui {

class TSortseite : public TCWPage {
  Q_OBJECT
 public:
  // `nummer` tells the target controls apart as the pages name them (usequell_check1 ...).
  TSortseite(const char* pageclass, int nummer, QWidget* parent);
  ~TSortseite() override;
  bool isFunctionCW() const override { return true; }

  // The folder chooser behind "Wählen": the chosen folder, or empty (tests replace it).
  std::function<QString(QWidget* parent, const QString& start)> ordnerwaehlen;

  void beginnenClick();
  void vorschauClick();

 protected:
  // The page's own description and controls go here, before `finish`.
  QVBoxLayout* inhalt() const { return layout_; }
  // After the page's own controls: the common ones and the buttons, the first named `startname`.
  void finish(const char* startname);

  bool einzeln() const;
  // Empty while the folders go into each file's own folder, else the edit's text.
  std::string basis() const;
  // The base folder as the check normalised it, back into the edit.
  void setbasis(const std::string& basis);

  // Reads the controls into the page's options and checks them; the base folder is normalised.
  virtual std::optional<RStartfehler> pruefen() = 0;
  // The question before a real run.
  virtual std::string startfrage() const = 0;
  // The run with the options of the last check.
  virtual RLaufergebnis ausfuehren(bool probelauf) = 0;

 private:
  bool geprueft();
  void quellumschalten();
  void zielpfadwaehlenClick();

  QVBoxLayout* layout_;
  QRadioButton* c_einzeldateiensortieren_ = nullptr;
  QRadioButton* c_einzeldateiennichtsortieren_ = nullptr;
  QCheckBox* usequell_check_ = nullptr;
  QLineEdit* zielverzeingabe_ = nullptr;
  QPushButton* zielpfadwaehlen_ = nullptr;
  int nummer_;
};

// The run of a sort page for its engine: the status frame of the program, the journal under
// `funktion`.
RLaufergebnis sortlauf(const char* funktion, const std::vector<RLaufeinstellung>& einstellungen,
                       bool probelauf,
                       const std::function<bool(iDateioperationen&, TStatusModel&)>& engine);

}  // namespace kb::gui
