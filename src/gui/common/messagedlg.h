#pragma once

#include <QDialog>

#include "foundation/meldung.h"

class QCheckBox;
class QPushButton;

namespace kb::gui {

// The program's own message window: icon, text, the buttons asked for and the check box that
// suppresses the question for the rest of the run.
class Tmessagedlgform : public QDialog {
  Q_OBJECT
 public:
  Tmessagedlgform(const RMeldungDialog& dialog, QWidget* parent);
  // Shows the window modally; the pressed button's result, mr::cancel when closed otherwise.
  int run();
  bool checked() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QCheckBox* cobj_ = nullptr;
  QPushButton* sicher_ = nullptr;  // the safe answer, focused and default
  int result_;
};

}  // namespace kb::gui
