/*
 * Builds the assistant's step menu: five clickable tiles, one per step, each with a step button
 * and a status image, plus a button that starts over. A 500 ms timer calls statusdynrefresh().
 * That method gathers the chosen function, the content page, the file list and the activity flag
 * into an RStepInput, lets steps_ work out each step's status, and shows that status as a blinking
 * or steady image. Clicks on a tile or its button go to schritt(), which opens the matching
 * content page unless a function is running. neubeginnen() clears everything chosen so far.
 */
#include "pages/menue.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "common/formhook.h"
#include "common/qtbridge.h"
#include "foundation/fileprimitives.h"
#include "foundation/messages.h"
#include "foundation/settings.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "functions/duplicates/searchsupport.h"
#include "processing/verzeichniswahl.h"
#include "tables/workinglists.h"

namespace kb::gui {

namespace {

// A step tile that reacts to clicks like its step button.
class TStepTile : public QFrame {
 public:
  TStepTile(int step, TDI_Menue* menu, QWidget* parent) : QFrame(parent), step_(step), menu_(menu) {
    setFrameShape(QFrame::StyledPanel);
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    // Only the left button acts, and only on release, as a push button does; other buttons do
    // nothing.
    if (event->button() == Qt::LeftButton) menu_->schritt(step_);
  }

 private:
  int step_;
  TDI_Menue* menu_;
};

std::string activerefusal() {
  // Used by schritt() and neubeginnen() as the refusal message while a function is running; LFCR
  // is appended after the translated text.
  return kb::tr(
             "Derzeit ist eine Funktion aktiv, daher kann die gewünschte Funktion nicht "
             "ausgeführt werden!") +
         std::string(LFCR);
}

// The flat step button: the style draws no focus on a flat button, so the keyboard user would
// not see where Enter or Space acts. It gets a frame while it has the focus.
class TStepButton : public QPushButton {
 public:
  TStepButton(const QString& text, QWidget* parent) : QPushButton(text, parent) { setFlat(true); }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPushButton::paintEvent(event);
    // Like the style's own focus frames: only once the keyboard has moved the focus.
    if (!hasFocus() || !window()->testAttribute(Qt::WA_KeyboardFocusChange)) return;
    QPainter painter(this);
    QPen pen(palette().color(QPalette::Highlight));
    pen.setWidth(2);
    painter.setPen(pen);
    // The 2-pixel pen is centred on the outline, so insetting the rectangle by one pixel keeps the
    // whole stroke inside the button.
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
  }
};

bool resultexists() {
  // A result counts as present if one is held in memory or if the automatic-selection file exists
  // on disk; either case shows the note on step 5.
  return ergebnisvorhanden() || fileexists(dpautowahlfile());
}

}  // namespace

TDI_Menue::TDI_Menue(QWidget* parent) : TCWPage("TDI_Menue", parent) {
  setWindowTitle(tr("Menü"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The three arrays are indexed by i, so entry i belongs to step i + 1; all three must keep five
  // entries in the same order.
  const QString titles[5] = {tr("Schritt 1"), tr("Schritt 2"), tr("Schritt 3"), tr("Schritt 4"),
                             tr("Schritt 5")};
  const QString texts[5] = {tr("Funktion wählen"), tr("Verzeichnis(e) wählen"), tr("Einstellungen"),
                            tr("Funktion ausführen"),
                            tr("Ergebnis") + "\n" + tr("(Duplikatsuche)")};
  const QStyle::StandardPixmap icons[5] = {QStyle::SP_FileDialogContentsView, QStyle::SP_DirIcon,
                                           QStyle::SP_FileDialogDetailedView, QStyle::SP_MediaPlay,
                                           QStyle::SP_DialogApplyButton};
  for (int i = 0; i < 5; ++i) {
    auto* tile = new TStepTile(i + 1, this, this);
    tile->setObjectName(QString("Schritt%1").arg(i + 1));
    auto* grid = new QGridLayout(tile);
    grid->setContentsMargins(4, 4, 4, 4);
    auto* icon = new QLabel(tile);
    icon->setPixmap(style()->standardIcon(icons[i]).pixmap(24, 24));
    auto* title = new QLabel(titles[i], tile);
    QFont big = title->font();
    // The step title is drawn bold at 1.3 times the label's point size; for example, 9 pt becomes
    // 11.7 pt.
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    title->setFont(big);
    auto* text = new QLabel(texts[i], tile);
    text->setObjectName(QString("lbl_Schritt%1").arg(i + 1));
    text->setWordWrap(true);
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(title, 0, 1);
    grid->addWidget(text, 1, 1);
    grid->setColumnStretch(1, 1);
    buttons_[i] = new TStepButton(">", tile);
    buttons_[i]->setObjectName(QString("btn_Schritt%1").arg(i + 1));
    // 28 pixels fits the ">" label; statusrefresh() lifts this limit when the accessible texts
    // replace it.
    buttons_[i]->setMaximumWidth(28);
    connect(buttons_[i], &QPushButton::clicked, this, [this, i] { schritt(i + 1); });
    images_[i] = new QLabel(tile);
    images_[i]->setObjectName(QString("img_Status%1").arg(i + 1));
    images_[i]->setFixedSize(20, 20);
    // The blinking image keeps its place, so that neither the button nor the text moves.
    QSizePolicy keep = images_[i]->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    images_[i]->setSizePolicy(keep);
    // Button and status image share one column, so that the text keeps the room it needs.
    grid->addWidget(buttons_[i], 0, 2, Qt::AlignCenter);
    grid->addWidget(images_[i], 1, 2, Qt::AlignCenter);
    if (i == 4) {
      note_ = new QLabel(tile);
      note_->setObjectName("img_Hinweis5");
      note_->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(18, 18));
      note_->setToolTip(tr("Ein gespeichertes Ergebnis der Duplikatsuche liegt vor"));
      // The note shares row 1 of column 0 with the icon, which spans both rows. The icon is
      // aligned to the top and the note to the bottom, so the note sits below the icon in the same
      // cell.
      grid->addWidget(note_, 1, 0, Qt::AlignBottom);
    }
    layout->addWidget(tile);
  }
  layout->addStretch();
  auto* neu = new QPushButton(tr("Neu beginnen"), this);
  neu->setObjectName("btn_neubeginnen");
  connect(neu, &QPushButton::clicked, this, &TDI_Menue::neubeginnen);
  layout->addWidget(neu);

  connect(&timer_, &QTimer::timeout, this, &TDI_Menue::statusdynrefresh);
  statusrefresh();
  // The call is queued, so erststarthandling() runs from the event loop after the constructor has
  // returned, not during it.
  QMetaObject::invokeMethod(
      this, [this] { erststarthandling(); }, Qt::QueuedConnection);
}

void TDI_Menue::erststarthandling() {
  statusrefresh();
  const bool evaluation = pagehost::pageexists(std::string(assistant::seite_dpauswerten));
  // Opens step 5 only when the stored-result note is visible and the evaluation page is
  // registered; otherwise the assistant starts at step 1. statusrefresh() runs first so that the
  // note's visibility is current.
  schritt(note_->isVisible() && evaluation ? 5 : 1);
}

void TDI_Menue::statusrefresh() {
  note_->setVisible(resultexists());
  const bool accessible = settings().barrierefrei;
  const QString texts[5] = {tr(":1:  Funktion wählen"), tr(":2:  Verzeichnisse wählen"),
                            tr(":3:  Einstellungen"), tr(":4:  Funktion ausführen"),
                            tr(":5:  Ergebnis einsehen/bearbeiten. Dieser Schritt wird nur für "
                               "die Duplikatsuche benötigt")};
  for (int i = 0; i < 5; ++i) {
    // In accessible mode the buttons carry the full step text with a leading space and may grow;
    // otherwise they show ">" at the 28-pixel width.
    buttons_[i]->setText(accessible ? " " + texts[i] : QString(">"));
    buttons_[i]->setMaximumWidth(accessible ? QWIDGETSIZE_MAX : 28);
  }
  statusdynrefresh();
  // The check keeps later calls from restarting the interval; only the first call starts the 500
  // ms ticks.
  if (!timer_.isActive()) timer_.start(500);
}

void TDI_Menue::statusdynrefresh() {
  assistant::RStepInput input;
  input.functionchosen = !assistant::chosenfunction().empty();
  if (TCWPage* page = pagehost::currentpage()) {
    input.contentpage = page->pageclass();
    input.contentisfunction = page->isFunctionCW();
  }
  const TdynGrid& files = ar_Dateien();
  // The file list counts as chosen only if it has a row and the path in its first row is not blank
  // after trimming, so a grid holding one empty row counts as no selection.
  input.filesselected = files.rowcount() > 0 && !trim(files.getcellRaw(dateien::pfad, 0)).empty();
  input.functionactive = assistant::functionactive();
  steps_.dynrefresh(input);

  // blink_ flips on every tick, so a step with status 1 shows its play image for 500 ms and hides
  // it for the next 500 ms.
  blink_ = !blink_;
  const QPixmap active = style()->standardIcon(QStyle::SP_MediaPlay).pixmap(18, 18);
  const QPixmap done = style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(18, 18);
  for (int i = 0; i < 5; ++i) {
    const auto status = steps_.status(i + 1);
    // The status number is also stored on the image as a dynamic "status" property, next to the
    // pixmap.
    images_[i]->setProperty("status", status);
    // Status 0 hides the image, 1 blinks the play icon, and 2 or more shows the check mark
    // steadily.
    if (status == 1) {
      images_[i]->setPixmap(active);
      images_[i]->setVisible(blink_);
    } else if (status >= 2) {
      images_[i]->setPixmap(done);
      images_[i]->setVisible(true);
    } else {
      images_[i]->setVisible(false);
    }
  }
}

void TDI_Menue::schritt(int n) {
  const bool active = pagehost::functionactive();
  switch (n) {
    case 1:
    case 2:
    case 5: {
      // Steps 1, 2 and 5 are refused while a function runs; otherwise the page opens only if it is
      // registered.
      if (active) {
        messages().information(activerefusal());
        break;
      }
      const std::string_view page = n == 1   ? assistant::seite_aktionsauswahl
                                    : n == 2 ? assistant::seite_verzeichniswahl
                                             : assistant::seite_dpauswerten;
      if (pagehost::pageexists(std::string(page)))
        pagehost::showcontentpage(std::string(page));
      else
        messages().information(kb::tr("noch nicht verfügbar"));
      break;
    }
    case 3: {
      if (active) {
        messages().information(activerefusal());
        break;
      }
      const std::string& chosen = assistant::chosenfunction();
      // Step 3 opens the page of the chosen function; if that page is not registered, nothing is
      // shown and no message is given.
      if (chosen.empty())
        messages().information(kb::tr("Bitte wählen Sie zuerst eine Funktion!"));
      else if (pagehost::pageexists(chosen))
        pagehost::showcontentpage(chosen);
      break;
    }
    case 4:
      // Step 4 has no page of its own: it only explains that the function starts from step 3.
      messages().information(
          kb::tr("Die Ausführung der Funktion wird automatisch aus dem vorherigen Schritt "
                 "gestartet!"));
      break;
    default:
      break;
  }
  // Runs after every case, refusals included, so all pages refresh their status each time a step
  // is requested.
  pagehost::refreshall();
}

void TDI_Menue::neubeginnen() {
  // Refused while a function runs. Otherwise the step states, the open content page, the chosen
  // function, the stored page values and the folder selection are cleared in that order, and
  // memory is released last with the reason "neustart".
  if (pagehost::functionactive()) {
    messages().information(activerefusal());
    return;
  }
  steps_.reset();
  pagehost::closecontentpage();
  assistant::setchosenfunction("");
  assistant::clearpagevalues();
  verzeichniswahl::VerzeichniswahlZuruecksetzen();
  speicherfreigabe(true, "neustart");
}

void registermenue() {
  // Registers the menu page under "TDI_Menue" with a factory that builds it for the given parent.
  pagehost::registerpage("TDI_Menue", [](QWidget* parent) { return new TDI_Menue(parent); });
}

}  // namespace kb::gui
