/*
 * Turns the core's UTF-8 text into a Qt string, with every line-break pair reduced to one LF.
 */
#include "common/qtbridge.h"

namespace kb::gui {

QString dialogtext(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      const char other = c == '\r' ? '\n' : '\r';
      // Only the opposite partner is consumed: "\r\n" and "\n\r" each give one break, while "\n\n"
      // gives two.
      if (i + 1 < text.size() && text[i + 1] == other) ++i;
      result += '\n';
    } else {
      result += c;
    }
  }
  return qs(result);
}

}  // namespace kb::gui
