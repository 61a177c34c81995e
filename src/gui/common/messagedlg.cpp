/*
 * Builds the program's message window from an RMeldungDialog: an icon chosen by kind, the
 * read-only text, an optional check box and one push button for each requested bit. Each button
 * stores its result and accepts the dialog. run shows the window modally and returns the stored
 * result, which stays mr::cancel when the window is closed without a button; checked is read after
 * that.
 */
#include "common/messagedlg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

#include "common/formhook.h"
#include "common/qtbridge.h"
#include "foundation/messages.h"

namespace kb::gui {

namespace {

// A bit not listed here gives a button with an empty caption.
QString buttoncaption(int bit) {
  switch (bit) {
    case mb::ja:
      return QObject::tr("Ja");
    case mb::nein:
      return QObject::tr("Nein");
    case mb::ok:
      return QObject::tr("OK");
    case mb::abbrechen:
      return QObject::tr("Abbrechen");
    case mb::abort:
      return QObject::tr("Abbruch");
    case mb::retry:
      return QObject::tr("Wiederholen");
    case mb::ignore:
      return QObject::tr("Ignorieren");
    default:
      return QString();
  }
}

// art 0 to 3 choose the warning, error, information and question icons. Any other value gives
// SP_CustomBase, which the constructor treats as no icon and hides the icon label.
QStyle::StandardPixmap iconfor(int art) {
  switch (art) {
    case 0:
      return QStyle::SP_MessageBoxWarning;
    case 1:
      return QStyle::SP_MessageBoxCritical;
    case 2:
      return QStyle::SP_MessageBoxInformation;
    case 3:
      return QStyle::SP_MessageBoxQuestion;
    default:
      return QStyle::SP_CustomBase;
  }
}

}  // namespace

Tmessagedlgform::Tmessagedlgform(const RMeldungDialog& dialog, QWidget* parent)
    : QDialog(parent), result_(mr::cancel) {
  setObjectName("Tmessagedlgform");
  setWindowTitle(qs(dialog.title));
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
  resize(dialog.width, dialog.height);

  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  auto* iobj = new QLabel(this);
  iobj->setObjectName("iObj");
  iobj->setFixedSize(55, 55);
  const auto icon = iconfor(dialog.art);
  if (icon != QStyle::SP_CustomBase)
    iobj->setPixmap(style()->standardIcon(icon).pixmap(48, 48));
  else
    iobj->hide();
  row->addWidget(iobj, 0, Qt::AlignTop);
  auto* tobj = new QTextEdit(this);
  tobj->setObjectName("tobj");
  tobj->setReadOnly(true);
  tobj->setFrameShape(QFrame::NoFrame);
  tobj->setPlainText(qs(dialog.text));
  tobj->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  row->addWidget(tobj, 1);
  layout->addLayout(row, 1);

  cobj_ = new QCheckBox(qs(dialog.checkboxtext), this);
  cobj_->setObjectName("cobj");
  cobj_->setVisible(dialog.checkboxvisible);
  layout->addWidget(cobj_);

  auto* buttons = new QHBoxLayout;
  buttons->setObjectName("pnlButtons");
  buttons->setSpacing(10);
  buttons->addStretch();
  for (const int bit : dialog.buttons) {
    auto* button = new QPushButton(buttoncaption(bit), this);
    button->setObjectName(QString("button%1").arg(bit));
    button->setFixedWidth(90);
    // The bit is mapped once to the value run will return, and each button's lambda captures its
    // own copy.
    const int result = meldungresult(bit);
    connect(button, &QPushButton::clicked, this, [this, result] {
      result_ = result;
      accept();
    });
    buttons->addWidget(button);
    // Enter gives the answer that changes nothing: "Abbrechen" when offered, else "Nein" (the
    // browser's questions delete or overwrite files).
    if (bit == mb::abbrechen || (bit == mb::nein && sicher_ == nullptr)) sicher_ = button;
  }
  // "Abbrechen" wins over "Nein" in any order, because it replaces an earlier choice while "Nein"
  // only fills an empty one. With neither offered, no button is the default.
  if (sicher_ != nullptr) sicher_->setDefault(true);
  buttons->addStretch();
  layout->addLayout(buttons);
  formhook::apply(this);
}

void Tmessagedlgform::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Focus is set after the base show, so a keypress goes to the safe answer rather than to the
  // text or the first button.
  if (sicher_ != nullptr) sicher_->setFocus();
}

int Tmessagedlgform::run() {
  // The return value of exec is not used. Closing through the title bar leaves result_ at its
  // initial mr::cancel.
  exec();
  return result_;
}

bool Tmessagedlgform::checked() const {
  // Asked after the window has closed, when no child is visible any more: whether the box was
  // offered is what counts.
  return cobj_->isVisibleTo(this) && cobj_->isChecked();
}

}  // namespace kb::gui
