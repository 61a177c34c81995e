#pragma once

#include <QString>
#include <functional>
#include <string>

#include "pages/organisierseite.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// What the two pages that sort files into folders share beyond every organising page: the choice
// between moving single files at once or waiting for a second one, and the folder the new folders
// go into.
namespace kb::gui {

class TSortseite : public TOrganisierseite {
  Q_OBJECT
 public:
  // `nummer` tells the target controls apart as the pages name them (usequell_check1 ...).
  TSortseite(const char* pageclass, int nummer, QWidget* parent);

  // The folder chooser behind "Wählen": the chosen folder, or empty (tests replace it).
  std::function<QString(QWidget* parent, const QString& start)> ordnerwaehlen;

 protected:
  // After the page's own controls: the common ones and the buttons, the first named `startname`.
  void finish(const char* startname);

  bool einzeln() const;
  // Empty while the folders go into each file's own folder, else the edit's text.
  std::string basis() const;
  // The base folder as the check normalised it, back into the edit.
  void setbasis(const std::string& basis);

  // The page's check normalises the base folder. An empty one is refused after it.
  std::optional<RStartfehler> nachpruefen() override;

 private:
  void quellumschalten();
  void zielpfadwaehlenClick();

  QRadioButton* c_einzeldateiensortieren_ = nullptr;
  QRadioButton* c_einzeldateiennichtsortieren_ = nullptr;
  QCheckBox* usequell_check_ = nullptr;
  QLineEdit* zielverzeingabe_ = nullptr;
  QPushButton* zielpfadwaehlen_ = nullptr;
  int nummer_;
};

}  // namespace kb::gui
