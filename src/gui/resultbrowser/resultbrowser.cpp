/*
 * Shows the loaded duplicate list one group at a time in a modal dialog. transaktionladen fills
 * the grid with three rows per file (name, tags or picture preview, info), with the list row in
 * one hidden column and the row kind in another. Buttons, keys and the mouse act on the file of
 * the selected row. Loading pumps the event loop, so navigation only sets faktion_; a 100 ms timer
 * carries it out once fauswerten_stoped_ shows that loading has ended. Actions that change files
 * ask first, run through alslauf as one journal run, and then reload the group.
 */
#include "resultbrowser/resultbrowser.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <exception>

#include "common/formhook.h"
#include "common/qtbridge.h"
#include "dialogs/dateiwahl.h"
#include "foundation/debuglog.h"
#include "foundation/fileprimitives.h"
#include "foundation/meldung.h"
#include "foundation/messages.h"
#include "foundation/programvalues.h"
#include "foundation/settings.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "functions/duplicates/resultbrowser.h"
#include "functions/organise/organiserun.h"
#include "functions/tageditor/tageditormodel.h"
#include "mediainfo/filetypes.h"
#include "platform/fileops.h"
#include "platform/process.h"
#include "processing/statusmodel.h"
#include "tables/workinglists.h"
#include "tageditor/tageditor.h"

namespace kb::gui {

namespace {

// Hidden column holding the list row as text. All three rows of a block carry it, so any row
// selects the file and the delegate can find where blocks meet.
constexpr int colindex = 2;
// Hidden column holding the row kind: "f" for the file row, "p" (preview) or "t" (tags) for the
// second row, and "i" for the info row.
constexpr int colkind = 3;

// The indent keeps the left part of column 0 free for the marker dot that the delegate draws at
// left + 6.
QString label(const QString& text) {
  return "       " + text;
}

// Draws a picture preview at the right edge of its cell, the line between two blocks, and in
// column 0 a marker for the rows of the file opened last (1) and of the other files (2).
class TBlockDelegate : public QStyledItemDelegate {
 public:
  // The preview map is held by reference. It is the dialog's fPreviewList_, which lives as long as
  // the grid that owns this delegate.
  TBlockDelegate(QObject* parent, const std::map<std::string, QPixmap>& previews,
                 std::function<int(const std::string& path)> marker)
      : QStyledItemDelegate(parent), previews_(previews), marker_(std::move(marker)) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // The default painting runs first, so the preview, the dot and the separator are drawn on top
    // of it.
    QStyledItemDelegate::paint(painter, option, index);
    const QAbstractItemModel* model = index.model();
    // The kind is read from the hidden column of the same row, because only columns 0 and 1 are
    // visible.
    const QString kind = model->index(index.row(), colkind).data().toString();
    if (index.column() == 1 && kind == "p") {
      // The full path comes from the UserRole of column 1, not from the displayed text. The file
      // row shows a shortened path.
      const std::string path = ss(model->index(index.row(), 1).data(Qt::UserRole).toString());
      const auto it = previews_.find(path);
      // The preview is right-aligned with an 8 px margin. Example: cell right edge 700 and pixmap
      // width 150 give x = 700 - 8 - 150 = 542.
      if (it != previews_.end())
        painter->drawPixmap(option.rect.right() - 8 - it->second.width(), option.rect.top(),
                            it->second);
    }
    if (index.column() == 0) {
      const std::string path = ss(model->index(index.row(), 1).data(Qt::UserRole).toString());
      // The placeholder row that exists before loading has no path and gets no marker.
      const int marker = path.empty() ? 0 : marker_(path);
      if (marker != 0) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(marker == 1 ? QColor(30, 120, 220) : QColor(160, 160, 160));
        const int d = 8;
        painter->drawEllipse(option.rect.left() + 6, option.rect.center().y() - d / 2, d, d);
        painter->restore();
      }
    }
    // A row whose list index differs from the row above starts a new file. Example: rows 0-2 hold
    // index 17 and row 3 holds 21, so the line is drawn at the top of row 3. Row 0 never gets a
    // line.
    if (index.row() > 0 && model->index(index.row(), colindex).data() !=
                               model->index(index.row() - 1, colindex).data()) {
      painter->save();
      painter->setPen(Qt::black);
      painter->drawLine(option.rect.topLeft(), option.rect.topRight());
      painter->restore();
    }
  }

 private:
  const std::map<std::string, QPixmap>& previews_;
  std::function<int(const std::string&)> marker_;
};

}  // namespace

Tauswerten::Tauswerten(QWidget* parent) : QDialog(parent) {
  setObjectName("Tauswerten");
  setWindowTitle(tr("Ergebnis einer Aufräumfunktion abarbeiten"));
  // The dialog stays on top so it is not lost behind the main window while files are opened in
  // other programs.
  setWindowFlag(Qt::WindowStaysOnTopHint);
  // The browser works on the loaded result: while it is open the main window must not start
  // over or run a new search, which would empty that list under it.
  setWindowModality(Qt::ApplicationModal);
  setMinimumSize(875, 500);
  auto* layout = new QVBoxLayout(this);
  auto* kopf = new QHBoxLayout;
  f_label_ = new QLabel(this);
  f_label_->setObjectName("f_label");
  f_balken_ = new QProgressBar(this);
  f_balken_->setObjectName("f_balken");
  f_balken_->setTextVisible(false);
  kopf->addWidget(f_label_);
  kopf->addWidget(f_balken_, 1);
  layout->addLayout(kopf);
  layout->addWidget(new QLabel(tr("Dieser Vorgang kann jederzeit unterbrochen und zu einem "
                                  "späteren Zeitpunkt fortgesetzt werden."),
                               this));
  // One row and four columns: label, value, list index and kind, the last two hidden. The single
  // empty row is the one the first block fills.
  wahlgrid_ = new QTableWidget(1, 4, this);
  wahlgrid_->setObjectName("wahlgrid");
  wahlgrid_->horizontalHeader()->setVisible(false);
  wahlgrid_->verticalHeader()->setVisible(false);
  wahlgrid_->setColumnHidden(colindex, true);
  wahlgrid_->setColumnHidden(colkind, true);
  wahlgrid_->setColumnWidth(0, 100);
  wahlgrid_->horizontalHeader()->setStretchLastSection(false);
  wahlgrid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  wahlgrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  wahlgrid_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Marker rule: nothing selected gives no marker; the file opened last gets 1 (even when it is
  // selected); the selected file gets none; every other file gets 2.
  wahlgrid_->setItemDelegate(
      new TBlockDelegate(wahlgrid_, fPreviewList_, [this](const std::string& path) {
        if (wahlgrid_->currentRow() < 0) return 0;
        if (path == fabgespieltedatei_) return 1;
        return path == gewaehltedatei() ? 0 : 2;
      }));
  // Keys arrive at the grid itself, mouse presses and wheel events at its viewport. eventFilter
  // tells them apart.
  wahlgrid_->installEventFilter(this);
  wahlgrid_->viewport()->installEventFilter(this);
  layout->addWidget(wahlgrid_, 1);

  auto* knoepfe = new QHBoxLayout;
  // Buttons are kept in buttons_ under their object name. statusaktualisieren enables them all
  // together and treats "btnersetzen" on its own.
  auto add = [&](const QString& caption, const char* name, void (Tauswerten::*slot)()) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    connect(b, &QPushButton::clicked, this, slot);
    knoepfe->addWidget(b);
    buttons_[name] = b;
  };
  add(tr("Öffnen"), "btnabspielen", &Tauswerten::btnabspielenClick);
  add(tr("Löschen"), "btnloeschen", &Tauswerten::btnloeschenClick);
  add(tr("Behalten"), "btnnurdiesesbehalten", &Tauswerten::btnnurdiesesbehaltenClick);
  add(tr("Verschieben"), "btnverschieben", &Tauswerten::btnverschiebenClick);
  add(tr("Ersetzen"), "btnersetzen", &Tauswerten::btnersetzenClick);
  add(tr("Tag-Editor    "), "btntagedit", &Tauswerten::btntageditClick);
  add(tr("Verzeichnis"), "btnVerzeichnis", &Tauswerten::btnVerzeichnisClick);
  add(tr("Zwischenabl."), "btnindiezwischenablage", &Tauswerten::btnindiezwischenablageClick);
  layout->addLayout(knoepfe);

  auto* unten = new QHBoxLayout;
  auto* optionen = new QGroupBox(tr("ersetzen Option"), this);
  optionen->setObjectName("G_ersetzenopt");
  auto* o = new QHBoxLayout(optionen);
  eopt1_ = new QRadioButton(tr("Datei + Tag"), optionen);
  eopt1_->setObjectName("eopt1");
  eopt1_->setToolTip(tr("Datei mit Tag vollständig ersetzen"));
  eopt1_->setChecked(true);
  eopt2_ = new QRadioButton(tr("Datei - Tag"), optionen);
  eopt2_->setObjectName("eopt2");
  eopt2_->setToolTip(tr("Datei ersetzen, aber Tag behalten"));
  eopt3_ = new QRadioButton(tr("nur Tag"), optionen);
  eopt3_->setObjectName("eopt3");
  eopt3_->setToolTip(tr("nur Tag ersetzen "));
  for (QRadioButton* r : {eopt1_, eopt2_, eopt3_}) o->addWidget(r);
  unten->addWidget(optionen);
  cbEnablePreview_ = new QCheckBox(tr("Vorschau"), this);
  cbEnablePreview_->setObjectName("cbEnablePreview");
  cbEnablePreview_->setChecked(true);
  connect(cbEnablePreview_, &QCheckBox::clicked, this, [this] {
    if (isVisible() && !gewaehltedatei().empty()) aktualisieren();
  });
  unten->addWidget(cbEnablePreview_);
  unten->addStretch();
  // These buttons only record a request in faktion_. timer() carries it out once loading has
  // stopped.
  for (const auto& [caption, name, action] :
       {std::tuple{tr("Zurück"), "btnZurueck", &Tauswerten::zurueck},
        std::tuple{tr("Nächstes"), "btnWeiter", &Tauswerten::weiter},
        std::tuple{tr("Springen"), "btnspringen", &Tauswerten::springen}}) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    connect(b, &QPushButton::clicked, this, action);
    unten->addWidget(b);
  }
  auto* abbrechen = new QPushButton(tr("Abbrechen"), this);
  abbrechen->setObjectName("btnAbbrechen");
  // "Abbrechen" goes through close(), so closeEvent's cleanup runs just as for Escape and the
  // window's close button.
  connect(abbrechen, &QPushButton::clicked, this, &QDialog::close);
  unten->addWidget(abbrechen);
  layout->addLayout(unten);

  auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
  connect(f5, &QShortcut::activated, this, &Tauswerten::aktualisieren);
  auto* copy = new QShortcut(QKeySequence::Copy, this);
  connect(copy, &QShortcut::activated, this, &Tauswerten::btnindiezwischenablageClick);
  // A new selection updates the buttons, the tooltip, the title and the file offered for dragging.
  connect(wahlgrid_, &QTableWidget::itemSelectionChanged, this, &Tauswerten::statusaktualisieren);
  connect(wahlgrid_, &QTableWidget::cellDoubleClicked, this, &Tauswerten::btnabspielenClick);

  // The timer runs for the dialog's whole life. timer() returns at once while the dialog is hidden
  // or no request is pending.
  aktionstimer_ = new QTimer(this);
  aktionstimer_->setInterval(100);
  connect(aktionstimer_, &QTimer::timeout, this, &Tauswerten::timer);
  aktionstimer_->start();
  // A cancelled folder choice yields an empty string, which btnverschiebenClick takes as "do
  // nothing".
  ordnerwaehlen = [](QWidget* parent) {
    QString folder;
    return waehleverzeichnis(folder, parent) ? folder : QString();
  };
  // ok ends false when the dialog is cancelled or the text is no integer, because toInt overwrites
  // it.
  sprungfragen = [](QWidget* parent, int vorgabe, bool& ok) {
    return QInputDialog::getText(parent, tr("Springe zu anderer Abfrageposition"),
                                 tr("Bitte neue Abfrageposition eingeben:"), QLineEdit::Normal,
                                 QString::number(vorgabe), &ok)
        .toInt(&ok);
  };
  resize(950, 560);
  formhook::apply(this);
}

Tauswerten::~Tauswerten() = default;

void Tauswerten::start(bool autowahl, bool usestoredpos) {
  debuglog("Auswerten: start");
  debuglog("doppelte suchen (max trnr suchen)");
  // The highest group number is also the number of groups. 0 means the list holds nothing to
  // browse.
  fmaxtrnr_ = hoechstegruppe();
  if (fmaxtrnr_ == 0) {
    speicherfreigabe(false, "tauswerten.start():keine daten");
    messages().information(kb::tr("Funktion abgeschlossen - keine Dateien gefunden!"));
    return;
  }
  ftrnr_ = 1;
  // A stored position counts only within 1..fmaxtrnr_. Example: a stored 7 with 5 groups starts at
  // group 1.
  const auto stored = static_cast<std::int32_t>(settings().dpabfragepos);
  if (usestoredpos && stored >= 1 && stored <= fmaxtrnr_) ftrnr_ = stored;
  if (autowahl) return;  // the evaluation page runs the automatic selection itself
  // Fresh session state: no file opened, no pending request, no load running.
  fabgespieltedatei_.clear();
  fauswerten_stop_ = false;
  fauswerten_stoped_ = true;
  faktion_ = 0;
  show();
  raise();
  activateWindow();
  transaktionladen();
}

bool Tauswerten::existiert(const std::string& path) {
  return fileexists(path);
}

void Tauswerten::transaktionladen() {
  // The drag source is emptied first, so a file of the previous group cannot be dragged while the
  // new one loads.
  FDragDropQuelle_.KillFiles();
  debuglog("Auswerten: Transaktion " + std::to_string(ftrnr_) + "/" + std::to_string(fmaxtrnr_) +
           " laden (0)");
  // The position is saved on every load, so a later start with usestoredpos resumes at this group.
  settings().dpabfragepos = ftrnr_;
  f_balken_->setRange(0, fmaxtrnr_);
  f_balken_->setValue(ftrnr_);
  f_label_->setText(QString("%1/%2").arg(ftrnr_).arg(fmaxtrnr_));
  // clearContents deletes the items and setRowCount(1) drops the other rows. One empty row
  // remains, which blockhinzufuegen fills first.
  wahlgrid_->clearContents();
  wahlgrid_->setRowCount(1);
  // No row looks current while nothing is loaded: the buttons follow the selection.
  wahlgrid_->setCurrentCell(-1, -1);
  fPreviewList_.clear();
  wahlgrid_->setToolTip(QString());
  statusaktualisieren();
  setWindowTitle(tr("- lade Daten, bitte warten -"));
  // While fauswerten_stoped_ is false, bereit() refuses every action and timer() defers
  // navigation.
  fauswerten_stop_ = false;
  fauswerten_stoped_ = false;
  std::size_t count = 0;
  try {
    for (const std::int32_t row : gruppenzeilen(ftrnr_)) {
      ++count;
      blockhinzufuegen(row);
      // The event loop runs between files, so the window stays usable and timer() or closeEvent
      // can set fauswerten_stop_. A stop leaves the group half loaded but marks loading as ended,
      // so the pending navigation can proceed.
      QCoreApplication::processEvents();
      if (fauswerten_stop_) {
        fauswerten_stoped_ = true;
        setWindowTitle(tr("Laden abgebrochen!"));
        return;
      }
    }
    // An exception from reading the group or adding a block makes its message the caption. Loading
    // still counts as ended and the rows loaded so far stay.
    fcaptiontext_ = gruppentext(count);
  } catch (const std::exception& e) {
    fcaptiontext_ = e.what();
  }
  setWindowTitle(qs(fcaptiontext_));
  fauswerten_stoped_ = true;
  // The group's first file is selected, so that its actions are ready without a click.
  if (count > 0) wahlgrid_->setCurrentCell(0, 1);
  statusaktualisieren();
}

void Tauswerten::blockhinzufuegen(std::int32_t row) {
  // The path of list row `row`. All three grid rows of the block store it in their UserRole.
  const std::string path(ar_doppelt().getcellRaw(doppelt::pfad, row));
  // The grid starts with one empty row, which the first block takes.
  int first = wahlgrid_->rowCount() - 1;
  const QTableWidgetItem* kind = wahlgrid_->item(first, colkind);
  // If the last row already has a kind, the block is appended after it. Example: rowCount 1 and
  // empty gives first 0 (rows 0-2); the next call sees "i" in row 2 and gives first 3 with
  // rowCount 6.
  if (kind != nullptr && !kind->text().isEmpty()) first = wahlgrid_->rowCount();
  wahlgrid_->setRowCount(first + 3);
  // A preview row is used only for image files while the checkbox is on; otherwise the second row
  // shows tags.
  const bool preview = isimagefile(path) && cbEnablePreview_->isChecked();
  const QString kinds[] = {"f", preview ? "p" : "t", "i"};
  const QString labels[] = {label(tr("Datei:")), label(preview ? tr("Vorschau") : tr("Tags:")),
                            label(tr("Info:"))};
  for (int k = 0; k < 3; ++k) {
    wahlgrid_->setItem(first + k, 0, new QTableWidgetItem(labels[k]));
    // Rows 1 and 2 show a wait text until their content is read below. Row 0 gets the shortened
    // path afterwards.
    auto* value = new QTableWidgetItem(k == 0 ? QString() : tr("- lade Daten, bitte warten -"));
    value->setData(Qt::UserRole, qs(path));
    wahlgrid_->setItem(first + k, 1, value);
    wahlgrid_->setItem(first + k, colindex, new QTableWidgetItem(QString::number(row)));
    wahlgrid_->setItem(first + k, colkind, new QTableWidgetItem(kinds[k]));
  }
  // The row height of 100 matches the 100 px height the previews are scaled to.
  if (preview) wahlgrid_->setRowHeight(first + 1, 100);
  const QFontMetrics metrics(wahlgrid_->font());
  // The text budget is the viewport width less 140 px, never under 200 px. kurzpfad receives a
  // test that says whether a candidate text fits that width.
  const int width = std::max(wahlgrid_->viewport()->width() - 140, 200);
  wahlgrid_->item(first, 1)->setText(qs(kurzpfad(path, [&](const std::string& text) {
    return metrics.horizontalAdvance(qs(text)) <= width;
  })));
  // For a file that is gone, rows 1 and 2 show the removal text and no tags, preview or info are
  // read.
  if (!existiert(path)) {
    for (int k = 1; k < 3; ++k)
      wahlgrid_->item(first + k, 1)->setText(tr("Datei entfernt / verschoben / umbenannt"));
    return;
  }
  std::string vorspann;
  if (isimagefile(path)) {
    QImageReader reader(qs(path));
    const QImage image = reader.read();
    // An image that cannot be decoded leaves vorspann empty and adds no preview.
    if (!image.isNull()) {
      vorspann = formattext(kb::tr("Größe %s x %s, Erstellt %s"),
                            {std::to_string(image.height()), std::to_string(image.width()),
                             datumtext(path) == "--.--.----" ? "" : datumtext(path)});
      if (cbEnablePreview_->isChecked()) {
        // The preview keeps the aspect ratio at 100 px height. Example: 400x300 gives
        // lround(100*400/300) = 133, so 133x100. A null image never gets here, so the height is
        // never 0.
        const int w = static_cast<int>(std::lround(100.0 * image.width() / image.height()));
        fPreviewList_[path] = QPixmap::fromImage(image.scaled(w, 100));
      }
    }
  }
  wahlgrid_->item(first + 1, 1)->setText(qs(tagzeile(path, vorspann)));
  wahlgrid_->item(first + 2, 1)->setText(qs(infozeile(row)));
}

std::int32_t Tauswerten::gewaehltezeile() const {
  const int row = wahlgrid_->currentRow();
  // No current row, or the still-empty placeholder row, gives -1.
  if (row < 0 || wahlgrid_->item(row, colindex) == nullptr) return -1;
  bool ok = false;
  const int index = wahlgrid_->item(row, colindex)->text().toInt(&ok);
  // Text that is not a number or lies outside the list also gives -1. Callers treat -1 as "nothing
  // selected".
  if (!ok || index < 0 || index >= ar_doppelt().rowcount()) return -1;
  return index;
}

std::string Tauswerten::gewaehltedatei() const {
  const std::int32_t index = gewaehltezeile();
  if (index < 0) return std::string();
  return std::string(ar_doppelt().getcellRaw(doppelt::pfad, index));
}

void Tauswerten::waehle(std::int32_t listrow) {
  // The first grid row that carries listrow is the block's file row. Without a match the selection
  // stays as it is.
  for (int r = 0; r < wahlgrid_->rowCount(); ++r) {
    const auto* item = wahlgrid_->item(r, colindex);
    if (item != nullptr && item->text() == QString::number(listrow)) {
      wahlgrid_->setCurrentCell(r, 1);
      return;
    }
  }
}

void Tauswerten::statusaktualisieren() {
  const std::string path = gewaehltedatei();
  const bool present = !path.empty() && existiert(path);
  // "Ersetzen" also restores a selected file that is gone, from another member of its group.
  for (auto& [name, button] : buttons_)
    button->setEnabled(present || (name == "btnersetzen" && !path.empty()));
  // The viewport is repainted because the markers depend on the selection.
  wahlgrid_->viewport()->update();
  wahlgrid_->setToolTip(qs(path));
  if (!path.empty()) setWindowTitle(qs(fcaptiontext_ + " - " + path));
  // The drag source always holds the selected file.
  FDragDropQuelle_.KillFiles();
  FDragDropQuelle_.LoadFile(path);
}

void Tauswerten::aktualisieren() {
  // F5 and the preview checkbox reload the group, but not while a load is still running.
  if (fauswerten_stoped_) transaktionladen();
}

void Tauswerten::timer() {
  // Two phases: the first tick with a request sets fauswerten_stop_, so a running load breaks off
  // at its next event-loop pass. The request is carried out on the first tick that finds loading
  // ended.
  if (!isVisible() || faktion_ == 0) return;
  fauswerten_stop_ = true;
  if (!fauswerten_stoped_) return;
  // Navigation forgets the opened file, so marker 1 vanishes in the next group.
  fabgespieltedatei_.clear();
  const int aktion = faktion_;
  faktion_ = 0;
  // "Back" at group 1 is used up without effect.
  if (aktion == 1 && ftrnr_ > 1) {
    --ftrnr_;
    transaktionladen();
  } else if (aktion == 3) {
    if (ftrnr_ < fmaxtrnr_) {
      ++ftrnr_;
      transaktionladen();
    } else {
      messages().information(kb::tr("Keine weiteren Dateien!"));
      close();
      debuglog("Spezialfunktionenmenü neu aufbauen nach man. Auswahl");
      speicherfreigabe(false, "speicherfreigabe nach man.dpAuswahl");
    }
  } else if (aktion == 2) {
    bool ok = false;
    const int target = sprungfragen(this, ftrnr_, ok);
    // A cancelled dialog or a number outside 1..fmaxtrnr_ is ignored.
    if (ok && target >= 1 && target <= fmaxtrnr_) {
      ftrnr_ = target;
      transaktionladen();
    }
  }
}

bool Tauswerten::bereit() {
  wahlgrid_->viewport()->update();
  if (!fauswerten_stoped_) return false;
  // With nothing selected, -1 is passed to aktionen_.pruefe.
  return aktionen_.pruefe(gewaehltezeile());
}

void Tauswerten::btnabspielenClick() {
  const std::string path = gewaehltedatei();
  debuglog("E_abspielen " + path);
  if (!bereit()) return;
  // Remembered so the delegate marks this file with the blue dot.
  fabgespieltedatei_ = path;
  shellexecute("Open", path, "", "", 5);
}

void Tauswerten::btnVerzeichnisClick() {
  const std::string path = gewaehltedatei();
  debuglog("E_verzeichnis " + path);
  if (!bereit()) return;
  // The folder of the file, without its trailing separator.
  openinexplorer(excludetrailingdelim(ordnervon(path)));
}

void Tauswerten::btnindiezwischenablageClick() {
  const std::string path = gewaehltedatei();
  debuglog("E_inzwischenabl " + path);
  if (!bereit()) return;
  copyfilestoclipboard({path});
}

void Tauswerten::btntageditClick() {
  const std::string path = gewaehltedatei();
  debuglog("E_tageditor " + path);
  if (!bereit()) return;
  // The editor is created on first use, reused afterwards and released in closeEvent.
  if (!fTageditor_) fTageditor_ = std::make_unique<TTageditor>(this);
  RTagEditExt ext;
  ext.o_aktion = Rtageditextoutaktion::oa_Ok;
  // With the data folder given, the editor can offer fingerprint recognition when its data exists
  // there.
  ext.d_dbpath = includetrailingdelim(programvalues().datafolder);
  ext.d_ininame = settingsfilename(programvalues().datafolder);
  fTageditor_->anzeigen(path, &ext, nullptr);
  // The group reloads whether or not the editor saved, so the tag row shows the file's current
  // tags.
  aktionen_.geaendert(path);
  transaktionladen();
}

void Tauswerten::alslauf(const char* aktion,
                         const std::function<void(iDateioperationen&, bool)>& tue) {
  // The trash setting is read once and goes both into the run settings ("papierkorb" = "1") and to
  // `tue`.
  const bool papierkorb = settings().papierkorb;
  std::vector<RLaufeinstellung> einstellungen{{"aktion", aktion}};
  if (papierkorb) einstellungen.emplace_back("papierkorb", "1");
  const RLaufergebnis lauf =
      organisieren(browserfunktion, einstellungen, false, [&](iDateioperationen& ops) {
        tue(ops, papierkorb);
        return true;
      });
  // The lambda itself always reports success; only a run that could not start shows a warning.
  if (!lauf.gestartet()) messages().warning(lauf.fehlertext);
}

void Tauswerten::btnloeschenClick() {
  const std::string path = gewaehltedatei();
  debuglog("E_löschen " + path);
  if (!bereit()) return;
  // With the trash setting on, the question says where the file goes, and an answer remembered
  // for it is kept apart: a "yes" to the trash is no "yes" to deleting for good.
  if (messages().meldung(
          formattext(settings().papierkorb
                         ? kb::tr("Wollen Sie \"%s\" wirklich in den Papierkorb verschieben?")
                         : kb::tr("Wollen Sie \"%s\" wirklich unwiederruflich löschen?"),
                     {path}) +
              std::string(LFCR) + std::string(LFCR) + kb::tr("(Shortcut:ENTF-Taste)"),
          4, mb::ja | mb::nein, settings().papierkorb ? 106 : 101) != mr::yes)
    return;
  // The run removes the file through aktionen_, and the reload then shows the group's new state.
  const std::int32_t row = gewaehltezeile();
  alslauf("delete", [&](iDateioperationen& ops, bool papierkorb) {
    aktionen_.loesche(row, ops, papierkorb);
  });
  transaktionladen();
}

void Tauswerten::btnnurdiesesbehaltenClick() {
  // The one action that also works while a group is loading.
  const std::int32_t row = gewaehltezeile();
  if (row < 0) return;
  wahlgrid_->viewport()->update();
  // Even without bereit(), aktionen_ must accept the row.
  if (!aktionen_.pruefe(row)) return;
  const std::vector<std::int32_t> andere = aktionen_.andere(row);
  if (andere.empty()) {
    messages().warning(kb::tr("Es existiert bereits nurnoch diese eine Datei!"));
    return;
  }
  // The question names the files that would be gone.
  std::string namen;
  for (const std::int32_t andere_zeile : andere)
    namen += std::string(LFCR) + "\"" +
             std::string(ar_doppelt().getcellRaw(doppelt::pfad, andere_zeile)) + "\"";
  if (messages().meldung(
          (settings().papierkorb ? kb::tr("Wollen Sie wirklich nur diese Datei behalten und die "
                                          "anderen in den Papierkorb verschieben?")
                                 : kb::tr("Wollen Sie wirklich nur dieses Datei behalten und die "
                                          "anderen unwiederruflich löschen?")) +
              namen + std::string(LFCR) + std::string(LFCR) + kb::tr("(Shortcut:EINF-Taste)"),
          4, mb::ja | mb::nein, settings().papierkorb ? 107 : 102) != mr::yes)
    return;
  alslauf("keep", [&](iDateioperationen& ops, bool papierkorb) {
    aktionen_.behalte(row, andere, ops, papierkorb);
  });
  transaktionladen();
}

void Tauswerten::btnverschiebenClick() {
  const std::string path = gewaehltedatei();
  debuglog("E_löschen " + path);
  if (!bereit()) return;
  std::string target;
  // A remembered "yes" to question 104 skips the folder choice: the file goes to the folder chosen
  // for an earlier move.
  const int remembered = meldungmemory().remembered(104);
  if (remembered == mr::yes || remembered == mr::ok) {
    target = FZielPfad_ + dateinamevon(path);
  } else {
    const QString folder = ordnerwaehlen(this);
    if (folder.isEmpty()) return;
    FZielPfad_ = includetrailingdelim(ss(folder));
    target = FZielPfad_ + dateinamevon(path);
    // Both the equal text and gleichedatei are checked, so another spelling of the same file is
    // caught as well.
    if (target == path || gleichedatei(target, path)) {
      messages().information(
          kb::tr("Datei kann nicht auf sich selbst geschoben werden, bitte "
                 "wählen Sie einen anderen Ordner"));
      return;
    }
    if (messages().meldung(
            formattext(kb::tr("Wollen Sie die Datei wirklich nach %s verschieben?"), {FZielPfad_}),
            4, mb::ja | mb::nein, 104) != mr::yes)
      return;
  }
  if (fileexists(target)) {
    if (messages().meldung(
            formattext(kb::tr("Zieldatei: \"%s\" existiert bereits, wollen Sie die Datei "
                              "ersetzen?"),
                       {target}),
            4, mb::ja | mb::nein, 105) != mr::yes) {
      // Declining to replace reloads the group and moves nothing.
      transaktionladen();
      return;
    }
  }
  const std::int32_t row = gewaehltezeile();
  // At this point an existing target means replacing it was agreed.
  const bool ersetzen = fileexists(target);
  alslauf("move", [&](iDateioperationen& ops, bool papierkorb) {
    aktionen_.verschiebe(row, target, ersetzen, ops, papierkorb);
  });
  transaktionladen();
}

void Tauswerten::btnersetzenClick() {
  const std::string selected = gewaehltedatei();
  debuglog("E_ersetzen " + selected);
  // bereit() is not used here, so a selected file that is gone can still be restored from another
  // member of its group.
  if (selected.empty() || !fauswerten_stoped_) return;
  try {
    const auto rows = gruppenzeilen(ftrnr_);
    // With two files there is just one candidate, so the answer is kept under 103. Larger groups
    // pass 0 for each question.
    const int nummer = rows.size() == 2 ? 103 : 0;
    std::string source;
    for (const std::int32_t row : rows) {
      const std::string candidate(ar_doppelt().getcellRaw(doppelt::pfad, row));
      // The candidates are the group's other files that are still present. The first one answered
      // "yes" is the source; if every one is declined, nothing happens.
      if (candidate == selected || aktionen_.zustand(row) != RDateiZustand::vorhanden) continue;
      if (messages().meldung(
              kb::tr("Wollen Sie mit den unten angegebenen Optionen folgende Dateien ersetzen?") +
                  std::string(LFCR) + "\"" + selected + "\"" + std::string(LFCR) + kb::tr("durch") +
                  std::string(LFCR) + "\"" + candidate + "\"",
              4, mb::ja | mb::nein, nummer) == mr::yes) {
        source = candidate;
        break;
      }
    }
    if (source.empty()) return;
    // The radio buttons pick what is replaced. Without eopt1_ or eopt2_ checked, only the tag is
    // replaced.
    const RErsetzen art = eopt1_->isChecked()   ? RErsetzen::dateiundtag
                          : eopt2_->isChecked() ? RErsetzen::dateiohnetag
                                                : RErsetzen::nurtag;
    ersetze(selected, source, art, settings().unicodetagserzeugen);
    // The file's name after replacing comes from ersatzname and is reported as changed.
    aktionen_.geaendert(ersatzname(selected, source));
    transaktionladen();
    messages().information(kb::tr("OK !"));
  } catch (const std::exception& e) {
    messages().warning(kb::tr("Fehler") + e.what());
  }
  // Reached after success or a caught error. The return when no source was chosen skips it.
  statusframe().closeframe();
}

bool Tauswerten::eventFilter(QObject* watched, QEvent* event) {
  if (watched == wahlgrid_->viewport() && event->type() == QEvent::MouseButtonPress) {
    // Deferred by a zero timer so the grid handles the press first and moves the selection. The
    // drag then offers the newly selected file, and only while the left button is still down. The
    // press itself is not consumed.
    QTimer::singleShot(0, this, [this, at = static_cast<QMouseEvent*>(event)->pos()] {
      statusaktualisieren();
      if (!FDragDropQuelle_.CheckFiles()) return;
      if (!fauswerten_stoped_) {
        messages().information(kb::tr("Funktion nicht möglich solange noch Daten geladen werden!"));
        return;
      }
      if (QApplication::mouseButtons() & Qt::LeftButton)
        FDragDropQuelle_.StartDragDrop(wahlgrid_, at);
    });
  }
  if (watched == wahlgrid_->viewport() && event->type() == QEvent::Wheel) {
    // One wheel step moves three rows, which is one file. Example: current row 4 scrolled down
    // becomes 7. The event is consumed so the grid does not scroll by itself.
    const int step = static_cast<QWheelEvent*>(event)->angleDelta().y() > 0 ? -3 : 3;
    const int row = wahlgrid_->currentRow() + step;
    if (row >= 0 && row < wahlgrid_->rowCount()) wahlgrid_->setCurrentCell(row, 1);
    return true;
  }
  if (watched == wahlgrid_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    const int row = wahlgrid_->currentRow();
    switch (key) {
      case Qt::Key_Backspace:
        btnverschiebenClick();
        break;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        btnabspielenClick();
        break;
      case Qt::Key_PageUp:
      case Qt::Key_Left:
        zurueck();
        break;
      case Qt::Key_PageDown:
      case Qt::Key_Right:
        weiter();
        break;
      case Qt::Key_Up:
        // Up and Down jump a whole block of three rows, staying inside the grid.
        if (row - 3 >= 0) wahlgrid_->setCurrentCell(row - 3, 1);
        break;
      case Qt::Key_Down:
        if (row + 3 < wahlgrid_->rowCount()) wahlgrid_->setCurrentCell(row + 3, 1);
        break;
      case Qt::Key_Insert:
        btnnurdiesesbehaltenClick();
        break;
      case Qt::Key_Delete:
        btnloeschenClick();
        break;
      default:
        break;
    }
    // After any key the buttons, title and drag source follow the selection.
    statusaktualisieren();
    return true;  // every key is consumed
  }
  return QDialog::eventFilter(watched, event);
}

void Tauswerten::closeEvent(QCloseEvent* event) {
  debuglog("Formclose Auswertenform");
  // Visibility is read before speicherfreigabe, so the cleanup runs only when the browser was
  // actually shown.
  const bool visible = isVisible();
  speicherfreigabe(false, "tauswerten close");
  if (visible) {
    // A running load stops. Previews, remembered answers (such as a remembered target folder), the
    // editor and aktionen_'s state are dropped for the next session.
    fauswerten_stop_ = true;
    FDragDropQuelle_.KillFiles();
    fPreviewList_.clear();
    meldungmemory().clear();
    fTageditor_.reset();
    aktionen_.vergessen();
  }
  // Not QDialog's handler: it would call reject(), which closes again, and that nested close is
  // refused.
  event->accept();
}

void Tauswerten::reject() {
  // Escape goes through close(), so closeEvent's cleanup runs.
  close();
}

Tauswerten& auswertenbrowser() {
  // Created without a parent on first call and never deleted.
  static auto* browser = new Tauswerten();
  return *browser;
}

}  // namespace kb::gui
