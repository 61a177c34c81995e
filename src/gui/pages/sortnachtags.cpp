/*
 * Builds the page that sorts files into folders named after up to two tag fields, with an optional
 * subfolder named after a third, and checks and runs it. The constructor places three field lists
 * above the shared TSortseite controls. pruefen turns the lists' choices into a fresh
 * RSortTagsOptionen and checks it against ar_Dateien(). ausfuehren runs sortierenachtags on a copy
 * of the options stored by the last check.
 */
#include "pages/sortnachtags.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "foundation/settings.h"
#include "foundation/texts.h"
#include "pages/functiontable.h"
#include "pages/suchseite.h"
#include "tables/workinglists.h"

namespace kb::gui {

TDI_funktion_sortierennachtags::TDI_funktion_sortierennachtags(QWidget* parent)
    : TSortseite("TDI_funktion_sortierennachtags", 1, parent) {
  setWindowTitle(funktionstitel("TDI_funktion_sortierennachtags"));
  inhalt()->addWidget(
      text(tr("Diese Funktion liest das gewählte Feld aus den Tags der Mediendateien aus und "
              "prüft auf Übereinstimmungen. Sind mehrere Mediendateien mit dem selben Tags "
              "vorhanden wird ein Unterverzeichnis mit diesem Namen erstellt. Die entsprechenden "
              "Mediendateien werden dann automatisch in dieses Verzeichnis verschoben."),
           this));
  auto* felder = new QGridLayout;
  auto* sortieren = new QLabel(tr("Sortieren nach:"), this);
  // The first field starts at artist, while the second field and the subfolder start at none, so
  // by default files are grouped by artist alone.
  ID3_sort1_ = feldliste("ID3_sort1", RSortFeld::artist, this);
  sortieren->setBuddy(ID3_sort1_);
  ID3_sort2_ = feldliste("ID3_sort2", RSortFeld::keins, this);
  felder->addWidget(sortieren, 0, 0);
  felder->addWidget(ID3_sort1_, 0, 1);
  felder->addWidget(new QLabel(" - ", this), 0, 2);
  felder->addWidget(ID3_sort2_, 0, 3);
  auto* unterverz = new QLabel(tr("zusätzlich Unterverzeichnis erzeugen"), this);
  ID3_sort_unterverz_ = feldliste("ID3_sort_unterverz", RSortFeld::keins, this);
  unterverz->setBuddy(ID3_sort_unterverz_);
  felder->addWidget(unterverz, 1, 0);
  felder->addWidget(ID3_sort_unterverz_, 1, 1);
  // Column 4 holds nothing and takes all spare width, which keeps the lists at their natural
  // widths on the left.
  felder->setColumnStretch(4, 1);
  inhalt()->addLayout(felder);
  finish("nachalbensortieren_start");
}

std::optional<RStartfehler> TDI_funktion_sortierennachtags::pruefen() {
  // Fresh options on each check, so nothing from an earlier check remains.
  optionen_ = RSortTagsOptionen();
  optionen_.feld1 = feld(ID3_sort1_);
  optionen_.feld2 = feld(ID3_sort2_);
  optionen_.unterfeld = feld(ID3_sort_unterverz_);
  optionen_.einzeln = einzeln();
  optionen_.basis = basis();
  optionen_.ersatz = settings().replacefilechar;
  std::optional<RStartfehler> fehler = pruefesorttags(ar_Dateien(), optionen_);
  // The edit is updated only after a passing check, and only while another folder is chosen.
  if (!fehler) setbasis(optionen_.basis);
  return fehler;
}

std::string TDI_funktion_sortierennachtags::startfrage() const {
  return kb::tr("Achtung: Diese Funktion benötigt etwas Zeit, wollen Sie jetzt beginnen ?");
}

RLaufergebnis TDI_funktion_sortierennachtags::ausfuehren(bool probelauf) {
  // The run works on a local copy of the checked options, and the lambda refers to that copy.
  const RSortTagsOptionen optionen = optionen_;
  return organisierlauf(lauf_sorttags, einstellungen(optionen), probelauf,
                        [&optionen](iDateioperationen& ops, TStatusModel& status) {
                          return sortierenachtags(ar_Dateien(), optionen, ops, status);
                        });
}

void registersortierennachtags() {
  pagehost::registerpage("TDI_funktion_sortierennachtags", [](QWidget* parent) {
    return new TDI_funktion_sortierennachtags(parent);
  });
}

}  // namespace kb::gui
