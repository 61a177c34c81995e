#pragma once

#include <QDialog>
#include <functional>

#include "common/pagehost.h"
#include "functions/duplicates/autoselect.h"
#include "functions/organise/organiserun.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace kb::gui {

// "Einstellungen zur automatischen Auswahl": the three folder lists; kept for the program's
// lifetime, not written to the settings file.
class Tzusatzoptionen_autowahl : public QDialog {
  Q_OBJECT
 public:
  explicit Tzusatzoptionen_autowahl(QWidget* parent = nullptr);
  void preset();
  RAutowahlVerzeichnisse verzeichnisse() const;
  // The folder picker (tests replace it).
  std::function<QString(QWidget*)> ordnerwaehlen;

 private:
  std::array<QListWidget*, 3> listen_;
};

Tzusatzoptionen_autowahl& autowahloptionen();

// Step 5: evaluating the result of a duplicate search.
class TDI_dpAuswerten : public TCWPage {
  Q_OBJECT
 public:
  explicit TDI_dpAuswerten(QWidget* parent);
  bool isFunctionCW() const override { return true; }
  void statusrefresh() override { seitenstatus(); }
  void seitenstatus();

  void man_auswahlfortsetzenClick();
  void auto_auswahlfortsetzenClick();
  void auto_betrachtenClick();
  void auto_loeschenClick();
  void auto_verschiebenClick();
  void b_fertigClick();

  // The text editor the log is shown in, and the target folder of a move (tests replace them).
  std::function<void(const QString& file)> logzeigen;
  std::function<QString(QWidget*)> zielwaehlen;

 private:
  // The extra question before carrying out a log whose result vouches for sizes only.
  bool groessenrisikobestaetigt();
  // Carries out the selection log as one journaled run (undo takes it back).
  bool fuehreaus(const std::vector<RLaufeinstellung>& einstellungen,
                 const std::function<RLogergebnis(iDateioperationen&, const PcbLogzeile&)>& ablauf);
  QLabel* P_Status_;
  QLabel* imgStatusOk_;
  QLabel* imgStatusAchtung_;
  QPushButton* man_auswahlfortsetzen_;
  QPushButton* auto_optionen_;
  QPushButton* auto_auswahlfortsetzen_;
  QPushButton* auto_betrachten_;
  QPushButton* auto_verschieben_;
  QPushButton* auto_loeschen_;
  QCheckBox* cbVerschiebenMitVerzeichnissen_;
  QCheckBox* cbPapierkorb_;
};

void registerdpauswerten();

}  // namespace kb::gui
