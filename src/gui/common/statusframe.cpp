/*
 * Holds a run's progress window, the simple log dialog and the wait window shown while workers
 * finish. Tstatusframe only displays. The core's status model calls refresh with a full set of
 * texts, and clicks and closing go back to statusframe() as pauseclick, ausblendenclick and
 * closequery. statusframewindow creates the frame lazily under the active window, registers it as
 * the model's view and unregisters it when Qt destroys it. installwaitwindow registers a callback
 * that shows or hides a lazily built waiting dialog.
 */
#include "common/statusframe.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/formhook.h"
#include "common/qtbridge.h"
#include "foundation/texts.h"
#include "processing/executer.h"

namespace kb::gui {

namespace {

QLabel* valuelabel(const char* name, QWidget* parent) {
  auto* label = new QLabel("--", parent);
  label->setObjectName(name);
  return label;
}

}  // namespace

Tstatusframe::Tstatusframe(QWidget* parent) : QDialog(parent) {
  setObjectName("Tstatusframe");
  setWindowTitle(tr("Bitte warten"));
  setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                 Qt::CustomizeWindowHint);
  setMinimumSize(450, 400);
  auto* layout = new QVBoxLayout(this);
  ProgressBar_fortschritt_ = new QProgressBar(this);
  ProgressBar_fortschritt_->setObjectName("ProgressBar_fortschritt");
  layout->addWidget(ProgressBar_fortschritt_);

  auto* details = new QGroupBox(tr("Details"), this);
  auto* form = new QFormLayout(details);
  aktion_ = valuelabel("aktion", details);
  zahl_ges_ = valuelabel("zahl_ges", details);
  zahl_verarbeitet_ = valuelabel("zahl_verarbeitet", details);
  zahl_rest_ = valuelabel("zahl_rest", details);
  aktuelledatei_ = valuelabel("aktuelledatei", details);
  aktion_->setMinimumWidth(145);
  form->addRow(tr("letzte Aktion:"), aktion_);
  form->addRow(tr("zu verarbeitende Dateien:"), zahl_ges_);
  form->addRow(tr("davon schon verarbeitet:"), zahl_verarbeitet_);
  form->addRow(tr("=> verbleibende Dateien:"), zahl_rest_);
  form->addRow(tr("letzte verarbeitete Datei:"), aktuelledatei_);
  c_ausblenden_ = new QCheckBox(tr("ausblenden"), details);
  c_ausblenden_->setObjectName("c_ausblenden");
  c_ausblenden_->setToolTip(tr("Hiermit können Sie die Performance auf langsameren PCs erhöhen"));
  form->addRow(c_ausblenden_);
  layout->addWidget(details);

  auto* stats = new QFormLayout;
  zahlstat_dpd_ = valuelabel("zahlstat_dpd", this);
  zahlstat_dpm_ = valuelabel("zahlstat_dpm", this);
  zahlstat_restzeit_ = valuelabel("zahlstat_restzeit", this);
  stats->addRow(tr("Dauer pro Datei:"), zahlstat_dpd_);
  stats->addRow(tr("Dateien pro Minute:"), zahlstat_dpm_);
  stats->addRow(tr("Restzeit:") + " " + tr("ca."), zahlstat_restzeit_);
  layout->addLayout(stats);

  auto* buttons = new QHBoxLayout;
  btnPause_ = new QPushButton(tr("Pause      "), this);
  btnPause_->setObjectName("btnPause");
  btnAbbruchSchliessen_ = new QPushButton(tr("Abbrechen"), this);
  btnAbbruchSchliessen_->setObjectName("btnAbbruchSchliessen");
  buttons->addWidget(btnPause_);
  buttons->addStretch();
  buttons->addWidget(btnAbbruchSchliessen_);
  layout->addLayout(buttons);
  log_memo_ = new QPlainTextEdit(this);
  log_memo_->setObjectName("log_memo");
  log_memo_->setReadOnly(true);
  layout->addWidget(log_memo_, 1);

  // Clicks are routed to statusframe() rather than handled here, so the model decides what pausing
  // means.
  connect(btnPause_, &QPushButton::clicked, this, [] { statusframe().pauseclick(); });
  // close() goes through closeEvent, which reports to the model.
  connect(btnAbbruchSchliessen_, &QPushButton::clicked, this, [this] { close(); });
  connect(c_ausblenden_, &QCheckBox::toggled, this,
          [](bool checked) { statusframe().ausblendenclick(checked); });
  formhook::apply(this);
}

void Tstatusframe::show() {
  // Re-centred on the parent each time it is shown.
  if (QWidget* main = parentWidget()) move(main->geometry().center() - rect().center());
  QDialog::show();
  // raise brings a reused frame back above the main window.
  raise();
}

void Tstatusframe::processmessages() {
  QCoreApplication::processEvents();
}

void Tstatusframe::refresh(const RStatusTexts& t) {
  setWindowTitle(qs(t.caption));
  aktion_->setText(qs(trim(t.aktion)));
  zahl_ges_->setText(qs(t.zahl_ges));
  zahl_verarbeitet_->setText(qs(t.zahl_verarbeitet));
  zahl_rest_->setText(qs(t.zahl_rest));
  aktuelledatei_->setText(qs(t.aktuelledatei));
  zahlstat_dpd_->setText(qs(t.zahlstat_dpd));
  zahlstat_dpm_->setText(qs(t.zahlstat_dpm));
  zahlstat_restzeit_->setText(qs(t.zahlstat_restzeit));
  // The range is set only when the maximum differs from the bar's current one.
  if (ProgressBar_fortschritt_->maximum() != t.progressmax)
    ProgressBar_fortschritt_->setRange(0, t.progressmax);
  ProgressBar_fortschritt_->setValue(t.progresspos);
  // A paused run shows a disabled bar.
  ProgressBar_fortschritt_->setEnabled(!t.progresspaused);
  btnPause_->setVisible(t.pausevisible);
  btnPause_->setText(qs(t.pausecaption));
  btnAbbruchSchliessen_->setText(qs(t.buttoncaption));
  if (t.log.size() < shownlog_) {
    log_memo_->clear();
    shownlog_ = 0;
  }
  for (; shownlog_ < t.log.size(); ++shownlog_) log_memo_->appendPlainText(qs(t.log[shownlog_]));
}

void Tstatusframe::finish(bool close) {
  // The parent is restored and brought forward so the user sees it when the run ends.
  if (QWidget* main = parentWidget()) {
    if (main->isMinimized()) main->showNormal();
    main->raise();
    main->activateWindow();
  }
  // QDialog::close still sends a close event, so the model hears closequery on this path too.
  if (close) QDialog::close();
}

void Tstatusframe::closeEvent(QCloseEvent* event) {
  // The model is told first; the close is then accepted whatever it does.
  statusframe().closequery();
  // Not QDialog's handler: it would call reject(), which closes again, and that nested close is
  // refused, so the frame would never go.
  event->accept();
}

void Tstatusframe::reject() {
  // Escape calls reject; sending it to close gives it the same closequery path.
  close();
}

Tstatusframe& statusframewindow() {
  // The window belongs to the window that was active when it was first needed and goes with it;
  // the model must not keep talking to it then, and a later run gets a new one.
  static QPointer<Tstatusframe> window;
  // The QPointer is null both before the first use and after the parent has destroyed the frame.
  if (window.isNull()) {
    window = new Tstatusframe(QApplication::activeWindow());
    statusframe().setview(window.data());
    // Unregistering on destruction keeps the model from calling a deleted view.
    QObject::connect(window.data(), &QObject::destroyed, [] { statusframe().setview(nullptr); });
  }
  return *window;
}

TStatusdlg::TStatusdlg(QWidget* parent) : QDialog(parent) {
  setObjectName("TStatusdlg");
  setWindowTitle(tr("Statusdlg"));
  setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
  auto* layout = new QVBoxLayout(this);
  MemoObj_ = new QPlainTextEdit(this);
  MemoObj_->setObjectName("MemoObj");
  MemoObj_->setReadOnly(true);
  MemoObj_->setLineWrapMode(QPlainTextEdit::NoWrap);
  ProgressBar_ = new QProgressBar(this);
  ProgressBar_->setObjectName("ProgressBar");
  layout->addWidget(MemoObj_, 1);
  layout->addWidget(ProgressBar_);
  resize(500, 350);
  formhook::apply(this);
}

// Leaves one empty line and a 0..100 bar at zero; the flag only hides the bar until setProgressMax
// or setProgress shows it again.
void TStatusdlg::Clear(bool HideProgressbar) {
  MemoObj_->clear();
  MemoObj_->appendPlainText("");
  ProgressBar_->setRange(0, 100);
  ProgressBar_->setValue(0);
  ProgressBar_->setVisible(!HideProgressbar);
}

void TStatusdlg::AddLog(const QString& msg) {
  // Above 100000 characters the memo is emptied and restarted with a continuation line, which
  // bounds its size.
  if (MemoObj_->toPlainText().size() > 100000) {
    MemoObj_->clear();
    MemoObj_->appendPlainText(tr("Fortsetzung:"));
  }
  MemoObj_->appendPlainText(msg);
  // Painted at once, without waiting for the event loop.
  MemoObj_->repaint();
}

void TStatusdlg::setProgressMax(int value) {
  ProgressBar_->show();
  if (ProgressBar_->maximum() != value) {
    // The value is reset to 0 before a new maximum, and only when the maximum changes.
    ProgressBar_->setValue(0);
    ProgressBar_->setMaximum(value);
  }
}

void TStatusdlg::setProgress(int value) {
  ProgressBar_->show();
  // setValue is skipped when the value is unchanged.
  if (ProgressBar_->value() != value) ProgressBar_->setValue(value);
}

void installwaitwindow() {
  // The callback gets true to show and false to hide; hiding keeps the dialog for the next show.
  setmulticorewaitwindow([](bool show) {
    // Owned by the window that was active when first needed; gone with it, made anew.
    static QPointer<QDialog> window;
    if (show) {
      if (window.isNull()) {
        window = new QDialog(QApplication::activeWindow());
        window->setObjectName("Wartefenster");
        window->setWindowTitle(QObject::tr("Bitte warten"));
        window->setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                               Qt::CustomizeWindowHint);
        auto* layout = new QVBoxLayout(window);
        auto* first = new QLabel(
            dialogtext(tr("Bitte haben Sie einen Moment Geduld bis alle noch laufenden Vorgänge "
                          "abgeschlossen oder abgebrochen sind.")),
            window);
        first->setWordWrap(true);
        layout->addWidget(first);
        layout->addWidget(
            new QLabel(qs(tr("Dieser Vorgang kann etwas Zeit in Anspruch nehmen.")), window));
      }
      window->show();
      window->raise();
    } else if (!window.isNull()) {
      window->hide();
    }
  });
}

}  // namespace kb::gui
