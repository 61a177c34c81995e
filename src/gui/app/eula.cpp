/*
 * Shows the end-user agreement as a modal dialog and remembers its acceptance. The dialog holds a
 * read-only agreement text, a donation button that opens a web page, and a pair of agree and
 * decline buttons wired to accept and reject. eulahandling shows it only while the settings file
 * records no acceptance, and it writes the acceptance only after the user agrees. A closed or
 * declined dialog therefore asks again at the next start.
 */
#include "app/eula.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>

#include "common/formhook.h"
#include "foundation/settings.h"

namespace kb::gui {

TEulaform::TEulaform(QWidget* parent) : QDialog(parent) {
  setObjectName("TEulaform");
  setWindowTitle(tr("Lizenzabkommen"));
  resize(560, 460);
  auto* layout = new QVBoxLayout(this);
  auto* text = new QTextEdit(this);
  text->setObjectName("eulatext");
  text->setReadOnly(true);
  // The whole text goes through tr, so a translation replaces it as one piece.
  text->setPlainText(tr(
      "Endbenutzer-Lizenzabkommen für Kestrelbox\n\n"
      "1. Kestrelbox darf kostenlos benutzt, kopiert und weitergegeben werden.\n\n"
      "2. Kestrelbox verändert, verschiebt und löscht Dateien nur auf Ihre Anweisung. Prüfen Sie "
      "Ergebnisse und Protokolle, bevor Sie Dateien löschen oder verschieben lassen, und sichern "
      "Sie wichtige Daten regelmäßig.\n\n"
      "3. Die Software wird ohne jede Gewährleistung bereitgestellt. Die Entwickler haften nicht "
      "für Schäden oder Datenverluste, die aus der Benutzung entstehen, soweit das Gesetz dies "
      "zulässt.\n\n"
      "4. Rückmeldungen an die Entwickler werden nur versendet, wenn Sie dies ausdrücklich "
      "auslösen; dabei werden nur die angezeigten Angaben übermittelt."));
  layout->addWidget(text, 1);
  auto* spende = new QLabel(
      tr("Spenden Sie ein paar Euro für den Erhalt nicht-kommerzieller Software:"), this);
  spende->setWordWrap(true);
  layout->addWidget(spende);
  auto* spendenknopf = new QPushButton(tr("Spenden"), this);
  spendenknopf->setObjectName("btn_spenden");
  connect(spendenknopf, &QPushButton::clicked, this,
          [] { QDesktopServices::openUrl(QUrl("https://kestrelbox.example/spenden")); });
  layout->addWidget(spendenknopf, 0, Qt::AlignLeft);
  auto* buttons = new QHBoxLayout;
  auto* ja = new QPushButton(tr("Ich stimme zu"), this);
  ja->setObjectName("btn_zustimmen");
  auto* nein = new QPushButton(tr("Ich stimme nicht zu"), this);
  nein->setObjectName("btn_ablehnen");
  buttons->addStretch();
  buttons->addWidget(ja);
  buttons->addWidget(nein);
  layout->addLayout(buttons);
  // Enter agrees; the donation page opens only on purpose.
  ja->setDefault(true);
  ja->setFocus();
  // Closing the window without a button also counts as a rejection.
  connect(ja, &QPushButton::clicked, this, &QDialog::accept);
  connect(nein, &QPushButton::clicked, this, &QDialog::reject);
  // The form hook is applied last, so it sees every child widget that the constructor created.
  formhook::apply(this);
}

bool eulahandling(const std::string& settingsfile) {
  // Once the acceptance is stored, no dialog is shown at all.
  if (readeulaok(settingsfile)) return true;
  // The dialog has no parent; exec runs it modally before any main window exists.
  TEulaform form;
  if (form.exec() != QDialog::Accepted) return false;
  // The acceptance is written only on Accepted, so a decline leaves the settings untouched.
  writeeulaok(settingsfile);
  return true;
}

}  // namespace kb::gui
