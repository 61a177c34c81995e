#pragma once

#include <QIcon>
#include <vector>

#include "common/pagehost.h"

class QFrame;
class QPushButton;

namespace kb::gui {

// Step 1: the function selection with its three sub-menus and two direct functions.
class TDI_aktionsauswahl : public TCWPage {
  Q_OBJECT
 public:
  explicit TDI_aktionsauswahl(QWidget* parent);
  ~TDI_aktionsauswahl() override;

  // Shows the sub-menu of a main button (or none for -1).
  void zeigeuntermenue(int hauptmenue);
  // Chooses a function of the table and shows its next page.
  void waehlefunktion(std::size_t index);
  bool untermenuesichtbar(int hauptmenue) const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* menue_ = nullptr;
  std::vector<QPushButton*> hauptknoepfe_;
  std::vector<QIcon> icons_;
  std::vector<QFrame*> untermenues_;
};

void registeraktionsauswahl();

}  // namespace kb::gui
