/*
 * Provides the folder chooser and a simple picker that lists one folder's files as check boxes.
 * anzeigen gets a folder either straight from the default or from the platform folder dialog,
 * fills the list with fuellen, runs the picker modally and returns the checked names. Check states
 * change by clicking or through three context-menu actions. Each change triggers zaehlen, which
 * recounts through gewaehlt.
 */
#include "dialogs/dateiwahl.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "common/formhook.h"

namespace kb::gui {

bool waehleverzeichnis(QString& verz, QWidget* parent) {
  const QString chosen =
      QFileDialog::getExistingDirectory(parent, QObject::tr("Bitte Verzeichnis wählen"), verz);
  // Gives focus back to the parent, which the folder dialog may have left elsewhere.
  if (parent != nullptr && parent->isVisible()) parent->activateWindow();
  if (chosen.isEmpty()) {
    // On cancel `verz` is emptied, so callers do not keep the start folder in it.
    verz.clear();
    return false;
  }
  // For example, "/data" becomes "/data/", while a path already ending in '/' is kept as it is.
  verz = chosen.endsWith('/') ? chosen : chosen + '/';
  return true;
}

Tdateiwahl_simple::Tdateiwahl_simple(QWidget* parent) : QDialog(parent) {
  setObjectName("Tdateiwahl_simple");
  setWindowTitle(tr("Dateien wählen"));
  setMinimumSize(350, 400);
  auto* layout = new QVBoxLayout(this);
  pfad_ = new QLabel(this);
  anzahl_ = new QLabel(this);
  gewaehlt_ = new QLabel(this);
  liste_ = new QListWidget(this);
  liste_->setObjectName("liste");
  liste_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // ActionsContextMenu shows the actions added to the list as its right-click menu.
  liste_->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* auswahl = new QAction(tr("Auswahl wählen"), liste_);
  auto* alle = new QAction(tr("Alle wählen"), liste_);
  auto* keine = new QAction(tr("Auswahl aufheben"), liste_);
  liste_->addActions({auswahl, alle, keine});
  connect(auswahl, &QAction::triggered, this, [this] {
    // Acts on the highlighted rows, not on the checked ones.
    for (QListWidgetItem* item : liste_->selectedItems()) item->setCheckState(Qt::Checked);
  });
  connect(alle, &QAction::triggered, this, [this] {
    for (int i = 0; i < liste_->count(); ++i) liste_->item(i)->setCheckState(Qt::Checked);
  });
  connect(keine, &QAction::triggered, this, [this] {
    for (int i = 0; i < liste_->count(); ++i) liste_->item(i)->setCheckState(Qt::Unchecked);
  });
  // itemChanged fires for each check change, so "Alle wählen" recounts once per row.
  connect(liste_, &QListWidget::itemChanged, this, &Tdateiwahl_simple::zaehlen);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(pfad_);
  layout->addWidget(liste_, 1);
  auto* row = new QHBoxLayout;
  row->addWidget(anzahl_);
  row->addStretch();
  row->addWidget(gewaehlt_);
  layout->addLayout(row);
  layout->addWidget(buttons);
  formhook::apply(this);
}

void Tdateiwahl_simple::fuellen(const QString& verz) {
  liste_->clear();
  const QFontMetrics metrics(pfad_->font());
  // Elided to a fixed 330 pixels.
  pfad_->setText(metrics.elidedText(verz, Qt::ElideMiddle, 330));
  // Files only, no links, in name order.
  const QFileInfoList files =
      QDir(verz).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
  for (const QFileInfo& info : files) {
    auto* item = new QListWidgetItem(info.fileName(), liste_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  // The total is set once per filling; the checked count beside it is updated on each change.
  anzahl_->setText(tr("%1 Dateien").arg(liste_->count()));
  zaehlen();
}

void Tdateiwahl_simple::zaehlen() {
  // Counts by rebuilding the whole list of checked names.
  gewaehlt_->setText(tr("%1 gewählt").arg(gewaehlt().size()));
}

QStringList Tdateiwahl_simple::gewaehlt() const {
  QStringList names;
  for (int i = 0; i < liste_->count(); ++i)
    if (liste_->item(i)->checkState() == Qt::Checked) names << liste_->item(i)->text();
  return names;
}

bool Tdateiwahl_simple::anzeigen(const QString& vorgabeverz, bool verzwahlanzeigen, QString& verz,
                                 QStringList& resdateiliste) {
  liste_->clear();
  pfad_->clear();
  resdateiliste.clear();
  const QString vorgabe = vorgabeverz.trimmed();
  // The folder dialog is skipped only when the default names an existing folder and the caller did
  // not ask for the dialog; an empty or missing default always asks.
  if (!vorgabe.isEmpty() && QFileInfo(vorgabe).isDir() && !verzwahlanzeigen) {
    verz = vorgabe;
  } else {
    verz = QFileDialog::getExistingDirectory(
        parentWidget(),
        tr("Bitte wählen Sie zunächst das Verzeichnis, die Dateiauswahl folgt im Anschluss:"),
        vorgabe);
    // Cancelling the folder dialog returns before the picker is shown.
    if (verz.isEmpty()) return false;
  }
  fuellen(verz);
  const bool ok = exec() == QDialog::Accepted;
  if (ok) resdateiliste = gewaehlt();
  // The items are dropped after the run; the result is already copied.
  liste_->clear();
  if (parentWidget() != nullptr) parentWidget()->activateWindow();
  // OK with nothing checked also returns false.
  return ok && !resdateiliste.isEmpty();
}

}  // namespace kb::gui
