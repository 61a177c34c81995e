/*
 * Builds the page that edits file names or tags by a scheme of numbered steps, and turns its
 * controls into RSchemaOptionen. The constructor creates each step's parameter widgets and lays
 * the steps out in two columns of one grid, storing each step's check box in due_ by step number.
 * It then adds the target list and the write-back option. schema reads the ticked steps into an
 * RSchema. The test button applies that scheme to a typed sample name, while pruefen stores it
 * with the target and settings in optionen_ for ausfuehren, which runs the engine through
 * organisierlauf.
 */
#include "pages/schemaseite.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>
#include <vector>

#include "common/qtbridge.h"
#include "foundation/messages.h"
#include "foundation/settings.h"
#include "foundation/texts.h"
#include "pages/functiontable.h"
#include "pages/suchseite.h"
#include "tables/workinglists.h"

namespace kb::gui {

namespace {

using Seite = TDI_funktion_dateinamentagsbearbeiten;

// A list the user only chooses from; the first entry is the default.
QComboBox* festeliste(const char* name, const QStringList& eintraege, QWidget* parent) {
  auto* liste = new QComboBox(parent);
  liste->setObjectName(name);
  liste->addItems(eintraege);
  // Index 0 is current, so an untouched list yields its first entry.
  liste->setCurrentIndex(0);
  return liste;
}

// One character, typed or taken from the suggestions.
QComboBox* zeichenwahl(const char* name, const QStringList& vorschlaege, const QString& vorgabe,
                       QWidget* parent) {
  auto* liste = new QComboBox(parent);
  liste->setObjectName(name);
  liste->setEditable(true);
  // NoInsert keeps typed characters out of the suggestion list, so the list stays the same between
  // uses.
  liste->setInsertPolicy(QComboBox::NoInsert);
  liste->addItems(vorschlaege);
  // The limit sits on the list's edit, where the typing happens.
  liste->lineEdit()->setMaxLength(1);
  liste->lineEdit()->setAlignment(Qt::AlignCenter);
  liste->setCurrentText(vorgabe);
  liste->setMinimumContentsLength(1);
  // With a minimum content length of 1, the list is only as wide as one character and its arrow.
  liste->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  return liste;
}

QLineEdit* freitext(const char* name, QWidget* parent) {
  auto* feld = new QLineEdit(parent);
  feld->setObjectName(name);
  // At least four wide letters plus 12 pixels; the rows give free texts the spare width as well.
  feld->setMinimumWidth(feld->fontMetrics().horizontalAdvance("WWWW") + 12);
  return feld;
}

QSpinBox* zahl(const char* name, int von, int bis, int vorgabe, QWidget* parent) {
  auto* feld = new QSpinBox(parent);
  feld->setObjectName(name);
  feld->setRange(von, bis);
  feld->setValue(vorgabe);
  return feld;
}

// "A<>a": letter case ignored, as the hint says.
QCheckBox* grossklein(const char* name, QWidget* parent) {
  auto* box = new QCheckBox(Seite::tr("A<>a"), parent);
  box->setObjectName(name);
  box->setToolTip(Seite::tr("Groß- Kleinschreibung ignorieren"));
  // Ticked by default, so comparisons ignore case unless the user clears it.
  box->setChecked(true);
  return box;
}

RWelche welche(const QComboBox* liste) {
  // Maps the first/last/each lists: index 1 gives the last, 2 each, and 0 or -1 (no item) the
  // first.
  switch (liste->currentIndex()) {
    case 1:
      return RWelche::letzte;
    case 2:
      return RWelche::jede;
    default:
      return RWelche::erste;
  }
}

}  // namespace

TDI_funktion_dateinamentagsbearbeiten::TDI_funktion_dateinamentagsbearbeiten(QWidget* parent)
    : TOrganisierseite("TDI_funktion_dateinamentagsbearbeiten", parent) {
  setWindowTitle(funktionstitel("TDI_funktion_dateinamentagsbearbeiten"));
  inhalt()->addWidget(text(tr("Diese Funktion ermöglicht das automatisierte Modifizieren von "
                              "Dateinamen und Tags nach festgelegtem Schema."),
                           this));

  auto* schritte = new QGroupBox(this);
  const QStringList ersteletztejede = {tr("erste"), tr("letzte"), tr("jede")};
  due1a_ = festeliste("DUE_1a", {tr("erstes"), tr("letztes"), tr("jedes")}, schritte);
  due1b_ = zeichenwahl("DUE_1b", {"-", "_", ",", "."}, "_", schritte);
  due1c_ = zeichenwahl("DUE_1c", {"-", "_", ",", "."}, "-", schritte);
  due1d_ = grossklein("DUE_1d", schritte);
  due2a_ = freitext("DUE_2a", schritte);
  due2b_ = freitext("DUE_2b", schritte);
  due2c_ = grossklein("DUE_2c", schritte);
  due3a_ = zeichenwahl("DUE_3a", {"-", "_"}, "-", schritte);
  due17a_ = freitext("DUE_17a", schritte);
  due17b_ = freitext("DUE_17b", schritte);
  due4a_ = festeliste("DUE_4a", {tr("bis"), tr("ab")}, schritte);
  due6a_ = festeliste("DUE_6a", ersteletztejede, schritte);
  due6c_ = festeliste("DUE_6c", {tr("addiere"), tr("subtr.")}, schritte);
  due6b_ = zahl("DUE_6b", 1, 65000, 1, schritte);
  due5a_ = festeliste("DUE_5a", ersteletztejede, schritte);
  due5b_ = zahl("DUE_5b", 1, 9, 2, schritte);
  due16a_ = festeliste("DUE_16a", ersteletztejede, schritte);
  due7a_ = festeliste("DUE_7a", {tr("Nummern"), tr("leere Klammern"), tr("alles")}, schritte);
  due7b_ = festeliste("DUE_7b", {tr("vorn"), tr("generell")}, schritte);
  due9a_ = zeichenwahl("DUE_9a", {" ", "-", "_", ",", "."}, "-", schritte);
  due10a_ = festeliste("DUE_10a",
                       {tr("erstes Wort groß beginnen"), tr("jedes Wort groß beginnen"),
                        tr("alles großschreiben"), tr("alles kleinschreiben")},
                       schritte);
  due11a_ = festeliste("DUE_11a", {tr("vorn"), tr("hinten")}, schritte);
  due11b_ = freitext("DUE_11b", schritte);
  // Position 0 is allowed for inserting, while deleting starts at character 1.
  due13a_ = zahl("DUE_13a", 0, 99, 1, schritte);
  due13b_ = freitext("DUE_13b", schritte);
  due12a_ = zahl("DUE_12a", 1, 99, 1, schritte);
  // due12b_ is the narrow one-character edit; the row layout below treats it apart from the free
  // texts.
  due12b_ = zeichenfeld("DUE_12b", QString(), schritte);

  // Labels and parameters of each row, in the order they stand; a free text takes the room left.
  struct RTeil {
    QString wort;  // a label, or
    QWidget* feld = nullptr;
    // The implicit constructors from a text or a widget let each row below mix labels and
    // parameters in one brace list.
    RTeil(const QString& w) : wort(w) {}
    RTeil(QWidget* f) : feld(f) {}
  };
  struct RZeile {
    int schritt;
    std::vector<RTeil> teile;
  };
  // The order in which the steps apply: the left column from top to bottom, then the right.
  const RZeile links[] = {
      {1, {tr("Ersetze"), due1a_, due1b_, tr("durch"), due1c_, due1d_}},
      {2, {tr("Ersetze"), due2a_, tr("durch"), due2b_, due2c_}},
      {3, {tr("Trenner (wenn erkannt) ersetzen durch"), due3a_}},
      {17, {tr("Entferne von"), due17a_, tr("bis"), due17b_}},
      {4, {tr("Entferne"), due4a_, tr("Nummer (wenn vorhanden)")}},
      {6, {due6a_, tr("Nummern"), due6c_, due6b_}},
      {5, {due5a_, tr("Nummern"), due5b_, tr("-stellig")}},
      {16, {tr("Entferne"), due16a_, tr("Nummer")}},
      {7, {tr("Entklammere"), due7a_, due7b_}},
  };
  const RZeile rechts[] = {
      {8, {tr("aufeinanderfolgende Leerzeichen entfernen")}},
      {9, {tr("Füge vor jedem Großbuchstaben ein"), due9a_}},
      {10, {due10a_}},
      {11, {tr("Füge hinzu"), due11a_, due11b_}},
      {13, {tr("Füge ein nach Zeichen Nr."), due13a_, due13b_}},
      {12, {tr("Lösche Zeichen Nr."), due12a_, tr("wenn"), due12b_}},
      {14, {tr("erstes und letztes Elemente tauschen (Trenner)")}},
      {15, {tr("Werbung (Weblink) entfernen")}},
  };
  // One grid for both columns, so that the rows of the two stand at the same heights.
  auto* raster = new QGridLayout(schritte);
  raster->setContentsMargins(6, 6, 6, 6);
  raster->setHorizontalSpacing(4);
  const auto spalte = [&](const auto& zeilen, int s) {
    int reihe = 0;
    for (const RZeile& z : zeilen) {
      auto* box = new QCheckBox(schritte);
      box->setObjectName(QString("DUE_%1").arg(z.schritt));
      // due_ is indexed by step number, not by row, so an(n) finds step n wherever its row stands.
      due_[static_cast<std::size_t>(z.schritt)] = box;
      auto* zeile = new QHBoxLayout;
      zeile->setSpacing(3);
      QStringList name;
      bool gedehnt = false;
      for (const RTeil& t : z.teile) {
        if (t.feld == nullptr) {
          // The first words of a row serve as the box's text: a click on them ticks it.
          zeile->addWidget(name.isEmpty() ? knopftext(box, t.wort) : new QLabel(t.wort, schritte));
          // Every word of the row joins the accessible name, not only the first.
          name << t.wort;
          continue;
        }
        // A QLineEdit other than due12b_ is a free text and gets stretch 1; the zeichenwahl lists
        // are combo boxes and keep their width.
        const bool frei = qobject_cast<QLineEdit*>(t.feld) != nullptr && t.feld != due12b_;
        zeile->addWidget(t.feld, frei ? 1 : 0);
        gedehnt = gedehnt || frei;
      }
      // Rows without a free text end in a stretch, keeping their controls to the left.
      if (!gedehnt) zeile->addStretch(1);
      // The box has no caption of its own: its row names it.
      box->setAccessibleName(name.isEmpty() ? due10a_->currentText() : name.join(' '));
      // The box goes in column s and its row in s + 1: columns 0 and 1 for the left steps, 3 and 4
      // for the right, with column 2 kept at least 8 pixels wide as a gap.
      raster->addWidget(box, reihe, s);
      raster->addLayout(zeile, reihe, s + 1);
      ++reihe;
    }
  };
  spalte(links, 0);
  spalte(rechts, 3);
  raster->setColumnMinimumWidth(2, 8);
  raster->setColumnStretch(1, 1);
  raster->setColumnStretch(4, 1);
  // The row below the longer left column (9 rows) takes the spare height, keeping the steps at the
  // top.
  raster->setRowStretch(static_cast<int>(std::size(links)), 1);
  inhalt()->addWidget(schritte);

  // The target and whether unchanged tags are written.
  auto* ziel = new QHBoxLayout;
  auto* ausfuehren = new QLabel(tr("Funktion ausführen, "), this);
  auswahl_ = festeliste("DUE_auswahl",
                        {tr("Dateiname"), tr("Tag \"Titel\""), tr("Tag \"Artist\""),
                         tr("Tag \"Album\""), tr("Tag \"Kommentar\"")},
                        this);
  ausfuehren->setBuddy(auswahl_);
  ziel->addWidget(ausfuehren);
  ziel->addWidget(auswahl_);
  ziel->addWidget(new QLabel(tr("ändern wie eingestellt"), this));
  ziel->addStretch(1);
  inhalt()->addLayout(ziel);
  immerrueckschreiben_ = new QCheckBox(tr("auch unveränderte Tags rückschreiben"), this);
  immerrueckschreiben_->setObjectName("c_immerrueckschreiben");
  inhalt()->addWidget(immerrueckschreiben_);

  QHBoxLayout* knopfzeile = knoepfe("Dateinamenbearbeiten_start");
  auto* testen = new QPushButton(tr(" Testen"), this);
  testen->setObjectName("Dateinamenbearbeiten_test");
  testen->setToolTip(tr("Wendet das Schema auf einen Beispielnamen an"));
  // Before the stretch that ends the row.
  knopfzeile->insertWidget(knopfzeile->count() - 1, testen);
  connect(testen, &QPushButton::clicked, this, [this] { Dateinamenbearbeiten_testClick(); });

  // Slots of due_ that no row filled are skipped; every step starts unticked.
  for (QCheckBox* box : due_)
    if (box != nullptr) box->setChecked(false);
  connect(auswahl_, &QComboBox::currentIndexChanged, this, [this] { DUE_auswahlChange(); });
  // Run once so the write-back box starts in the state of the first target, the file name:
  // unticked and disabled.
  DUE_auswahlChange();
}

void TDI_funktion_dateinamentagsbearbeiten::DUE_auswahlChange() {
  // A file name has no tag to write back.
  const bool dateiname = auswahl_->currentIndex() <= 0;
  if (dateiname) immerrueckschreiben_->setChecked(false);
  immerrueckschreiben_->setEnabled(!dateiname);
}

bool TDI_funktion_dateinamentagsbearbeiten::an(int schritt) const {
  // Precondition: schritt is the step number of a row above (1 to 17); other numbers reach a slot
  // no row filled.
  return due_[static_cast<std::size_t>(schritt)]->isChecked();
}

RSchema TDI_funktion_dateinamentagsbearbeiten::schema() const {
  // The texts go as typed: the scheme itself leaves a step without its text alone.
  RSchema s;
  // Each step fills its part only when ticked; unticked parts stay as a fresh RSchema has them,
  // except the plain flags of steps 8, 14 and 15, which are set either way.
  if (an(1))
    s.zeichenersetzen = RSchema::RZeichenersetzen{welche(due1a_), ss(due1b_->currentText()),
                                                  ss(due1c_->currentText()), due1d_->isChecked()};
  if (an(2))
    s.textersetzen =
        RSchema::RTextersetzen{ss(due2a_->text()), ss(due2b_->text()), due2c_->isChecked()};
  if (an(3)) s.trennerersetzen = ss(due3a_->currentText());
  if (an(17)) s.vonbis = RSchema::RVonbis{ss(due17a_->text()), ss(due17b_->text())};
  // Index 1 of due4a_ ("ab") gives ab; "bis" and no item give bis.
  if (an(4))
    s.nummerteil =
        due4a_->currentIndex() == 1 ? RSchema::RNummerteil::ab : RSchema::RNummerteil::bis;
  if (an(6))
    s.rechnen = RSchema::RRechnen{welche(due6a_), due6c_->currentIndex() == 1, due6b_->value()};
  if (an(5)) s.stellen = RSchema::RStellen{welche(due5a_), due5b_->value()};
  if (an(16)) s.nummerweg = welche(due16a_);
  if (an(7)) {
    const int art = due7a_->currentIndex();
    // Index 1 gives empty brackets, 2 everything, and anything else numbers; the flag is true for
    // "vorn" and for no item, false only for "generell".
    s.klammern = RSchema::RKlammern{art == 1   ? RSchema::RKlammerart::leer
                                    : art == 2 ? RSchema::RKlammerart::alles
                                               : RSchema::RKlammerart::nummern,
                                    due7b_->currentIndex() != 1};
  }
  s.leerzeichen = an(8);
  if (an(9)) s.vorgrossbuchstaben = ss(due9a_->currentText());
  if (an(10)) {
    const RSchema::RSchreibung arten[] = {RSchema::RSchreibung::ersteswort,
                                          RSchema::RSchreibung::jedeswort,
                                          RSchema::RSchreibung::gross, RSchema::RSchreibung::klein};
    // clamp keeps -1 from indexing before the table and maps it to ersteswort.
    s.schreibung = arten[std::clamp(due10a_->currentIndex(), 0, 3)];
  }
  // The flag is true when "hinten" (index 1) is chosen.
  if (an(11)) s.hinzu = RSchema::RHinzu{due11a_->currentIndex() == 1, ss(due11b_->text())};
  if (an(13)) s.einfuegen = RSchema::REinfuegen{due13a_->value(), ss(due13b_->text())};
  if (an(12)) s.loeschen = RSchema::RLoeschen{due12a_->value(), ss(due12b_->text())};
  s.tauschen = an(14);
  s.werbung = an(15);
  return s;
}

void TDI_funktion_dateinamentagsbearbeiten::Dateinamenbearbeiten_testClick() {
  bool ok = false;
  // A sample name, the same in every language.
  const QString eingabe = QInputDialog::getText(
      this, tr("Bitte neue Abfrageposition eingeben:"),
      tr("Bitte Testdateiname eingeben (muss nicht existieren)"), QLineEdit::Normal,
      "(01) - [Testartist] _ (02) _ Testtitel - 03{}", &ok);
  // A cancelled dialog leaves ok false, and nothing is tested.
  if (!ok) return;
  // The whole text as entered, extension and all.
  const std::optional<std::string> ergebnis = schemaanwenden(ss(eingabe), schema());
  // An empty result means the scheme could not be applied; the warning is filled with an empty
  // detail.
  if (ergebnis)
    messages().information(kb::tr("Dateiname ändern von auf:") + std::string(LFCR) + ss(eingabe) +
                           std::string(LFCR) + *ergebnis);
  else
    messages().warning(formattext(kb::tr("Fehler beim Ändern des Dateinamens! (%s)"), {""}));
}

std::optional<RStartfehler> TDI_funktion_dateinamentagsbearbeiten::pruefen() {
  optionen_ = RSchemaOptionen();
  optionen_.schema = schema();
  const RSchemaziel ziele[] = {RSchemaziel::dateiname, RSchemaziel::titel, RSchemaziel::artist,
                               RSchemaziel::album, RSchemaziel::kommentar};
  // The targets follow the order of auswahl_'s entries; clamp turns -1 into the file name.
  optionen_.ziel = ziele[std::clamp(auswahl_->currentIndex(), 0, 4)];
  optionen_.immerschreiben = immerrueckschreiben_->isChecked();
  optionen_.ersatz = settings().replacefilechar;
  optionen_.unicode = settings().unicodetagserzeugen;
  return pruefeschema(ar_Dateien());
}

std::string TDI_funktion_dateinamentagsbearbeiten::startfrage() const {
  return kb::tr("Wollen die gewählte Funktion jetzt starten?");
}

RLaufergebnis TDI_funktion_dateinamentagsbearbeiten::ausfuehren(bool probelauf) {
  // The lambda captures this local copy by reference, so it must not outlive this call.
  const RSchemaOptionen optionen = optionen_;
  return organisierlauf(lauf_schema, einstellungen(optionen), probelauf,
                        [&optionen](iDateioperationen& ops, TStatusModel& status) {
                          return schemabearbeiten(ar_Dateien(), optionen, ops, status);
                        });
}

void registerdateinamentagsbearbeiten() {
  // Registered under the same page class the base constructor receives.
  pagehost::registerpage("TDI_funktion_dateinamentagsbearbeiten", [](QWidget* parent) {
    return new TDI_funktion_dateinamentagsbearbeiten(parent);
  });
}

}  // namespace kb::gui
