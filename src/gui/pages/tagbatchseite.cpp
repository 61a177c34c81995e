/*
 * Builds the page that copies or removes whole ID3 tags and covers, or applies one operation to a
 * single field, and checks and runs it. The upper group holds six independent boxes. The lower
 * group holds a box and three lists for source field, operation and target field, all of which
 * start with no choice. Choosing the delete operation clears and disables the target list. pruefen
 * reads every control and two settings into a fresh RTagsBatchOptionen and checks it against
 * ar_Dateien(); ausfuehren runs tagsbatch on a copy of those options.
 */
#include "pages/tagbatchseite.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "foundation/settings.h"
#include "foundation/texts.h"
#include "pages/functiontable.h"
#include "pages/suchseite.h"
#include "tables/workinglists.h"

namespace kb::gui {

namespace {

// A list without a choice (index -1) is none; the entries are in the order of the enum.
template <typename T>
std::optional<T> wahl(const QComboBox* liste) {
  // A list with nothing chosen gives nullopt rather than a cast -1, so the options can tell
  // "nothing chosen" apart from the first enum value.
  if (liste->currentIndex() < 0) return std::nullopt;
  // The index becomes the enum value directly, so reordering either the entries or the enumerators
  // changes what a choice means. With entries in enum order, index 2 of the operation list,
  // "verschieben in", is the third enumerator.
  return static_cast<T>(liste->currentIndex());
}

QComboBox* liste(const char* name, const QStringList& eintraege, QWidget* parent) {
  auto* l = new QComboBox(parent);
  l->setObjectName(name);
  l->addItems(eintraege);
  // At index -1 the list shows empty until the user picks an entry, and wahl reads that state as
  // no choice.
  l->setCurrentIndex(-1);
  return l;
}

}  // namespace

TDI_funktion_tagskopierenentfernen::TDI_funktion_tagskopierenentfernen(QWidget* parent)
    : TOrganisierseite("TDI_funktion_tagskopierenentfernen", parent) {
  setWindowTitle(funktionstitel("TDI_funktion_tagskopierenentfernen"));
  inhalt()->addWidget(text(tr("Diese Funktion ermöglicht es den ganzen Tag oder auch einzelne "
                              "Tags zu kopieren oder zu entfernen."),
                           this));

  // Each box is named for lookup and appended to the given layout in the order of the calls.
  const auto box = [](const QString& caption, const char* name, QWidget* parent,
                      QBoxLayout* layout) {
    auto* b = new QCheckBox(caption, parent);
    b->setObjectName(name);
    layout->addWidget(b);
    return b;
  };
  auto* ganz = new QGroupBox(this);
  auto* g = new QVBoxLayout(ganz);
  tk_1to2_ = box(tr("ID3v1 Tag (wenn vorhanden) vollständig in den ID3v2 Tag kopieren"), "tk_1to2",
                 ganz, g);
  tk_2to1_ = box(tr("ID3v2 Tag (wenn vorhanden) vollständig in den ID3v1 Tag kopieren"), "tk_2to1",
                 ganz, g);
  tk_1kill_ = box(tr("ID3v1 Tag löschen"), "tk_1kill", ganz, g);
  tk_2kill_ = box(tr("ID3v2 Tag löschen"), "tk_2kill", ganz, g);
  tk_coverexport_ =
      box(tr("Cover exportieren und als Bilddatei abspeichern"), "tk_coverexport", ganz, g);
  tk_Coverkill_ = box(tr("Cover löschen"), "tk_Coverkill", ganz, g);
  inhalt()->addWidget(ganz);

  auto* einzeln = new QGroupBox(this);
  auto* e = new QVBoxLayout(einzeln);
  auto* label = new QLabel(tr("Vorgang für ein einzelnes Tag: (ID3v1 und ID3v2)"), einzeln);
  label->setObjectName("lbl_einzeltag");
  e->addWidget(label);
  auto* zeile = new QHBoxLayout;
  tk_einzeltag_ = new QCheckBox(tr("Tag"), einzeln);
  tk_einzeltag_->setObjectName("tk_einzeltag");
  // The field names as the other organising pages show them.
  const QStringList felder = {TOrganisierseite::tr("Track"),    TOrganisierseite::tr("Titel"),
                              TOrganisierseite::tr("Artist"),   TOrganisierseite::tr("Album"),
                              TOrganisierseite::tr("Jahr"),     TOrganisierseite::tr("Genre"),
                              TOrganisierseite::tr("Kommentar")};
  // The source and target lists share the same seven entries, so the same index means the same
  // field in both and, through wahl, the same RBatchFeld.
  tk_einzeltag_vontag_ = liste("tk_einzeltag_vontag", felder, einzeln);
  tk_einzeltag_funktion_ =
      liste("tk_einzeltag_funktion",
            {tr("löschen"), tr("kopieren in"), tr("verschieben in"), tr("tauschen mit")}, einzeln);
  tk_einzeltag_nachtag_ = liste("tk_einzeltag_nachtag", felder, einzeln);
  // The three lists have no labels of their own, so accessible names tell them apart.
  tk_einzeltag_vontag_->setAccessibleName(tr("Quelle"));
  tk_einzeltag_funktion_->setAccessibleName(tr("Vorgang"));
  tk_einzeltag_nachtag_->setAccessibleName(tr("Ziel"));
  zeile->addWidget(tk_einzeltag_);
  zeile->addWidget(tk_einzeltag_vontag_);
  zeile->addWidget(tk_einzeltag_funktion_);
  zeile->addWidget(tk_einzeltag_nachtag_);
  zeile->addStretch();
  e->addLayout(zeile);
  inhalt()->addWidget(einzeln);

  // Fires on every index change, including a reset to -1.
  connect(tk_einzeltag_funktion_, &QComboBox::currentIndexChanged, this,
          [this] { tk_einzeltag_funktionChange(); });
  // The buttons come after both groups.
  knoepfe("tagskopieren_start");
}

void TDI_funktion_tagskopierenentfernen::tk_einzeltag_funktionChange() {
  // With no operation chosen, wahl gives nullopt, which does not equal loeschen, so the target
  // list stays enabled.
  const bool loeschen = wahl<RBatchVorgang>(tk_einzeltag_funktion_) == RBatchVorgang::loeschen;
  // The target is cleared before it is disabled because pruefen reads the target list even when it
  // is disabled. Without the reset, a stale target would reach the options.
  if (loeschen) tk_einzeltag_nachtag_->setCurrentIndex(-1);
  tk_einzeltag_nachtag_->setEnabled(!loeschen);
}

std::optional<RStartfehler> TDI_funktion_tagskopierenentfernen::pruefen() {
  optionen_ = RTagsBatchOptionen();
  optionen_.v1nachv2 = tk_1to2_->isChecked();
  optionen_.v2nachv1 = tk_2to1_->isChecked();
  optionen_.v1weg = tk_1kill_->isChecked();
  optionen_.v2weg = tk_2kill_->isChecked();
  optionen_.coverexport = tk_coverexport_->isChecked();
  optionen_.coverweg = tk_Coverkill_->isChecked();
  // The single-field box and its three choices are read independently of one another, and any list
  // left unchosen stays nullopt here.
  optionen_.einzeltag = tk_einzeltag_->isChecked();
  optionen_.quelle = wahl<RBatchFeld>(tk_einzeltag_vontag_);
  optionen_.vorgang = wahl<RBatchVorgang>(tk_einzeltag_funktion_);
  optionen_.ziel = wahl<RBatchFeld>(tk_einzeltag_nachtag_);
  // Both settings are copied in at check time, so changing them after the check does not alter
  // these options.
  optionen_.unicode = settings().unicodetagserzeugen;
  optionen_.ersatz = settings().replacefilechar;
  return pruefetagsbatch(ar_Dateien(), optionen_);
}

std::string TDI_funktion_tagskopierenentfernen::startfrage() const {
  return kb::tr("Wollen Sie jetzt wirklich beginnen?");
}

RLaufergebnis TDI_funktion_tagskopierenentfernen::ausfuehren(bool probelauf) {
  // The run works on a local copy of the checked options, and the lambda refers to that copy.
  const RTagsBatchOptionen optionen = optionen_;
  return organisierlauf(lauf_tagsbatch, einstellungen(optionen), probelauf,
                        [&optionen](iDateioperationen& ops, TStatusModel& status) {
                          return tagsbatch(ar_Dateien(), optionen, ops, status);
                        });
}

void registertagskopierenentfernen() {
  pagehost::registerpage("TDI_funktion_tagskopierenentfernen", [](QWidget* parent) {
    return new TDI_funktion_tagskopierenentfernen(parent);
  });
}

}  // namespace kb::gui
