#pragma once

#include <QString>
#include <functional>

#include "common/pagehost.h"
#include "functions/duplicates/searchsupport.h"

class QBoxLayout;
class QDialog;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class QLabel;
class QSlider;
class QSpinBox;
class QWidget;

// Pieces every duplicate-search page and settings dialog shares.
namespace kb::gui {

// Step 3/4 of a duplicate search: its texts, a row of buttons (the first starts the search) and
// the status frame ready for the run.
class TSuchseite : public TCWPage {
  Q_OBJECT
 public:
  TSuchseite(const char* pageclass, QWidget* parent);
  ~TSuchseite() override;
  bool isFunctionCW() const override { return true; }

 protected:
  void addtext(const QString& caption);
  void addbutton(const QString& caption, const char* name, std::function<void()> action);
  // After the texts and buttons.
  void finish();

 private:
  QVBoxLayout* layout_;
  QHBoxLayout* buttons_;
};

// A settings dialog that exists once for the program's lifetime (its values last until the end).
template <class T>
T& einmaligerdialog() {
  static auto* dialog = new T();
  return *dialog;
}

// The "Ok" button at the end of a settings dialog, which closes it.
void okbutton(QDialog* dialog, QBoxLayout* layout);

// The front end around a search: the function lock of the page host, and at the end the
// evaluation page (or the page closes when there is none yet).
RSuchHooks suchhooks();

// The group "Leistungseinstellung": "% PC-Leistung verwenden" between "Min" and "Max", a slider
// from 1 to the processor count, set to the maximum.
QSlider* leistungsgruppe(QWidget* parent, QBoxLayout* layout);
// The red warning every settings dialog ends with.
QLabel* vorsichtlabel(QWidget* parent);
// "Übereinstimmung >=" [spin box] "Prozent", the spin box named `name` with the hint `hint`.
QSpinBox* prozentzeile(QWidget* parent, QBoxLayout* layout, const char* name, const QString& hint,
                       int low, int high, int value);
// Gives a settings dialog a comfortable width and the height its wrapped texts need there.
void dialoggroesse(QWidget* dialog, int breite = 680);
// A label that wraps.
QLabel* text(const QString& caption, QWidget* parent);

}  // namespace kb::gui
