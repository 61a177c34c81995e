/*
 * Builds the page that collects the options for writing tags from file names: a scheme of four
 * fields joined by three separators, a fallback field, the album from the folder, fixed values
 * (album, genre, cover, rating with group, year) and how the tags are written. Each fixed-value
 * box is tied to its edits by koppeln, which greys them while the box is cleared and empties them
 * when it is cleared, while the ID3v2 boxes and the rating box correct one another in their
 * toggled handlers. pruefen reads every widget afresh into optionen_ and hands them to
 * pruefetagsausnamen. ausfuehren runs on a copy of what pruefen last stored, so pruefen has to run
 * first.
 */
#include "pages/tagsausnamen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "common/qtbridge.h"
#include "foundation/messages.h"
#include "foundation/settings.h"
#include "foundation/texts.h"
#include "pages/functiontable.h"
#include "pages/suchseite.h"
#include "tables/workinglists.h"
#include "tags/tagdefinitions.h"

namespace kb::gui {

namespace {

// The longest genre the drop-down takes.
constexpr int genrelaenge = 25;

}  // namespace

// Copies each name of id3genres into a QString and sorts case-insensitively, so "rock" and "Rock"
// land together whatever their case. The empty string is then put at index 0, so the drop-down can
// show no genre.
QStringList genreliste() {
  QStringList genres;
  for (std::string_view genre : id3genres) genres << qs(std::string(genre));
  std::sort(genres.begin(), genres.end(), [](const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
  });
  genres.prepend(QString());
  return genres;
}

// The input alternates names and pattern lists separated by '|', and it is read two parts at a
// time. For example, "Bilder|*.jpg; *.png" gives "Bilder (*.jpg *.png)", and several entries are
// joined with ";;", the separator Qt's file dialogs expect.
QString dateifilter(const QString& filter) {
  const QStringList teile = filter.split('|');
  QStringList eintraege;
  // The test i + 1 < size drops a trailing name that has no pattern part after it, so an odd count
  // of parts loses only its last part.
  for (qsizetype i = 0; i + 1 < teile.size(); i += 2) {
    QStringList muster;
    // Empty pieces between semicolons are skipped and each pattern is trimmed, so "*.jpg; *.jpeg;"
    // becomes "*.jpg *.jpeg".
    for (const QString& m : teile[i + 1].split(';', Qt::SkipEmptyParts)) muster << m.trimmed();
    eintraege << teile[i] + " (" + muster.join(' ') + ")";
  }
  return eintraege.join(";;");
}

TDI_funktion_tagsausdateinamen::TDI_funktion_tagsausdateinamen(QWidget* parent)
    : TOrganisierseite("TDI_funktion_tagsausdateinamen", parent) {
  setWindowTitle(funktionstitel("TDI_funktion_tagsausdateinamen"));
  // QFileDialog::getOpenFileName returns an empty string on cancel, and btnCoverwaehlenClick then
  // leaves the cover edit unchanged.
  coverwaehlen = [](QWidget* parent, const QString& filter) {
    // The names of the filters say enough; their patterns are not repeated after them.
    return QFileDialog::getOpenFileName(parent, QString(), QString(), filter, nullptr,
                                        QFileDialog::HideNameFilterDetails);
  };
  // A default-constructed options value supplies the initial field choices, separators and check
  // states, so the page's defaults follow RTagsAusNamenOptionen.
  const RTagsAusNamenOptionen vorgaben;
  inhalt()->addWidget(
      text(tr("Diese Funktion ermöglicht es den Dateinamen zu zerlegen und in die Tags "
              "einzutragen. Zusätzlich können weitere Tags mit festgelegten Werden bestückt "
              "werden."),
           this));

  // The file name and its scheme.
  auto* name = new QGroupBox(this);
  auto* n = new QVBoxLayout(name);
  id3ausdateiname_ = new QCheckBox(name);
  id3ausdateiname_->setObjectName("id3ausdateiname");
  umbruchzeile(id3ausdateiname_,
               tr("Dateinamen nach folgendem Schema zerlegten Dateinamen und in Tag eintragen:"),
               n);
  auto* schema = new QHBoxLayout;
  const char* separatornamen[] = {"Separator1", "separator2", "separator3"};
  // wahl_ has four lists and separator_ three, so a separator follows only the first three fields:
  // field1 sep1 field2 sep2 field3 sep3 field4.
  for (std::size_t k = 0; k < wahl_.size(); ++k) {
    wahl_[k] = feldliste(("wahl" + std::to_string(k + 1)).c_str(), vorgaben.felder[k], name);
    schema->addWidget(wahl_[k]);
    if (k < separator_.size()) {
      separator_[k] = zeichenfeld(separatornamen[k], qs(vorgaben.trenner[k]), name);
      schema->addWidget(separator_[k]);
    }
  }
  schema->addStretch();
  n->addLayout(schema);
  cbSeperatorennurgueltigwennLeerzeichen_ = new QCheckBox(name);
  cbSeperatorennurgueltigwennLeerzeichen_->setObjectName("cbSeperatorennurgueltigwennLeerzeichen");
  umbruchzeile(cbSeperatorennurgueltigwennLeerzeichen_,
               tr("Seperatoren nur gültig mit Leerzeichen davor und dahinter"), n);
  auto* sonst = new QHBoxLayout;
  auto* sonstlabel = new QLabel(
      tr("Wenn überhaupt kein Separator gefunden werden kann, Ergebniss speichern in "), name);
  sonstlabel->setWordWrap(true);
  // The field that receives the whole name when no separator is found in it.
  wahlsonst_ = feldliste("wahlsonst", vorgaben.sonst, name);
  sonstlabel->setBuddy(wahlsonst_);
  sonst->addWidget(sonstlabel, 1);
  sonst->addWidget(wahlsonst_);
  n->addLayout(sonst);
  inhalt()->addWidget(name);

  // The fixed values: a box and its edits in each line.
  auto* werte = new QGroupBox(this);
  auto* w = new QGridLayout(werte);
  verzalsalbumeintragen_ = new QCheckBox(werte);
  verzalsalbumeintragen_->setObjectName("verzalsalbumeintragen");
  auto* ordnerzeile = new QHBoxLayout;
  umbruchzeile(verzalsalbumeintragen_,
               tr("letzte Verzeichnisebene als Album eintragen (wenn CDxx / DISCxx dann "
                  "vorletzte Ebene)"),
               ordnerzeile);
  w->addLayout(ordnerzeile, 0, 0, 1, 3);

  // Creates a checkbox inside the fixed-values group with its text and object name, for the rows
  // below.
  const auto box = [werte](const QString& text, const char* objekt) {
    auto* b = new QCheckBox(text, werte);
    b->setObjectName(objekt);
    return b;
  };
  album_eintragen_ = box(tr("Album eintragen"), "album_eintragen");
  E_album_ = new QLineEdit(werte);
  E_album_->setObjectName("E_album");
  w->addWidget(album_eintragen_, 1, 0);
  w->addWidget(E_album_, 1, 1, 1, 2);

  genre_eintragen_ = box(tr("Genre eintragen"), "genre_eintragen");
  E_genre_ = new QComboBox(werte);
  E_genre_->setObjectName("E_genre");
  E_genre_->setEditable(true);
  // Typed text is used as the genre but never added to the list, and it is capped at genrelaenge
  // (25) characters. Index -1 starts the combo with no item chosen.
  E_genre_->setInsertPolicy(QComboBox::NoInsert);
  E_genre_->addItems(genreliste());
  E_genre_->lineEdit()->setMaxLength(genrelaenge);
  E_genre_->setCurrentIndex(-1);
  w->addWidget(genre_eintragen_, 2, 0);
  w->addWidget(E_genre_, 2, 1, 1, 2);

  Cover_eintragen_ = box(tr("Cover eintragen"), "Cover_eintragen");
  // The edit starts with the erstesbildimordner marker, which pruefen recognises as "first picture
  // in the folder".
  e_Cover_ = new QLineEdit(qs(std::string(erstesbildimordner)), werte);
  e_Cover_->setObjectName("e_Cover");
  auto* coverknoepfe = new QHBoxLayout;
  btnCoverAuto_ = new QPushButton(tr("erste im Ordner"), werte);
  btnCoverAuto_->setObjectName("btnCoverAuto");
  btnCoverwaehlen_ = new QPushButton(tr("wählen"), werte);
  btnCoverwaehlen_->setObjectName("btnCoverwaehlen");
  coverknoepfe->addWidget(e_Cover_, 1);
  coverknoepfe->addWidget(btnCoverAuto_);
  coverknoepfe->addWidget(btnCoverwaehlen_);
  w->addWidget(Cover_eintragen_, 3, 0);
  w->addLayout(coverknoepfe, 3, 1, 1, 2);

  // "Wertung" [1..5] "und Gruppe " [group] "eintragen".
  gruppewertung_eintragen_ = box(tr("Wertung"), "gruppewertung_eintragen");
  e_wertung_ = new QSpinBox(werte);
  e_wertung_->setObjectName("e_wertung");
  // The rating ranges from 1 to 5 and starts at 1, the same value koppeln restores when the box is
  // cleared.
  e_wertung_->setRange(1, 5);
  e_wertung_->setValue(1);
  e_gruppe_ = new QLineEdit(werte);
  e_gruppe_->setObjectName("e_gruppe");
  auto* wertungzeile = new QHBoxLayout;
  wertungzeile->addWidget(e_wertung_);
  auto* gruppelabel = new QLabel(tr("und Gruppe "), werte);
  gruppelabel->setBuddy(e_gruppe_);
  wertungzeile->addWidget(gruppelabel);
  wertungzeile->addWidget(e_gruppe_, 1);
  wertungzeile->addWidget(new QLabel(tr("eintragen"), werte));
  w->addWidget(gruppewertung_eintragen_, 4, 0);
  w->addLayout(wertungzeile, 4, 1, 1, 2);

  Jahr_eintragen_ = box(tr("Jahr"), "Jahr_eintragen");
  e_jahr_ = new QLineEdit(werte);
  e_jahr_->setObjectName("e_jahr");
  // The edit is as wide as eight zeros plus 16 pixels for the edit's own frame and margins.
  e_jahr_->setFixedWidth(e_jahr_->fontMetrics().horizontalAdvance("00000000") + 16);
  auto* jahrzeile = new QHBoxLayout;
  jahrzeile->addWidget(e_jahr_);
  jahrzeile->addWidget(new QLabel(tr("eintragen"), werte));
  jahrzeile->addStretch();
  w->addWidget(Jahr_eintragen_, 5, 0);
  w->addLayout(jahrzeile, 5, 1, 1, 2);
  // Only column 2 stretches, so the edits and button rows take the extra width while the boxes
  // keep theirs.
  w->setColumnStretch(2, 1);
  inhalt()->addWidget(werte);

  // How the tags are written.
  auto* schreiben = new QGroupBox(this);
  auto* s = new QVBoxLayout(schreiben);
  tagmerge_ = new QCheckBox(schreiben);
  tagmerge_->setObjectName("tagmerge");
  umbruchzeile(tagmerge_,
               tr("neue Informationen mit vorhandenen Tags zusammenführen (nur neue Felder "
                  "überschreiben)"),
               s);
  auto* v2 = new QHBoxLayout;
  id3v2erstellen_ = new QCheckBox(tr("zusätzlich ID3v2 Tag erzeugen"), schreiben);
  id3v2erstellen_->setObjectName("id3v2erstellen");
  id3v2loeschen_ = new QCheckBox(tr("ggf. vorhandene ID3v2-Tags entfernen"), schreiben);
  id3v2loeschen_->setObjectName("id3v2loeschen");
  v2->addWidget(id3v2erstellen_);
  v2->addSpacing(16);
  v2->addWidget(id3v2loeschen_);
  v2->addStretch();
  s->addLayout(v2);
  inhalt()->addWidget(schreiben);

  // The option boxes take their defaults before their toggled handlers are connected below.
  // Otherwise id3v2erstellenClick would run here and change id3v2loeschen_ from its default.
  id3ausdateiname_->setChecked(vorgaben.zerlegen);
  cbSeperatorennurgueltigwennLeerzeichen_->setChecked(vorgaben.nurmitleerzeichen);
  verzalsalbumeintragen_->setChecked(vorgaben.albumausordner);
  tagmerge_->setChecked(vorgaben.zusammenfuehren);
  id3v2erstellen_->setChecked(vorgaben.erweitert);
  id3v2loeschen_->setChecked(vorgaben.erweiterteweg);
  // The boxes of the fixed values start cleared with their edits greyed; the cover keeps its
  // source so that checking the box offers the first picture of the folder.
  koppeln(album_eintragen_, {E_album_}, [this] { E_album_->clear(); });
  koppeln(genre_eintragen_, {E_genre_}, [this] { E_genre_->setCurrentIndex(-1); });
  koppeln(Cover_eintragen_, {e_Cover_, btnCoverAuto_, btnCoverwaehlen_},
          [this] { e_Cover_->clear(); });
  // This handler is connected before koppeln's. When it unchecks the box because no ID3v2 tag is
  // written, koppeln's handler for the original toggle then reads the cleared state and keeps the
  // edits greyed.
  connect(gruppewertung_eintragen_, &QCheckBox::toggled, this,
          [this] { gruppewertung_eintragenClick(); });
  koppeln(gruppewertung_eintragen_, {e_wertung_, e_gruppe_}, [this] {
    e_wertung_->setValue(1);
    e_gruppe_->clear();
  });
  koppeln(Jahr_eintragen_, {e_jahr_}, [this] { e_jahr_->clear(); });
  // The two ID3v2 handlers set each other's box, so one click can run both of them in turn.
  connect(id3v2erstellen_, &QCheckBox::toggled, this, [this] { id3v2erstellenClick(); });
  connect(id3v2loeschen_, &QCheckBox::toggled, this, [this] { id3v2loeschenClick(); });
  connect(btnCoverAuto_, &QPushButton::clicked, this, [this] { btnCoverAutoClick(); });
  connect(btnCoverwaehlen_, &QPushButton::clicked, this, [this] { btnCoverwaehlenClick(); });
  knoepfe("id3nachtragen_start");
}

// Greys the edits once from the box's current state, then again on every toggle. The felder and
// leeren arguments are copied into the lambda, so they outlive this call.
void TDI_funktion_tagsausdateinamen::koppeln(QCheckBox* box, std::vector<QWidget*> felder,
                                             std::function<void()> leeren) {
  const auto umschalten = [this, box, felder, leeren] {
    // The box's state, not the signal's: a handler before this one may have taken it back.
    const bool an = box->isChecked();
    for (QWidget* feld : felder) grauen(feld, !an);
    // The genre combo goes back to no item on every toggle, checked or cleared. The other boxes
    // run their leeren only when they are cleared.
    if (box == genre_eintragen_)
      E_genre_->setCurrentIndex(-1);
    else if (!an)
      leeren();
  };
  for (QWidget* feld : felder) grauen(feld, !box->isChecked());
  connect(box, &QCheckBox::toggled, this, umschalten);
}

// The two ID3v2 boxes are kept opposite: checking "create" clears "remove", and clearing "create"
// checks "remove". Through that box's handler, rating and group are then cleared as well.
void TDI_funktion_tagsausdateinamen::id3v2erstellenClick() {
  id3v2loeschen_->setChecked(!id3v2erstellen_->isChecked());
  if (!id3v2erstellen_->isChecked()) gruppewertung_eintragen_->setChecked(false);
}

// With "create" checked, checking "remove" is reverted at once. Otherwise "remove" stays as set
// and rating and group are cleared.
void TDI_funktion_tagsausdateinamen::id3v2loeschenClick() {
  // Removing the advanced tag only makes sense while none is written.
  if (id3v2erstellen_->isChecked())
    id3v2loeschen_->setChecked(false);
  else
    gruppewertung_eintragen_->setChecked(false);
}

// Unchecking here emits toggled(false) again, so koppeln greys and resets the rating and group
// edits.
void TDI_funktion_tagsausdateinamen::gruppewertung_eintragenClick() {
  // Rating and group exist only in the advanced tag.
  if (gruppewertung_eintragen_->isChecked() && !id3v2erstellen_->isChecked())
    gruppewertung_eintragen_->setChecked(false);
}

// Only the cover source is reset to the marker. Whether the cover is written still depends on
// Cover_eintragen_.
void TDI_funktion_tagsausdateinamen::btnCoverAutoClick() {
  e_Cover_->setText(qs(std::string(erstesbildimordner)));
  messages().information(kb::tr("Die Autocover Funktion übernimmt die erste gefundene "
                                "Bilddatei im Ordner der Mediendatei als Cover.") +
                         std::string(CR) +
                         kb::tr("Alternativ können Sie auch einen Dateinamen angeben (z.B. "
                                "Cover.jpg)"));
}

// The first filter entry becomes "Coverbild (*.jpg *.jpeg *.png *.bmp)". A cancelled dialog leaves
// the current text unchanged.
void TDI_funktion_tagsausdateinamen::btnCoverwaehlenClick() {
  const QString datei = coverwaehlen(
      this, dateifilter(tr("Coverbild|*.jpg; *.jpeg; *.png; *.bmp|JPEG-Grafikdatei "
                           "(*.jpg)|*.jpg; *.jpeg|Portable Network Graphics (*.png)|*.png|Bitmaps "
                           "(*.bmp)|*.bmp")));
  if (!datei.isEmpty()) e_Cover_->setText(datei);
}

// Resets optionen_ to its defaults and fills it from the widgets, so nothing from an earlier check
// survives. The result of pruefetagsausnamen (a start error or none) decides whether the run may
// begin.
std::optional<RStartfehler> TDI_funktion_tagsausdateinamen::pruefen() {
  optionen_ = RTagsAusNamenOptionen();
  optionen_.zerlegen = id3ausdateiname_->isChecked();
  for (std::size_t k = 0; k < wahl_.size(); ++k) optionen_.felder[k] = feld(wahl_[k]);
  for (std::size_t k = 0; k < separator_.size(); ++k)
    optionen_.trenner[k] = ss(separator_[k]->text());
  optionen_.nurmitleerzeichen = cbSeperatorennurgueltigwennLeerzeichen_->isChecked();
  optionen_.sonst = feld(wahlsonst_);
  optionen_.albumausordner = verzalsalbumeintragen_->isChecked();
  // An unchecked box or an empty text gives no value, so a checked album box with an empty edit
  // writes no album. The text is not trimmed, so a lone space still counts as a value.
  const auto wert = [](const QCheckBox* box, const QString& text) -> std::optional<std::string> {
    if (!box->isChecked() || text.isEmpty()) return std::nullopt;
    return ss(text);
  };
  optionen_.album = wert(album_eintragen_, E_album_->text());
  optionen_.jahr = wert(Jahr_eintragen_, e_jahr_->text());
  optionen_.genre = wert(genre_eintragen_, E_genre_->currentText());
  // Rating and group are set only together and only when their box is checked, and the group may
  // be an empty string.
  if (gruppewertung_eintragen_->isChecked()) {
    optionen_.wertung = e_wertung_->value();
    optionen_.gruppe = ss(e_gruppe_->text());
  }
  if (Cover_eintragen_->isChecked()) {
    const QString cover = e_Cover_->text();
    // The first picture of the folder, however its source was typed.
    optionen_.cover = cover.trimmed().toLower() == qs(std::string(erstesbildimordner))
                          ? std::string(erstesbildimordner)
                          : ss(cover);
  }
  optionen_.zusammenfuehren = tagmerge_->isChecked();
  optionen_.erweitert = id3v2erstellen_->isChecked();
  optionen_.erweiterteweg = id3v2loeschen_->isChecked();
  // The Unicode choice is not on this page. It comes from the program settings at the moment of
  // the check.
  optionen_.unicode = settings().unicodetagserzeugen;
  return pruefetagsausnamen(ar_Dateien(), optionen_);
}

std::string TDI_funktion_tagsausdateinamen::startfrage() const {
  return kb::tr("Wollen die gewählte Funktion jetzt starten?");
}

// Copies the options that pruefen last stored. The run's lambda captures that copy by reference.
RLaufergebnis TDI_funktion_tagsausdateinamen::ausfuehren(bool probelauf) {
  const RTagsAusNamenOptionen optionen = optionen_;
  return organisierlauf(lauf_tagsausnamen, einstellungen(optionen), probelauf,
                        [&optionen](iDateioperationen& ops, TStatusModel& status) {
                          return tagsausdateinamen(ar_Dateien(), optionen, ops, status);
                        });
}

// Registers a factory under the page's name, so the host can create the page on demand.
void registertagsausdateinamen() {
  pagehost::registerpage("TDI_funktion_tagsausdateinamen", [](QWidget* parent) {
    return new TDI_funktion_tagsausdateinamen(parent);
  });
}

}  // namespace kb::gui
