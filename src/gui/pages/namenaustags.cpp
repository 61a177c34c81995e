/*
 * Builds the page that renames files after their tags and turns its controls into
 * RNamenAusTagsOptionen. The constructor lays out four field lists with three separators, the
 * fixed texts and the options, then loads the defaults of a fresh RNamenAusTagsOptionen.
 * wahlChange keeps the chosen fields contiguous from the left. On start the base page calls
 * pruefen, which reads every control into optionen_ and checks the working file list, then
 * ausfuehren, which runs the engine on a copy of those options in the status frame.
 */
#include "pages/namenaustags.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "common/qtbridge.h"
#include "foundation/settings.h"
#include "foundation/texts.h"
#include "pages/functiontable.h"
#include "pages/suchseite.h"
#include "tables/workinglists.h"

namespace kb::gui {

TDI_funktion_dateinamenaustags::TDI_funktion_dateinamenaustags(QWidget* parent)
    : TOrganisierseite("TDI_funktion_dateinamenaustags", parent) {
  setWindowTitle(funktionstitel("TDI_funktion_dateinamenaustags"));
  inhalt()->addWidget(
      text(tr("Diese Funktion gibt allen Dateien einheitliche Dateinamen (benennt sie um) sofern "
              "die Mediendateien Tags beinhalten."),
           this));

  auto* aufbau = new QGroupBox(tr("Aufbau der neuen Dateinamen:"), this);
  auto* a = new QVBoxLayout(aufbau);
  auto* schema = new QGridLayout;
  n_starttext_ = new QLineEdit(aufbau);
  n_starttext_->setObjectName("n_starttext");
  n_stoptext_ = new QLineEdit(aufbau);
  n_stoptext_->setObjectName("n_stoptext");
  // A default-constructed options object supplies the preset separators, fields and check box
  // states used below.
  const RNamenAusTagsOptionen vorgaben;
  for (std::size_t k = 0; k < n_wahl_.size(); ++k)
    n_wahl_[k] = feldliste(("n_wahl" + std::to_string(k + 1)).c_str(), RSortFeld::keins, aufbau);
  for (std::size_t k = 0; k < n_separator_.size(); ++k)
    n_separator_[k] =
        zeichenfeld(QString("n_separator%1").arg(k + 1), qs(vorgaben.trenner[k]), aufbau);
  // The fields with their separators in one line; the fixed texts before and after below.
  for (std::size_t k = 0; k < n_wahl_.size(); ++k) {
    // Each field takes two grid columns, its list and the separator after it: field 1 uses columns
    // 0 and 1, and field 4 uses column 6 alone, as there are only three separators.
    const int s = 2 * static_cast<int>(k);
    auto* label = new QLabel(tr("Feld %1").arg(k + 1), aufbau);
    label->setBuddy(n_wahl_[k]);
    schema->addWidget(label, 0, s);
    schema->addWidget(n_wahl_[k], 1, s);
    if (k < n_separator_.size()) {
      n_separator_[k]->setToolTip(tr("Trenner"));
      n_separator_[k]->setAccessibleName(tr("Trenner"));
      schema->addWidget(n_separator_[k], 1, s + 1);
    }
  }
  // The stretch in column 8, right of the last field, keeps the fields at their natural width on
  // the left.
  schema->setColumnStretch(2 * static_cast<int>(n_wahl_.size()), 1);
  auto* texte = new QHBoxLayout;
  for (const auto& [titel, feld] :
       {std::pair{tr("Text davor:"), n_starttext_}, std::pair{tr("Text danach:"), n_stoptext_}}) {
    auto* label = new QLabel(titel, aufbau);
    label->setBuddy(feld);
    texte->addWidget(label);
    texte->addWidget(feld, 1);
  }
  a->addLayout(schema);
  a->addWidget(text(tr("(ist keiner der oben gewählten Einträge vorhanden, wird die Datei "
                       "übersprungen)"),
                    aufbau));
  a->addLayout(texte);
  inhalt()->addWidget(aufbau);

  cbTrennermitLeerzeichen_ = new QCheckBox(this);
  cbTrennermitLeerzeichen_->setObjectName("cbTrennermitLeerzeichen");
  umbruchzeile(cbTrennermitLeerzeichen_,
               tr("Trenner mit Leerzeichen umschließen (davor und dahinter)"), inhalt());
  cbauchwennnichtalle_ = new QCheckBox(this);
  cbauchwennnichtalle_->setObjectName("cbauchwennnichtalle");
  umbruchzeile(cbauchwennnichtalle_,
               tr("Datei auch dann umbenennen, wenn nicht alle gewählten Informationen in den "
                  "Mediendateien vorhanden sind"),
               inhalt());
  auto* nurzeile = new QHBoxLayout;
  cbnurdateinamensrep_ = new QCheckBox(
      tr("Funktion nur ausführen wenn folgendes Zeichen im Dateinamen existiert:"), this);
  cbnurdateinamensrep_->setObjectName("cbnurdateinamensrep");
  nurzeile->addWidget(cbnurdateinamensrep_);
  // Not limited to one character: the start check tells the user what the option needs.
  nur_dateinamensrep_zeichen_ = zeichenfeld("nur_dateinamensrep_zeichen", "~", this);
  // 32767 is the QLineEdit default, undoing the one-character limit that zeichenfeld sets.
  nur_dateinamensrep_zeichen_->setMaxLength(32767);
  nurzeile->addWidget(nur_dateinamensrep_zeichen_);
  nurzeile->addStretch();
  inhalt()->addLayout(nurzeile);

  // The first list has no handler: only lists 2 to 4 depend on the one before them.
  for (std::size_t k = 1; k < n_wahl_.size(); ++k)
    connect(n_wahl_[k], &QComboBox::currentIndexChanged, this, [this, k] { wahlChange(k); });
  // The separators start greyed; the default scheme then enables what it uses, as a choice of
  // the user would.
  for (QLineEdit* separator : n_separator_) grauen(separator, true);
  // Setting list 1 first matters: each later change then fires wahlChange, which finds its
  // predecessor filled and enables the separator before it.
  for (std::size_t k = 0; k < n_wahl_.size(); ++k)
    n_wahl_[k]->setCurrentIndex(static_cast<int>(vorgaben.felder[k]));
  cbTrennermitLeerzeichen_->setChecked(vorgaben.mitleerzeichen);
  cbauchwennnichtalle_->setChecked(vorgaben.auchunvollstaendig);
  knoepfe("dateinamennachtragen_start");
}

void TDI_funktion_dateinamenaustags::wahlChange(std::size_t k) {
  QComboBox* liste = n_wahl_[k];
  // A field only follows a field.
  if (n_wahl_[k - 1]->currentIndex() <= 0) {
    // The blocker keeps this reset from firing wahlChange again for the same list.
    const QSignalBlocker still(liste);
    liste->setCurrentIndex(0);
  }
  // A chosen field enables the separator before it and fills it with "-", replacing any text it
  // had.
  if (liste->currentIndex() > 0) {
    grauen(n_separator_[k - 1], false);
    n_separator_[k - 1]->setText("-");
    return;
  }
  // Emptying list k empties every later list with signals blocked, so their handlers never run and
  // the loop below greys their separators too: emptying list 3 (k = 2) clears list 4 and greys
  // separators 2 and 3, leaving separator 1 as it was.
  for (std::size_t n = k + 1; n < n_wahl_.size(); ++n) {
    const QSignalBlocker still(n_wahl_[n]);
    n_wahl_[n]->setCurrentIndex(0);
  }
  for (std::size_t n = k - 1; n < n_separator_.size(); ++n) grauen(n_separator_[n], true);
}

std::optional<RStartfehler> TDI_funktion_dateinamenaustags::pruefen() {
  // Starting from fresh options means a cleared check box leaves nurmitzeichen at its default
  // instead of a value from an earlier check.
  optionen_ = RNamenAusTagsOptionen();
  optionen_.anfang = ss(n_starttext_->text());
  // feld maps an empty list, or one with no current item, to the first RSortFeld value.
  for (std::size_t k = 0; k < n_wahl_.size(); ++k) optionen_.felder[k] = feld(n_wahl_[k]);
  for (std::size_t k = 0; k < n_separator_.size(); ++k)
    optionen_.trenner[k] = ss(n_separator_[k]->text());
  optionen_.ende = ss(n_stoptext_->text());
  optionen_.mitleerzeichen = cbTrennermitLeerzeichen_->isChecked();
  optionen_.auchunvollstaendig = cbauchwennnichtalle_->isChecked();
  const bool nurmitzeichen = cbnurdateinamensrep_->isChecked();
  if (nurmitzeichen) optionen_.nurmitzeichen = ss(nur_dateinamensrep_zeichen_->text());
  optionen_.ersatz = settings().replacefilechar;
  // An empty result lets the run start; otherwise the base page shows the returned error.
  return pruefenamenaustags(ar_Dateien(), optionen_, nurmitzeichen);
}

std::string TDI_funktion_dateinamenaustags::startfrage() const {
  return kb::tr("Wollen Sie jetzt wirklich beginnen?");
}

RLaufergebnis TDI_funktion_dateinamenaustags::ausfuehren(bool probelauf) {
  // The lambda captures this local copy by reference, so it must not outlive this call.
  const RNamenAusTagsOptionen optionen = optionen_;
  return organisierlauf(lauf_namenaustags, einstellungen(optionen), probelauf,
                        [&optionen](iDateioperationen& ops, TStatusModel& status) {
                          return dateinamenaustags(ar_Dateien(), optionen, ops, status);
                        });
}

void registerdateinamenaustags() {
  // The key matches the page class given to the base constructor.
  pagehost::registerpage("TDI_funktion_dateinamenaustags", [](QWidget* parent) {
    return new TDI_funktion_dateinamenaustags(parent);
  });
}

}  // namespace kb::gui
