/*
 * Shows and carries out the undo of the last run. letztenvorgangrueckgaengig refuses while
 * anything is active, finds the last run and gets its step plan from rueckplan. The dialog lists
 * every step with what will happen to it and counts the steps still open. On the click,
 * rueckgaengig runs between functionstarted and functionended, every page is refreshed, and the
 * list is rebuilt from the result to show only the steps that were skipped or failed.
 */
#include "app/rueckgaengig.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/formhook.h"
#include "common/pagehost.h"
#include "common/qtbridge.h"
#include "dialogs/vorgangsliste.h"
#include "foundation/messages.h"
#include "foundation/texts.h"
#include "pages/functiontable.h"

namespace kb::gui {

namespace {

// erledigt chooses the tense for open steps: false before the undo ("wird zurückgenommen"), true
// after it. Skipped and failed steps show their reason in both cases.
QString standtext(const RRueckSchritt& schritt, bool erledigt) {
  switch (schritt.stand) {
    case RRueckStand::offen:
      return erledigt ? TRueckgaengigdlg::tr("zurückgenommen")
                      : TRueckgaengigdlg::tr("wird zurückgenommen");
    case RRueckStand::uebersprungen:
      return TRueckgaengigdlg::tr("übersprungen: %1").arg(qs(schritt.grund));
    case RRueckStand::fehlgeschlagen:
      return TRueckgaengigdlg::tr("fehlgeschlagen: %1").arg(qs(schritt.grund));
  }
  // Reached only for a stand value outside the three cases, which gives an empty status text.
  return QString();
}

}  // namespace

TRueckgaengigdlg::TRueckgaengigdlg(RRueckplan plan, QWidget* parent)
    : QDialog(parent), plan_(std::move(plan)) {
  setObjectName("TRueckgaengigdlg");
  setWindowTitle(tr("Letzten Vorgang rückgängig machen"));
  auto* layout = new QVBoxLayout(this);
  lblLauf_ = new QLabel(this);
  lblLauf_->setObjectName("lblLauf");
  lblLauf_->setWordWrap(true);
  lblLauf_->setText(
      tr("Der Vorgang „%1“ vom %2 wird rückgängig gemacht, Schritt für Schritt in umgekehrter "
         "Reihenfolge. Ein Schritt, dessen Datei seitdem verändert wurde, wird übersprungen; "
         "keine Datei wird ersetzt.")
          .arg(lauftitel(plan_.lauf.funktion), qs(plan_.lauf.zeit)));
  layout->addWidget(lblLauf_);
  lblStand_ = new QLabel(this);
  lblStand_->setObjectName("lblStand");
  lblStand_->setWordWrap(true);
  layout->addWidget(lblStand_);
  liste_ = vorgangstabelle(tr("Rückgängig"), this);
  liste_->setObjectName("liste");
  layout->addWidget(liste_, 1);

  // Only open steps can be taken back. For example, 5 steps of which 2 are skipped give "3 von 5".
  int offen = 0;
  for (const RRueckSchritt& schritt : plan_.schritte) {
    vorgangszeile(liste_, schritt.op, standtext(schritt, false));
    if (schritt.stand == RRueckStand::offen) ++offen;
  }
  const int anzahl = static_cast<int>(plan_.schritte.size());
  lblStand_->setText(
      tr("%1 von %2 Schritten können rückgängig gemacht werden.").arg(offen).arg(anzahl));

  auto* knoepfe = new QHBoxLayout;
  knoepfe->addStretch();
  // A run none of whose steps can be taken back (files deleted for good, files changed since) would
  // stand in front of every earlier run: it can be marked as dealt with, so the menu reaches them.
  b_rueckgaengig_ =
      new QPushButton(offen > 0 ? tr("Rückgängig machen") : tr("Als erledigt markieren"), this);
  b_rueckgaengig_->setObjectName("b_rueckgaengig");
  // A plan with no steps has nothing to undo or mark, so the button stays disabled.
  b_rueckgaengig_->setEnabled(!plan_.schritte.empty());
  b_abbrechen_ = new QPushButton(tr("Abbrechen"), this);
  b_abbrechen_->setObjectName("b_abbrechen");
  b_abbrechen_->setDefault(true);  // Enter takes nothing back
  knoepfe->addWidget(b_rueckgaengig_);
  knoepfe->addWidget(b_abbrechen_);
  layout->addLayout(knoepfe);
  connect(b_rueckgaengig_, &QPushButton::clicked, this, [this] { rueckgaengigClick(); });
  connect(b_abbrechen_, &QPushButton::clicked, this, &QDialog::reject);
  formhook::apply(this);
  resize(1000, 500);
}

void TRueckgaengigdlg::rueckgaengigClick() {
  // Disabled first, so the undo starts at most once from this dialog.
  b_rueckgaengig_->setEnabled(false);
  RRueckplan ergebnis;
  std::string fehler;
  // functionstarted disables the pages and marks a function as active for the length of the undo.
  // functionended then enables them again, and refreshall brings the step menu and the current
  // page up to date with the changed files.
  pagehost::functionstarted();
  const bool gelesen = rueckgaengig(plan_.lauf.id, ergebnis, fehler);
  pagehost::functionended();
  pagehost::refreshall();
  // When the undo could not be carried out, the error text is shown and the dialog closes as
  // rejected.
  if (!gelesen) {
    messages().warning(fehler);
    reject();
    return;
  }
  // What is left to read: the steps that were not taken back.
  liste_->setRowCount(0);
  // In the result, a step still marked offen is one that was taken back: it is counted but not
  // listed.
  int erledigt = 0;
  for (const RRueckSchritt& schritt : ergebnis.schritte) {
    if (schritt.stand == RRueckStand::offen) {
      ++erledigt;
      continue;
    }
    vorgangszeile(liste_, schritt.op, standtext(schritt, true));
  }
  // rest counts only the skipped and failed steps. For example, 5 steps of which 4 were taken back
  // give rest 1 and the texts for a partial undo.
  const int rest = liste_->rowCount();
  lblStand_->setText(
      rest == 0
          ? tr("Der Vorgang wurde vollständig rückgängig gemacht (%1 Schritte).").arg(erledigt)
          : tr("%1 Schritte wurden rückgängig gemacht. Nicht rückgängig gemacht wurden "
               "diese %2 Schritte:")
                .arg(erledigt)
                .arg(rest));
  lblLauf_->setText((rest == 0 ? tr("Der Vorgang „%1“ vom %2 wurde rückgängig gemacht.")
                               : tr("Der Vorgang „%1“ vom %2 wurde teilweise rückgängig gemacht."))
                        .arg(lauftitel(plan_.lauf.funktion), qs(plan_.lauf.zeit)));
  liste_->setVisible(rest > 0);
  // No second undo is offered. The cancel button becomes "Schließen" and still rejects.
  b_rueckgaengig_->hide();
  b_abbrechen_->setText(tr("Schließen"));
  // Without the list the two lines and the button are all there is: no empty window around them.
  if (rest == 0) {
    layout()->activate();
    // The height the layout needs at the current width, using height-for-width when the
    // word-wrapped labels provide it, so the window shrinks to fit its remaining contents.
    const int hoehe = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width())
                                                    : layout()->totalSizeHint().height();
    resize(width(), hoehe);
  }
}

void letztenvorgangrueckgaengig(QWidget* parent) {
  // functionactive covers both a function's run and busy work such as a preview.
  if (pagehost::functionactive()) {
    messages().information(kb::tr("Derzeit ist eine Funktion aktiv, daher kann die gewünschte "
                                  "Funktion nicht ausgeführt werden!") +
                           std::string(LFCR));
    return;
  }
  const std::optional<RJournalInfo> lauf = letzterlauf();
  // When the journal has no run, only a message is shown and no dialog opens.
  if (!lauf) {
    messages().information(kb::tr("Es gibt keinen Vorgang, der rückgängig gemacht werden kann."));
    return;
  }
  RRueckplan plan;
  std::string fehler;
  if (!rueckplan(lauf->id, plan, fehler)) {
    messages().warning(fehler);
    return;
  }
  // Modal; the plan is moved into the dialog and lives as long as the dialog does.
  TRueckgaengigdlg(std::move(plan), parent).exec();
}

}  // namespace kb::gui
