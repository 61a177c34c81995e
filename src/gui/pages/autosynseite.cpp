/*
 * Runs the inventory synchronisation between two media collections in three stages. First an
 * inventory file is created or picked for each collection. Next a missing list for either
 * direction is computed from the two files. Last a missing list is loaded, browsed one folder
 * level at a time, and the files of the marked folders are copied to a target. Creating an
 * inventory leaves this page for the folder selection: the request is parked in the assistant page
 * value "autosyn_aktion" and taken up by aktionstimer_ in a newly constructed instance. The
 * inventory and missing-list runs go through bestandlauf() with hooks that report to pagehost,
 * while copying runs inside kopieren with a status dialog. fehlbestand_ holds the loaded list and
 * ebene_ the level in view.
 */
#include "pages/autosynseite.h"

#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>
#include <vector>

#include "common/qtbridge.h"
#include "common/statusframe.h"
#include "dialogs/dateiwahl.h"
#include "foundation/debuglog.h"
#include "foundation/fileprimitives.h"
#include "foundation/messages.h"
#include "foundation/programvalues.h"
#include "foundation/settings.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "functions/organise/fehlbestandkopie.h"
#include "pages/dpaehnlich.h"
#include "pages/functiontable.h"
#include "pages/suchseite.h"
#include "pages/tagsausnamen.h"
#include "processing/assistant.h"
#include "processing/verzeichniswahl.h"
#include "tables/workinglists.h"

namespace kb::gui {

namespace {

// The page name serves as registration key, title key and owner of the assistant page values.
constexpr const char* seite = "TDI_funktion_autosyn";
// Where the entry of a grid row keeps its folder, bytes and file count.
constexpr int rolle_ordner = Qt::UserRole;
constexpr int rolle_bytes = Qt::UserRole + 1;
constexpr int rolle_dateien = Qt::UserRole + 2;

// Prefixes an error text with the translated general error sentence.
std::string fehlertext(const std::string& text) {
  return kb::tr("Es ist ein Fehler aufgetreten ") + ": " + text;
}

// The open dialog for inventories and missing lists, starting in the data folder.
QString listewaehlen(QWidget* parent, const std::string& filter) {
  // Returns an empty string on cancel, which every caller checks.
  return QFileDialog::getOpenFileName(parent, QString(), qs(programvalues().datafolder),
                                      dateifilter(qs(filter)), nullptr,
                                      QFileDialog::HideNameFilterDetails);
}

// An existing file of that name is replaced only when the user says so (No is the default).
bool ersetzenerlaubt(const std::string& datei, bool& ersetzen) {
  // Anything of that name counts, as the engine sees it.
  struct stat st {};
  // lstat does not follow symbolic links, so even a dangling link counts as an existing file.
  // ersetzen tells the later writer whether replacement was approved.
  ersetzen = ::lstat(datei.c_str(), &st) == 0;
  if (!ersetzen) return true;
  return messages().confirmation(
      formattext(kb::tr("Die Datei %s gibt es schon. Ersetzen?"), {datei}),
      RConfirmButtons::janeinsicher);
}

// The icon label has no visible text, so the hint is given as both tooltip and accessible name.
QLabel* hinweisbild(const QString& hinweis, QWidget* parent) {
  auto* bild = new QLabel(parent);
  bild->setPixmap(parent->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  bild->setToolTip(hinweis);
  bild->setAccessibleName(hinweis);
  bild->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  bild->setFixedWidth(40);
  return bild;
}

QPushButton* knopf(const QString& caption, const char* name, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}

QLineEdit* feld(const char* name, const QString& beschriftung, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setAccessibleName(beschriftung);
  return e;
}

// Shows "--" until a list is loaded; the minimum width keeps the totals row from shifting.
QLabel* wert(const char* name, QWidget* parent) {
  auto* l = new QLabel("--", parent);
  l->setObjectName(name);
  l->setMinimumWidth(90);
  return l;
}

}  // namespace

TDI_funktion_autosyn::TDI_funktion_autosyn(QWidget* parent) : TCWPage(seite, parent) {
  setWindowTitle(funktionstitel(seite));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text(
      tr("Diese Funktion ermöglicht das Abgleichen von Medienbeständen ohne Duplikate."), this));
  layout->addWidget(text(tr("Sie müssen zunächst für beide Mediendateibestände je eine "
                            "Bestandsdatei erstellen, dies bildet die Grundlage für die spätere "
                            "Fehlbestandsermittlung für beide Bestände."),
                         this));

  // Stage 1: the two inventories, each on one row.
  auto* bestand = new QGroupBox(this);
  // Column 0 holds the hint across both rows, then come label, stretching edit, Erstellen and
  // Wählen; only row 1 has the Leer button in column 5.
  auto* b = new QGridLayout(bestand);
  b->addWidget(
      hinweisbild(tr("Zuerst müssen die Bestandsdateien beider Bestände erstellen und wählen"),
                  bestand),
      0, 0, 2, 1);
  bestand_server1_ = feld("bestand_server1", tr("Bestand 1:"), bestand);
  bestand_server2_ = feld("bestand_server2", tr("Bestand 2:"), bestand);
  b->addWidget(new QLabel(tr("Bestand 1:"), bestand), 0, 1);
  b->addWidget(bestand_server1_, 0, 2);
  auto* erstellen1 = knopf(tr("Erstellen"), "bestand1_erstellen", bestand);
  auto* laden1 = knopf(tr("Wählen"), "bestand1_laden", bestand);
  b->addWidget(erstellen1, 0, 3);
  b->addWidget(laden1, 0, 4);
  b->addWidget(new QLabel(tr("Bestand 2:"), bestand), 1, 1);
  b->addWidget(bestand_server2_, 1, 2);
  auto* erstellen2 = knopf(tr("Erstellen"), "bestand2_erstellen", bestand);
  auto* laden2 = knopf(tr("Wählen"), "bestand2_laden", bestand);
  auto* leer = knopf(tr("Leer"), "bestand2_leer", bestand);
  b->addWidget(erstellen2, 1, 3);
  b->addWidget(laden2, 1, 4);
  b->addWidget(leer, 1, 5);
  b->setColumnStretch(2, 1);
  layout->addWidget(bestand);

  // Stage 2: the missing lists of both directions, on one row.
  auto* fehl = new QGroupBox(this);
  auto* f = new QHBoxLayout(fehl);
  f->addWidget(hinweisbild(tr("Als nächstes müssen die Bestände vergleichen werden um den "
                              "Fehlbedestand zu ermitteln"),
                           fehl));
  auto* fehl1 = knopf(tr("Erstellen"), "fehlbestand1_erstellen", fehl);
  auto* fehl2 = knopf(tr("Erstellen"), "fehlbestand2_erstellen", fehl);
  f->addWidget(new QLabel(tr("Fehlbestand 1:"), fehl));
  f->addWidget(fehl1);
  f->addSpacing(12);
  f->addWidget(new QLabel(tr("Fehlbestand 2:"), fehl));
  f->addWidget(fehl2);
  f->addSpacing(12);
  c_autosyn_komplex_ = new QCheckBox(tr("komplexer Vergleich"), fehl);
  c_autosyn_komplex_->setObjectName("c_autosyn_komplex");
  c_autosyn_komplex_->setToolTip(
      tr("komplexer Vergleich zum kopieren ohne doppelte Mediendateien"));
  // Complex comparison is on by default; optionen() reads it for both runs.
  c_autosyn_komplex_->setChecked(true);
  f->addWidget(c_autosyn_komplex_);
  // The comparison takes the settings of the similar search; they are reached from here too.
  auto* einstellungen = knopf(tr("Einstellungen"), "autosyn_optionen", fehl);
  f->addWidget(einstellungen);
  f->addStretch();
  layout->addWidget(fehl);

  // Stage 3: copying a missing list.
  auto* kopie = new QGroupBox(tr("Fehlbestand kopieren"), this);
  auto* k = new QGridLayout(kopie);
  k->addWidget(hinweisbild(tr("Nun können die jeweiligen Fehlbestände kopiert werden"), kopie), 0,
               0, 6, 1);
  // Read-only: only a successful identifier check while loading a missing list fills it.
  fehlbestand_work_ = feld("fehlbestand_work", tr("Fehlbestand kopieren"), kopie);
  fehlbestand_work_->setReadOnly(true);
  auto* oeffnen = knopf(tr("Öffnen"), "fehlbestand_ladenzumkopieren", kopie);
  auto* zeile = new QHBoxLayout;
  zeile->addWidget(fehlbestand_work_, 1);
  zeile->addWidget(oeffnen);
  k->addLayout(zeile, 0, 1);

  auto* summen = new QHBoxLayout;
  glabel1_ = wert("glabel1", kopie);
  glabel2_ = wert("glabel2", kopie);
  mlabel1_ = wert("mlabel1", kopie);
  mlabel2_ = wert("mlabel2", kopie);
  summen->addWidget(new QLabel(tr("Fehlbestand:"), kopie));
  summen->addWidget(glabel1_);
  summen->addWidget(glabel2_);
  summen->addSpacing(12);
  summen->addWidget(new QLabel(tr("markiert:"), kopie));
  summen->addWidget(mlabel1_);
  summen->addWidget(mlabel2_);
  summen->addStretch();
  k->addLayout(summen, 1, 1);

  auto* quellzeile = new QHBoxLayout;
  quellzeile->addWidget(new QLabel(tr("Quellpfad:"), kopie));
  quellzeile->addStretch();
  auto* laufwerk = knopf(tr("Quelllaufwerk ändern"), "quelllaufwerk_aendern", kopie);
  quellzeile->addWidget(laufwerk);
  k->addLayout(quellzeile, 2, 1);
  // One headerless column of folder entries with multi-row selection; the event filter lets Enter
  // open an entry like a double click.
  ar_copywahl_ = new QTableWidget(0, 1, kopie);
  ar_copywahl_->setObjectName("ar_copywahl");
  ar_copywahl_->setAccessibleName(tr("Quellpfad:"));
  ar_copywahl_->horizontalHeader()->hide();
  ar_copywahl_->verticalHeader()->hide();
  ar_copywahl_->verticalHeader()->setDefaultSectionSize(ar_copywahl_->fontMetrics().height() + 6);
  ar_copywahl_->horizontalHeader()->setStretchLastSection(true);
  ar_copywahl_->setSelectionBehavior(QAbstractItemView::SelectRows);
  ar_copywahl_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ar_copywahl_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ar_copywahl_->setShowGrid(false);
  ar_copywahl_->setMinimumHeight(80);
  ar_copywahl_->installEventFilter(this);
  k->addWidget(ar_copywahl_, 3, 1);
  k->setRowStretch(3, 1);

  auto* zielzeile = new QHBoxLayout;
  zielzeile->addWidget(new QLabel(tr("Zielpfad:"), kopie));
  edtZielpfad_ = feld("edtZielpfad", tr("Zielpfad:"), kopie);
  auto* waehlen = knopf(tr("Wählen"), "btnwaehlen", kopie);
  zielzeile->addWidget(edtZielpfad_, 1);
  zielzeile->addWidget(waehlen);
  k->addLayout(zielzeile, 4, 1);
  auto* unten = new QHBoxLayout;
  erzeugeverz_ = new QCheckBox(tr("Verzeichnisstrukturen auf Ziellaufwerk erzeugen"), kopie);
  erzeugeverz_->setObjectName("erzeugeverz");
  erzeugeverz_->setChecked(true);
  unten->addWidget(erzeugeverz_);
  unten->addStretch();
  auto* kopieren = knopf(tr("Dateien kopieren"), "fehlbestand_kopieren", kopie);
  unten->addWidget(kopieren);
  k->addLayout(unten, 5, 1);
  k->setColumnStretch(1, 1);
  layout->addWidget(kopie, 1);

  // Fires from the event loop, so a pending inventory request runs only after construction, not
  // inside it; the handler stops the timer at once.
  aktionstimer_ = new QTimer(this);
  aktionstimer_->setObjectName("aktionstimer");
  aktionstimer_->setInterval(100);

  connect(erstellen1, &QPushButton::clicked, this, [this] { bestanderstellenClick(1); });
  connect(erstellen2, &QPushButton::clicked, this, [this] { bestanderstellenClick(2); });
  connect(laden1, &QPushButton::clicked, this, [this] { bestandladenClick(1); });
  connect(laden2, &QPushButton::clicked, this, [this] { bestandladenClick(2); });
  connect(leer, &QPushButton::clicked, this, [this] { bestand2_leerClick(); });
  connect(fehl1, &QPushButton::clicked, this, [this] { fehlbestanderstellenClick(1); });
  connect(fehl2, &QPushButton::clicked, this, [this] { fehlbestanderstellenClick(2); });
  connect(einstellungen, &QPushButton::clicked, this, [] { aehnlichoptionen().anzeigen(); });
  connect(aktionstimer_, &QTimer::timeout, this, [this] { aktionstimerTimer(); });
  connect(oeffnen, &QPushButton::clicked, this, [this] { fehlbestand_ladenzumkopierenClick(); });
  connect(ar_copywahl_, &QTableWidget::itemSelectionChanged, this, [this] { auswahlberechnen(); });
  connect(ar_copywahl_, &QTableWidget::cellDoubleClicked, this, [this] { ar_copywahlDblClick(); });
  connect(laufwerk, &QPushButton::clicked, this, [this] { quelllaufwerk_aendernClick(); });
  connect(waehlen, &QPushButton::clicked, this, [this] { btnwaehlenClick(); });
  connect(kopieren, &QPushButton::clicked, this, [this] { fehlbestand_kopierenClick(); });

  // The list starts as an empty grid of four columns and one row.
  fehlbestand_.setcolcount(4);
  fehlbestand_.setrowcount(1);
  statusframewindow();
  pagehost::refreshall();
  // The assistant values outlive this page instance, so a new instance shows the inventories named
  // earlier.
  bestand_server1_->setText(qs(assistant::getpagevalue(seite, "autosyn_bestand1")));
  bestand_server2_->setText(qs(assistant::getpagevalue(seite, "autosyn_bestand2")));
  // An inventory requested before the folder selection is taken up once this page shows.
  const TdynGrid& dateien = ar_Dateien();
  // Starts the timer only if an action is pending and the folder selection has a non-empty first
  // path.
  if (parseint32(assistant::getpagevalue(seite, "autosyn_aktion")).value_or(0) > 0 &&
      dateien.rowcount() > 0 && !dateien.getcellRaw(dateien::pfad, 0).empty())
    aktionstimer_->start();
}

// kopierdialog_ belongs to the window, not to this page, so it is deleted here; a dialog already
// destroyed leaves the pointer null.
TDI_funktion_autosyn::~TDI_funktion_autosyn() {
  // The opened list goes with the page; the working lists of the runs are emptied by the runs.
  if (kopierdialog_) delete kopierdialog_.data();
  if (pagehost::main() != nullptr) pagehost::main()->requestrefresh();
}

// Return or Enter on the folder table acts like a double click and is consumed.
bool TDI_funktion_autosyn::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ar_copywahl_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      ar_copywahlDblClick();
      return true;
    }
  }
  return TCWPage::eventFilter(watched, event);
}

// Any n other than 1 gives the field of inventory 2.
QLineEdit* TDI_funktion_autosyn::bestandfeld(int n) const {
  return n == 1 ? bestand_server1_ : bestand_server2_;
}

// Takes the shared similar-search settings plus this page's checkbox. mingroessekb is widened
// before multiplying, so 500 KB becomes 512000 bytes without int overflow.
RBestandOptionen TDI_funktion_autosyn::optionen() const {
  const RAehnlichOptionen a = aehnlichoptionen().optionen();
  RBestandOptionen o;
  o.prozent = a.prozent;
  o.mingroesse = static_cast<std::int64_t>(a.mingroessekb) * 1024;
  o.tags = a.tagsverwenden;
  o.threads = a.threads;
  o.komplex = c_autosyn_komplex_->isChecked();
  return o;
}

void TDI_funktion_autosyn::bestanderstellenClick(int n) {
  // Refuses while another function is running.
  if (pagehost::functionactive()) {
    messages().information(kb::tr("Derzeit ist eine Funktion aktiv, daher kann die gewünschte "
                                  "Funktion nicht ausgeführt werden!") +
                           std::string(LFCR));
    return;
  }
  assistant::setchosenfunction(seite);
  // Parks the inventory number for the timer of the next instance, then resets the folder
  // selection.
  assistant::setpagevalue(seite, "autosyn_aktion", std::to_string(n));
  verzeichniswahl::VerzeichniswahlZuruecksetzen();
  // This page is freed once the handler returns; the selection page leads to a new one.
  pagehost::showcontentpage(std::string(assistant::seite_verzeichniswahl));
  pagehost::refreshall();
}

// Handles the parked action exactly once. The action is cleared before any check, so a failed
// check does not repeat it on the next visit.
void TDI_funktion_autosyn::aktionstimerTimer() {
  aktionstimer_->stop();
  // Does nothing if another function was chosen in the meantime.
  if (assistant::chosenfunction() != seite) return;
  const int n = parseint32(assistant::getpagevalue(seite, "autosyn_aktion")).value_or(0);
  assistant::setpagevalue(seite, "autosyn_aktion", "");
  const TdynGrid& dateien = ar_Dateien();
  if ((n != 1 && n != 2) || dateien.rowcount() < 1 || dateien.getcellRaw(dateien::pfad, 0).empty())
    return;
  // A first path of at most one character counts as no folder selected.
  if (qs(dateien.getcellRaw(dateien::pfad, 0)).size() <= 1) {
    messages().information(
        kb::tr("Bitte wählen Sie mindestens ein Verzeichnis aus für das eine "
               "Bestandsdatei erstellt werden soll!"));
    return;
  }
  bool ok = false;
  const QString eingabe = QInputDialog::getText(
      this, tr("Bestand einlesen"), tr("Bitte Namen für Bestandsliste eingeben:"),
      QLineEdit::Normal, QString("Bestand_%1").arg(n), &ok);
  if (!ok) return;
  // The name is passed through bestandsname with the configured replacement character; an empty
  // result is refused.
  const std::string name = bestandsname(ss(eingabe), settings().replacefilechar);
  if (name.empty()) {
    messages().warning(kb::tr("Es muss ein Name angegeben werden"));
    return;
  }
  bool ersetzen = false;
  if (!ersetzenerlaubt(bestandspfad(name), ersetzen)) return;
  RBestandHooks hooks;
  hooks.functionstarted = [] { pagehost::functionstarted(); };
  hooks.functionended = [] { pagehost::functionended(); };
  // The edit names the file only once it is written: after an abort it keeps what it had.
  hooks.ende = [page = QPointer<TDI_funktion_autosyn>(this), n](const std::string& gespeichert) {
    if (!gespeichert.empty()) {
      assistant::setpagevalue(seite, n == 1 ? "autosyn_bestand1" : "autosyn_bestand2", gespeichert);
      if (page) {
        QLineEdit* edit = page->bestandfeld(n);
        edit->setText(qs(gespeichert));
        edit->setCursorPosition(static_cast<int>(edit->text().size()));
      }
    }
    pagehost::refreshall();
  };
  bool gestartet = false;
  std::string fehler = kb::tr("Funktion kann nicht gestartet werden!");
  try {
    gestartet = bestandlauf().bestanderstellen(name, optionen(), ersetzen, hooks);
  } catch (const std::exception& e) {
    fehler = e.what();
  }
  // Either start() returned false or it threw, in which case the exception text replaces the
  // default message. If the started hook already fired, the function is ended so pagehost does not
  // stay busy.
  if (!gestartet) {
    messages().warning(fehlertext(fehler));
    if (pagehost::functionactive()) pagehost::functionended();
  }
}

// Accepts a file only if it carries the inventory identifier; a grid made just for the check reads
// it.
void TDI_funktion_autosyn::bestandladenClick(int n) {
  const QString datei =
      listewaehlen(this, kb::tr("Autosyn Bestand (*.Bestand)|*.Bestand;*.bestand"));
  if (datei.isEmpty()) return;
  TdynGrid pruefung("bestandpruefung");
  if (!pruefung.checkfileidentifier(ss(datei), bestandkennung)) return;
  QLineEdit* edit = bestandfeld(n);
  edit->setText(datei);
  edit->setCursorPosition(static_cast<int>(datei.size()));
}

// After confirmation, writes an empty inventory at the path for "neu" and uses it as inventory 2.
void TDI_funktion_autosyn::bestand2_leerClick() {
  if (!messages().confirmation(
          kb::tr("Wenn Sie den zweiten Bestand leer lassen werden späster alle Dateien des "
                 "Bestand 1 in den Fehlbestand übernommen!") +
          std::string(LFCR) + std::string(LFCR) + kb::tr("Sind Sie sicher?")))
    return;
  const std::string datei = bestandspfad("neu");
  bool ersetzen = false;
  if (!ersetzenerlaubt(datei, ersetzen)) return;
  if (!leerenbestandsichern(datei, ersetzen)) {
    messages().warning(kb::tr("Fehler beim Speichern der Bestandsdatei"));
    return;
  }
  bestand_server2_->setText(qs(datei));
  bestand_server2_->setCursorPosition(static_cast<int>(bestand_server2_->text().size()));
}

void TDI_funktion_autosyn::fehlbestanderstellenClick(int richtung) {
  const std::string b1 = trim(ss(bestand_server1_->text()));
  const std::string b2 = trim(ss(bestand_server2_->text()));
  // Both inventory names are needed, and as trimmed texts they must differ.
  if (b1.empty() || b2.empty()) {
    messages().warning(kb::tr("Bitte zunächst beide Bestandsdateien erstellen oder laden!"));
    return;
  }
  if (b1 == b2) {
    messages().warning(kb::tr("Bitte wählen Sie zwei unterschiedliche Bestandsdateien aus!"));
    return;
  }
  bool ok = false;
  QString eingabe = QInputDialog::getText(
      this, tr("Fehlbestand einlesen"), tr("Bitte Namen für Fehlbestandsliste eingeben:"),
      QLineEdit::Normal, qs(fehlbestandsname(b1, b2, richtung)), &ok);
  // Without a name the list is computed all the same, named after the moment.
  if (!ok) eingabe = "Fehlbestand" + QDateTime::currentDateTime().toString("yyyyMMdd_HHmmss");
  const std::string name = bestandsname(ss(eingabe), settings().replacefilechar);
  if (name.empty()) {
    messages().warning(kb::tr("Es muss ein Name angegeben werden"));
    return;
  }
  bool ersetzen = false;
  if (!ersetzenerlaubt(fehlbestandspfad(name), ersetzen)) return;
  RBestandHooks hooks;
  hooks.functionstarted = [] { pagehost::functionstarted(); };
  hooks.functionended = [] { pagehost::functionended(); };
  // The finished list is not loaded here; the user opens it through Öffnen.
  hooks.ende = [](const std::string&) { pagehost::refreshall(); };
  bool gestartet = false;
  std::string fehler = kb::tr("Funktion kann nicht gestartet werden!");
  try {
    gestartet =
        bestandlauf().fehlbestanderstellen(b1, b2, richtung, name, optionen(), ersetzen, hooks);
  } catch (const std::exception& e) {
    fehler = e.what();
  }
  if (!gestartet) {
    messages().warning(fehlertext(fehler));
    if (pagehost::functionactive()) pagehost::functionended();
  }
}

void TDI_funktion_autosyn::fehlbestand_ladenzumkopierenClick() {
  // Clears list, table and totals first, so a cancelled or failed load shows nothing of the
  // previous list.
  fehlbestand_.clearlikestringgrid();
  ar_copywahl_->setRowCount(0);
  for (QLabel* l : {glabel1_, glabel2_, mlabel1_, mlabel2_}) l->setText("--");
  const QString datei =
      listewaehlen(this, kb::tr("Autosyn Fehlbestand (*.Fehlbestand)|*.Fehlbestand;*.fehlbestand"));
  if (datei.trimmed().isEmpty()) return;
  debuglog("autom. Bestandssyn.: Fehlbestand laden");
  const std::string pfad = ss(datei);
  if (!fehlbestand_.checkfileidentifier(pfad, fehlbestandkennung)) return;
  fehlbestand_work_->setText(datei);
  fehlbestand_work_->setCursorPosition(static_cast<int>(datei.size()));
  if (!fehlbestand_.loadfromfile(pfad, fehlbestandkennung)) {
    fehlbestand_.clearlikestringgrid();
    messages().warning(kb::tr("Fehler beim Laden der Fehlbestandsdatei!"));
    return;
  }
  // A single row with an empty path counts as an empty list.
  if (fehlbestand_.rowcount() == 1 && trim(fehlbestand_.getcellRaw(bestand::pfad, 0)).empty()) {
    messages().warning(
        kb::tr("Die Fehlbestandsdatei scheint leer zu sein, möglicherweise wurde "
               "kein Fehlbestand ermittelt!"));
    return;
  }
  // A list made on Windows is browsed with "/" like the paths of this system.
  pfadeeinlesen(fehlbestand_);
  debuglog("autom. Bestandssyn.: Fehlbestandsgröße berechnen");
  // Shows totals over the whole list: its summed bytes and its row count.
  glabel1_->setText(qs(mbtext(listenbytes(fehlbestand_))));
  glabel2_->setText(qs(std::to_string(fehlbestand_.rowcount()) + " ") + tr("Dateien"));
  // A new list is always shown from the top level.
  ebene_.clear();
  ebeneneu();
}

// Selects the first row so totals appear. auswahlberechnen is called directly because ebenezeigen
// rebuilds the table with signals blocked.
void TDI_funktion_autosyn::ebeneneu() {
  ebenezeigen();
  if (ar_copywahl_->rowCount() > 0) ar_copywahl_->selectRow(0);
  auswahlberechnen();
}

void TDI_funktion_autosyn::ebenezeigen() {
  debuglog("autom. Bestandssyn.: nächste Ebene zeigen (" + ebene_ + ")");
  const std::vector<REbeneneintrag> eintraege = kb::ebenezeigen(fehlbestand_, ebene_);
  // Blocks itemSelectionChanged during the rebuild, so totals are not recomputed once per row.
  const QSignalBlocker still(ar_copywahl_);
  ar_copywahl_->clearSelection();
  ar_copywahl_->setRowCount(static_cast<int>(eintraege.size()));
  for (std::size_t r = 0; r < eintraege.size(); ++r) {
    const REbeneneintrag& e = eintraege[r];
    // Each entry stores its folder, bytes and file count under the three user roles; the back
    // entry gets no tooltip.
    auto* item = new QTableWidgetItem(qs(e.anzeige));
    item->setData(rolle_ordner, qs(e.ordner));
    item->setData(rolle_bytes, static_cast<qlonglong>(e.bytes));
    item->setData(rolle_dateien, e.dateien);
    if (!e.zurueck())
      item->setToolTip(qs(mbtext(e.bytes) + ", " + std::to_string(e.dateien) + " ") +
                       tr("Dateien"));
    ar_copywahl_->setItem(static_cast<int>(r), 0, item);
  }
  // A lone back entry means the chosen folder has no subfolders left.
  if (eintraege.size() == 1 && eintraege.front().zurueck())
    messages().warning(
        kb::tr("Im gewählten Ordner gibt es keine Unterordner mehr, die Sie wählen "
               "können. Bitte gehen Sie eine Ebene zurück!"));
}

// Sums bytes and file counts of the selected items; there is one column, so one item per row. Rows
// with 1000000 and 500000 bytes and 3 and 2 files show 1000000 bytes and 5 files.
void TDI_funktion_autosyn::auswahlberechnen() {
  debuglog("autom. Bestandssyn.: gewählten Fehlbestand berechen");
  mlabel1_->setText("- -");
  mlabel2_->setText("- -");
  const QList<QTableWidgetItem*> gewaehlt = ar_copywahl_->selectedItems();
  if (gewaehlt.isEmpty()) return;
  std::int64_t bytes = 0;
  std::int64_t dateien = 0;
  for (const QTableWidgetItem* item : gewaehlt) {
    bytes += item->data(rolle_bytes).toLongLong();
    dateien += item->data(rolle_dateien).toInt();
  }
  mlabel1_->setText(qs(mbtext(bytes)));
  mlabel2_->setText(qs(std::to_string(dateien) + " ") + tr("Dateien"));
}

void TDI_funktion_autosyn::ar_copywahlDblClick() {
  debuglog("autom. Bestandssyn.: auswahldblclick");
  const QTableWidgetItem* item = ar_copywahl_->item(ar_copywahl_->currentRow(), 0);
  if (item == nullptr) return;
  const QString ordner = item->data(rolle_ordner).toString();
  // The entry ".." goes up a level through ebenehoch. Any other entry is entered only if its text
  // starts with '['.
  if (ordner != "..") {
    if (!item->text().startsWith('[')) return;
    ebene_ = ss(ordner);
  } else {
    ebene_ = ebenehoch(ebene_);
  }
  ebeneneu();
}

void TDI_funktion_autosyn::quelllaufwerk_aendernClick() {
  // Nothing to convert when the list has no rows or only one row with an empty path.
  if (fehlbestand_.rowcount() <= 1 &&
      (fehlbestand_.rowcount() < 1 || trim(fehlbestand_.getcellRaw(bestand::pfad, 0)).empty())) {
    messages().information(
        kb::tr("Keine Daten zum Konvertieren vorhanden, bitte Laden Sie "
               "zunächst eine Fehlbestandsdatei"));
    return;
  }
  debuglog("Quelllaufwerk ändern");
  // The old beginning as the list shows it: the level in view, else the first path's first
  // folder ("D:" of a Windows list).
  std::string vorschlag = ebene_;
  // Without a level in view, the suggestion is the first folder of the first path.
  if (vorschlag.empty()) {
    std::string anzeige;
    naechsteebene(fehlbestand_.getcellRaw(bestand::pfad, 0), "", true, anzeige, vorschlag);
  }
  bool ok = false;
  const QString alt = QInputDialog::getText(
      this, tr("Quelllaufwerk ändern"),
      tr("Bitte den bisherigen Pfadanfang der Einträge eingeben (z.B. D: oder /media/alt):"),
      QLineEdit::Normal, qs(vorschlag), &ok);
  if (!ok) return;
  // '=' is refused because the mapping is passed to abbildunglesen as the text "alt=neu".
  if (alt.trimmed().isEmpty() || alt.contains('=')) {
    messages().warning(kb::tr("Eingabe fehlerhaft"));
    return;
  }
  const QString neu = QInputDialog::getText(
      this, tr("Quelllaufwerk ändern"),
      qs(formattext(kb::tr("Bitte den neuen Pfadanfang für %s eingeben (z.B. /media/musik):"),
                    {ss(alt.trimmed())})),
      QLineEdit::Normal, QString(), &ok);
  if (!ok) return;
  RPfadabbildung abbildung;
  if (!abbildunglesen(ss(alt.trimmed()) + "=" + ss(neu.trimmed()), abbildung)) {
    messages().warning(kb::tr("Eingabe fehlerhaft"));
    return;
  }
  debuglog("Quelllaufwerk ändern " + abbildung.alt + " neu=" + abbildung.neu);
  // Paths are copied first so that a mapping that matched nothing can be detected; the scan stops
  // at the first changed row.
  std::vector<std::string> vorher;
  for (std::int32_t r = 0; r < fehlbestand_.rowcount(); ++r)
    vorher.emplace_back(fehlbestand_.getcellRaw(bestand::pfad, r));
  abbilden(fehlbestand_, {abbildung});
  bool geaendert = false;
  for (std::int32_t r = 0; r < fehlbestand_.rowcount() && !geaendert; ++r)
    geaendert = fehlbestand_.getcellRaw(bestand::pfad, r) != vorher[static_cast<std::size_t>(r)];
  if (!geaendert) {
    messages().warning(
        formattext(kb::tr("Kein Eintrag der Liste beginnt mit %s"), {abbildung.alt}));
    return;
  }
  // The mapped paths change the level names, so the view returns to the top.
  ebene_.clear();
  ebeneneu();
}

void TDI_funktion_autosyn::btnwaehlenClick() {
  QString ordner = edtZielpfad_->text();
  // The dialog starts from the current text, and the field changes only when a folder is
  // confirmed.
  if (waehleverzeichnis(ordner, this)) edtZielpfad_->setText(ordner);
}

void TDI_funktion_autosyn::fehlbestand_kopierenClick() {
  const std::string ziel = trim(ss(edtZielpfad_->text()));
  // A missing or non-existent target makes the user choose one; cancelling stops the copy.
  if (ziel.empty() || !directoryexists(ziel)) {
    messages().information(kb::tr("Bitte Zielpfad wählen!"));
    QString ordner = edtZielpfad_->text();
    if (!waehleverzeichnis(ordner, this)) return;
    edtZielpfad_->setText(ordner);
  }
  if (fehlbestand_.rowcount() < 1 || fehlbestand_.getcellRaw(bestand::pfad, 0).empty() ||
      ar_copywahl_->rowCount() < 1)
    return;
  bool ordnergewaehlt = false;
  // At least one selected row must be a real folder rather than "..".
  for (const QTableWidgetItem* item : ar_copywahl_->selectedItems())
    ordnergewaehlt = ordnergewaehlt || item->data(rolle_ordner).toString() != "..";
  if (!ordnergewaehlt) {
    messages().information(
        kb::tr("Bitte markieren Sie zuerst die Ordner, deren Dateien kopiert werden sollen."));
    return;
  }
  if (!messages().confirmation(kb::tr("Wollen Sie die gewählten Fehlbestände jetzt kopieren?")))
    return;
  // Exceptions are caught inside the bracket, so functionended is reached after every start.
  pagehost::functionstarted();
  try {
    kopieren();
  } catch (const std::exception& e) {
    messages().warning(fehlertext(e.what()));
  }
  pagehost::functionended();
  pagehost::refreshall();
}

void TDI_funktion_autosyn::kopieren() {
  // One status dialog is reused across copies. Its maximum is the list's row count, and it shows
  // before the target check, which returns early if the target is gone.
  if (!kopierdialog_) kopierdialog_ = new TStatusdlg(window());
  TStatusdlg& dialog = *kopierdialog_;
  dialog.Clear(false);
  dialog.setProgressMax(fehlbestand_.rowcount());
  dialog.setProgress(0);
  dialog.show();
  RKopierOptionen o;
  o.ziel = trim(ss(edtZielpfad_->text()));
  if (!directoryexists(o.ziel)) {
    messages().warning(o.ziel + kb::tr(" existiert nicht!"));
    return;
  }
  o.ebene = ebene_;
  o.struktur = erzeugeverz_->isChecked();
  // Passes the selected folders without "..", together with the level in view and the structure
  // option.
  for (const QTableWidgetItem* item : ar_copywahl_->selectedItems()) {
    const QString ordner = item->data(rolle_ordner).toString();
    if (ordner != "..") o.auswahl.push_back(ss(ordner));
  }
  // Closing the dialog stops the copy after the file at hand.
  fehlbestandkopieren(
      fehlbestand_, o, [&dialog](const std::string& zeile) { dialog.AddLog(qs(zeile)); },
      [&dialog](std::int32_t i) {
        dialog.setProgress(i);
        // Processing events while copying lets the dialog's close be seen; the copy continues only
        // while the dialog is visible.
        QApplication::processEvents();
        return dialog.isVisible();
      });
}

void registerautosyn() {
  // Registers a factory under the page name so pagehost can create the page.
  pagehost::registerpage(seite, [](QWidget* parent) { return new TDI_funktion_autosyn(parent); });
}

}  // namespace kb::gui
