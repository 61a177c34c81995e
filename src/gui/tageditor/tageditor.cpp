/*
 * Dialog that shows one media file's properties, frame header and tags and lets the user edit and
 * save them. anzeigen empties every field through leeren, takes the caller's RTagEditExt and group
 * list, loads the file through laden and runs modally. Two tag pages, simple and advanced, are
 * built by the same tagseite, each with its RFelder. While filling_ is set, field changes from the
 * code do not count; otherwise markchanged flags the first edit. okClick saves only what changed,
 * and the ext out-fields tell the caller the chosen action, new name, groups and rating.
 */
#include "tageditor/tageditor.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

#include "common/formhook.h"
#include "common/qtbridge.h"
#include "common/sprachwahl.h"
#include "foundation/debuglog.h"
#include "foundation/fileprimitives.h"
#include "foundation/messages.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "mediainfo/mediainfo.h"
#include "mediainfo/tagtoolbox.h"
#include "platform/fileops.h"
#include "platform/process.h"
#include "tageditor/tageditorcoverdlg.h"
#include "tageditor/tageditorfingerprintdlg.h"

namespace kb::gui {

namespace {

// Maximum text length on the advanced page and in the extra fields. The simple page allows 30.
constexpr int advancedlength = 250;

QLineEdit* edit(const char* name, int maxlength, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setMaxLength(maxlength);
  return e;
}

QPushButton* button(const QString& caption, const char* name, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}

std::string text(const QLineEdit* e) {
  return ss(e->text());
}
// Field text is cleaned without the flag. Only the advanced comment is cleaned with it, in
// fuellefelder.
QString clean(const std::string& value) {
  return qs(cleantagtext(value, false));
}

}  // namespace

// ---------------------------------------------------------------- the editor

TTageditor::TTageditor(QWidget* parent) : QDialog(parent) {
  setObjectName("TTageditor");
  setWindowTitle(tr("Mediendatei-Info / TAG-Editor"));
  auto* layout = new QVBoxLayout(this);

  name_ = new QLabel(this);
  name_->setObjectName("lblName");
  name_->setFrameShape(QFrame::StyledPanel);
  name_->installEventFilter(this);
  layout->addWidget(name_);
  scroll_ = new QTimer(this);
  scroll_->setInterval(250);
  // Every 250 ms the name moves one character: the first goes to the end, so "abc" becomes "bca".
  // setname starts this only for names too wide for the bar.
  connect(scroll_, &QTimer::timeout, this, [this] {
    if (namebar_.size() > 1) namebar_ = namebar_.mid(1) + namebar_.left(1);
    name_->setText(namebar_);
  });

  auto* oben = new QHBoxLayout;
  // The file box.
  auto* datei = new QGroupBox(tr("Datei"), this);
  sprachmenue(datei);
  auto* d = new QFormLayout(datei);
  typ_ = new QLabel(datei);
  typ_->setObjectName("lblTyp");
  groesse_ = new QLabel(datei);
  groesse_->setObjectName("lblGroesse");
  datum_ = new QLabel(datei);
  datum_->setObjectName("lblDatum");
  d->addRow(tr("Typ:"), typ_);
  d->addRow(tr("Größe:"), groesse_);
  d->addRow(tr("Datum:"), datum_);
  auto* dateiknoepfe = new QHBoxLayout;
  auto* abspielen = button(tr("Abspielen"), "btnAbspielen", datei);
  auto* mehr = button(tr("Mehr"), "btnMehr", datei);
  auto* aendern = button(tr("Ändern"), "btnAendern", datei);
  dateiknoepfe->addWidget(abspielen);
  dateiknoepfe->addWidget(mehr);
  dateiknoepfe->addWidget(aendern);
  d->addRow(dateiknoepfe);
  oben->addWidget(datei, 1);

  // The format box.
  auto* format = new QGroupBox(tr("Format"), this);
  sprachmenue(format);
  auto* f = new QGridLayout(format);
  const QString labels[] = {tr("Spieldauer:"),   tr("Frames:"),      tr("MPEG Version:"),
                            tr("Audiolayer:"),   tr("Prüfsumme:"),   tr("Bitrate:"),
                            tr("Samplingrate:"), tr("Gepuffert:"),   tr("freies Bit:"),
                            tr("Modus:"),        tr("Erweiterung:"), tr("Geschützt:"),
                            tr("Original:"),     tr("Betonung:")};
  // 14 labels in 7 rows, two label/value pairs per row. Example: k = 9 goes to row 2, label in
  // column 2, value in column 3. The labels, format_ and the values in formatlesen share one
  // order.
  for (std::size_t k = 0; k < format_.size(); ++k) {
    format_[k] = new QLabel("--", format);
    format_[k]->setObjectName(QString("lblFormat%1").arg(k));
    const int row = static_cast<int>(k % 7);
    const int column = static_cast<int>(k / 7) * 2;
    f->addWidget(new QLabel(labels[k], format), row, column);
    f->addWidget(format_[k], row, column + 1);
  }
  status_ = new QLabel(format);
  status_->setObjectName("lblStatus");
  // Row 7 below the pairs: the status text spans columns 0-2 and the scan button sits in column 3.
  f->addWidget(status_, 7, 0, 1, 3);
  auto* scannen = button(tr("Scannen"), "btnScannen", format);
  f->addWidget(scannen, 7, 3);
  oben->addWidget(format, 2);
  layout->addLayout(oben);

  // The tag pages.
  seiten_ = new QTabWidget(this);
  seiten_->setObjectName("pcTags");
  // tagseite adds its page as a tab itself, so the tabs run Tag, Tag (weitere), Cover,
  // Abwärtskompatibler Tag. laden shows the first visible one.
  seiteA_ = tagseite(true, a_);
  seiteW_ = new QWidget(seiten_);
  auto* w = new QFormLayout(seiteW_);
  orginterpret_ = edit("eA_OrgInterpret", advancedlength, seiteW_);
  komponist_ = edit("eA_Komponist", advancedlength, seiteW_);
  url_ = edit("eA_Url", advancedlength, seiteW_);
  copyright_ = edit("eA_Copyright", advancedlength, seiteW_);
  encoder_ = edit("eA_Encoder", advancedlength, seiteW_);
  bpm_ = edit("eA_Bpm", advancedlength, seiteW_);
  synchpos_ = new QSpinBox(seiteW_);
  synchpos_->setObjectName("seSynchPos");
  // Milliseconds in steps of 250 ms.
  synchpos_->setRange(0, 2147483000);
  synchpos_->setSingleStep(250);
  synchpos_->setSuffix(" ms");
  w->addRow(tr("Org. Interpret:"), orginterpret_);
  w->addRow(tr("Komponist:"), komponist_);
  w->addRow(tr("URL:"), url_);
  w->addRow(tr("Copyright:"), copyright_);
  w->addRow(tr("Encoder:"), encoder_);
  w->addRow(tr("BPM:"), bpm_);
  w->addRow(tr("Synch. Pos."), synchpos_);
  frames_ = new QListWidget(seiteW_);
  frames_->setObjectName("lbFrames");
  w->addRow(tr("Weitere Frames:"), frames_);
  // A double-click shows the full frame line in a message.
  connect(frames_, &QListWidget::itemDoubleClicked, this,
          [](QListWidgetItem* item) { messages().information(ss(item->text())); });

  seiteC_ = new QWidget(seiten_);
  auto* c = new QVBoxLayout(seiteC_);
  cover_ = new QComboBox(seiteC_);
  cover_->setObjectName("cbCover");
  c->addWidget(cover_);
  coverbild_ = new QLabel(seiteC_);
  coverbild_->setObjectName("imgCover");
  coverbild_->setMinimumSize(200, 200);
  coverbild_->setAlignment(Qt::AlignCenter);
  c->addWidget(coverbild_, 1);
  auto* coverknoepfe = new QHBoxLayout;
  auto* coverhinzu = button(tr("hinzufügen"), "btnCoverHinzu", seiteC_);
  auto* coverloeschen = button(tr("Alle Löschen"), "btnCoverLoeschen", seiteC_);
  auto* coverexport = button(tr("Exportieren"), "btnCoverExport", seiteC_);
  coverknoepfe->addWidget(coverhinzu);
  coverknoepfe->addWidget(coverloeschen);
  coverknoepfe->addWidget(coverexport);
  c->addLayout(coverknoepfe);
  seiten_->addTab(seiteW_, tr("Tag (weitere)"));
  seiten_->addTab(seiteC_, tr("Cover"));
  seiteS_ = tagseite(false, s_);
  for (QWidget* page : {seiteA_, seiteW_, seiteC_, seiteS_}) sprachmenue(page);

  auto* mitte = new QHBoxLayout;
  mitte->addWidget(seiten_, 3);
  // Rating and groups.
  wertungbox_ = new QGroupBox(tr("Bewertung / Gruppen"), this);
  wertungbox_->setObjectName("grpWertung");
  auto* r = new QVBoxLayout(wertungbox_);
  wertungan_ = new QCheckBox(tr("Bewertung"), wertungbox_);
  wertungan_->setObjectName("cbWertung");
  wertung_ = new QSlider(Qt::Horizontal, wertungbox_);
  wertung_->setObjectName("tbWertung");
  // Rating 1..5. An unchecked box stores 0 (see advancedwerte).
  wertung_->setRange(1, 5);
  r->addWidget(wertungan_);
  r->addWidget(wertung_);
  gruppenwahl_ = new QComboBox(wertungbox_);
  gruppenwahl_->setObjectName("cbGruppen");
  gruppenwahl_->setEditable(true);
  // The filter turns Enter in this editable combo into "add group".
  gruppenwahl_->installEventFilter(this);
  r->addWidget(gruppenwahl_);
  auto* gruppenknoepfe = new QHBoxLayout;
  auto* gruppehinzu = button(tr("hinzuf."), "btnGruppeHinzu", wertungbox_);
  auto* gruppeentf = button(tr("entf."), "btnGruppeEntf", wertungbox_);
  gruppenknoepfe->addWidget(gruppehinzu);
  gruppenknoepfe->addWidget(gruppeentf);
  r->addLayout(gruppenknoepfe);
  gruppengrid_ = new QTableWidget(0, 2, wertungbox_);
  gruppengrid_->setObjectName("sgGruppen");
  gruppengrid_->horizontalHeader()->setVisible(false);
  gruppengrid_->verticalHeader()->setVisible(false);
  gruppengrid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  gruppengrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gruppengrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  gruppengrid_->installEventFilter(this);
  r->addWidget(gruppengrid_);
  sprachmenue(wertungbox_);
  mitte->addWidget(wertungbox_, 1);
  layout->addLayout(mitte, 1);

  auto* unten = new QHBoxLayout;
  unicode_ = new QCheckBox(tr("Unicode Tags"), this);
  unicode_->setObjectName("cbUnicode");
  unicode_->setChecked(true);
  unten->addWidget(unicode_);
  erkennen_ = button(tr("Erkennen"), "btnErkennen", this);
  unten->addWidget(erkennen_);
  position_ = new QLabel(this);
  position_->setObjectName("lblPosition");
  unten->addWidget(position_);
  unten->addStretch();
  vorherige_ = button(tr("Vorherige"), "btnVorherige", this);
  naechste_ = button(tr("Nächste"), "btnNaechste", this);
  auto* ok = button(tr("Ok"), "btnOk", this);
  // Ok is the default button, so Enter saves and closes.
  ok->setDefault(true);
  auto* abbruch = button(tr("Abbruch"), "btnAbbruch", this);
  for (QPushButton* b : {vorherige_, naechste_, ok, abbruch}) unten->addWidget(b);
  layout->addLayout(unten);

  connect(abspielen, &QPushButton::clicked, this, &TTageditor::abspielenClick);
  connect(mehr, &QPushButton::clicked, this, [this] { showfileproperties(filename_); });
  connect(aendern, &QPushButton::clicked, this, &TTageditor::aendernClick);
  connect(scannen, &QPushButton::clicked, this, &TTageditor::scannenClick);
  connect(coverhinzu, &QPushButton::clicked, this, &TTageditor::coverhinzufuegenClick);
  connect(coverloeschen, &QPushButton::clicked, this, &TTageditor::coverloeschenClick);
  connect(coverexport, &QPushButton::clicked, this, &TTageditor::coverexportierenClick);
  connect(cover_, &QComboBox::activated, this, &TTageditor::zeigecover);
  connect(gruppehinzu, &QPushButton::clicked, this, &TTageditor::gruppehinzuClick);
  connect(gruppeentf, &QPushButton::clicked, this, &TTageditor::gruppeentfClick);
  // The slider can be used only while the rating is switched on.
  connect(wertungan_, &QCheckBox::toggled, this, [this](bool on) {
    wertung_->setEnabled(on);
    markchanged();
  });
  connect(wertung_, &QSlider::valueChanged, this, [this] { markchanged(); });
  connect(unicode_, &QCheckBox::toggled, this, [this] { markchanged(); });
  connect(erkennen_, &QPushButton::clicked, this, &TTageditor::erkennenClick);
  connect(vorherige_, &QPushButton::clicked, this, &TTageditor::vorherigeClick);
  connect(naechste_, &QPushButton::clicked, this, &TTageditor::naechsteClick);
  connect(ok, &QPushButton::clicked, this, &TTageditor::okClick);
  connect(abbruch, &QPushButton::clicked, this, &TTageditor::abbruchClick);
  // watch() connects only line edits. The spin box is connected separately below.
  for (QWidget* field : {orginterpret_, komponist_, url_, copyright_, encoder_, bpm_}) watch(field);
  connect(synchpos_, &QSpinBox::valueChanged, this, [this] { markchanged(); });

  coverdateiwaehlen = [](QWidget* parent) {
    // First a filter for all picture types, then one for each type.
    QString filter = tr("Alle Cover Dateien") + " (*.gif *.png *.jpg *.jpeg *.bmp *.tif *.tiff)";
    for (const char* kind : {"gif", "png", "jpg", "jpeg", "bmp", "tif", "tiff"})
      filter += QString(";;%1 (*.%2)").arg(QString(kind).toUpper(), kind);
    return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
  };
  exportzielwaehlen = [](QWidget* parent, const QString& vorschlag) {
    // Overwriting is not confirmed here, because coverexportierenClick asks itself.
    return QFileDialog::getSaveFileName(parent, QString(), vorschlag, QString(), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
  };
  neuernamefragen = [](QWidget* parent, const QString& vorschlag, bool& ok) {
    return QInputDialog::getText(parent, tr("Umbenennen"), tr("Bitte neuen Namen eingeben:"),
                                 QLineEdit::Normal, vorschlag, &ok);
  };
  // The dialog may change typ. Only an accepted dialog adds the cover.
  covertypwaehlen = [this](std::uint8_t& typ) {
    TTagEditorCoverDlg dialog(this);
    return dialog.Anzeigen(typ) == QDialog::Accepted;
  };
  resize(900, 640);
  formhook::apply(this);
}

TTageditor::~TTageditor() = default;

QWidget* TTageditor::tagseite(bool erweitert, RFelder& felder) {
  auto* page = new QWidget(seiten_);
  auto* form = new QGridLayout(page);
  // Track allows 2 characters and year 4 on both pages. The other text fields get 250 or 30.
  const int textlength = erweitert ? advancedlength : 30;
  // The prefix gives the page's widgets distinct object names.
  const char* p = erweitert ? "eA_" : "eS_";
  felder.track = edit((std::string(p) + "Track").c_str(), 2, page);
  felder.titel = edit((std::string(p) + "Titel").c_str(), textlength, page);
  felder.interpret = edit((std::string(p) + "Interpret").c_str(), textlength, page);
  felder.album = edit((std::string(p) + "Album").c_str(), textlength, page);
  felder.jahr = edit((std::string(p) + "Jahr").c_str(), 4, page);
  felder.genre = new QComboBox(page);
  felder.genre->setObjectName(erweitert ? "cbA_Genre" : "cbS_Genre");
  for (const auto& name : genreliste()) felder.genre->addItem(qs(name));
  // On the simple page the genre comes only from the list, stored by index. On the advanced page
  // it is free text of at most 25 characters.
  felder.genre->setEditable(erweitert);
  if (erweitert) felder.genre->lineEdit()->setMaxLength(25);
  auto* tagtyp = new QLabel(page);
  tagtyp->setObjectName(erweitert ? "lblA_Tagtyp" : "lblS_Tagtyp");
  (erweitert ? atagtyp_ : stagtyp_) = tagtyp;
  auto* tausch = button("<>", erweitert ? "btnA_Tausch" : "btnS_Tausch", page);
  auto* album = button("...", erweitert ? "btnA_Album" : "btnS_Album", page);
  // Row 0 holds the tag type, rows 1-6 the fields (Track 1 … Genre 6). The swap button spans rows
  // 2-3 (Titel, Interpret), the album button sits in row 4 (Album), the comment in row 7 and the
  // buttons in row 8.
  form->addWidget(tagtyp, 0, 0, 1, 3);
  const std::pair<QString, QWidget*> rows[] = {
      {tr("Track:"), felder.track},         {tr("Titel:"), felder.titel},
      {tr("Interpret:"), felder.interpret}, {tr("Album:"), felder.album},
      {tr("Jahr:"), felder.jahr},           {tr("Genre:"), felder.genre}};
  int row = 1;
  for (const auto& [label, field] : rows) {
    form->addWidget(new QLabel(label, page), row, 0);
    form->addWidget(field, row, 1);
    ++row;
  }
  form->addWidget(tausch, 2, 2, 2, 1);
  form->addWidget(album, 4, 2);
  form->addWidget(new QLabel(tr("Kommentar:"), page), row, 0);
  if (erweitert) {
    akommentar_ = new QPlainTextEdit(page);
    akommentar_->setObjectName("mA_Kommentar");
    form->addWidget(akommentar_, row, 1);
    connect(akommentar_, &QPlainTextEdit::textChanged, this, [this] { markchanged(); });
  } else {
    skommentar_ = edit("eS_Kommentar", 30, page);
    form->addWidget(skommentar_, row, 1);
    watch(skommentar_);
  }
  ++row;
  auto* knoepfe = new QHBoxLayout;
  auto* loeschen = button(tr("Löschen"), erweitert ? "btnA_Loeschen" : "btnS_Loeschen", page);
  auto* kopieren = button(erweitert ? tr("Kopiere zu komp. Tag") : tr("Kopiere zu Tag"),
                          erweitert ? "btnA_Kopieren" : "btnS_Kopieren", page);
  auto* dateiname =
      button(tr("Aus Dateiname"), erweitert ? "btnA_Dateiname" : "btnS_Dateiname", page);
  for (QPushButton* b : {loeschen, kopieren, dateiname}) knoepfe->addWidget(b);
  knoepfe->addStretch();
  form->addLayout(knoepfe, row, 0, 1, 3);
  // The comment row takes the spare height.
  form->setRowStretch(row - 1, 1);
  for (QWidget* field : {static_cast<QWidget*>(felder.track), static_cast<QWidget*>(felder.titel),
                         static_cast<QWidget*>(felder.interpret),
                         static_cast<QWidget*>(felder.album), static_cast<QWidget*>(felder.jahr)})
    watch(field);
  connect(felder.genre, &QComboBox::currentTextChanged, this, [this] { markchanged(); });
  connect(loeschen, &QPushButton::clicked, this, [this, erweitert] { loeschenClick(erweitert); });
  connect(kopieren, &QPushButton::clicked, this, [this, erweitert] { kopierenClick(erweitert); });
  connect(dateiname, &QPushButton::clicked, this,
          [this, erweitert] { ausdateinameClick(erweitert); });
  // felder is the member a_ or s_, so the pointer stays valid for the dialog's life.
  RFelder* f = &felder;
  connect(tausch, &QPushButton::clicked, this, [f] {
    const QString titel = f->titel->text();
    f->titel->setText(f->interpret->text());
    f->interpret->setText(titel);
  });
  // filename_ is read at click time, so a rename through "Ändern" is taken into account.
  connect(album, &QPushButton::clicked, this,
          [this, f] { f->album->setText(qs(albumordner(filename_))); });
  seiten_->addTab(page, erweitert ? tr("Tag") : tr("Abwärtskompatibler Tag"));
  return page;
}

bool TTageditor::eventFilter(QObject* watched, QEvent* event) {
  // A click on the name bar opens a menu to copy the full file name. The event is consumed.
  if (watched == name_ && event->type() == QEvent::MouseButtonRelease) {
    QMenu menu(this);
    menu.addAction(tr("Dateiname in die Zwischenablage kopieren"),
                   [this] { QApplication::clipboard()->setText(qs(filename_)); });
    menu.exec(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    return true;
  }
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Enter in the group combo adds the group; Delete in the group grid removes the selected one.
    // Both keys are consumed.
    if (watched == gruppenwahl_ && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
      gruppehinzuClick();
      return true;
    }
    if (watched == gruppengrid_ && key == Qt::Key_Delete) {
      gruppeentfClick();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TTageditor::watch(QWidget* widget) {
  if (auto* line = qobject_cast<QLineEdit*>(widget))
    connect(line, &QLineEdit::textChanged, this, [this] { markchanged(); });
}

void TTageditor::markchanged() {
  // Edits made while filling do not count, and the title gets "(geändert)" only once. anzeigen
  // resets changed_ and the title for each file.
  if (filling_ || changed_) return;
  changed_ = true;
  setWindowTitle(windowTitle() + " " + tr("(geändert)"));
}

void TTageditor::leeren() {
  // filling_ keeps the clearing from marking a change.
  filling_ = true;
  fTags.cleanup();
  for (RFelder* f : {&a_, &s_}) {
    for (QLineEdit* e : {f->track, f->titel, f->interpret, f->album, f->jahr}) e->clear();
    f->genre->setCurrentIndex(0);
    f->genre->setEditText(QString());
  }
  akommentar_->clear();
  skommentar_->clear();
  for (QLineEdit* e : {orginterpret_, komponist_, url_, copyright_, encoder_, bpm_}) e->clear();
  synchpos_->setValue(0);
  frames_->clear();
  cover_->clear();
  coverbild_->clear();
  fCoverView = QImage();
  for (QLabel* l : format_) l->setText("--");
  typ_->setText("?");
  groesse_->setText("-- MB");
  datum_->setText("--.--.----");
  status_->clear();
  atagtyp_->clear();
  stagtyp_->clear();
  // Every tab is hidden. laden shows again the pages that the file's tags support.
  for (int k = seiten_->count() - 1; k >= 0; --k) seiten_->setTabVisible(k, false);
  filling_ = false;
}

void TTageditor::setname(const std::string& path) {
  // A scroll left over from the previous file stops, and the full name stays in the tooltip.
  scroll_->stop();
  namebar_ = qs(path);
  name_->setToolTip(namebar_);
  const QFontMetrics metrics(name_->font());
  // The bar spans the window; before the first layout its own width is not known yet.
  const int available = std::max(name_->width(), width() - 40);
  // A name too wide gets a separator and starts scrolling, so its end and start run on in a loop.
  if (metrics.horizontalAdvance(namebar_) > available) {
    namebar_ += "     ***     ";
    scroll_->start();
  }
  name_->setText(namebar_);
}

bool TTageditor::anzeigen(const std::string& filename, PTageditext ext,
                          const gruppenarray* gruppenliste) {
  setWindowTitle(tr("Dateiinformationen / Tageditor"));
  changed_ = false;
  leeren();
  filename_ = filename;
  ext_ = ext;
  // Without ext there is no previous/next, no position, no recognition, and the rating box stays
  // disabled.
  vorherige_->setVisible(ext != nullptr && ext->i_prevnext);
  naechste_->setVisible(ext != nullptr && ext->i_prevnext);
  position_->setVisible(ext != nullptr && !ext->i_posinf.empty());
  if (ext != nullptr) position_->setText(qs(ext->i_posinf));
  erkennen_->setEnabled(ext != nullptr && !ext->d_dbpath.empty() &&
                        TTageditorFingerprintDlg::DataMemoryExists(ext->d_dbpath));
  setname(filename);
  gruppenwahl_->clear();
  if (gruppenliste != nullptr)
    for (const auto& name : *gruppenliste) gruppenwahl_->addItem(qs(name));
  // filling_ keeps the setup of rating and groups from counting as an edit.
  filling_ = true;
  if (ext != nullptr) {
    // The out-fields start as Cancel. speichern raises Cancel to Ok, while a Prev or Next set by
    // the buttons stays.
    ext->o_aktion = Rtageditextoutaktion::oa_Cancel;
    ext->o_anzeigename.clear();
    ext->o_gruppen.clear();
    ext->o_dateinameneu.clear();
    ext->o_wertung = 0;
  }
  wertungan_->setChecked(false);
  wertung_->setValue(1);
  wertung_->setEnabled(false);
  gruppen_.clear();
  wertungbox_->setEnabled(false);
  // Rating and groups can be edited only when the caller loads the file manually. Its groups are
  // taken with marker 'I'; fuellen adds the file's own with 'D'.
  if (ext != nullptr && ext->i_aktion == Rtageditextautorunaktion::ia_ManLoad) {
    wertungbox_->setEnabled(true);
    if (ext->i_wertung > 0) {
      wertungan_->setChecked(true);
      wertung_->setValue(std::clamp(ext->i_wertung, 1, 5));
    }
    gruppen_.uebernehmen(ext->i_gruppen, 'I');
  }
  filling_ = false;
  fuellegruppen();
  laden(false);
  // The focus starts on the tag pages, not on the first button ("Abspielen"): Enter means Ok.
  seiten_->setFocus();
  // exec blocks until Ok, previous/next or cancel closes the dialog.
  exec();
  scroll_->stop();
  leeren();
  // Reports whether an edit was marked, whether or not it was saved.
  return changed_;
}

void TTageditor::formatlesen(bool scannen) {
  for (QLabel* l : format_) l->setText("--");
  status_->setText(tr("Lese Frameheader"));
  // The event loop runs so the status text shows before a read that may be slow. The scan button
  // passes true for both scan flags.
  QCoreApplication::processEvents();
  RHeaderinf hi;
  const bool read = TMediaInfo::ReadFrameHeader(filename_, scannen, scannen, nullptr, hi);
  status_->clear();
  // A failed read leaves every value at "--".
  if (!read || !hi.FormatReadOk) return;
  const RFormatTexte t = formattexte(hi);
  const std::string* values[] = {&t.spieldauer, &t.frames,  &t.version,      &t.layer,
                                 &t.pruefsumme, &t.bitrate, &t.samplingrate, &t.gepuffert,
                                 &t.freiesbit,  &t.modus,   &t.erweiterung,  &t.geschuetzt,
                                 &t.original,   &t.betonung};
  for (std::size_t k = 0; k < format_.size(); ++k)
    format_[k]->setText(values[k]->empty() ? QString("--") : qs(*values[k]));
}

void TTageditor::laden(bool scannen) {
  filling_ = true;
  typ_->setText(qs(dateitypttext(filename_)));
  // Size and date are shown only for an existing file; otherwise the placeholders from leeren
  // stay.
  if (fileexists(filename_)) {
    groesse_->setText(qs(groessetext(dateigroesse(filename_))));
    datum_->setText(qs(datumtext(filename_)));
  }
  formatlesen(scannen);
  fTags.loadfromfile(filename_, true);
  // A tag that could not be read ends the filling here; the editor's save rule then writes
  // nothing, so the empty fields never replace the file's tags.
  const auto unlesbar = [this](RTagArt art) {
    if (fTags.stand(art) != RTagStand::unlesbar) return false;
    filling_ = false;
    const bool einfach = art == RTagArt::einfach;
    messages().warning(kb::tr("Es ist ein Fehler beim Laden aufgetreten") +
                       (einfach ? " (simple tag)" : " (advanced tag)") + std::string(LFCR) + "( " +
                       (einfach ? fTags.simple().error() : fTags.advanced().error()) + ")");
    return true;
  };
  // The simple tag is checked first. A failure there returns before the advanced tag is looked at,
  // leaving its pages hidden.
  if (fTags.lesbar(RTagArt::einfach)) {
    if (unlesbar(RTagArt::einfach)) return;
    seiten_->setTabVisible(seiten_->indexOf(seiteS_), true);
    // A tag that can be read but not written is shown on a disabled page.
    seiteS_->setEnabled(fTags.schreibbar(RTagArt::einfach));
  }
  if (fTags.lesbar(RTagArt::erweitert)) {
    if (unlesbar(RTagArt::erweitert)) return;
    const bool write = fTags.schreibbar(RTagArt::erweitert);
    seiten_->setTabVisible(seiten_->indexOf(seiteA_), true);
    seiten_->setTabVisible(seiten_->indexOf(seiteW_), true);
    seiteA_->setEnabled(write);
    seiteW_->setEnabled(write);
    // The cover tab appears only when the tag can hold covers.
    seiten_->setTabVisible(seiten_->indexOf(seiteC_), fTags.coverbar());
    seiteC_->setEnabled(write);
    // The rating box stays enabled only if anzeigen enabled it and the tag can hold a rating.
    wertungbox_->setEnabled(wertungbox_->isEnabled() && fTags.wertbar());
  } else {
    wertungbox_->setEnabled(false);
  }
  fuellen();
  filling_ = false;
  // The first visible tab is selected, which is the advanced page when it is present.
  for (int k = 0; k < seiten_->count(); ++k)
    if (seiten_->isTabVisible(k)) {
      seiten_->setCurrentIndex(k);
      break;
    }
}

void TTageditor::zeigetagtyp() {
  const TAdvancedTag& tag = fTags.advanced();
  // The simple tag is always described as version 1 with 128 bytes. "(n.v.)" marks a tag kind the
  // file does not contain.
  stagtyp_->setText(qs(tagtyptext(RTagtyp::tt_id3v1, 1, 128)) +
                    (fTags.simple().tagPresent() ? QString() : " (n.v.)"));
  atagtyp_->setText(qs(tagtyptext(tag.tagTyp(), tag.tagVers(), tag.tagSize())) +
                    (tag.tagPresent() ? QString() : " (n.v.)"));
}

void TTageditor::fuellen() {
  const TAdvancedTag& tag = fTags.advanced();
  fuellefelder(fTags.simple().supportedtags(), tag.supportedtags());
  const RAdvancedTags& a = tag.supportedtags();
  zeigetagtyp();
  frames_->clear();
  for (const auto& frame : fTags.advanced().moretags()) frames_->addItem(qs(framezeile(frame)));
  // The file's groups join those from the caller, with marker 'D'.
  gruppen_.uebernehmen(a.v_groups, 'D');
  fuellegruppen();
  // A rating in the file switches the box on and overrides the caller's value. Values above 5
  // become 5.
  if (a.v_rating >= 1) {
    wertungan_->setChecked(true);
    wertung_->setValue(std::clamp(a.v_rating, 1, 5));
    wertung_->setEnabled(true);
  }
  cover_->clear();
  for (const auto& c : fTags.advanced().Covers()) cover_->addItem(qs(covertypetext(c.CoverType)));
  // Shows the first cover, or an empty picture when there is none.
  zeigecover(0);
}

void TTageditor::fuellefelder(const RSimpleTags& s, const RAdvancedTags& a) {
  s_.track->setText(clean(s.Track));
  s_.titel->setText(clean(s.Title));
  s_.interpret->setText(clean(s.Artist));
  s_.album->setText(clean(s.Album));
  s_.jahr->setText(clean(s.Year));
  // The simple genre is chosen by its position in the list; the advanced genre is set as free
  // text.
  s_.genre->setCurrentIndex(static_cast<int>(genreposition(s.genre)));
  skommentar_->setText(clean(s.comment));
  a_.track->setText(clean(a.Track));
  a_.titel->setText(clean(a.Title));
  a_.interpret->setText(clean(a.Artist));
  a_.album->setText(clean(a.Album));
  a_.jahr->setText(clean(a.Year));
  a_.genre->setEditText(clean(a.genre));
  // The advanced comment alone is cleaned with the flag set, as multi-line text.
  akommentar_->setPlainText(qs(cleantagtext(a.comment, true)));
  orginterpret_->setText(clean(a.orgartist));
  komponist_->setText(clean(a.composer));
  url_->setText(clean(a.url));
  copyright_->setText(clean(a.copyright));
  encoder_->setText(clean(a.encoder));
  bpm_->setText(clean(a.bpm));
  synchpos_->setValue(a.v_synchpos);
}

void TTageditor::fuellegruppen() {
  // The grid is rebuilt from gruppen_, one row per group with its name and marker.
  gruppengrid_->setRowCount(static_cast<int>(gruppen_.zeilen().size()));
  int row = 0;
  for (const auto& z : gruppen_.zeilen()) {
    gruppengrid_->setItem(row, 0, new QTableWidgetItem(qs(z.name)));
    gruppengrid_->setItem(row, 1, new QTableWidgetItem(qs(z.marker)));
    ++row;
  }
}

void TTageditor::zeigecover(int index) {
  // Everything is cleared first, so a bad index or unreadable data leaves no picture and a null
  // fCoverView, which blocks export.
  coverbild_->clear();
  fCoverView = QImage();
  const RCovers& covers = fTags.advanced().Covers();
  if (index < 0 || index >= static_cast<int>(covers.size())) return;
  cover_->setCurrentIndex(index);
  const auto& bytes = covers[static_cast<std::size_t>(index)].CoverStream;
  if (!bytes || bytes->empty()) return;
  const QByteArray data(reinterpret_cast<const char*>(bytes->data()),
                        static_cast<qsizetype>(bytes->size()));
  if (!fCoverView.loadFromData(data)) return;
  // Scaled to the label size, but at least 200x200, keeping the aspect ratio.
  coverbild_->setPixmap(
      QPixmap::fromImage(fCoverView.scaled(coverbild_->size().expandedTo(QSize(200, 200)),
                                           Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

RSimpleTags TTageditor::simplewerte() const {
  RSimpleTags s;
  s.Track = text(s_.track);
  s.Title = text(s_.titel);
  s.Artist = text(s_.interpret);
  s.Album = text(s_.album);
  s.Year = text(s_.jahr);
  // With no selection (-1) the first genre of the table is used.
  s.genre = genretabellenname(static_cast<std::size_t>(std::max(s_.genre->currentIndex(), 0)));
  s.comment = text(skommentar_);
  return s;
}

RAdvancedTags TTageditor::advancedwerte() const {
  // Starts from the loaded tag, so values not shown on the pages are kept. Groups and rating come
  // from the rating box.
  RAdvancedTags a = fTags.advanced().supportedtags();
  a.Track = text(a_.track);
  a.Title = text(a_.titel);
  a.Artist = text(a_.interpret);
  a.Album = text(a_.album);
  a.Year = text(a_.jahr);
  a.genre = ss(a_.genre->currentText());
  a.comment = ss(akommentar_->toPlainText());
  a.orgartist = text(orginterpret_);
  a.composer = text(komponist_);
  a.url = text(url_);
  a.copyright = text(copyright_);
  a.encoder = text(encoder_);
  a.bpm = text(bpm_);
  a.v_synchpos = synchpos_->value();
  a.v_groups = gruppen_.text();
  a.v_rating = wertungan_->isChecked() ? wertung_->value() : 0;
  return a;
}

bool TTageditor::speichern() {
  // The out-fields are filled even when nothing changed, so the caller always gets the display
  // name, groups and rating.
  if (ext_ != nullptr) {
    if (ext_->o_aktion == Rtageditextoutaktion::oa_Cancel)
      ext_->o_aktion = Rtageditextoutaktion::oa_Ok;
    ext_->o_anzeigename = anzeigename(filename_, simplewerte(), advancedwerte());
    ext_->o_gruppen = gruppen_.text();
    ext_->o_wertung = wertungan_->isChecked() ? wertung_->value() : 0;
  }
  // Without an edit nothing is written, and the save counts as successful.
  if (!changed_) return true;
  if (filename_.empty()) {
    messages().warning(kb::tr("interner Fehler: geladener Dateiname ungbekannt!"));
    return false;
  }
  if (!fileexists(filename_)) {
    messages().warning(kb::tr("interner Fehler: geladener Dateiname existiert nicht!"));
    return false;
  }
  try {
    status_->setText(tr("Speichern wird vorbreitet"));
    status_->setText(tr("Aktualisieren der Datei"));
    fTags.simple().supportedtags() = simplewerte();
    fTags.advanced().supportedtags() = advancedwerte();
    int shown = -1;
    // The status text is rewritten only when the percentage changes; a total of 0 shows 0 %.
    // Example: 150 of 400 gives 37 %.
    const auto progress = [&](std::int32_t ges, std::int32_t done, const std::string& stage) {
      const int percent = ges > 0 ? static_cast<int>(100LL * done / ges) : 0;
      if (percent == shown) return;
      shown = percent;
      status_->setText(tr("Aktualisiere Tag:") + " " + qs(stage) + " (" + QString::number(percent) +
                       "%)");
      QCoreApplication::processEvents();
    };
    const auto schritt = [this](RTagArt art) {
      status_->setText(art == RTagArt::einfach ? tr("Aktualisieren der Datei (einfacher Tag)")
                                               : tr("Aktualisieren der Datei (erweiterter Tag)"));
    };
    // The editor's save rule and the Unicode box decide how the tags are written. On failure the
    // first recorded error is shown.
    if (!fTags.savetofile(filename_, tagregel::editor, unicode_->isChecked(), progress, schritt)) {
      const RTagFehler& fehler = fTags.fehler().front();
      messages().warning(kb::tr("Es ist ein Fehler beim Speichern aufgetreten") +
                         (fehler.art == RTagArt::einfach ? " (simple tag)" : " (advanced tag)") +
                         std::string(LFCR) + "(" + fehler.text + ")");
      return false;
    }
  } catch (const std::exception& e) {
    messages().warning(kb::tr("Es ist ein Fehler beim Speichern aufgetreten") + std::string(CR) +
                       e.what());
    return false;
  }
  status_->setText(tr("Oberfläche löschen"));
  return true;
}

void TTageditor::okClick() {
  // If saving fails the dialog stays open with the edits in place.
  if (speichern()) accept();
}

void TTageditor::vorherigeClick() {
  // The caller reads this action after a successful save and moves to the neighbouring file.
  if (ext_ != nullptr) ext_->o_aktion = Rtageditextoutaktion::oa_Prev;
  okClick();
}

void TTageditor::naechsteClick() {
  if (ext_ != nullptr) ext_->o_aktion = Rtageditextoutaktion::oa_Next;
  okClick();
}

void TTageditor::abbruchClick() {
  reject();
}

void TTageditor::scannenClick() {
  formatlesen(true);
}

void TTageditor::abspielenClick() {
  debuglog("Tageditor Abspielen: " + filename_);
  shellexecute("Open", filename_, "", "", 1);
}

void TTageditor::aendernClick() {
  QString vorschlag = qs(dateinamevon(filename_));
  if (messages().confirmation(
          kb::tr("Wollen Sie einen neuen Dateinamen aus dem Tag erzeugen (sofern möglich)?"))) {
    const RSimpleTags s = simplewerte();
    const RAdvancedTags a = advancedwerte();
    // The advanced value is used unless it is blank; then the simple value is used.
    const auto pick = [](const std::string& adv, const std::string& simple) {
      return trim(adv).empty() ? simple : adv;
    };
    vorschlag =
        qs(umbenennenvorschlag(filename_, pick(a.Artist, s.Artist), pick(a.Title, s.Title)));
  }
  bool ok = false;
  const QString name = neuernamefragen(this, vorschlag, ok);
  // A cancelled input, an empty name or an unchanged name does nothing.
  if (!ok || name.isEmpty() || name == qs(dateinamevon(filename_))) return;
  const std::string target = pfadplus(ordnervon(filename_), ss(name));
  // The file is renamed at once, not at save time. The new name is reported to the caller through
  // o_dateinameneu.
  if (!dateiverschieben(filename_, target, true)) {
    messages().warning(kb::tr("Fehler beim Umbenennen der Datei"));
    return;
  }
  filename_ = target;
  setname(filename_);
  if (ext_ != nullptr) ext_->o_dateinameneu = target;
}

void TTageditor::coverhinzufuegenClick() {
  const QString file = coverdateiwaehlen(this);
  if (file.isEmpty()) return;
  std::uint8_t typ = defaultcovertype;
  if (!covertypwaehlen(typ)) return;
  // The cover is added to the tag in memory and reaches the file only when saved.
  if (!fTags.advanced().SetCoverFromFile(ss(file), typ)) {
    messages().warning(
        kb::tr("Fehler beim Laden des Covers, bitte wählen Sie eine andere Datei "
               "bzw. einen anderen Dateityp"));
    return;
  }
  cover_->addItem(qs(covertypetext(typ)));
  // The new cover is the last entry, so it is the one shown.
  zeigecover(static_cast<int>(fTags.advanced().Covers().size()) - 1);
  markchanged();
}

void TTageditor::coverloeschenClick() {
  // All covers are removed in memory and written on save.
  fTags.advanced().ClearCovers();
  cover_->clear();
  zeigecover(-1);
  markchanged();
}

void TTageditor::coverexportierenClick() {
  if (fCoverView.isNull()) return;
  const RCovers& covers = fTags.advanced().Covers();
  const int index = cover_->currentIndex();
  // The extension follows the detected format of the stored bytes: jpeg gives ".jpg"; png, gif and
  // tiff keep their name; anything else gives ".bmp". Example proposal:
  // "<folder>/<name>_Cover.jpg".
  QString extension = ".bmp";
  if (index >= 0 && index < static_cast<int>(covers.size()) &&
      covers[static_cast<std::size_t>(index)].CoverStream) {
    const auto& bytes = *covers[static_cast<std::size_t>(index)].CoverStream;
    QByteArray data(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray kind = QImageReader::imageFormat(&buffer);
    if (kind == "jpeg")
      extension = ".jpg";
    else if (kind == "png" || kind == "gif" || kind == "tiff")
      extension = "." + QString::fromLatin1(kind);
  }
  const QString proposal =
      qs(pfadplus(ordnervon(filename_), filenamenoext(filename_) + "_Cover")) + extension;
  const QString target = exportzielwaehlen(this, proposal);
  if (target.isEmpty()) return;
  if (fileexists(ss(target)) &&
      !messages().confirmation(kb::tr("Datei existiert bereits, überschreiben?"),
                               RConfirmButtons::janeinsicher))
    return;
  // The decoded picture is saved, and QImage picks the format from the target's suffix.
  fCoverView.save(target);
}

void TTageditor::gruppehinzuClick() {
  // An empty entry offers to create a new group; a name entered there is trimmed too.
  QString name = gruppenwahl_->currentText().trimmed();
  if (name.isEmpty()) {
    if (!messages().confirmation(
            kb::tr("Bitte wählen Sie eine Gruppe aus, die Sie der Datei zuordnen möchten!") +
            std::string(CR) +
            kb::tr("Wollen Sie jetzt eine neue Gruppe anlegen und dieser Datei zuordnen?")))
      return;
    bool ok = false;
    name = QInputDialog::getText(this, tr("Gruppenname"), tr("Bitte neuen Gruppennamen eingeben:"),
                                 QLineEdit::Normal, QString(), &ok)
               .trimmed();
    if (!ok || name.isEmpty()) return;
  }
  // hinzufuegen reports false for a group already assigned.
  if (!gruppen_.hinzufuegen(ss(name))) {
    messages().information(kb::tr("Diese Gruppe ist bereits zugeordnet!"));
    return;
  }
  fuellegruppen();
  markchanged();
}

void TTageditor::gruppeentfClick() {
  const int row = gruppengrid_->currentRow();
  if (row < 0) {
    messages().information(
        kb::tr("Bitte zuerst Gruppe wählen aus der diese Datei entfernt werden soll!"));
    return;
  }
  // Removes the group shown in the selected grid row.
  gruppen_.leeren(static_cast<std::size_t>(row));
  fuellegruppen();
  markchanged();
}

void TTageditor::loeschenClick(bool erweitert) {
  if (!messages().confirmation(kb::tr("Tag vollständig löschen? (wird sofort ausgeführt)"),
                               RConfirmButtons::janeinsicher))
    return;
  const RTagArt art = erweitert ? RTagArt::erweitert : RTagArt::einfach;
  // A tag kind that cannot be written is left alone without a message.
  if (!fTags.schreibbar(art)) return;
  // A tag that could not be removed stays on the page.
  if (!fTags.entferne(art, filename_)) {
    messages().warning(kb::tr("Es ist ein Fehler beim Speichern aufgetreten") + std::string(LFCR) +
                       "(" + fTags.fehler().front().text + ")");
    return;
  }
  // The file changes immediately. filling_ keeps clearing the page from counting as an edit, and
  // the tag type line shows the removal.
  filling_ = true;
  zeigetagtyp();
  for (QLineEdit* e :
       {(erweitert ? a_ : s_).track, (erweitert ? a_ : s_).titel, (erweitert ? a_ : s_).interpret,
        (erweitert ? a_ : s_).album, (erweitert ? a_ : s_).jahr})
    e->clear();
  (erweitert ? a_ : s_).genre->setCurrentIndex(0);
  if (erweitert) {
    akommentar_->clear();
    (erweitert ? a_ : s_).genre->setEditText(QString());
  } else {
    skommentar_->clear();
  }
  filling_ = false;
}

void TTageditor::kopierenClick(bool erweitert) {
  const RFelder& von = erweitert ? a_ : s_;
  const RFelder& nach = erweitert ? s_ : a_;
  for (const auto& [source, target] :
       {std::pair{von.track, nach.track}, std::pair{von.titel, nach.titel},
        std::pair{von.interpret, nach.interpret}, std::pair{von.album, nach.album},
        std::pair{von.jahr, nach.jahr}})
    target->setText(source->text().left(target->maxLength()));
  // The genre is copied by list position.
  nach.genre->setCurrentIndex(von.genre->currentIndex());
  if (erweitert)
    skommentar_->setText(qs(ersteszeile(ss(akommentar_->toPlainText()))).left(30));
  else {
    QStringList lines = akommentar_->toPlainText().split('\n');
    lines[0] = skommentar_->text();  // the ID3v1 comment becomes the first line
    akommentar_->setPlainText(lines.join('\n'));
  }
}

void TTageditor::ausdateinameClick(bool erweitert) {
  // Artist and title are derived from the file name. Setting them marks the edit through the
  // fields' change signals.
  const auto [artist, title] = ausdateiname(filename_);
  const RFelder& f = erweitert ? a_ : s_;
  f.interpret->setText(qs(artist));
  f.titel->setText(qs(title));
}

void TTageditor::uebernehmen(const RSimpleTags& simple, const RAdvancedTags& advanced) {
  // The fields of the other recording; this file's rating, groups and covers stay.
  fuellefelder(simple, advanced);
  // Marks the change even when the taken values equal the shown ones.
  markchanged();
}

void TTageditor::erkennenClick() {
  // Recognition needs the caller's data paths; the button is disabled without them.
  if (ext_ == nullptr) return;
  RSimpleTags simple = simplewerte();
  RAdvancedTags advanced = advancedwerte();
  TTageditorFingerprintDlg dialog(this);
  // The dialog works on copies of the current values. Only when it returns true are they written
  // into the fields.
  if (dialog.anzeigen(filename_, ext_->d_dbpath, ext_->d_ininame, simple, advanced))
    uebernehmen(simple, advanced);
}

}  // namespace kb::gui
