#pragma once

#include <QPointer>
#include <QString>
#include <string>

#include "common/pagehost.h"
#include "common/statusframe.h"
#include "functions/organise/bestand.h"
#include "tables/dyngrid.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;

namespace kb::gui {

// The collection synchronisation on one page: an inventory file per collection (its folders
// chosen on the selection page, which leads back here), the missing list of one direction from
// two inventories, and the copy of a missing list's files chosen folder level by folder level.
// The comparison settings are those of the similar search. The engine does the work; the page
// asks the questions and shows the levels.
class TDI_funktion_autosyn : public TCWPage {
  Q_OBJECT
 public:
  explicit TDI_funktion_autosyn(QWidget* parent);
  ~TDI_funktion_autosyn() override;
  bool isFunctionCW() const override { return true; }

  // The opened missing list and the level shown.
  const TdynGrid& fehlbestand() const { return fehlbestand_; }
  const std::string& ebene() const { return ebene_; }
  // The log window of the last copy (none before the first).
  TStatusdlg* kopierdialog() const { return kopierdialog_; }

 protected:
  // Enter on the grid is its double click.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void bestanderstellenClick(int n);
  void bestandladenClick(int n);
  void bestand2_leerClick();
  void fehlbestanderstellenClick(int richtung);
  void aktionstimerTimer();
  void fehlbestand_ladenzumkopierenClick();
  void ar_copywahlDblClick();
  void quelllaufwerk_aendernClick();
  void btnwaehlenClick();
  void fehlbestand_kopierenClick();

  void ebenezeigen();
  void auswahlberechnen();
  // Level shown anew from row 0 (after a change of level, a load or a mapping).
  void ebeneneu();
  void kopieren();
  RBestandOptionen optionen() const;
  QLineEdit* bestandfeld(int n) const;

  QLineEdit* bestand_server1_;
  QLineEdit* bestand_server2_;
  QCheckBox* c_autosyn_komplex_;
  QTimer* aktionstimer_;
  QLineEdit* fehlbestand_work_;
  QLabel* glabel1_;
  QLabel* glabel2_;
  QLabel* mlabel1_;
  QLabel* mlabel2_;
  QTableWidget* ar_copywahl_;
  QLineEdit* edtZielpfad_;
  QCheckBox* erzeugeverz_;
  QPointer<TStatusdlg> kopierdialog_;

  // The list opened with "Öffnen": the page's own, so a later computation does not empty it.
  TdynGrid fehlbestand_{"ar_Dateien_copy"};
  std::string ebene_;
};

void registerautosyn();

}  // namespace kb::gui
