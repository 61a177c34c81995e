#pragma once

#include <string>

class QMenu;
class QWidget;

// The language choice both programs offer: a code stored for both program files, read at the
// next start.
namespace kb::gui {

std::string programfile(std::string_view name);
void sprachewaehlen(const std::string& code);
void sprachezuruecksetzen();
// The right-click menu of the tag editor's boxes and pages: "DE", "EN", "Zurücksetzen".
void sprachmenue(QWidget* widget);

}  // namespace kb::gui
