#pragma once

class QWidget;

// What every window and page of the program shares: scaling with the screen resolution and the
// accessible mode, in which push buttons are at least 30 pixels high. Both switches are set once
// at start; a change takes effect at the next start.
namespace kb::gui::formhook {

void SetFormScaleable(bool value);
bool GetFormScaleable();
void SetFormAccessibility(bool value);
bool GetFormAccessibility();

// Applies the switches to a window or page after it has built its controls.
void apply(QWidget* form);

}  // namespace kb::gui::formhook
