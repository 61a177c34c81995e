#pragma once

#include <QDialog>

namespace kb::gui {

// The first-start agreement ("Lizenzabkommen"); only "Ich stimme zu" continues.
class TEulaform : public QDialog {
  Q_OBJECT
 public:
  explicit TEulaform(QWidget* parent = nullptr);
};

// Shows the agreement when it was not accepted yet; false when the user declines.
bool eulahandling(const std::string& settingsfile);

}  // namespace kb::gui
