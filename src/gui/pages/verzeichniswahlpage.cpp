/*
 * Shows the page where the user assembles the folders and files a function will work on. The
 * selection itself is kept by the verzeichniswahl functions: this page only passes its option
 * states to them and displays their result. Each action calls into vw and then statusrefresh,
 * which rebuilds the list and the count text from vw. Actions that add to the selection return
 * early while the scanner window is visible. "Weiter" runs through vw::weiter, CloseQuery and the
 * assistant before it switches to the chosen function's page.
 */
#include "pages/verzeichniswahlpage.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/qtbridge.h"
#include "common/scannerwindow.h"
#include "dialogs/dateiwahl.h"
#include "foundation/debuglog.h"
#include "foundation/fileprimitives.h"
#include "foundation/messages.h"
#include "foundation/programvalues.h"
#include "foundation/texts.h"
#include "processing/assistant.h"
#include "processing/verzeichniswahl.h"

namespace kb::gui {

namespace vw = verzeichniswahl;

namespace {

// Returns a word-wrapped hint label at 90% of the widget's font size, so a 10 pt font becomes 9
// pt.
QLabel* hinweis(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  QFont small = label->font();
  small.setPointSizeF(small.pointSizeF() * 0.9);
  label->setFont(small);
  return label;
}

}  // namespace

// The list and the count sit in column 0, which takes all the extra width, and the buttons sit in
// column 1. Reading subfolders and reading only registered types start checked.
TDI_Verzeichniswahl::TDI_Verzeichniswahl(QWidget* parent) : TCWPage("TDI_Verzeichniswahl", parent) {
  setWindowTitle(tr("Verzeichniswahl"));
  setMinimumSize(600, 430);
  auto* layout = new QGridLayout(this);

  auto* links = new QVBoxLayout;
  links->addWidget(new QLabel(tr("Folgende Verzeichnisse sind ausgewählt:"), this));
  liste_ = new QListWidget(this);
  liste_->setObjectName("lb_verzeichnisse");
  links->addWidget(liste_, 1);
  // This placeholder is shown until the first statusrefresh replaces it with vw::anzahltext.
  anzahl_ = new QLabel("=> 0 " + tr("Datei(n)") + " ", this);
  anzahl_->setObjectName("lbl_anzahl");
  links->addWidget(anzahl_);
  layout->addLayout(links, 0, 0);

  auto* rechts = new QVBoxLayout;
  auto* verzeichnis = new QPushButton(tr("Verzeichnis hinzufügen"), this);
  verzeichnis->setObjectName("btn_verzeichnis");
  verzeichnis->setToolTip(tr("Hinzufügen eines Verzeichnisses zum durchsuchen"));
  rechts->addWidget(verzeichnis);
  mitunterverz_ = new QRadioButton(tr("mit Unterverzeichnissen lesen"), this);
  mitunterverz_->setObjectName("rb_mitunterverz");
  mitunterverz_->setChecked(true);
  nurverz_ = new QRadioButton(tr("nur Dateien in gewähltem Verz."), this);
  nurverz_->setObjectName("rb_nurverz");
  rechts->addWidget(mitunterverz_);
  rechts->addWidget(nurverz_);
  leereloeschen_ = new QCheckBox(tr("leere Verzeichnisse löschen"), this);
  leereloeschen_->setObjectName("cb_leereloeschen");
  nurregistrierte_ = new QCheckBox(tr("nur registrierte Dateitypen lesen"), this);
  nurregistrierte_->setObjectName("cb_nurregistrierte");
  nurregistrierte_->setChecked(true);
  rechts->addWidget(leereloeschen_);
  rechts->addWidget(nurregistrierte_);
  rechts->addSpacing(12);
  auto* dateien = new QPushButton(tr("Dateiauswahl hinzufügen"), this);
  dateien->setObjectName("btn_dateiauswahl");
  rechts->addWidget(dateien);
  rechts->addWidget(hinweis(tr("Hinzufügen einer Dateiauswahl"), this));
  rechts->addSpacing(12);
  wiederholen_ = new QPushButton(tr("Zusammenstellung wiederholen"), this);
  wiederholen_->setObjectName("btn_wiederholen");
  rechts->addWidget(wiederholen_);
  rechts->addWidget(hinweis(tr("Verzeichnissauswahl der letzten Programmausführung"), this));
  rechts->addSpacing(12);
  auto* neu = new QPushButton(tr("Neu beginnen"), this);
  neu->setObjectName("btn_neubeginnen");
  rechts->addWidget(neu);
  rechts->addWidget(hinweis(tr("Auswahl löschen / neu beginnen"), this));
  rechts->addStretch();
  auto* weiterknopf = new QPushButton(tr("Weiter"), this);
  weiterknopf->setObjectName("btn_weiter");
  rechts->addWidget(weiterknopf);
  layout->addLayout(rechts, 0, 1);
  layout->setColumnStretch(0, 1);

  connect(verzeichnis, &QPushButton::clicked, this, &TDI_Verzeichniswahl::verzeichnisclick);
  connect(dateien, &QPushButton::clicked, this, &TDI_Verzeichniswahl::dateiauswahlclick);
  connect(wiederholen_, &QPushButton::clicked, this, &TDI_Verzeichniswahl::wiederholenclick);
  connect(neu, &QPushButton::clicked, this, &TDI_Verzeichniswahl::neubeginnenclick);
  connect(weiterknopf, &QPushButton::clicked, this, &TDI_Verzeichniswahl::weiter);
  scannerwindow();  // the scanner shows its progress in its window from now on
}

// Asks the main window to refresh once the page goes away, and is skipped when no main window
// exists.
TDI_Verzeichniswahl::~TDI_Verzeichniswahl() {
  if (pagehost::main() != nullptr) pagehost::main()->requestrefresh();
}

// "Busy" means only that the scanner window is visible, and every add action tests this first.
bool TDI_Verzeichniswahl::scannerbusy() const {
  return scannerwindow().isVisible();
}

void TDI_Verzeichniswahl::verzeichnishinzufuegen(const QString& ordner) {
  // The fourth argument is the negation of "only registered file types".
  vw::verzeichnishinzufuegen(ss(ordner), mitunterverz_->isChecked(), leereloeschen_->isChecked(),
                             !nurregistrierte_->isChecked());
  statusrefresh();
}

void TDI_Verzeichniswahl::verzeichnisclick() {
  if (scannerbusy()) return;
  debuglog("Aufräumfunktionen-Verzeichniswahl");
  // The folder dialog starts in the last folder chosen. On cancel, neither the remembered folder
  // nor the selection changes.
  QString folder = qs(vw::letzterordner());
  if (!waehleverzeichnis(folder, this)) return;
  vw::letzterordner() = ss(folder);
  verzeichnishinzufuegen(folder);
}

void TDI_Verzeichniswahl::dateiauswahlclick() {
  if (scannerbusy()) return;
  std::string& remembered = vw::letzterdateiordner();
  // A remembered folder that no longer exists is forgotten, so the picker does not start in it.
  if (!remembered.empty() && !directoryexists(remembered)) remembered.clear();
  Tdateiwahl_simple picker(this);
  QString folder;
  QStringList names;
  // The picker fills in the folder and the chosen names. On cancel nothing is added, but the
  // status is still refreshed.
  if (picker.anzeigen(qs(remembered), true, folder, names)) {
    remembered = ss(folder);
    std::vector<std::string> list;
    for (const QString& name : names) list.push_back(ss(name));
    vw::dateienhinzufuegen(ss(folder), list);
  }
  statusrefresh();
}

void TDI_Verzeichniswahl::wiederholenclick() {
  if (scannerbusy()) return;
  vw::zusammenstellungladen();
  statusrefresh();
}

void TDI_Verzeichniswahl::neubeginnenclick() {
  vw::VerzeichniswahlZuruecksetzen();
  statusrefresh();
}

// Drops are ignored while the scanner window is up, as the buttons are: a second scan would
// empty the lists of the first.
void TDI_Verzeichniswahl::dropitem(const QString& path) {
  if (scannerbusy()) return;
  vw::dropitem(ss(path), mitunterverz_->isChecked());
}

// Finishes a series of dropitem calls and refreshes the display once for all of them, rather than
// once per item.
void TDI_Verzeichniswahl::dropdone() {
  if (scannerbusy()) return;
  vw::dropdone();
  statusrefresh();
}

// Stops if vw::weiter refuses, if a scan is still running, or if an assistant function is active.
// Otherwise it shows the chosen function's page when that page is registered, closes the content
// page when it is not, and then refreshes everything.
void TDI_Verzeichniswahl::weiter() {
  if (!vw::weiter()) return;
  if (!CloseQuery()) return;
  if (assistant::functionactive()) return;
  const std::string& chosen = assistant::chosenfunction();
  if (!chosen.empty() && pagehost::pageexists(chosen)) {
    pagehost::showcontentpage(chosen);
  } else {
    pagehost::closecontentpage();
  }
  pagehost::refreshall();
}

bool TDI_Verzeichniswahl::CloseQuery() {
  if (scannerbusy()) {
    messages().information(
        kb::tr("Bitte warten Sie, bis der Verzeichnisscan abgeschlossen ist "
               "bevor Sie fortsetzen"));
    return false;
  }
  return true;
}

QString TDI_Verzeichniswahl::anzahltext() const {
  return qs(vw::anzahltext());
}

// Rebuilds the list from vw every time. Each entry is elided in the middle to the viewport width
// minus 8, with a floor of 50 pixels: a 300-pixel viewport gives 292, and a 40-pixel one gives 50.
// The full path is kept in the tooltip and in Qt::UserRole.
void TDI_Verzeichniswahl::statusrefresh() {
  anzahl_->setText(anzahltext());
  liste_->clear();
  const QFontMetrics metrics(liste_->font());
  const int width = std::max(50, liste_->viewport()->width() - 8);
  for (const auto& entry : vw::auswahlanzeige()) {
    auto* item = new QListWidgetItem(metrics.elidedText(qs(entry), Qt::ElideMiddle, width));
    item->setToolTip(qs(entry));
    item->setData(Qt::UserRole, qs(entry));
    liste_->addItem(item);
  }
  // "Repeat" is enabled only while a selection from an earlier run is stored.
  wiederholen_->setEnabled(!letzteverzeichnisauswahl().empty());
  if (pagehost::main() != nullptr) pagehost::main()->requestrefresh();
}

// The elision depends on the list's width, so resizing and showing the page both rebuild the
// entries.
void TDI_Verzeichniswahl::resizeEvent(QResizeEvent* event) {
  TCWPage::resizeEvent(event);
  statusrefresh();
}

void TDI_Verzeichniswahl::showEvent(QShowEvent* event) {
  TCWPage::showEvent(event);
  statusrefresh();
}

void registerverzeichniswahl() {
  pagehost::registerpage("TDI_Verzeichniswahl",
                         [](QWidget* parent) { return new TDI_Verzeichniswahl(parent); });
}

}  // namespace kb::gui
