/*
 * Provides the building blocks of the duplicate-search pages and their settings dialogs.
 * TSuchseite adds texts to a vertical layout and collects buttons in a separate row. finish
 * appends that row, a stretch and the status frame, so addtext and addbutton must be called before
 * finish. The free functions build recurring dialog pieces, size a dialog to its wrapped texts,
 * and supply the hooks that tie a search to the page host's start, end and evaluation page.
 */
#include "pages/suchseite.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include "common/pagehost.h"
#include "common/statusframe.h"
#include "foundation/texts.h"
#include "platform/sysinfo.h"
#include "processing/assistant.h"

namespace kb::gui {

namespace {
// The search pages' texts belong to the core's context like every text of a free function; the
// extraction knows this helper by name (scripts/update-translations.py).
QString tx(const char* source) {
  // Translates through kb::tr, and fromStdString reads the resulting std::string as UTF-8.
  return QString::fromStdString(kb::tr(source));
}
}  // namespace

TSuchseite::TSuchseite(const char* pageclass, QWidget* parent)
    : TCWPage(pageclass, parent), layout_(new QVBoxLayout(this)), buttons_(new QHBoxLayout) {}

TSuchseite::~TSuchseite() {
  // On destruction the main window is asked to refresh, but only while pagehost::main() returns
  // one.
  if (pagehost::main() != nullptr) pagehost::main()->requestrefresh();
}

void TSuchseite::addtext(const QString& caption) {
  layout_->addWidget(text(caption, this));
}

void TSuchseite::addbutton(const QString& caption, const char* name, std::function<void()> action) {
  auto* button = new QPushButton(caption, this);
  button->setObjectName(name);
  buttons_->addWidget(button);
  // Each button gets its own action, and the row keeps the order of the addbutton calls.
  connect(button, &QPushButton::clicked, this, std::move(action));
}

void TSuchseite::finish() {
  // The stretch inside the row keeps the buttons on the left, and the one after it pushes all the
  // content up.
  buttons_->addStretch();
  layout_->addLayout(buttons_);
  layout_->addStretch();
  // The status frame is added once the layout is complete, and then every page is refreshed.
  statusframewindow();
  pagehost::refreshall();
}

void okbutton(QDialog* dialog, QBoxLayout* layout) {
  auto* ok = new QPushButton(tx("Ok"), dialog);
  ok->setObjectName("b_ok");
  // accept closes the dialog with a positive result.
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  layout->addWidget(ok, 0, Qt::AlignRight);
}

RSuchHooks suchhooks() {
  RSuchHooks hooks;
  hooks.functionstarted = [] { pagehost::functionstarted(); };
  hooks.functionended = [] { pagehost::functionended(); };
  // When not finished, the current page stays and only the refresh runs. When finished, the
  // evaluation page is shown if it exists, or else the content page closes.
  hooks.ende = [](bool finished) {
    if (finished) {
      const std::string evaluation(assistant::seite_dpauswerten);
      if (pagehost::pageexists(evaluation))
        pagehost::showcontentpage(evaluation);
      else
        pagehost::closecontentpage();
    }
    pagehost::refreshall();
  };
  return hooks;
}

QSlider* leistungsgruppe(QWidget* parent, QBoxLayout* layout) {
  auto* leistung = new QGroupBox(tx("Leistungseinstellung"), parent);
  auto* l = new QVBoxLayout(leistung);
  l->addWidget(new QLabel(tx("% PC-Leistung verwenden"), leistung));
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(tx("Min"), leistung));
  auto* slider = new QSlider(Qt::Horizontal, leistung);
  slider->setObjectName("trThreads");
  // If cpucount() returns 8, the slider runs from 1 to 8 and starts at 8.
  slider->setRange(1, cpucount());
  slider->setValue(cpucount());
  row->addWidget(slider, 1);
  row->addWidget(new QLabel(tx("Max"), leistung));
  l->addLayout(row);
  layout->addWidget(leistung);
  return slider;
}

QLabel* vorsichtlabel(QWidget* parent) {
  auto* label = new QLabel(
      tx("Bei Modifikation der Einstellungen sollten Sie stets vorsichtig vorgehen."), parent);
  label->setStyleSheet("color: red; font-weight: bold;");
  label->setWordWrap(true);
  return label;
}

QSpinBox* prozentzeile(QWidget* parent, QBoxLayout* layout, const char* name, const QString& hint,
                       int low, int high, int value) {
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(tx("Übereinstimmung >="), parent));
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(name);
  spin->setRange(low, high);
  spin->setValue(value);
  spin->setToolTip(hint);
  row->addWidget(spin);
  row->addWidget(new QLabel(tx("Prozent"), parent));
  row->addStretch();
  layout->addLayout(row);
  return spin;
}

void dialoggroesse(QWidget* dialog, int breite) {
  dialog->setMinimumWidth(breite);
  QLayout* layout = dialog->layout();
  // A layout with height-for-width, such as one holding word-wrapped labels, gives the height it
  // needs at breite; any other layout falls back to the size hint's height. Making that the
  // minimum stops the dialog from being shrunk until text is cut off.
  const int hoehe = layout != nullptr && layout->hasHeightForWidth()
                        ? layout->totalHeightForWidth(breite)
                        : dialog->sizeHint().height();
  dialog->setMinimumHeight(hoehe);
  dialog->resize(breite, hoehe);
}

QLabel* text(const QString& caption, QWidget* parent) {
  auto* label = new QLabel(caption, parent);
  label->setWordWrap(true);
  return label;
}

}  // namespace kb::gui
