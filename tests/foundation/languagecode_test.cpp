/*
 * Tests how the language code is chosen. localesprachcode reads LC_ALL, then LC_MESSAGES, then
 * LANG, skipping empty values. It takes the letters before any underscore, dot or @ in upper case
 * and gives an empty code for C and POSIX. startsprachcode prefers a code stored per program below
 * XDG_CONFIG_HOME over the locale, and falls back to DE whenever the chosen code has no catalogue.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/languagecode.h"
#include "support/testsupport.h"

namespace kb {
namespace {

// One row of expectations, where nullptr stands for an unset variable.
struct RLocale {
  const char* lc_all;
  const char* lc_messages;
  const char* lang;
  const char* code;
};

TEST(Languagecode, LocaleLanguageInPosixOrder) {
  // C in LC_ALL wins over LANG, so the last row gives an empty code.
  const RLocale cases[] = {
      {nullptr, nullptr, "en_US.UTF-8", "EN"},
      {nullptr, nullptr, "de_DE.UTF-8", "DE"},
      {nullptr, nullptr, "fr", "FR"},
      {nullptr, nullptr, "sr@latin", "SR"},
      {nullptr, nullptr, "C.UTF-8", ""},
      {nullptr, nullptr, "C", ""},
      {nullptr, nullptr, "POSIX", ""},
      {nullptr, nullptr, nullptr, ""},
      {nullptr, "en_GB.UTF-8", "de_DE.UTF-8", "EN"},
      {"de_AT.UTF-8", "en_GB.UTF-8", "en_US.UTF-8", "DE"},
      {"", "", "en_US.UTF-8", "EN"},  // empty values count as unset
      {"C", nullptr, "en_US.UTF-8", ""},
  };
  for (const RLocale& c : cases) {
    test::TEnvVar all("LC_ALL", c.lc_all);
    test::TEnvVar messages("LC_MESSAGES", c.lc_messages);
    // Each row sets its variables and restores them when the loop body's scope ends.
    test::TEnvVar lang("LANG", c.lang);
    EXPECT_EQ(localesprachcode(), c.code)
        << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_messages ? c.lc_messages : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

struct RStart {
  const char* stored;
  const char* lang;
  const char* code;
};

TEST(Languagecode, StoredCodeWinsOverTheLocaleAndGermanIsTheFallback) {
  test::TTempDir dir;
  test::TEnvVar config("XDG_CONFIG_HOME", dir.path().c_str());
  test::TEnvVar all("LC_ALL", nullptr);
  test::TEnvVar messages("LC_MESSAGES", nullptr);
  // Only EN counts as installed, so every other code shows the German fallback.
  const auto installed = [](const std::string& code) { return code == "EN"; };
  const RStart cases[] = {
      {nullptr, "en_US.UTF-8", "EN"},  // the locale's language has a catalogue
      {nullptr, "de_DE.UTF-8", "DE"},
      {nullptr, "fr_FR.UTF-8", "DE"},  // no French catalogue: German
      {nullptr, "C.UTF-8", "DE"},
      {"DE", "en_US.UTF-8", "DE"},  // a stored code wins
      {"EN", "de_DE.UTF-8", "EN"},
      {"FR", "en_US.UTF-8", "DE"},  // stored, but nothing to load: the texts themselves
  };
  const std::string program = "/opt/kb/kestrelbox";
  for (const RStart& c : cases) {
    test::TEnvVar lang("LANG", c.lang);
    // Each row starts from a known stored state, either written or removed.
    if (c.stored != nullptr)
      setzeSprachcode(program, c.stored);
    else
      loescheSprachcode(program);
    EXPECT_EQ(startsprachcode(program, installed), c.code)
        << (c.stored ? c.stored : "-") << " " << c.lang;
  }
}

}  // namespace
}  // namespace kb
