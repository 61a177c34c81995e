#pragma once

#include <QDialog>
#include <QString>
#include <vector>

#include "processing/operations.h"

class QLabel;
class QTableWidget;

// The operations of an organising run as the user reads them: one row per operation with its
// kind, where from, where to and why.
namespace kb::gui {

// The kind of an operation in words ("Verschieben", "Zurückgestellt" ...).
QString vorgangstext(ROpArt art);

// A table with the columns "Vorgang", "Von", "Nach" and the last column named `letzte`.
QTableWidget* vorgangstabelle(const QString& letzte, QWidget* parent);
// Appends an operation; `letzte` is the text of the last column.
void vorgangszeile(QTableWidget* tabelle, const ROperation& op, const QString& letzte);

// The list of a dry run: what the run would do. Nothing has been changed.
class TVorschaudlg : public QDialog {
  Q_OBJECT
 public:
  TVorschaudlg(const std::vector<ROperation>& operationen, QWidget* parent);
  QTableWidget* liste() const { return liste_; }
  QString zusammenfassung() const;

 private:
  QLabel* zusammenfassung_;
  QTableWidget* liste_;
};

}  // namespace kb::gui
