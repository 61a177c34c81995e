#pragma once

#include <QString>
#include <string>
#include <string_view>

// Conversions between the core's UTF-8 strings and Qt's strings, and the line breaks of the
// program's texts (CR, LF CR, CR LF) as Qt shows them.
namespace kb::gui {

inline QString qs(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string ss(const QString& text) {
  return text.toStdString();
}

// Every CR, LF, CR LF or LF CR becomes one line break.
QString dialogtext(std::string_view text);

}  // namespace kb::gui
