/*
 * Supplies the shared base of the organising pages and helpers for their controls. A page adds its
 * own controls to inhalt, then calls knoepfe for the start and preview buttons. Both buttons run
 * geprueft (the page's pruefen, then nachpruefen) before ausfuehren. A real run also asks
 * startfrage, marks the function as started and closes the page; a preview marks the host busy and
 * shows the planned operations in a dialog. organisierlauf connects an engine to the program's
 * status frame.
 */
#include "pages/organisierseite.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>
#include <exception>

#include "common/statusframe.h"
#include "dialogs/vorgangsliste.h"
#include "foundation/messages.h"
#include "foundation/texts.h"
#include "processing/statusmodel.h"
#include "tables/workinglists.h"

namespace kb::gui {

namespace {

class TKnopftext : public QLabel {
 public:
  TKnopftext(const QString& text, QAbstractButton* knopf, QWidget* parent)
      : QLabel(text, parent), knopf_(knopf) {
    setObjectName(knopf->objectName() + "_text");
  }

 protected:
  // Only a left release on an enabled button clicks it; the event still goes on to QLabel
  // afterwards.
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && knopf_->isEnabled()) knopf_->click();
    QLabel::mouseReleaseEvent(event);
  }

 private:
  QAbstractButton* knopf_;
};

}  // namespace

TOrganisierseite::TOrganisierseite(const char* pageclass, QWidget* parent)
    : TCWPage(pageclass, parent), layout_(new QVBoxLayout(this)) {}

TOrganisierseite::~TOrganisierseite() {
  // Once the page is gone, the main window is asked to refresh, if it still exists.
  if (pagehost::main() != nullptr) pagehost::main()->requestrefresh();
}

QHBoxLayout* TOrganisierseite::knoepfe(const char* startname) {
  auto* zeile = new QHBoxLayout;
  auto* beginnen = new QPushButton(tr("Beginnen"), this);
  beginnen->setObjectName(startname);
  auto* vorschau = new QPushButton(tr("Vorschau"), this);
  vorschau->setObjectName("vorschau");
  vorschau->setToolTip(tr("Zeigt, was der Lauf tun würde, ohne etwas zu verändern"));
  zeile->addWidget(beginnen);
  zeile->addWidget(vorschau);
  zeile->addStretch();
  layout_->addLayout(zeile);
  // This stretch pushes everything to the top, so controls added to the layout after this call
  // would land below it.
  layout_->addStretch();
  connect(beginnen, &QPushButton::clicked, this, [this] { beginnenClick(); });
  connect(vorschau, &QPushButton::clicked, this, [this] { vorschauClick(); });
  statusframewindow();
  pagehost::refreshall();
  // Returned so a page can insert extra buttons before the stretch that ends the row.
  return zeile;
}

bool TOrganisierseite::geprueft() {
  std::optional<RStartfehler> fehler = pruefen();
  // The group check runs only when the page's own check passed, so at most one error is shown.
  if (!fehler) fehler = nachpruefen();
  if (!fehler) return true;
  // The error's warnung flag chooses between a warning and an information box.
  if (fehler->warnung)
    messages().warning(fehler->text);
  else
    messages().information(fehler->text);
  return false;
}

void TOrganisierseite::beginnenClick() {
  if (!geprueft()) return;
  if (!messages().confirmation(startfrage())) return;
  pagehost::functionstarted();
  pagehost::refreshall();
  speicherfreigabe(false, "Funktionsstart");
  RLaufergebnis ergebnis;
  try {
    ergebnis = ausfuehren(false);
  } catch (const std::exception& e) {
    // An exception from the run becomes a message, and the end steps below run anyway.
    messages().warning("Exception: " + std::string(LFCR) + e.what());
  }
  pagehost::functionended();
  speicherfreigabe(false, "Funktionsende");
  // Closing frees the page once the events are processed: nothing of it is used after this.
  pagehost::closecontentpage();
  // The result is a local, so it is still readable after the page was closed.
  if (ergebnis.gestartet())
    messages().information(kb::tr("Fertig!"));
  else
    messages().warning(ergebnis.fehlertext);
}

void TOrganisierseite::vorschauClick() {
  if (!geprueft()) return;
  // A preview is no run: the steps and the working lists of other functions (a duplicate result)
  // stay as they are. It runs here with the status frame processing events, so nothing else may
  // start meanwhile.
  pagehost::busystarted();
  pagehost::refreshall();
  RLaufergebnis ergebnis;
  try {
    ergebnis = ausfuehren(true);
  } catch (const std::exception& e) {
    messages().warning("Exception: " + std::string(LFCR) + e.what());
  }
  // busyended pairs with busystarted whatever the run did, even after an exception.
  pagehost::busyended();
  pagehost::refreshall();
  if (!ergebnis.gestartet()) {
    messages().warning(ergebnis.fehlertext);
    return;
  }
  // The dialog is modal and lists the operations the simulated run collected.
  TVorschaudlg(ergebnis.operationen, this).exec();
}

RLaufergebnis organisierlauf(const char* funktion,
                             const std::vector<RLaufeinstellung>& einstellungen, bool probelauf,
                             const std::function<bool(iDateioperationen&, TStatusModel&)>& engine) {
  statusframewindow();
  // The adapter hands the engine the program's status frame as its status model, opened just
  // before.
  return organisieren(funktion, einstellungen, probelauf,
                      [&](iDateioperationen& ops) { return engine(ops, statusframe()); });
}

QComboBox* feldliste(const char* name, RSortFeld vorgabe, QWidget* parent) {
  auto* liste = new QComboBox(parent);
  liste->setObjectName(name);
  liste->addItems({QString(), TOrganisierseite::tr("Track"), TOrganisierseite::tr("Titel"),
                   TOrganisierseite::tr("Artist"), TOrganisierseite::tr("Album"),
                   TOrganisierseite::tr("Jahr"), TOrganisierseite::tr("Genre"),
                   TOrganisierseite::tr("Kommentar")});
  liste->setCurrentIndex(static_cast<int>(vorgabe));
  return liste;
}

RSortFeld feld(const QComboBox* liste) {
  // currentIndex is -1 for a list with no current item; it counts as the first, empty field.
  return static_cast<RSortFeld>(std::max(0, liste->currentIndex()));
}

QLineEdit* zeichenfeld(const QString& name, const QString& vorgabe, QWidget* parent) {
  auto* feld = new QLineEdit(vorgabe, parent);
  feld->setObjectName(name);
  feld->setMaxLength(1);
  feld->setAlignment(Qt::AlignCenter);
  // Two wide letters plus 16 pixels of frame and margin make room for one character.
  feld->setFixedWidth(feld->fontMetrics().horizontalAdvance("WW") + 16);
  return feld;
}

void umbruchzeile(QAbstractButton* knopf, const QString& text, QBoxLayout* layout) {
  auto* zeile = new QHBoxLayout;
  // The button's own text is cleared so it isn't shown twice; it stays as the accessible name.
  knopf->setText(QString());
  knopf->setAccessibleName(text);
  // Aligned to the top, the button stays beside the first line when the label wraps onto several.
  zeile->addWidget(knopf, 0, Qt::AlignTop);
  QLabel* label = knopftext(knopf, text);
  label->setWordWrap(true);
  // The stretch gives the label the rest of the row's width, which is what lets it wrap.
  zeile->addWidget(label, 1);
  layout->addLayout(zeile);
}

QLabel* knopftext(QAbstractButton* knopf, const QString& text) {
  // Parented to the button's parent, the label is deleted along with it.
  return new TKnopftext(text, knopf, knopf->parentWidget());
}

void grauen(QWidget* feld, bool grau) {
  feld->setEnabled(!grau);
  if (grau) {
    QPalette palette = feld->palette();
    for (QPalette::ColorGroup gruppe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
      palette.setColor(gruppe, QPalette::Base, palette.color(gruppe, QPalette::Window));
    feld->setPalette(palette);
  } else {
    // An empty palette drops the one set above, returning the edit to its default look.
    feld->setPalette(QPalette());
  }
}

}  // namespace kb::gui
