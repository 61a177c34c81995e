/*
 * Implements the scanner's view interface on a small modeless, always-on-top dialog.
 * scannerwindow() creates the single instance and registers it with subdirectory(), and the
 * scanner then drives it through the view methods. Closing the window is what the cancel button
 * does. processmessages lets the caller pump Qt events during a long scan, so the window repaints
 * and its button can be clicked.
 */
#include "common/scannerwindow.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/formhook.h"
#include "common/qtbridge.h"

namespace kb::gui {

Tsubdirectoryform::Tsubdirectoryform(QWidget* parent) : QDialog(parent) {
  setObjectName("Tsubdirectory");
  setWindowTitle(tr("Lese Verzeichnisse"));
  // CustomizeWindowHint with only the title hint leaves a title bar without system buttons, so the
  // cancel button is the way to close the window.
  setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                 Qt::CustomizeWindowHint);
  setModal(false);
  setFixedSize(520, 300);
  auto* layout = new QVBoxLayout(this);
  aktuellesverzeichnis_ = new QLabel("--", this);
  aktuellesverzeichnis_->setObjectName("aktuellesverzeichnis");
  statuslabel_ = new QLabel("--", this);
  statuslabel_->setObjectName("statuslabel");
  p_status_ = new QLabel(" ", this);
  p_status_->setObjectName("p_status");
  log_ = new QPlainTextEdit(this);
  log_->setObjectName("Log");
  log_->setReadOnly(true);
  abbrechen_ = new QPushButton(tr("abbrechen"), this);
  abbrechen_->setObjectName("abbrechen");
  layout->addWidget(aktuellesverzeichnis_);
  auto* row = new QHBoxLayout;
  row->addWidget(statuslabel_, 1);
  row->addWidget(p_status_);
  layout->addLayout(row);
  layout->addWidget(log_, 1);
  layout->addWidget(abbrechen_, 0, Qt::AlignRight);
  connect(abbrechen_, &QPushButton::clicked, this, [this] { QDialog::close(); });
  formhook::apply(this);
}

void Tsubdirectoryform::show() {
  // Only a parentless window is centred by hand, on the active window; the comparison with `this`
  // keeps it from centring on itself.
  if (parentWidget() == nullptr) {
    if (QWidget* main = QApplication::activeWindow(); main != nullptr && main != this)
      move(main->geometry().center() - rect().center());
  }
  QDialog::show();
}

void Tsubdirectoryform::close() {
  QDialog::close();
}

void Tsubdirectoryform::setcaption(std::string_view text) {
  setWindowTitle(qs(text));
}

void Tsubdirectoryform::setcurrentfolder(std::string_view text) {
  // Shortened in the middle to the label's current width, so both the start and the end of a long
  // path stay visible.
  const QFontMetrics metrics(aktuellesverzeichnis_->font());
  aktuellesverzeichnis_->setText(
      metrics.elidedText(qs(text), Qt::ElideMiddle, aktuellesverzeichnis_->width()));
}

void Tsubdirectoryform::setstatus(std::string_view text) {
  statuslabel_->setText(qs(text));
  // repaint paints at once instead of waiting for the event loop.
  statuslabel_->repaint();
}

void Tsubdirectoryform::setactivity(std::string_view text) {
  p_status_->setText(qs(text));
}
void Tsubdirectoryform::setbuttoncaption(std::string_view text) {
  abbrechen_->setText(qs(text));
}
void Tsubdirectoryform::clearlog() {
  log_->clear();
}
void Tsubdirectoryform::addlog(std::string_view line) {
  log_->appendPlainText(dialogtext(line));
}
void Tsubdirectoryform::processmessages() {
  QCoreApplication::processEvents();
}

Tsubdirectoryform& scannerwindow() {
  // Created on the first call and never deleted; the function-local static makes the creation and
  // the setview registration happen a single time.
  static Tsubdirectoryform* window = [] {
    auto* form = new Tsubdirectoryform();
    subdirectory().setview(form);
    return form;
  }();
  return *window;
}

}  // namespace kb::gui
