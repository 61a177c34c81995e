/*
 * Tests the text helpers. formattext fills %s and %d from a list in order and turns %% into %.
 * trim drops blanks and control characters at both ends. parseint64 and parseint32 accept one
 * whole in-range number with optional leading blanks, sign and $ or 0x prefix. The ASCII helpers
 * leave multibyte characters alone, and tr passes text through the function set with
 * settranslator.
 */
#include "foundation/texts.h"

#include <gtest/gtest.h>

namespace kb {
namespace {

TEST(Texts, FormattextFillsPlaceholdersInOrder) {
  EXPECT_EQ(formattext("Datei %s existiert nicht!", {"/a/b"}), "Datei /a/b existiert nicht!");
  EXPECT_EQ(formattext("%d von %d, 100%%", {"3", "7"}), "3 von 7, 100%");
  // A placeholder without argument stays; an argument containing "%s" is not expanded again.
  EXPECT_EQ(formattext("%s und %s", {"%s"}), "%s und %s");
}

TEST(Texts, TrimTreatsControlCharactersAsBlanks) {
  EXPECT_EQ(trim(" \t\r\n abc \x01"), "abc");
  EXPECT_EQ(trim("  "), "");
  // Bytes above 127 are not blanks, so the two-byte characters at both ends stay.
  EXPECT_EQ(trim("\xC3\xA4 x \xC3\xA4"), "\xC3\xA4 x \xC3\xA4");
}

TEST(Texts, ParseintFollowsStrToInt) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> value;
  } const cases[] = {
      {"42", 42},
      {"  -17", -17},
      {"+5", 5},
      {"$1F", 31},
      {"0x10", 16},
      {"", {}},
      {"12 ", {}},
      {"1a", {}},
      {"-", {}},
      {"9223372036854775807", INT64_MAX},
      {"9223372036854775808", {}},
      {"-9223372036854775808", INT64_MIN},
  };
  // An empty optional means rejected: trailing blanks, stray letters and a lone sign all reject,
  // and one past INT64_MAX is refused instead of wrapping.
  for (const auto& c : cases) EXPECT_EQ(parseint64(c.text), c.value) << c.text;
  EXPECT_EQ(parseint32("2147483648"), std::nullopt);
  EXPECT_EQ(parseint32("-2147483648"), INT32_MIN);
}

TEST(Texts, AsciiFoldingLeavesOtherCharacters) {
  EXPECT_EQ(uppercaseascii("abc\xC3\xA4"), "ABC\xC3\xA4");
  EXPECT_TRUE(sameascii_ci("ABC", "abc"));
  EXPECT_FALSE(sameascii_ci("\xC3\x84", "\xC3\xA4"));
}

TEST(Texts, TranslatorIsApplied) {
  settranslator([](std::string_view s) { return "<" + std::string(s) + ">"; });
  EXPECT_EQ(tr("Warnung"), "<Warnung>");
  // nullptr removes the translator, so later texts come back unchanged.
  settranslator(nullptr);
  EXPECT_EQ(tr("Warnung"), "Warnung");
}

}  // namespace
}  // namespace kb
