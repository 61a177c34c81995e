/*
 * Builds the settings dialog for the external decoder and encoder as a scrollable tab page with an
 * info panel below it and fixed OK and cancel buttons. anzeigen drives each showing: it resets the
 * tab and the panels for the package kind, copies the program-wide settings into the widgets
 * through fillfields, sizes the window with fitscreen, runs it modally and copies the widgets back
 * through takefields only on OK. The bindings list pairs each text field with its settings string,
 * so loading, saving and applying a preset use one mapping. The preset and test buttons work only
 * on the widgets, and nothing reaches the settings before OK.
 */
#include "dialogs/konfig.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <exception>
#include <utility>
#include <vector>

#include "common/formhook.h"
#include "dialogs/dateiwahl.h"
#include "fingerprint/decoderconfig.h"
#include "foundation/messages.h"
#include "foundation/programvalues.h"
#include "foundation/settings.h"
#include "foundation/texts.h"
#include "platform/process.h"

namespace kb::gui {

namespace {

// Read both as the text of the link label and by LabelUrlClick, so the address shown and the one
// opened are the same.
constexpr const char* downloadpage = "https://ffmpeg.org/download.html";

// Word wrap lets the long explanatory texts break at the width of the scroll area instead of
// widening the whole dialog.
QLabel* wrapped(const QString& caption, QWidget* parent) {
  auto* label = new QLabel(caption, parent);
  label->setWordWrap(true);
  return label;
}

// The object name is the only handle on the field outside this file, for example for
// formhook::apply or for a lookup by name.
QLineEdit* field(const char* name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  return edit;
}

// Every value written to the settings and both empty-command checks go through this, so they apply
// the same trim that fillfields applies when it loads the stored values.
std::string trimmed(const QLineEdit* edit) {
  return trim(edit->text().toStdString());
}

}  // namespace

TfrmKonfig::TfrmKonfig(QWidget* parent) : QDialog(parent) {
  setObjectName("TfrmKonfig");
  setWindowTitle(tr("Einstellungen"));
  auto* outer = new QVBoxLayout(this);
  // Everything above the buttons scrolls, so that the dialog fits small screens with the
  // buttons always in sight.
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName("scrollKonfig");
  // Resizable, so the content takes the viewport's width and only the height scrolls; the viewport
  // is drawn without a frame.
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  auto* inhalt = new QWidget(scroll_);
  inhalt->setObjectName("pnlInhalt");
  auto* layout = new QVBoxLayout(inhalt);
  layout->setContentsMargins(0, 0, 0, 0);
  PageControlKonfiguration_ = new QTabWidget(inhalt);
  PageControlKonfiguration_->setObjectName("PageControlKonfiguration");
  layout->addWidget(PageControlKonfiguration_);

  // The decoder of the fingerprints.
  auto* TabDecoder = new QWidget(PageControlKonfiguration_);
  TabDecoder->setObjectName("TabDecoder");
  auto* d = new QVBoxLayout(TabDecoder);
  d->addWidget(wrapped(
      tr("Der Decoder wird zum Zugriff auf die Audiodaten der verschiedenen Dateiformat benötigt.  "
         "Sie können hier optional einen externen Decoder konfigurieren der es Ihnen ermöglicht "
         "weitere Formate zu verarbeiten die mit Windows normalerweise nicht lesen kann."),
      TabDecoder));
  rgDefaultDecoder_ =
      new QRadioButton(tr("Standard Decoder des Betriebssystems verwenden"), TabDecoder);
  rgDefaultDecoder_->setObjectName("rgDefaultDecoder");
  d->addWidget(rgDefaultDecoder_);
  defaultnote_ = wrapped(tr("Es werden keine weiteren Einstellungen benötigt, installierte ACM "
                            "Decoder werden verwendet."),
                         TabDecoder);
  d->addWidget(defaultnote_);
  rgExtDecoder_ = new QRadioButton(tr("Externen Decoder verwenden"), TabDecoder);
  rgExtDecoder_->setObjectName("rgExtDecoder");
  d->addWidget(rgExtDecoder_);
  // The group makes the two decoder choices exclusive; the pipe and file choices get their own
  // group below, so picking one pair never clears the other.
  auto* decoders = new QButtonGroup(TabDecoder);
  decoders->addButton(rgDefaultDecoder_);
  decoders->addButton(rgExtDecoder_);

  auto* extern_ = new QGroupBox(tr("Einstellungen für externer Decoder"), TabDecoder);
  auto* e = new QVBoxLayout(extern_);
  e->addWidget(wrapped(
      tr("Decoderaufruf, verwenden Sie folgende Platzhalter: %i=Eingabedatei %o=Ausgabedatei"),
      extern_));
  edtExtDecoderCmd_ = field("edtExtDecoderCmd", extern_);
  e->addWidget(edtExtDecoderCmd_);
  auto* performance = new QGroupBox(tr("Performance- und Speichereinstellung"), extern_);
  auto* p = new QGridLayout(performance);
  rgExtDecoderPipeMode_ =
      new QRadioButton(tr("Hohe Performance, Decoderdaten im Speicher ablegen"), performance);
  rgExtDecoderPipeMode_->setObjectName("rgExtDecoderPipeMode");
  edtExtDecoderPipeParam_ = field("edtExtDecoderPipeParam", performance);
  rgExtDecoderFileMode_ = new QRadioButton(
      tr("Niedrige Performance, Decoderdaten auf der Festplatte ablegen"), performance);
  rgExtDecoderFileMode_->setObjectName("rgExtDecoderFileMode");
  auto* modes = new QButtonGroup(performance);
  modes->addButton(rgExtDecoderPipeMode_);
  modes->addButton(rgExtDecoderFileMode_);
  auto* btnVerz = new QPushButton(tr("Arbeitsverzeichnis"), performance);
  btnVerz->setObjectName("btnVerz");
  edtextDecoderTempDir_ = field("edtextDecoderTempDir", performance);
  // Read-only: the work folder changes only through btnVerzClick and its folder chooser, or
  // through a preset.
  edtextDecoderTempDir_->setReadOnly(true);
  p->addWidget(rgExtDecoderPipeMode_, 0, 0);
  p->addWidget(edtExtDecoderPipeParam_, 0, 1);
  p->addWidget(rgExtDecoderFileMode_, 1, 0, 1, 2);
  p->addWidget(btnVerz, 2, 0);
  p->addWidget(edtextDecoderTempDir_, 2, 1);
  e->addWidget(performance);
  auto* btnTesten = new QPushButton(tr("Einstellungen testen"), extern_);
  btnTesten->setObjectName("btnTesten");
  e->addWidget(btnTesten, 0, Qt::AlignRight);
  d->addWidget(extern_);
  d->addStretch();
  PageControlKonfiguration_->addTab(TabDecoder, tr("Akustischer Fingerabdruck"));

  // The encoder of the conversion.
  auto* TabCrosscoding = new QWidget(PageControlKonfiguration_);
  TabCrosscoding->setObjectName("TabCrosscoding");
  auto* c = new QVBoxLayout(TabCrosscoding);
  c->addWidget(wrapped(tr("Die Umwandlung von verschiedenen Format wird über einen externen "
                          "Decoder/Encoder durchgeführt. Dieser muss hier konfiguriert werden."),
                       TabCrosscoding));
  c->addWidget(wrapped(tr("Decoder-/Encoderaufruf, Pfad zur ausführbaren Datei und ggf. Parameter"),
                       TabCrosscoding));
  edtCrosscodingCmd_ = field("edtCrosscodingCmd", TabCrosscoding);
  c->addWidget(edtCrosscodingCmd_);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(tr("Parameter"), TabCrosscoding), 0, 1);
  grid->addWidget(new QLabel(tr("Parameterauswahl (mit ; getrennt)"), TabCrosscoding), 0, 2);
  EdtCrosscodingFrei_ = field("EdtCrosscodingFrei", TabCrosscoding);
  EdtCrosscodingInput_ = field("EdtCrosscodingInput", TabCrosscoding);
  EdtCrosscodingStart_ = field("EdtCrosscodingStart", TabCrosscoding);
  EdtCrosscodingStartParams_ = field("EdtCrosscodingStartParams", TabCrosscoding);
  EdtCrosscodingSamplingrate_ = field("EdtCrosscodingSamplingrate", TabCrosscoding);
  EdtCrosscodingSamplingrateParams_ = field("EdtCrosscodingSamplingrateParams", TabCrosscoding);
  EdtCrosscodingBitrate_ = field("EdtCrosscodingBitrate", TabCrosscoding);
  EdtCrosscodingBitrateParams_ = field("EdtCrosscodingBitrateParams", TabCrosscoding);
  EdtCrosscodingChannels_ = field("EdtCrosscodingChannels", TabCrosscoding);
  EdtCrosscodingChannelsParam_ = field("EdtCrosscodingChannelsParam", TabCrosscoding);
  edtCrosscodingOutput_ = field("edtCrosscodingOutput", TabCrosscoding);
  edtCrosscodingOutputFormats_ = field("edtCrosscodingOutputFormats", TabCrosscoding);
  struct RRow {
    QString name;
    QLineEdit* parameter;
    QWidget* choice;
  };
  // One grid row per parameter: its name, the field holding the parameter, and in column 2 either
  // the field with its choices, a label naming the placeholder, or nothing when choice is nullptr.
  const std::vector<RRow> rows = {
      {tr("Freiparameter"), EdtCrosscodingFrei_, nullptr},
      {tr("Eingabedatei"), EdtCrosscodingInput_, new QLabel(tr("%i=Eingabedatei"), TabCrosscoding)},
      {tr("Startpunkt"), EdtCrosscodingStart_, EdtCrosscodingStartParams_},
      {tr("Samplingrate"), EdtCrosscodingSamplingrate_, EdtCrosscodingSamplingrateParams_},
      {tr("Bitrate"), EdtCrosscodingBitrate_, EdtCrosscodingBitrateParams_},
      {tr("Kanäle"), EdtCrosscodingChannels_, EdtCrosscodingChannelsParam_},
      {tr("Ausgabedatei"), edtCrosscodingOutput_,
       new QLabel(tr("%o=Ausgabedatei"), TabCrosscoding)},
      {tr("Ausgabeformate"), edtCrosscodingOutputFormats_, nullptr},
  };
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // Grid row 0 holds the column headings, so the first entry goes to row 1.
    const int row = static_cast<int>(r) + 1;
    grid->addWidget(new QLabel(rows[r].name, TabCrosscoding), row, 0);
    grid->addWidget(rows[r].parameter, row, 1);
    if (rows[r].choice != nullptr) grid->addWidget(rows[r].choice, row, 2);
  }
  c->addLayout(grid);
  c->addStretch();
  PageControlKonfiguration_->addTab(TabCrosscoding, tr("Formatumwandlung"));

  // Where to get FFmpeg, and the presets for it.
  auto* pnlInfo = new QWidget(inhalt);
  pnlInfo->setObjectName("pnlInfo");
  auto* info = new QVBoxLayout(pnlInfo);
  pnlffmpeg_ = new QWidget(pnlInfo);
  pnlffmpeg_->setObjectName("pnlffmpeg");
  auto* f = new QVBoxLayout(pnlffmpeg_);
  f->setContentsMargins(0, 0, 0, 0);
  f->addWidget(wrapped(
      tr("FFmpeg ist ein möglicher externer Decoder. Er ist kostenlos und ermöglicht den "
         "Funktionen mit akustischem Fingerabdruck, wie der Duplikatsuche, die Verarbeitung "
         "nahezu aller Audio- und Videoformate."),
      pnlffmpeg_));
  auto* link = new QHBoxLayout;
  link->addWidget(new QLabel(tr("FFmpeg Download"), pnlffmpeg_));
  lblffmpegUrl_ = new QLabel(pnlffmpeg_);
  lblffmpegUrl_->setObjectName("lblffmpegUrl");
  lblffmpegUrl_->setCursor(Qt::PointingHandCursor);
  lblffmpegUrl_->setStyleSheet("color: blue; text-decoration: underline;");
  // A plain label has no click signal; the event filter turns a mouse release on it into
  // LabelUrlClick.
  lblffmpegUrl_->installEventFilter(this);
  link->addWidget(lblffmpegUrl_);
  link->addStretch();
  f->addLayout(link);
  info->addWidget(pnlffmpeg_);
  btnVoreinstellung1_ = new QPushButton(pnlInfo);
  btnVoreinstellung1_->setObjectName("btnVoreinstellung1");
  btnVoreinstellung2_ = new QPushButton(pnlInfo);
  btnVoreinstellung2_->setObjectName("btnVoreinstellung2");
  info->addWidget(btnVoreinstellung1_);
  info->addWidget(btnVoreinstellung2_);
  info->addWidget(
      wrapped(tr("Klicken Sie auf das Konfigurationsbutton für den Encoder, alle nötigen "
                 "Einstellungen werden damit automatisch eingetragen."),
              pnlInfo));
  info->addWidget(wrapped(tr("Tuning Tipp: Verwenden Sie die 64 Bit Version dieser Anwendung und "
                             "des Decoders sowie von Kestrelbox."),
                          pnlInfo));
  layout->addWidget(pnlInfo);
  scroll_->setWidget(inhalt);
  outer->addWidget(scroll_, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* btnOk = new QPushButton(tr("OK"), this);
  btnOk->setObjectName("btnOk");
  // Default button, so Enter goes through btnOkClick and its check, while Abbrechen goes straight
  // to reject.
  btnOk->setDefault(true);
  btnOk_ = btnOk;
  auto* btnAbbrechen = new QPushButton(tr("Abbrechen"), this);
  btnAbbrechen->setObjectName("btnAbbrechen");
  buttons->addWidget(btnOk);
  buttons->addWidget(btnAbbrechen);
  outer->addLayout(buttons);

  connect(btnOk, &QPushButton::clicked, this, &TfrmKonfig::btnOkClick);
  connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnTesten, &QPushButton::clicked, this, &TfrmKonfig::btnTestenClick);
  connect(btnVerz, &QPushButton::clicked, this, &TfrmKonfig::btnVerzClick);
  connect(btnVoreinstellung1_, &QPushButton::clicked, this, &TfrmKonfig::btnVoreinstellungClick);
  connect(btnVoreinstellung2_, &QPushButton::clicked, this, &TfrmKonfig::btnVoreinstellungClick);
  // The default lets the user pick any file; the filter pattern matches every name.
  testdateiwaehlen = [](QWidget* parent) {
    return QFileDialog::getOpenFileName(parent, QString(), QString(),
                                        tr("Audio-/Video dateien ") + "(*)");
  };
  // Runs after every child widget and connection exists, so it sees the finished dialog.
  formhook::apply(this);
}

void TfrmKonfig::fitscreen() {
  // Room for the title bar above the dialog and for the frame at its sides and bottom, which the
  // window manager adds.
  constexpr int titel = 36;
  constexpr int rahmen = 12;
  QWidget* inhalt = scroll_->widget();
  const QMargins rand = layout()->contentsMargins();
  // The content's preferred size plus the outer margins, then the button row and the scroll bar
  // width are added. Example: content 700x900 with margins of 11 gives 722x922; spacing 6 and a
  // button 30 high give 722x958; a scroll bar 15 wide gives 737x958; the 760 minimum then makes it
  // 760x958.
  QSize wanted = inhalt->sizeHint() + QSize(rand.left() + rand.right(), rand.top() + rand.bottom());
  wanted.rheight() += layout()->spacing() + btnOk_->sizeHint().height();
  wanted.rwidth() += scroll_->verticalScrollBar()->sizeHint().width();
  wanted = wanted.expandedTo(QSize(760, 760));
  // The screen of the parent's top-level window is preferred, so the dialog opens on the monitor
  // the user works on; without a parent the dialog's own screen is used.
  const QWidget* vorn = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
  const QScreen* bildschirm = vorn != nullptr ? vorn->screen() : screen();
  if (bildschirm == nullptr) {
    resize(wanted);
    return;
  }
  const QRect area = bildschirm->availableGeometry();
  // Capped at the available area less the frames and the title bar. On a 1920x1040 area the cap is
  // 1896x992, so 760x958 stays unchanged; on a 1366x728 area the height becomes 680 and the
  // content scrolls.
  wanted = wanted.boundedTo(QSize(area.width() - 2 * rahmen, area.height() - titel - rahmen));
  // Centred on the main window, then moved fully onto the screen, title bar included.
  QRect ziel(QPoint(0, 0), wanted);
  ziel.moveCenter(vorn != nullptr ? vorn->frameGeometry().center() : area.center());
  // The right and bottom edges are pulled in first and the left and top edges after them, so if
  // both sides of a pair cannot fit, the left edge and the title bar stay on screen.
  if (ziel.right() > area.right() - rahmen) ziel.moveRight(area.right() - rahmen);
  if (ziel.left() < area.left() + rahmen) ziel.moveLeft(area.left() + rahmen);
  if (ziel.bottom() > area.bottom() - rahmen) ziel.moveBottom(area.bottom() - rahmen);
  if (ziel.top() < area.top() + titel) ziel.moveTop(area.top() + titel);
  setGeometry(ziel);
}

bool TfrmKonfig::eventFilter(QObject* watched, QEvent* event) {
  // The event is not consumed: it is also handed on to the base class.
  if (watched == lblffmpegUrl_ && event->type() == QEvent::MouseButtonRelease) LabelUrlClick();
  return QDialog::eventFilter(watched, event);
}

void TfrmKonfig::fillfields() {
  const RSettings& s = settings();
  // The two radio buttons of each pair are set to opposite values, so exactly one of each pair is
  // checked whatever the group held before.
  rgExtDecoder_->setChecked(s.extdecoderverwenden);
  rgDefaultDecoder_->setChecked(!s.extdecoderverwenden);
  rgExtDecoderPipeMode_->setChecked(s.extdecoderpipemodus);
  rgExtDecoderFileMode_->setChecked(!s.extdecoderpipemodus);
  // Each showing reloads every field from the stored settings, so edits from a cancelled showing
  // are thrown away.
  for (const auto& [edit, value] : bindings(const_cast<RSettings&>(s)))
    edit->setText(QString::fromStdString(trim(*value)));
}

void TfrmKonfig::takefields() {
  RSettings& s = settings();
  s.extdecoderverwenden = rgExtDecoder_->isChecked();
  s.extdecoderpipemodus = rgExtDecoderPipeMode_->isChecked();
  // Writes straight into the program-wide settings object; the two booleans come from the radio
  // buttons because they are not in the bindings.
  for (const auto& [edit, value] : bindings(s)) *value = trimmed(edit);
}

// The pointers point into s and are valid only while s lives: the settings for fillfields and
// takefields, and a local object in btnVoreinstellungClick. A field added here is loaded, saved
// and preset in one step.
std::vector<std::pair<QLineEdit*, std::string*>> TfrmKonfig::bindings(RSettings& s) const {
  return {{edtExtDecoderCmd_, &s.extdecodercmd},
          {edtExtDecoderPipeParam_, &s.extdecoderpipeoutparam},
          {edtextDecoderTempDir_, &s.extdecodertempdir},
          {edtCrosscodingCmd_, &s.extencodercmd},
          {EdtCrosscodingFrei_, &s.extencoderparamfrei},
          {EdtCrosscodingInput_, &s.extencoderparamin},
          {EdtCrosscodingStart_, &s.extencoderparamoffset},
          {EdtCrosscodingStartParams_, &s.extencoderauswahloffset},
          {EdtCrosscodingSamplingrate_, &s.extencoderparamsamplingrate},
          {EdtCrosscodingSamplingrateParams_, &s.extencoderauswahlsamplingrate},
          {EdtCrosscodingChannels_, &s.extencoderparamchannels},
          {EdtCrosscodingChannelsParam_, &s.extencoderauswahlchannels},
          {EdtCrosscodingBitrate_, &s.extencoderparambitrate},
          {EdtCrosscodingBitrateParams_, &s.extencoderauswahlbitrate},
          {edtCrosscodingOutput_, &s.extencoderparamout},
          {edtCrosscodingOutputFormats_, &s.extencoderformats}};
}

bool TfrmKonfig::anzeigen() {
  PageControlKonfiguration_->setCurrentIndex(0);
  // In the store package the first preset button and the FFmpeg download panel are hidden, and the
  // second button gets the general preset text.
  const bool store = programvalues().storepackage;
  btnVoreinstellung1_->setVisible(!store);
  btnVoreinstellung2_->setVisible(true);
  pnlffmpeg_->setVisible(!store);
  btnVoreinstellung1_->setText(tr("Kestrelbox Voreinstellungen für FFmpeg (32 Bit) anwenden"));
  btnVoreinstellung2_->setText(
      store ? tr("Kestrelbox Voreinstellungen anwenden")
            : tr("Kestrelbox Voreinstellungen für FFmapeg (64 Bit) anwenden"));
  // The decoder choices are enabled again on every showing, whatever state they were left in.
  for (QWidget* w : std::initializer_list<QWidget*>{rgDefaultDecoder_, rgExtDecoder_, defaultnote_,
                                                    rgExtDecoderPipeMode_, rgExtDecoderFileMode_})
    w->setEnabled(true);
  lblffmpegUrl_->setText(downloadpage);
  fillfields();
  fitscreen();
  // Only an accepted dialog copies the widgets back; on cancel the settings stay as they were.
  if (exec() != QDialog::Accepted) return false;
  takefields();
  return true;
}

void TfrmKonfig::btnOkClick() {
  // An external decoder without a command is not stored: the dialog closes as cancelled after the
  // notice, so anzeigen returns false and every field edit of this showing is dropped.
  if (rgExtDecoder_->isChecked() && trimmed(edtExtDecoderCmd_).empty()) {
    messages().information(tr("Kein externer Decoder konfiguriert").toStdString());
    reject();
    return;
  }
  accept();
}

void TfrmKonfig::btnVoreinstellungClick() {
  // Both buttons point at the FFmpeg of this system: there is one program folder on Linux.
  RSettings values;
  // Only the work folder is carried over from the field into the fresh settings object. Every
  // bound field is then overwritten from values, so a field the preset does not set shows what a
  // new RSettings holds, not what the user typed.
  values.extdecodertempdir = trimmed(edtextDecoderTempDir_);
  ffmpegpreset(values, ffmpegprogram());
  for (const auto& [edit, value] : bindings(values)) edit->setText(QString::fromStdString(*value));
  // The preset also selects the external decoder in pipe mode; like the fields, this reaches the
  // settings only on OK.
  rgExtDecoder_->setChecked(true);
  rgExtDecoderPipeMode_->setChecked(true);
  messages().information(
      tr("Aufruf für Decoder/Encoder wurde eingefügt. Nach der Installation des externen "
         "Decoders sollten Sie die Konfiguration über das \"Testen\" Button überprüfen.")
          .toStdString());
}

void TfrmKonfig::btnVerzClick() {
  // The tip names the folder currently configured and comes before the folder chooser.
  messages().information(formattext(
      tr("Tuning Tipp: Legen Sie diesen Pfad auf ein möglichst schnelles lokales Laufwerk damit "
         "die Verarbeitung nicht durch langsame Festplattenzugriffe für temporäre Decoderdaten "
         "ausgebremst wird. Derzeit konfiguriert ist %s")
          .toStdString(),
      {edtextDecoderTempDir_->text().toStdString()}));
  QString folder = edtextDecoderTempDir_->text();
  // The field changes only when the chooser reports a choice; otherwise folder is discarded.
  if (waehleverzeichnis(folder, this)) edtextDecoderTempDir_->setText(folder);
}

void TfrmKonfig::LabelUrlClick() {
  // The same constant as the label text is opened through the platform's shell.
  shellexecute("Open", downloadpage, "", "", 5);
}

void TfrmKonfig::btnTestenClick() {
  try {
    // The prompt comes before the command check, so it appears even when no command is configured.
    messages().information(
        tr("Bitte wählen Sie eine Mediendatei eines beliebigen Formates um den Decoder zu testen")
            .toStdString());
    const std::string command = trimmed(edtExtDecoderCmd_);
    if (command.empty()) {
      messages().information(tr("Kein externer Decoder konfiguriert").toStdString());
      return;
    }
    // An empty name, as from a cancelled dialog, ends the test without any message.
    const QString file = testdateiwaehlen(this);
    if (file.isEmpty()) return;
    // The two checks are separate, but the button group lets only one mode be checked, so at most
    // one test runs; it uses the current field values, not the stored settings.
    if (rgExtDecoderFileMode_->isChecked())
      decodertestfile(command, edtextDecoderTempDir_->text().toStdString(), file.toStdString());
    if (rgExtDecoderPipeMode_->isChecked())
      decodertestpipe(command, edtExtDecoderPipeParam_->text().toStdString(), file.toStdString());
  } catch (const std::exception& e) {
    // Any std::exception from the test becomes a warning with its text, so a failing command never
    // ends the dialog.
    messages().warning(tr("Fehler beim Ausführen des Befehls: ").toStdString() + e.what());
  }
}

}  // namespace kb::gui
