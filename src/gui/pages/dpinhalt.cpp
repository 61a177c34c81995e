/*
 * Builds the settings dialog of the content-analysis duplicate search and the page that starts
 * that search. The dialog only holds widget state. optionen() turns that state into an
 * RInhaltOptionen when the start button is clicked, so a change made in the dialog applies to the
 * next start without a save step. The page uses afpoptionen() both to show the dialog and to read
 * it. It hands the search to contentsearch(), which it also tells to release its data when the
 * page goes away.
 */
#include "pages/dpinhalt.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "common/formhook.h"
#include "common/statusframe.h"
#include "fingerprint/afpmemory.h"
#include "foundation/programvalues.h"
#include "pages/functiontable.h"
#include "pages/suchseite.h"

namespace kb::gui {

TZusatzoptionen_doppeltesuchenafp::TZusatzoptionen_doppeltesuchenafp(QWidget* parent)
    : QDialog(parent) {
  setObjectName("TZusatzoptionen_doppeltesuchenafp");
  setWindowTitle(tr("Einstellungen Inhaltsanalyse"));
  auto* layout = new QVBoxLayout(this);

  auto* gespeichert = new QGroupBox(tr("gespeicherte Daten verwenden"), this);
  auto* g = new QVBoxLayout(gespeichert);
  // The two radio buttons share the group box as parent, so Qt makes them exclusive; that is why
  // optionen() reads only the second one.
  c_gespeicherteafpsnichtverwenden_ =
      new QRadioButton(tr("Alle Dateien erneut analysieren (Zeitintensiv)"), gespeichert);
  c_gespeicherteafpsnichtverwenden_->setObjectName("c_gespeicherteafpsnichtverwenden");
  c_gespeicherteafpsverwenden_ = new QRadioButton(
      tr("bereits analysierte Dateien nicht erneut einlesen sondern gespeicherte Informationen "
         "verwenden."),
      gespeichert);
  c_gespeicherteafpsverwenden_->setObjectName("c_gespeicherteafpsverwenden");
  g->addWidget(c_gespeicherteafpsnichtverwenden_);
  g->addWidget(c_gespeicherteafpsverwenden_);
  auto* reset = new QHBoxLayout;
  reset->addWidget(new QLabel(tr("Problembehebung:"), gespeichert));
  auto* b_zuruecksetzen = new QPushButton(tr("Gespeicherte Informationen löschen"), gespeichert);
  b_zuruecksetzen->setObjectName("b_zuruecksetzen");
  reset->addWidget(b_zuruecksetzen);
  reset->addStretch();
  g->addLayout(reset);
  layout->addWidget(gespeichert);

  auto* audio = new QGroupBox(tr("Inhaltsanalyse Audiodateien"), this);
  auto* a = new QVBoxLayout(audio);
  // preset() later sets the same 85 that is passed here last; the image row below gets its 95 the
  // same way.
  e_proz_audio_ =
      prozentzeile(audio, a, "e_proz_audio", tr("Mindesübereinstimmung in Prozent"), 75, 100, 85);
  a->addWidget(new QLabel(tr("Richtwerte:"), audio));
  a->addWidget(text(tr("90% findet ggf. sehr schlechte Aufzeichnungen nicht, hat aber eine "
                       "Fehlerquote von so gut wie 0."),
                    audio));
  a->addWidget(text(tr("85% findet auch sehr schlechte Aufzeichnungen, hat aber eine Fehlerquote "
                       "von ca. 0,5-1%."),
                    audio));
  a->addWidget(text(tr("Die Übereinstimmung bezieht sich immer auf die kürzere Datei, somit werden "
                       "auch Ausschnitte von Dateien gefunden."),
                    audio));
  layout->addWidget(audio);

  auto* bilder = new QGroupBox(tr("Inhaltsanalyse Bilddateien"), this);
  auto* b = new QVBoxLayout(bilder);
  e_proz_image_ =
      prozentzeile(bilder, b, "e_proz_image", tr("Mindesübereinstimmung in Prozent"), 75, 100, 95);
  b->addWidget(new QLabel(tr("Richtwerte:"), bilder));
  b->addWidget(
      text(tr("90% findet auch stärker veränderte Bilder sowie sehr ähnliche Fotos."), bilder));
  b->addWidget(text(tr("95% findet stark veränderte Dateien nicht, hat aber dafür eine  "
                       "Fehlerquote von so gut wie 0. Für das Ausschließen von Serienbildern muss "
                       "ein höherer Wert  verwendet werden."),
                    bilder));
  layout->addWidget(bilder);

  // preset() moves this slider to its maximum, so by default the search uses the most threads the
  // slider offers.
  trThreads_ = leistungsgruppe(this, layout);
  layout->addWidget(vorsichtlabel(this));
  okbutton(this, layout);
  connect(b_zuruecksetzen, &QPushButton::clicked, this,
          &TZusatzoptionen_doppeltesuchenafp::b_zuruecksetzenClick);
  // The defaults are set before formhook::apply and dialoggroesse run, so both see the dialog
  // already filled with its default values.
  preset();
  formhook::apply(this);
  dialoggroesse(this);
}

void TZusatzoptionen_doppeltesuchenafp::preset() {
  c_gespeicherteafpsverwenden_->setChecked(true);
  e_proz_audio_->setValue(85);
  e_proz_image_->setValue(95);
  trThreads_->setValue(trThreads_->maximum());
}

// The data path argument is not used. The result of exec() is ignored, so the widget values stay
// as the user left them however the dialog is closed.
void TZusatzoptionen_doppeltesuchenafp::anzeigen(const std::string&) {
  exec();
}

void TZusatzoptionen_doppeltesuchenafp::b_zuruecksetzenClick() {
  // Hands the program's data folder to TAFPmemory::ResetDataMemory at once, with no confirmation;
  // the radio buttons and percentages are left as they are.
  TAFPmemory::ResetDataMemory(programvalues().datafolder, true);
}

// Reads the widgets as they are at call time. If the dialog was never opened, these are the values
// from preset().
RInhaltOptionen TZusatzoptionen_doppeltesuchenafp::optionen() const {
  RInhaltOptionen options;
  options.gespeicherteverwenden = c_gespeicherteafpsverwenden_->isChecked();
  options.prozentaudio = e_proz_audio_->value();
  options.prozentimage = e_proz_image_->value();
  options.threads = trThreads_->value();
  return options;
}

TZusatzoptionen_doppeltesuchenafp& afpoptionen() {
  return einmaligerdialog<TZusatzoptionen_doppeltesuchenafp>();
}

TDI_funktion_dpinhaltsvergleich::TDI_funktion_dpinhaltsvergleich(QWidget* parent)
    : TSuchseite("TDI_funktion_dpinhaltsvergleich", parent) {
  setWindowTitle(tr("Suche nach doppelten Mediendateien über Inhaltsanalyse"));
  addtext(
      tr("Diese Funktion \"hört\"/\"sieht\" sich alle Mediendateien an und sucht nach "
         "doppelt vorhandenen Dateien."));
  addtext(
      tr("Von jeder Datei wird ein Fingerabdruck erstellt und für spätere Suchen gespeichert. "
         "Anschließend werden alle Fingerabdrücke miteinander verglichen, um die Duplikate zu "
         "finden. Dieses Verfahren ist sehr genau, benötigt aber viel Zeit."));
  addbutton(tr("Beginnen"), "b_inhaltsvergleich_start",
            [this] { b_inhaltsvergleich_startClick(); });
  // The settings button and the start button reach the same dialog through afpoptionen(), so what
  // is set here is what the next start reads.
  addbutton(tr("Einstellungen"), "inhaltsvergleich_optionen",
            [] { afpoptionen().anzeigen(programvalues().datafolder); });
  finish();
}

TDI_funktion_dpinhaltsvergleich::~TDI_funktion_dpinhaltsvergleich() {
  // Closing the page frees the fingerprints of the last run.
  if (!contentsearch().running()) contentsearch().release();
}

void TDI_funktion_dpinhaltsvergleich::b_inhaltsvergleich_startClick() {
  // The options come from the dialog at the moment of the click, and the decoder settings come
  // from the saved settings.
  contentsearch().start(afpoptionen().optionen(), RDecoderEinstellungen::fromsettings(),
                        suchhooks(), true);
}

void registerdpinhalt() {
  // Registers the page under the same class name that funktionen() lists for this function, so
  // choosing it there lets pagehost create the page.
  pagehost::registerpage("TDI_funktion_dpinhaltsvergleich", [](QWidget* parent) {
    return new TDI_funktion_dpinhaltsvergleich(parent);
  });
}

}  // namespace kb::gui
