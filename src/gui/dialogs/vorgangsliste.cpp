/*
 * Shows the planned file operations as a read-only preview without running any of them.
 * vorgangstabelle and vorgangszeile build and fill a four-column table that other dialogs can
 * reuse with their own last column. The preview adds one row per operation, marks the ones already
 * known to fail in red, counts the rest by kind and puts a summary above the table.
 */
#include "dialogs/vorgangsliste.h"

#include <QColor>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <array>

#include "common/formhook.h"
#include "common/qtbridge.h"

namespace kb::gui {

// Also used for the counts in the summary; a value outside the listed kinds gives an empty text.
QString vorgangstext(ROpArt art) {
  switch (art) {
    case ROpArt::mkdir:
      return TVorschaudlg::tr("Verzeichnis anlegen");
    case ROpArt::move:
      return TVorschaudlg::tr("Verschieben");
    case ROpArt::rename:
      return TVorschaudlg::tr("Umbenennen");
    case ROpArt::tags:
      return TVorschaudlg::tr("Tags schreiben");
    case ROpArt::copy:
      return TVorschaudlg::tr("Kopieren");
    case ROpArt::defer:
      return TVorschaudlg::tr("Zurückgestellt");
    case ROpArt::skip:
      return TVorschaudlg::tr("Übersprungen");
    case ROpArt::trash:
      return TVorschaudlg::tr("In den Papierkorb");
    case ROpArt::del:
      return TVorschaudlg::tr("Endgültig löschen");
  }
  return QString();
}

QTableWidget* vorgangstabelle(const QString& letzte, QWidget* parent) {
  auto* tabelle = new QTableWidget(0, 4, parent);
  tabelle->setHorizontalHeaderLabels(
      {TVorschaudlg::tr("Vorgang"), TVorschaudlg::tr("Von"), TVorschaudlg::tr("Nach"), letzte});
  tabelle->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tabelle->setSelectionBehavior(QAbstractItemView::SelectRows);
  tabelle->setWordWrap(false);
  tabelle->setTextElideMode(Qt::ElideMiddle);
  tabelle->verticalHeader()->hide();
  // The rows are a fixed 8 pixels taller than one line of the table's font, since the cells do not
  // wrap.
  tabelle->verticalHeader()->setDefaultSectionSize(tabelle->fontMetrics().height() + 8);
  // The kind as wide as its words, the two paths share what the last column leaves; the user can
  // widen that one (the cells name their whole text as a hint).
  QHeaderView* kopf = tabelle->horizontalHeader();
  kopf->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  kopf->setSectionResizeMode(1, QHeaderView::Stretch);
  kopf->setSectionResizeMode(2, QHeaderView::Stretch);
  kopf->setSectionResizeMode(3, QHeaderView::Interactive);
  kopf->resizeSection(3, 280);
  return tabelle;
}

void vorgangszeile(QTableWidget* tabelle, const ROperation& op, const QString& letzte) {
  // The row count before the insert is the index of the new row, so each row is appended at the
  // end.
  const int row = tabelle->rowCount();
  tabelle->insertRow(row);
  const std::array<QString, 4> zellen = {vorgangstext(op.art), qs(op.von), qs(op.nach), letzte};
  for (int c = 0; c < 4; ++c) {
    auto* item = new QTableWidgetItem(zellen[static_cast<std::size_t>(c)]);
    // Paths are long: the whole text where the cell cuts it.
    item->setToolTip(zellen[static_cast<std::size_t>(c)]);
    tabelle->setItem(row, c, item);
  }
}

TVorschaudlg::TVorschaudlg(const std::vector<ROperation>& operationen, QWidget* parent)
    : QDialog(parent) {
  setObjectName("TVorschaudlg");
  setWindowTitle(tr("Vorschau"));
  auto* layout = new QVBoxLayout(this);
  zusammenfassung_ = new QLabel(this);
  zusammenfassung_->setObjectName("lblZusammenfassung");
  zusammenfassung_->setWordWrap(true);
  layout->addWidget(zusammenfassung_);
  liste_ = vorgangstabelle(tr("Grund"), this);
  liste_->setObjectName("liste");
  layout->addWidget(liste_, 1);

  // How many of each kind, in the order of the kinds; a change already known to fail is counted
  // apart and marked in its row, not passed off as one that will be done.
  std::array<int, opartzahl> anzahl{};
  int scheitern = 0;
  for (const ROperation& op : operationen) {
    vorgangszeile(liste_, op, qs(op.grund));
    if (op.ok) {
      // The kind is used as an index, so the kinds must run from 0 to below opartzahl, and the
      // summary lists them in that order. Example: two moves, one copy and a failing rename give
      // the counts for moving and copying and then "Scheitern: 1".
      ++anzahl[static_cast<std::size_t>(op.art)];
      continue;
    }
    ++scheitern;
    const int row = liste_->rowCount() - 1;
    // The first cell gets the failure mark and its tooltip is set again, since vorgangszeile had
    // set it to the plain kind.
    liste_->item(row, 0)->setText(tr("%1 – scheitert").arg(vorgangstext(op.art)));
    liste_->item(row, 0)->setToolTip(liste_->item(row, 0)->text());
    for (int c = 0; c < liste_->columnCount(); ++c)
      liste_->item(row, c)->setForeground(QColor(Qt::red));
  }
  QStringList teile;
  for (std::size_t k = 0; k < anzahl.size(); ++k)
    if (anzahl[k] > 0)
      teile << QString("%1: %2").arg(vorgangstext(static_cast<ROpArt>(k))).arg(anzahl[k]);
  if (scheitern > 0) teile << tr("Scheitern: %1").arg(scheitern);
  zusammenfassung_->setText(
      operationen.empty() ? tr("Es würde nichts verändert.")
                          : tr("Diese Vorgänge würden ausgeführt. Es wurde nichts verändert.") +
                                "\n" + teile.join(", "));

  auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Close, this);
  knoepfe->button(QDialogButtonBox::Close)->setObjectName("b_schliessen");
  connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(knoepfe);
  formhook::apply(this);
  resize(1000, 500);
}

QString TVorschaudlg::zusammenfassung() const {
  // The summary exactly as shown in the label above the table.
  return zusammenfassung_->text();
}

}  // namespace kb::gui
