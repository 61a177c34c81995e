/*
 * Two settings dialogs of the duplicate search by similar file information, and the page that
 * starts that search. Each dialog is reached only through einmaligerdialog, so one instance keeps
 * its entered values between shows. The similarity dialog's optionen also takes in the twelve
 * ignore words of the exclusion dialog. The page's start button hands these options to
 * similarsearch's start, together with a callback that writes the words back into the exclusion
 * dialog. An event filter on the "Nein" radio button warns whenever the use of tags is being
 * switched off.
 */
#include "pages/dpaehnlich.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "common/formhook.h"
#include "common/statusframe.h"
#include "foundation/messages.h"
#include "pages/functiontable.h"
#include "pages/suchseite.h"

namespace kb::gui {

TZusatzoptionen_doppeltesuchenaehnliche::TZusatzoptionen_doppeltesuchenaehnliche(QWidget* parent)
    : QDialog(parent) {
  setObjectName("TZusatzoptionen_doppeltesuchenaehnliche");
  setWindowTitle(tr("Einstellungen zur Duplikatsuche"));
  auto* layout = new QVBoxLayout(this);

  auto* vergleich = new QGroupBox(tr("Datenvergleich"), this);
  auto* v = new QVBoxLayout(vergleich);
  e_proz_ =
      prozentzeile(vergleich, v, "e_proz", tr("Mindestübereinstimmung in Prozent"), 75, 100, 90);
  auto* tags = new QHBoxLayout;
  tags->addWidget(new QLabel(tr("Tags verwenden wenn verfügbar:"), vergleich));
  c_tagsverwenden_ = new QRadioButton(tr("Ja "), vergleich);
  c_tagsverwenden_->setObjectName("c_tagsverwenden");
  c_tagsnichtverwenden_ = new QRadioButton(tr("Nein"), vergleich);
  c_tagsnichtverwenden_->setObjectName("c_tagsnichtverwenden");
  // The filter is installed only on the "Nein" button, so eventFilter sees that button's focus
  // events and no others.
  c_tagsnichtverwenden_->installEventFilter(this);
  tags->addWidget(c_tagsverwenden_);
  tags->addWidget(c_tagsnichtverwenden_);
  tags->addStretch();
  v->addLayout(tags);
  v->addWidget(new QLabel(tr("Richtwerte:"), vergleich));
  v->addWidget(text(tr("90% ist die ein guter Wert um auch in einem nicht vollständig richtig "
                       "getaggtem Archiv Duplikate aufzuspüren. Fehler sind bei dieser Einstellung "
                       "möglich, aber selten."),
                    vergleich));
  layout->addWidget(vergleich);

  auto* klein = new QGroupBox(tr("Erkennung ungültiger / zu kleiner Dateien"), this);
  auto* k = new QVBoxLayout(klein);
  auto* groesse = new QHBoxLayout;
  groesse->addWidget(new QLabel(tr("Dateigröße < ="), klein));
  e_mingr_ = new QSpinBox(klein);
  e_mingr_->setObjectName("e_mingr");
  // Sizes from 1 to 2048 KB, that is up to 2 MB; preset starts at 3 KB.
  e_mingr_->setRange(1, 2048);
  groesse->addWidget(e_mingr_);
  groesse->addWidget(new QLabel(tr("KB (1MB = 1024 KB)"), klein));
  groesse->addStretch();
  k->addLayout(groesse);
  k->addWidget(text(tr("Normale Songs haben eine Größe von mehreren MB, Sounds (Geräusche und "
                       "ähnliches) können aber u.U.  sogar kleiner als 10KB sein. "),
                    klein));
  layout->addWidget(klein);

  // leistungsgruppe returns the slider for the thread count, which preset sets to its maximum.
  trThreads_ = leistungsgruppe(this, layout);
  layout->addWidget(vorsichtlabel(this));
  okbutton(this, layout);
  preset();
  formhook::apply(this);
  dialoggroesse(this);
}

// The warning also appears when "Nein" is already chosen and gets the focus again, for example by
// tab. The event is always passed on to the base class, so the button still handles it.
bool TZusatzoptionen_doppeltesuchenaehnliche::eventFilter(QObject* watched, QEvent* event) {
  // Switching the tags off is rarely right: say so when the choice gets the focus (not when the
  // focus merely comes back with the window, after the message itself for example).
  if (watched == c_tagsnichtverwenden_ && event->type() == QEvent::FocusIn &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason)
    messages().warning(
        tr("Die Verwendung der Tags, die Sie grade abgeschaltet haben, erhöht erheblich die "
           "Trefferquote und sollte nur in Sonderfällen abgeschaltet werden!!")
            .toStdString());
  return QDialog::eventFilter(watched, event);
}

void TZusatzoptionen_doppeltesuchenaehnliche::preset() {
  // The defaults: 90 percent agreement, tags used, 3 KB minimum size, and as many threads as the
  // slider allows.
  e_proz_->setValue(90);
  c_tagsverwenden_->setChecked(true);
  e_mingr_->setValue(3);
  trThreads_->setValue(trThreads_->maximum());
}

// The words are read from the exclusion dialog at each call, so edits made there since the last
// search are included.
RAehnlichOptionen TZusatzoptionen_doppeltesuchenaehnliche::optionen() const {
  RAehnlichOptionen options;
  options.prozent = e_proz_->value();
  options.tagsverwenden = c_tagsverwenden_->isChecked();
  options.mingroessekb = e_mingr_->value();
  options.threads = trThreads_->value();
  options.woerter = ignorieroptionen().woerter();
  return options;
}

Tzusatzoptionen_dateienignorieren::Tzusatzoptionen_dateienignorieren(QWidget* parent)
    : QDialog(parent) {
  setObjectName("Tzusatzoptionen_dateienignorieren");
  setWindowTitle(tr("Dateien ausschließen"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(tr("Dateien ignorieren, die folgende Tags beinhalten:"), this));
  auto* grid = new QGridLayout;
  // Twelve fields laid out column by column, six rows each. For example, k = 7 goes to row 1,
  // column 1 and is named "E8".
  for (std::size_t k = 0; k < e_.size(); ++k) {
    e_[k] = new QLineEdit(this);
    e_[k]->setObjectName(QString("E%1").arg(k + 1));
    grid->addWidget(e_[k], static_cast<int>(k % 6), static_cast<int>(k / 6));
  }
  layout->addLayout(grid);
  okbutton(this, layout);
  preset();
  formhook::apply(this);
}

void Tzusatzoptionen_dateienignorieren::preset() {
  // The default words are those of a default-built RAehnlichOptionen.
  setwoerter(RAehnlichOptionen{}.woerter);
}

RIgnoreWords Tzusatzoptionen_dateienignorieren::woerter() const {
  RIgnoreWords words;
  // Field k maps to word k, so the order of the boxes is the order of RIgnoreWords.
  for (std::size_t k = 0; k < e_.size(); ++k) words[k] = e_[k]->text().toStdString();
  return words;
}

void Tzusatzoptionen_dateienignorieren::setwoerter(const RIgnoreWords& words) {
  for (std::size_t k = 0; k < e_.size(); ++k) e_[k]->setText(QString::fromStdString(words[k]));
}

// Both accessors return the single instance that einmaligerdialog keeps, so the page's buttons and
// optionen share the same dialogs.
TZusatzoptionen_doppeltesuchenaehnliche& aehnlichoptionen() {
  return einmaligerdialog<TZusatzoptionen_doppeltesuchenaehnliche>();
}

Tzusatzoptionen_dateienignorieren& ignorieroptionen() {
  return einmaligerdialog<Tzusatzoptionen_dateienignorieren>();
}

TDI_funktion_dpdateiinformationen::TDI_funktion_dpdateiinformationen(QWidget* parent)
    : TSuchseite("TDI_funktion_dpdateiinformationen", parent) {
  setWindowTitle(funktionstitel("TDI_funktion_dpdateiinformationen"));
  addtext(
      tr("Diese Funktion liest Dateinamen sowie Tags und alle anderen verfügbaren Daten der "
         "Mediendateien aus, wertet diese Informationen aus und sucht nach mehrfach "
         "vorhandenen Dateien über Ähnlichkeiten."));
  addbutton(tr("Beginnen"), "doppeltefinden_start", [this] { doppeltefinden_startClick(); });
  addbutton(tr("      Einstellungen"), "doppelte_optionen", [] { aehnlichoptionen().anzeigen(); });
  addbutton(tr("Einschränkungen"), "doppelte_einschraenkungen",
            [] { ignorieroptionen().anzeigen(); });
  finish();
}

void TDI_funktion_dpdateiinformationen::doppeltefinden_startClick() {
  // The words go back into the boxes upper-cased, as the search compares them.
  similarsearch().start(aehnlichoptionen().optionen(), suchhooks(), true,
                        [](const RIgnoreWords& words) { ignorieroptionen().setwoerter(words); });
}

// Registers a factory under the page's name; the page host builds the page when it is opened.
void registerdpaehnlich() {
  pagehost::registerpage("TDI_funktion_dpdateiinformationen", [](QWidget* parent) {
    return new TDI_funktion_dpdateiinformationen(parent);
  });
}

}  // namespace kb::gui
