/*
 * Builds a mailto: address for a feedback message whose body names the operating system, product
 * version and user identity, with an optional report appended. Subject and body are escaped so
 * that no space, line break or literal percent sign appears in the address.
 */
#include "platform/feedback.h"

#include <cstdio>

#include "foundation/constants.h"
#include "foundation/programvalues.h"
#include "foundation/settings.h"
#include "foundation/texts.h"
#include "platform/sysinfo.h"

namespace kb {

std::string benutzerkennung() {
  const RSettings& s = settings();
  // The day count is today's day number less the stored install day; e.g. user id "abc", 5 starts,
  // days 120 and 100 give "abc_U5_D20".
  return s.userid + "_U" + std::to_string(s.ucount) + "_D" +
         std::to_string(heutetagnummer() - s.instdatum);
}

std::string feedbackbody(std::string_view report) {
  std::int32_t major = 0;
  std::int32_t minor = 0;
  std::string os;
  if (!getwindowsversion(major, minor, os)) os = "GetOSVersion() failed";
  std::string body = "<Ihre Nachricht>\r\n\r\n" + std::string(42, '-') + "\r\n";
  body += "Betriebssystem: " + os + "\r\n";
  body += "Programmversion: " + std::string(konst::produktname) + " " +
          programvalues().versiontext + "\r\n";
  body += "User: " + benutzerkennung() + "\r\n";
  if (!report.empty()) body += "\r\nReport:\r\n" + std::string(report);
  return body;
}

std::string mailtoescape(std::string_view text) {
  std::string result;
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    // Codes 0 to 32 cover control characters, the CR LF line breaks and the space; e.g. a space
    // becomes "%20" and "%" becomes "%25". Bytes above 127 pass unchanged.
    if (code <= 32 || c == '%') {
      char buffer[4];
      std::snprintf(buffer, sizeof buffer, "%%%02X", code);
      result += buffer;
    } else {
      result += c;
    }
  }
  return result;
}

std::string feedbackmailto(std::string_view recipient, std::string_view subject,
                           std::string_view report) {
  return formattext("mailto:%s?subject=%s&body=%s",
                    {recipient, mailtoescape(subject), mailtoescape(feedbackbody(report))});
}

}  // namespace kb
