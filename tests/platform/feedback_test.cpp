/*
 * Checks the feedback mail helpers: percent-escaping of mailto text, the user tag built from the
 * settings, the layout of the report body and the assembled mailto URL. The test writes into the
 * shared settings() and programvalues() objects before calling benutzerkennung() and
 * feedbackbody(), and it does not restore them afterwards.
 */
#include "platform/feedback.h"

#include <gtest/gtest.h>

#include "foundation/programvalues.h"
#include "foundation/settings.h"

namespace kb {
namespace {

TEST(Feedback, MailAddressCarriesSubjectAndEscapedBody) {
  // A space becomes %20, the percent sign becomes %25 and CR LF becomes %0D%0A, so line breaks
  // survive inside a URL.
  EXPECT_EQ(mailtoescape("a b%c\r\nd"), "a%20b%25c%0D%0Ad");
  RSettings& s = settings();
  s.userid = "ABCDEFGHIJKLMNOPQRSTUVWXY";
  s.ucount = 7;
  // An install day three days before today gives the tag suffix D3, and the count 7 gives U7.
  s.instdatum = heutetagnummer() - 3;
  programvalues().versiontext = "0.01 64Bit";
  EXPECT_EQ(benutzerkennung(), "ABCDEFGHIJKLMNOPQRSTUVWXY_U7_D3");

  const std::string body = feedbackbody("Exception: x");
  // rfind(..., 0) can only match at position 0, so this checks that the body starts with the
  // placeholder line, a blank line and a 42-dash rule.
  EXPECT_EQ(
      body.rfind("<Ihre Nachricht>\r\n\r\n" + std::string(42, '-') + "\r\nBetriebssystem: ", 0),
      0u);
  EXPECT_NE(body.find("\r\nProgrammversion: Kestrelbox 0.01 64Bit\r\n"), std::string::npos);
  EXPECT_NE(body.find("\r\nUser: ABCDEFGHIJKLMNOPQRSTUVWXY_U7_D3\r\n\r\nReport:\r\nException: x"),
            std::string::npos);

  const std::string url = feedbackmailto("team@kestrelbox.example", "ExceptionReport", "r 100%");
  EXPECT_EQ(
      url.rfind("mailto:team@kestrelbox.example?subject=ExceptionReport&body=<Ihre%20Nachricht>",
                0),
      0u);
  EXPECT_NE(url.find("r%20100%25"), std::string::npos);
  EXPECT_EQ(url.find(' '), std::string::npos);
}

}  // namespace
}  // namespace kb
