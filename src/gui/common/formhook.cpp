/*
 * Holds the two program-wide form switches and applies the accessible one: apply raises every push
 * button and tool button of a form that is lower than 30 pixels to a minimum height of 30. It does
 * nothing when the mode is off or the form is null.
 */
#include "common/formhook.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

namespace kb::gui::formhook {

namespace {
bool scaleable = true;
bool accessibility = false;
}  // namespace

void SetFormScaleable(bool value) {
  scaleable = value;
}
bool GetFormScaleable() {
  return scaleable;
}
void SetFormAccessibility(bool value) {
  accessibility = value;
}
bool GetFormAccessibility() {
  return accessibility;
}

void apply(QWidget* form) {
  if (!accessibility || form == nullptr) return;
  for (QPushButton* button : form->findChildren<QPushButton*>())
    if (button->minimumHeight() < 30) button->setMinimumHeight(30);
  for (QToolButton* button : form->findChildren<QToolButton*>())
    if (button->minimumHeight() < 30) button->setMinimumHeight(30);
}

}  // namespace kb::gui::formhook
