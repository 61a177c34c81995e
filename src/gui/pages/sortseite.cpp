/*
 * Holds what the two sorting pages share: two radio buttons for single files, and a target group
 * with an own-folder box, a folder edit and a chooser button. A page builds its own controls first
 * and then calls finish, which adds these groups and the buttons. During its check a page reads
 * einzeln() and basis(), and after a passing check it calls setbasis. nachpruefen then refuses
 * another folder that was left empty.
 */
#include "pages/sortseite.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/qtbridge.h"
#include "dialogs/dateiwahl.h"
#include "foundation/texts.h"

namespace kb::gui {

namespace {

QRadioButton* wahlknopf(const QString& text, const char* name, QWidget* parent,
                        QBoxLayout* layout) {
  auto* knopf = new QRadioButton(parent);
  knopf->setObjectName(name);
  umbruchzeile(knopf, text, layout);
  return knopf;
}

}  // namespace

TSortseite::TSortseite(const char* pageclass, int nummer, QWidget* parent)
    : TOrganisierseite(pageclass, parent), nummer_(nummer) {
  // The default chooser opens the folder dialog at `start` and returns the chosen folder. When the
  // dialog reports no choice it returns an empty string, which zielpfadwaehlenClick ignores.
  ordnerwaehlen = [](QWidget* parent, const QString& start) {
    QString folder = start;
    return waehleverzeichnis(folder, parent) ? folder : QString();
  };
}

void TSortseite::finish(const char* startname) {
  auto* wahl = new QGroupBox(this);
  auto* w = new QVBoxLayout(wahl);
  c_einzeldateiensortieren_ =
      wahlknopf(tr("auch einzelne Dateien verschieben (wenn nur eine  Datei des gewählten "
                   "Sortierkriteriums vorhanden)"),
                "c_einzeldateiensortieren", wahl, w);
  c_einzeldateiennichtsortieren_ = wahlknopf(
      tr("erst sortieren wenn mehrere Dateien des gewählten Sortierkriteriums vorhanden sind oder "
         "das Zielverzeichnis bereits existiert."),
      "c_einzeldateiennichtsortieren", wahl, w);
  // Waiting for a second file is the default, so einzeln() stays false until the user picks the
  // other button.
  c_einzeldateiennichtsortieren_->setChecked(true);
  inhalt()->addWidget(wahl);

  auto* ziel = new QGroupBox(tr("Zielverzeichnisse erzeugen in:"), this);
  auto* z = new QVBoxLayout(ziel);
  usequell_check_ = new QCheckBox(tr("Quellverzeichnis der Mediendateien"), ziel);
  // With nummer_ 2 the names become usequell_check2, zielverzeingabe_2 and zielpfadwaehlen2.
  usequell_check_->setObjectName(QString("usequell_check%1").arg(nummer_));
  // Using each file's own folder is the default, so basis() starts out empty.
  usequell_check_->setChecked(true);
  z->addWidget(usequell_check_);
  auto* zeile = new QHBoxLayout;
  auto* anderes = new QLabel(tr("Anderes:"), ziel);
  zeile->addWidget(anderes);
  zielverzeingabe_ = new QLineEdit(ziel);
  zielverzeingabe_->setObjectName(QString("zielverzeingabe_%1").arg(nummer_));
  anderes->setBuddy(zielverzeingabe_);
  zeile->addWidget(zielverzeingabe_, 1);
  zielpfadwaehlen_ = new QPushButton(tr("Wählen"), ziel);
  zielpfadwaehlen_->setObjectName(QString("zielpfadwaehlen%1").arg(nummer_));
  zeile->addWidget(zielpfadwaehlen_);
  z->addLayout(zeile);
  inhalt()->addWidget(ziel);
  connect(usequell_check_, &QCheckBox::toggled, this, [this] { quellumschalten(); });
  connect(zielpfadwaehlen_, &QPushButton::clicked, this, [this] { zielpfadwaehlenClick(); });
  // This one call is needed because setChecked above ran before the connection existed; it
  // disables the edit and the button to match the checked box.
  quellumschalten();

  // The buttons come last, below both groups.
  knoepfe(startname);
}

bool TSortseite::einzeln() const {
  return c_einzeldateiensortieren_->isChecked();
}

std::string TSortseite::basis() const {
  // While the box is checked this returns an empty string whatever the edit holds; otherwise it
  // returns the edit's text as typed.
  return usequell_check_->isChecked() ? std::string() : ss(zielverzeingabe_->text());
}

void TSortseite::setbasis(const std::string& basis) {
  // Writes nothing while own folders are used, so in that case the edit keeps whatever the user
  // typed.
  if (!usequell_check_->isChecked()) zielverzeingabe_->setText(qs(basis));
}

void TSortseite::quellumschalten() {
  // The other folder counts only while the files' own folders are not used.
  const bool anderes = !usequell_check_->isChecked();
  zielverzeingabe_->setEnabled(anderes);
  zielpfadwaehlen_->setEnabled(anderes);
}

void TSortseite::zielpfadwaehlenClick() {
  const QString folder = ordnerwaehlen(this, zielverzeingabe_->text());
  // An empty result leaves the edit as it was.
  if (!folder.isEmpty()) zielverzeingabe_->setText(folder);
}

std::optional<RStartfehler> TSortseite::nachpruefen() {
  // An empty base folder means each file's own folder to the check; here the user chose another
  // one and gave none. The folder is the last check of both pages, so the order stays.
  if (!usequell_check_->isChecked() && zielverzeingabe_->text().isEmpty())
    return RStartfehler{kb::tr("Das von Ihnen angegebene Zielverzeichnis existiert nicht!"), true};
  return std::nullopt;
}

}  // namespace kb::gui
