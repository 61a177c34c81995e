/*
 * Builds the conversion page: an output-format box, an output-folder choice and four optional
 * encoder parameters, each switched on by its own check box. The choice lists are read from the
 * encoder settings once, while the page is built. umschalten keeps every field greyed while its
 * check box says it is unused, and optionen reads only the enabled values into the options that
 * the conversion engine's start receives at each click of "Beginnen". The page refreshes the page
 * host when it is created and asks the main window for a refresh when it is destroyed.
 */
#include "pages/crosscodingseite.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>

#include "common/qtbridge.h"
#include "common/statusframe.h"
#include "dialogs/dateiwahl.h"
#include "foundation/messages.h"
#include "foundation/settings.h"
#include "foundation/texts.h"
#include "pages/functiontable.h"
#include "pages/organisierseite.h"
#include "pages/suchseite.h"

namespace kb::gui {

namespace {

// The fields are as wide as a value needs, not as the page.
constexpr int feldbreite = 220;

// An editable choice box filled from a choice list of the encoder settings, the last item that
// contains `vorwahl` chosen (none chosen when no item does).
QComboBox* auswahlbox(const char* name, const std::string& text, const char* vorwahl,
                      QWidget* parent) {
  // The box is editable so that a value not on the list can be typed. NoInsert keeps a typed value
  // out of the list, so the items stay exactly those of the settings.
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setMinimumWidth(feldbreite);
  const RAuswahl auswahl = auswahlliste(text, vorwahl);
  for (const std::string& eintrag : auswahl.eintraege) box->addItem(qs(eintrag));
  box->setCurrentIndex(auswahl.gewaehlt);
  return box;
}

// A check box with an object name, so it can be found by name, and its starting state.
QCheckBox* kasten(const QString& caption, const char* name, bool an, QWidget* parent) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(name);
  box->setChecked(an);
  return box;
}

}  // namespace

TDI_funktion_crosscoding::TDI_funktion_crosscoding(QWidget* parent)
    : TCWPage("TDI_funktion_crosscoding", parent) {
  setWindowTitle(funktionstitel("TDI_funktion_crosscoding"));
  // The default chooser starts at the field's current text. waehleverzeichnis changes the folder
  // in place and reports whether one was chosen, so a cancel gives an empty string, which
  // btndestpfadwaehlenClick ignores.
  ordnerwaehlen = [](QWidget* parent, const QString& start) {
    QString folder = start;
    return waehleverzeichnis(folder, parent) ? folder : QString();
  };
  const RSettings& s = settings();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(
      text(tr("Diese Funktion ermöglicht es Dateien in verschiedene Formate Umzuwandeln. Dies ist "
              "manchmal nötig da nicht alle Abspielgeräte mit allen Formaten korrekt umgehen "
              "können. Zusätzlich können noch einige Einstellungen am Zielformat vorgenommen "
              "werden. Die Originaldatei bleibt unverändert."),
           this));

  auto* ausgabe = new QGroupBox(this);
  auto* a = new QGridLayout(ausgabe);
  auto* formatlabel = new QLabel(tr("Ausgabeformat:"), ausgabe);
  edOutputformat_ = auswahlbox("edOutputformat", s.extencoderformats, "mp3", ausgabe);
  formatlabel->setBuddy(edOutputformat_);
  a->addWidget(formatlabel, 0, 0);
  a->addWidget(edOutputformat_, 0, 1, Qt::AlignLeft);
  auto* ordnerlabel = new QLabel(tr("Ausgabeverzeichnis:"), ausgabe);
  // Checked from the start: the output goes beside the source files, so the folder field and its
  // button begin disabled once umschalten runs below.
  cbDestpath_ = kasten(tr("Quellverzeichnis der Mediendateien"), "cbDestpath", true, ausgabe);
  ordnerlabel->setBuddy(cbDestpath_);
  a->addWidget(ordnerlabel, 1, 0);
  a->addWidget(cbDestpath_, 1, 1);
  auto* zeile = new QHBoxLayout;
  edDestpath_ = new QLineEdit(ausgabe);
  edDestpath_->setObjectName("edDestpath");
  edDestpath_->setAccessibleName(tr("Ausgabeverzeichnis"));
  btndestpfadwaehlen_ = new QPushButton(tr("Wählen"), ausgabe);
  btndestpfadwaehlen_->setObjectName("btndestpfadwaehlen");
  zeile->addWidget(edDestpath_, 1);
  zeile->addWidget(btndestpfadwaehlen_);
  a->addLayout(zeile, 2, 1);
  a->setColumnStretch(1, 1);
  layout->addWidget(ausgabe);

  auto* weitere = new QGroupBox(tr("Weitere Einstellungen:"), this);
  auto* w = new QGridLayout(weitere);
  cbBitrate_ = kasten(tr("Bitrate"), "cbBitrate", true, weitere);
  edBitrate_ = auswahlbox("edBitrate", s.extencoderauswahlbitrate, "256", weitere);
  cbSamplingrate_ = kasten(tr("Samplingrate"), "cbSamplingrate", false, weitere);
  edSamplingrate_ = auswahlbox("edSamplingrate", s.extencoderauswahlsamplingrate, "44100", weitere);
  cbChannels_ = kasten(tr("Kanalanzahl "), "cbChannels", false, weitere);
  edChannels_ = auswahlbox("edChannels", s.extencoderauswahlchannels, "2", weitere);
  cbOffset_ = kasten(tr("Startpunkt "), "cbOffset", false, weitere);
  edOffset_ = new QLineEdit(qs(s.extencoderauswahloffset), weitere);
  edOffset_->setObjectName("edOffset");
  edOffset_->setMinimumWidth(feldbreite);
  // Each check box is paired with the field it enables. The order of this array is also the row
  // order in the grid.
  const std::pair<QCheckBox*, QWidget*> parameter[] = {{cbBitrate_, edBitrate_},
                                                       {cbSamplingrate_, edSamplingrate_},
                                                       {cbChannels_, edChannels_},
                                                       {cbOffset_, edOffset_}};
  int row = 0;
  for (const auto& [box, feld] : parameter) {
    // The field takes its check box's text as its accessible name. trimmed drops the trailing
    // space of texts such as "Kanalanzahl ", so the name becomes "Kanalanzahl".
    feld->setAccessibleName(box->text().trimmed());
    w->addWidget(box, row, 0);
    w->addWidget(feld, row, 1, Qt::AlignLeft);
    ++row;
  }
  w->setColumnStretch(1, 1);
  layout->addWidget(weitere);
  // The fields of both groups in one column, whatever the length of the texts before them.
  int vorn = 0;
  // Both grids get the same minimum width for column 0: the widest size hint of the six texts. For
  // example, if "Ausgabeverzeichnis:" is the widest at 130 px, column 0 is 130 px in both groups,
  // so every field starts at the same x.
  for (QWidget* text : std::initializer_list<QWidget*>{formatlabel, ordnerlabel, cbBitrate_,
                                                       cbSamplingrate_, cbChannels_, cbOffset_})
    vorn = std::max(vorn, text->sizeHint().width());
  a->setColumnMinimumWidth(0, vorn);
  w->setColumnMinimumWidth(0, vorn);

  auto* knoepfe = new QHBoxLayout;
  auto* beginnen = new QPushButton(tr("Beginnen"), this);
  beginnen->setObjectName("b_crosscoding_start");
  knoepfe->addWidget(beginnen);
  knoepfe->addStretch();
  layout->addLayout(knoepfe);
  layout->addStretch();

  // Any toggle reruns the whole of umschalten, which sets all five states together, so no field's
  // state depends on which box changed.
  for (QCheckBox* box : {cbDestpath_, cbBitrate_, cbSamplingrate_, cbChannels_, cbOffset_})
    connect(box, &QCheckBox::toggled, this, [this] { umschalten(); });
  connect(btndestpfadwaehlen_, &QPushButton::clicked, this, [this] { btndestpfadwaehlenClick(); });
  connect(beginnen, &QPushButton::clicked, this, [this] { b_crosscoding_startClick(); });
  // Run once before the page shows, so the enabled states match the check boxes' starting values
  // rather than the widgets' defaults.
  umschalten();

  statusframewindow();
  pagehost::refreshall();
  // The page is usable without an encoder (the start refuses then); the warning comes once the
  // page shows, not from inside the page host's change of page.
  if (encoderunvollstaendig(s))
    QTimer::singleShot(0, this, [] {
      messages().warning(kb::tr("Es ist kein Encoder Konfiguriert, bitte Konfiguration prüfen!"));
    });
}

TDI_funktion_crosscoding::~TDI_funktion_crosscoding() {
  // The main window may be absent, so its refresh is requested only when there is one.
  if (pagehost::main() != nullptr) pagehost::main()->requestrefresh();
}

// grauen's second argument greys the widget when true. The output folder inverts the others:
// checked means "use the source folder", so the field greys and the button disables. Each
// parameter field greys when its box is unchecked.
void TDI_funktion_crosscoding::umschalten() {
  const bool quellordner = cbDestpath_->isChecked();
  grauen(edDestpath_, quellordner);
  btndestpfadwaehlen_->setEnabled(!quellordner);
  grauen(edBitrate_, !cbBitrate_->isChecked());
  grauen(edSamplingrate_, !cbSamplingrate_->isChecked());
  grauen(edChannels_, !cbChannels_->isChecked());
  grauen(edOffset_, !cbOffset_->isChecked());
}

void TDI_funktion_crosscoding::btndestpfadwaehlenClick() {
  // An empty result (a cancelled chooser) leaves the field as it was.
  const QString folder = ordnerwaehlen(this, edDestpath_->text());
  if (!folder.isEmpty()) edDestpath_->setText(folder);
}

// A field whose check box is unchecked leaves its member of RKonvertierOptionen at the default.
// For example, with only the bitrate checked and "256" typed, the result carries just the format
// and the bitrate "256". The values are passed as typed text.
RKonvertierOptionen TDI_funktion_crosscoding::optionen() const {
  RKonvertierOptionen o;
  o.format = ss(edOutputformat_->currentText());
  if (!cbDestpath_->isChecked()) o.ausgabeordner = ss(edDestpath_->text());
  if (cbBitrate_->isChecked()) o.bitrate = ss(edBitrate_->currentText());
  if (cbSamplingrate_->isChecked()) o.samplingrate = ss(edSamplingrate_->currentText());
  if (cbChannels_->isChecked()) o.kanaele = ss(edChannels_->currentText());
  if (cbOffset_->isChecked()) o.startpunkt = ss(edOffset_->text());
  return o;
}

// Options are read when the button is clicked, so the run uses the controls as they are now. The
// hooks bracket the run with the page host's started and ended calls. The end hook ignores its
// flag and refreshes every page.
void TDI_funktion_crosscoding::b_crosscoding_startClick() {
  RKonvertierHooks hooks;
  hooks.functionstarted = [] { pagehost::functionstarted(); };
  hooks.functionended = [] { pagehost::functionended(); };
  hooks.ende = [](bool) { pagehost::refreshall(); };
  konvertierung().start(settings(), optionen(), hooks, true);
}

// Registers a factory under the page's name; the page host builds a new page with the given parent
// each time it opens it.
void registercrosscoding() {
  pagehost::registerpage("TDI_funktion_crosscoding",
                         [](QWidget* parent) { return new TDI_funktion_crosscoding(parent); });
}

}  // namespace kb::gui
