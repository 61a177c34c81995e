/*
 * Builds the page that sorts files into folders by the leading part of their names: four separator
 * fields, a minimum-length field and a spacing box, above the shared controls that
 * TSortseite::finish adds. pruefen reads every control into a fresh RSortNamenOptionen, checks it
 * against ar_Dateien() and, if the check passes, writes the base folder back. ausfuehren then runs
 * sortierenachnamen on a copy of the options that pruefen stored, so pruefen has to come first for
 * the run to see the current controls.
 */
#include "pages/sortnachnamen.h"

#include <QCheckBox>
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

TDI_funktion_sortierennachdateinamen::TDI_funktion_sortierennachdateinamen(QWidget* parent)
    : TSortseite("TDI_funktion_sortierennachdateinamen", 2, parent) {
  setWindowTitle(funktionstitel("TDI_funktion_sortierennachdateinamen"));
  inhalt()->addWidget(
      text(tr("Diese Funktion versucht die Mediendateien aus dem Dateinamen heraus in Gruppen "
              "aufzuteilen. Existieren mehrere Mediendateien einer Gruppe so wird ein "
              "Unterverzeichnis mit diesem Namen erzeugt und die entsprechenden Dateien "
              "hineinverschoben."),
           this));
  // Default-constructed options supply each control's starting value, so the page and the core
  // start from the same defaults.
  const RSortNamenOptionen vorgaben;
  auto* trenner = new QHBoxLayout;
  auto* trennerlabel = new QLabel(tr("Trennzeichen: "), this);
  trenner->addWidget(trennerlabel);
  // Field k is named trennzeichen(k+1), from trennzeichen1 to trennzeichen4, and gets the default
  // separator at the same index, which pruefen later reads back into trenner[k].
  for (std::size_t k = 0; k < trennzeichen_.size(); ++k) {
    trennzeichen_[k] =
        zeichenfeld(QString("trennzeichen%1").arg(k + 1), qs(vorgaben.trenner[k]), this);
    trenner->addWidget(trennzeichen_[k]);
  }
  // The label's shortcut focuses the first separator field.
  trennerlabel->setBuddy(trennzeichen_[0]);
  trenner->addStretch();
  inhalt()->addLayout(trenner);

  auto* mindestens = new QHBoxLayout;
  auto* mindestenslabel = new QLabel(tr("Mindestens "), this);
  mindestens->addWidget(mindestenslabel);
  mindestanzzeichen_ = zeichenfeld("mindestanzzeichen", qs(vorgaben.mindestzeichen), this);
  mindestenslabel->setBuddy(mindestanzzeichen_);
  mindestens->addWidget(mindestanzzeichen_);
  mindestens->addWidget(new QLabel(tr("Zeichen vor dem Trennzeichen nötig."), this));
  mindestens->addStretch();
  inhalt()->addLayout(mindestens);

  cbSeperatorennurgueltigwennLeerzeichen_ =
      new QCheckBox(tr("Seperatoren nur gültig mit Leerzeichen davor und dahinter"), this);
  cbSeperatorennurgueltigwennLeerzeichen_->setObjectName("cbSeperatorennurgueltigwennLeerzeichen");
  cbSeperatorennurgueltigwennLeerzeichen_->setChecked(vorgaben.nurmitleerzeichen);
  inhalt()->addWidget(cbSeperatorennurgueltigwennLeerzeichen_);
  // Called last, so the single-file choice, the target folder and the buttons appear below this
  // page's own controls.
  finish("nachdateinamenvergleichen_start");
}

std::optional<RStartfehler> TDI_funktion_sortierennachdateinamen::pruefen() {
  // Starting from fresh options drops every value that an earlier check left in optionen_.
  optionen_ = RSortNamenOptionen();
  for (std::size_t k = 0; k < trennzeichen_.size(); ++k)
    optionen_.trenner[k] = ss(trennzeichen_[k]->text());
  optionen_.mindestzeichen = ss(mindestanzzeichen_->text());
  optionen_.nurmitleerzeichen = cbSeperatorennurgueltigwennLeerzeichen_->isChecked();
  optionen_.einzeln = einzeln();
  optionen_.basis = basis();
  optionen_.ersatz = settings().replacefilechar;
  std::optional<RStartfehler> fehler = pruefesortnamen(ar_Dateien(), optionen_);
  // Only a passing check writes the base folder back into the edit, and setbasis writes it only
  // while another folder is chosen.
  if (!fehler) setbasis(optionen_.basis);
  return fehler;
}

std::string TDI_funktion_sortierennachdateinamen::startfrage() const {
  return kb::tr("Wollen die gewählte Funktion jetzt starten?");
}

RLaufergebnis TDI_funktion_sortierennachdateinamen::ausfuehren(bool probelauf) {
  // The run gets a local copy of the options that the last check filled, and the lambda refers to
  // that copy.
  const RSortNamenOptionen optionen = optionen_;
  return organisierlauf(lauf_sortnamen, einstellungen(optionen), probelauf,
                        [&optionen](iDateioperationen& ops, TStatusModel& status) {
                          return sortierenachnamen(ar_Dateien(), optionen, ops, status);
                        });
}

void registersortierennachdateinamen() {
  pagehost::registerpage("TDI_funktion_sortierennachdateinamen", [](QWidget* parent) {
    return new TDI_funktion_sortierennachdateinamen(parent);
  });
}

}  // namespace kb::gui
