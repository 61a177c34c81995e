/*
 * Builds a small dialog for picking a cover picture type: a combo box lists the covertypetexts
 * entries in order, above an OK button. Anzeigen preselects defaultcovertype, runs the dialog
 * modally, and hands back both the dialog result and the index that is selected when it closes.
 */
#include "tageditor/tageditorcoverdlg.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/formhook.h"
#include "common/qtbridge.h"
#include "tags/tagdefinitions.h"

namespace kb::gui {

TTagEditorCoverDlg::TTagEditorCoverDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("TTagEditorCoverDlg");
  setWindowTitle(tr("Cover hinzufügen/ändern"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(tr("Bitte wählen Sie deinen Covertyp"), this));
  typ_ = new QComboBox(this);
  typ_->setObjectName("cbCovertyp");
  // The item index equals the position in covertypetexts, which is why Anzeigen can cast
  // currentIndex straight to the type.
  for (int k = 0; k < static_cast<int>(covertypetexts.size()); ++k)
    typ_->addItem(qs(covertypetext(k)));
  layout->addWidget(typ_);
  auto* ok = new QPushButton(tr("OK"), this);
  ok->setObjectName("btnOk");
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(ok, 0, Qt::AlignRight);
  formhook::apply(this);
}

int TTagEditorCoverDlg::Anzeigen(std::uint8_t& covertyp) {
  typ_->setCurrentIndex(defaultcovertype);
  const int result = exec();
  // The index is written however the dialog closed, so callers must check the result before using
  // it.
  covertyp = static_cast<std::uint8_t>(typ_->currentIndex());
  return result;
}

}  // namespace kb::gui
