#pragma once

#include <QDialog>
#include <cstdint>

class QComboBox;

namespace kb::gui {

// "Cover hinzufügen/ändern": the picture type of a new cover.
class TTagEditorCoverDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TTagEditorCoverDlg(QWidget* parent = nullptr);
  // The dialog result; `covertyp` receives the chosen index.
  int Anzeigen(std::uint8_t& covertyp);

 private:
  QComboBox* typ_;
};

}  // namespace kb::gui
