/*
 * Builds the settings dialog of the exact-copy search and the page that starts that search. The
 * page reads the dialog's current state through kopienoptionen() only when the start button is
 * clicked. It then passes the resulting RKopienOptionen, together with suchhooks(), to
 * exactcopysearch().
 */
#include "pages/dpkopien.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include "common/formhook.h"
#include "common/statusframe.h"
#include "pages/functiontable.h"
#include "pages/suchseite.h"

namespace kb::gui {

Tzusatzoptionen_kopienfinden::Tzusatzoptionen_kopienfinden(QWidget* parent) : QDialog(parent) {
  setObjectName("Tzusatzoptionen_kopienfinden");
  setWindowTitle(tr("Einstellungen zum Auffinden von Dateikopien"));
  auto* layout = new QVBoxLayout(this);

  auto* vergleich = new QGroupBox(tr("Dateivergleich"), this);
  auto* v = new QVBoxLayout(vergleich);
  c_inhaltpruefen_ = new QCheckBox(
      tr("Dateien nur als doppelt ausgeben wenn die Inhalte der Dateien vollkommen identisch "
         "sind"),
      vergleich);
  c_inhaltpruefen_->setObjectName("c_inhaltpruefen");
  v->addWidget(c_inhaltpruefen_);
  auto* hinweis = new QLabel(
      tr("(sonst wird nur nach identischer Dateigröße gesucht - dies ist sehr unsicher)"),
      vergleich);
  v->addWidget(hinweis);
  // The two radio buttons stay enabled even when the content check is off, and optionen() passes
  // their state along either way. They are exclusive because they share the group box as parent.
  c_inhalt_vollst_ = new QRadioButton(tr("vollständigen Inhalt überprüfen"), vergleich);
  c_inhalt_vollst_->setObjectName("c_inhalt_vollst");
  c_inhalt_ohnetags_ = new QRadioButton(tr("Inhalt ohne Tags vergeleichen"), vergleich);
  c_inhalt_ohnetags_->setObjectName("c_inhalt_ohnetags");
  v->addWidget(c_inhalt_vollst_);
  v->addWidget(c_inhalt_ohnetags_);
  layout->addWidget(vergleich);

  trThreads_ = leistungsgruppe(this, layout);
  layout->addWidget(vorsichtlabel(this));
  okbutton(this, layout);
  // The defaults are content check on, full-content comparison and the slider at its maximum
  // thread count. They are set before formhook::apply and dialoggroesse, so both see these values.
  preset();
  formhook::apply(this);
  dialoggroesse(this);
}

void Tzusatzoptionen_kopienfinden::preset() {
  c_inhaltpruefen_->setChecked(true);
  c_inhalt_vollst_->setChecked(true);
  trThreads_->setValue(trThreads_->maximum());
}

RKopienOptionen Tzusatzoptionen_kopienfinden::optionen() const {
  RKopienOptionen options;
  options.inhaltpruefen = c_inhaltpruefen_->isChecked();
  // vollstaendig is true only for the full-content button; because the pair is exclusive, false
  // means the compare-without-tags button is checked.
  options.vollstaendig = c_inhalt_vollst_->isChecked();
  options.threads = trThreads_->value();
  return options;
}

Tzusatzoptionen_kopienfinden& kopienoptionen() {
  return einmaligerdialog<Tzusatzoptionen_kopienfinden>();
}

TDI_funktion_dpkopien::TDI_funktion_dpkopien(QWidget* parent)
    : TSuchseite("TDI_funktion_dpkopien", parent) {
  // The caption comes from the function table, so it matches the title funktionen() gives for
  // "TDI_funktion_dpkopien".
  setWindowTitle(funktionstitel("TDI_funktion_dpkopien"));
  addtext(
      tr("Diese Funktion zeigt alle Dateien, die je nach Einstellung, die selbe Dateigröße "
         "und/oder den gleichen Inhalt haben. Damit können Sie versehentlich erstellte Duplikate "
         "auffinden. Die Taginformationen können hierbei von dem Vergleich ausgeschlossen werden "
         "und so auch Dateikopien mit modifiziertem Tag finden."));
  addbutton(tr("Beginnen"), "dateigroessenvergleichen_start",
            [this] { dateigroessenvergleichen_startClick(); });
  // The dialog is executed directly and its result is ignored, so the widget values remain whether
  // it is confirmed or closed.
  addbutton(tr("Einstellungen"), "kopien_optionen", [] { kopienoptionen().exec(); });
  finish();
}

void TDI_funktion_dpkopien::dateigroessenvergleichen_startClick() {
  // Options are read at click time, so a change made in the dialog applies to this start.
  exactcopysearch().start(kopienoptionen().optionen(), suchhooks(), true);
}

void registerdpkopien() {
  pagehost::registerpage("TDI_funktion_dpkopien",
                         [](QWidget* parent) { return new TDI_funktion_dpkopien(parent); });
}

}  // namespace kb::gui
