/*
 * Builds the function-selection page. A fixed-width column holds one main button per entry of
 * hauptmenues(), each with a smaller description below it. Beside the column sits one hidden
 * sub-menu panel per main entry, holding the buttons of the funktionen() entries whose hauptmenue
 * matches that entry. A main entry marked direkt gets an empty panel, and its button chooses its
 * function directly; every other main button opens its panel through zeigeuntermenue. Both paths
 * end in waehlefunktion, which closes the panels, records the choice with the assistant and
 * switches the content page. Any button whose page pagehost does not know is disabled and gets a
 * tooltip.
 */
#include "pages/aktionsauswahl.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "common/qtbridge.h"
#include "pages/functiontable.h"
#include "processing/assistant.h"

namespace kb::gui {

namespace {

// Makes a word-wrapped description label whose font is 90 % of the label's default size, so 10 pt
// becomes 9 pt.
QLabel* beschreibung(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  QFont small = label->font();
  small.setPointSizeF(small.pointSizeF() * 0.9);
  label->setFont(small);
  return label;
}

// Gives one standard icon per main-menu position. There are five entries, so hauptmenues() may
// have at most five.
constexpr QStyle::StandardPixmap hauptsymbole[] = {
    QStyle::SP_FileDialogContentsView, QStyle::SP_DirOpenIcon, QStyle::SP_FileDialogDetailedView,
    QStyle::SP_BrowserReload, QStyle::SP_DriveNetIcon};

}  // namespace

TDI_aktionsauswahl::TDI_aktionsauswahl(QWidget* parent) : TCWPage("TDI_aktionsauswahl", parent) {
  setWindowTitle(tr("Funktion wählen"));
  auto* outer = new QVBoxLayout(this);
  menue_ = new QWidget(this);
  auto* columns = new QHBoxLayout(menue_);
  columns->setSpacing(8);
  columns->setContentsMargins(0, 0, 0, 0);

  auto* hauptspalte = new QWidget(menue_);
  hauptspalte->setFixedWidth(300);
  auto* hauptlayout = new QVBoxLayout(hauptspalte);
  const auto& haupt = hauptmenues();
  const auto& liste = funktionen();
  for (std::size_t m = 0; m < haupt.size(); ++m) {
    // The icon is also kept in icons_ so that zeigeuntermenue can grey it and later restore the
    // original.
    const QIcon icon = style()->standardIcon(hauptsymbole[m]);
    icons_.push_back(icon);
    auto* knopf = new QPushButton(icon, haupt[m].knopf, hauptspalte);
    knopf->setObjectName(QString("btn_haupt%1").arg(m));
    knopf->setStyleSheet("text-align: left; padding: 6px;");
    hauptknoepfe_.push_back(knopf);
    hauptlayout->addWidget(knopf);
    hauptlayout->addWidget(beschreibung(haupt[m].beschreibung, hauptspalte));
    if (haupt[m].direkt) {
      // A direct function: the main button chooses it.
      for (std::size_t f = 0; f < liste.size(); ++f) {
        // Each function of this main entry sets the button's enabled state and adds a click
        // handler. With exactly one match, the button mirrors whether that page exists.
        if (liste[f].hauptmenue != static_cast<int>(m)) continue;
        const bool vorhanden = pagehost::pageexists(liste[f].seite);
        knopf->setEnabled(vorhanden);
        if (!vorhanden) knopf->setToolTip(tr("noch nicht verfügbar"));
        connect(knopf, &QPushButton::clicked, this, [this, f] { waehlefunktion(f); });
      }
    } else {
      connect(knopf, &QPushButton::clicked, this,
              [this, m] { zeigeuntermenue(static_cast<int>(m)); });
    }
  }
  hauptlayout->addStretch();
  columns->addWidget(hauptspalte, 0, Qt::AlignTop);

  // Builds a panel for every main entry, direct ones included. This keeps untermenues_
  // index-aligned with hauptknoepfe_; a direct entry's panel holds only the stretch.
  for (std::size_t m = 0; m < haupt.size(); ++m) {
    auto* panel = new QFrame(menue_);
    panel->setObjectName(QString("pnl_unter%1").arg(m));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(panel);
    int breite = 300;
    for (std::size_t f = 0; f < liste.size(); ++f) {
      if (liste[f].hauptmenue != static_cast<int>(m) || haupt[m].direkt) continue;
      auto* knopf = new QPushButton(liste[f].knopf.trimmed(), panel);
      knopf->setObjectName(liste[f].seite);
      const bool vorhanden = pagehost::pageexists(liste[f].seite);
      knopf->setEnabled(vorhanden);
      if (!vorhanden) knopf->setToolTip(tr("noch nicht verfügbar"));
      connect(knopf, &QPushButton::clicked, this, [this, f] { waehlefunktion(f); });
      // The panel grows with the longest button text, so that no text is cut.
      const QMargins rand = layout->contentsMargins();
      // Example: a button hint of 320 with margins 9 + 9 and a frame width of 1 gives max(300, 320
      // + 18 + 2) = 340.
      breite = std::max(
          breite, knopf->sizeHint().width() + rand.left() + rand.right() + 2 * panel->frameWidth());
      layout->addWidget(knopf);
      layout->addWidget(beschreibung(liste[f].beschreibung, panel));
    }
    layout->addStretch();
    panel->setFixedWidth(breite);
    panel->hide();
    untermenues_.push_back(panel);
    columns->addWidget(panel, 0, Qt::AlignTop);
  }
  columns->addStretch();
  outer->addWidget(menue_);
  outer->addStretch();
  // Starts with every panel hidden, the menu width at 310 and every icon in colour.
  zeigeuntermenue(-1);
  pagehost::refreshall();
}

// Asks the main window, if there still is one, to refresh once this page goes away.
TDI_aktionsauswahl::~TDI_aktionsauswahl() {
  if (pagehost::main() != nullptr) pagehost::main()->requestrefresh();
}

void TDI_aktionsauswahl::showEvent(QShowEvent* event) {
  TCWPage::showEvent(event);
  pagehost::refreshall();
}

// Any index other than -1 must name an existing panel, since it is used unchecked to read that
// panel's width. -1 hides every panel.
void TDI_aktionsauswahl::zeigeuntermenue(int hauptmenue) {
  for (std::size_t m = 0; m < untermenues_.size(); ++m)
    untermenues_[m]->setVisible(static_cast<int>(m) == hauptmenue);
  const int breite =
      hauptmenue < 0 ? 0 : untermenues_[static_cast<std::size_t>(hauptmenue)]->width();
  // The width is 310 alone, or 310 plus the open panel's width, e.g. 310 + 340 = 650.
  menue_->setFixedWidth(hauptmenue < 0 ? 310 : 310 + breite);
  for (std::size_t m = 0; m < hauptknoepfe_.size(); ++m) {
    // The other main buttons turn grey while a sub-menu is open.
    const bool grau = hauptmenue >= 0 && static_cast<int>(m) != hauptmenue;
    // A grey icon is the original's disabled-mode pixmap at 24 × 24; the others get their stored
    // icon back.
    hauptknoepfe_[m]->setIcon(grau ? QIcon(icons_[m].pixmap(24, 24, QIcon::Disabled)) : icons_[m]);
  }
}

// The index must be a valid panel position; it is not checked.
bool TDI_aktionsauswahl::untermenuesichtbar(int hauptmenue) const {
  return untermenues_[static_cast<std::size_t>(hauptmenue)]->isVisible();
}

void TDI_aktionsauswahl::waehlefunktion(std::size_t index) {
  const RFunktion& f = funktionen()[index];
  zeigeuntermenue(-1);
  assistant::setchosenfunction(f.seite);
  // Goes to the function's own page when naechsteseiteselbst is set, otherwise to the
  // folder-selection page.
  pagehost::showcontentpage(f.naechsteseiteselbst ? std::string(f.seite)
                                                  : std::string(assistant::seite_verzeichniswahl));
  pagehost::refreshall();
}

// Registers a factory under the page name so pagehost can create the page on demand.
void registeraktionsauswahl() {
  pagehost::registerpage("TDI_aktionsauswahl",
                         [](QWidget* parent) { return new TDI_aktionsauswahl(parent); });
}

}  // namespace kb::gui
