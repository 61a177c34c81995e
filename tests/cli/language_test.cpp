#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/languagecode.h"
#include "foundation/toolbox.h"
#include "platform/process.h"
#include "support/testsupport.h"

namespace kb {
namespace {

struct RLanguageCase {
  const char* lang;
  const char* stored;  // the code stored for the main program, nullptr for none
  bool english;
};

// Private data and configuration folders, and no language variables but LANG.
class CliLanguage : public ::testing::Test {
 protected:
  test::TTempDir data;
  test::TTempDir config;
  test::TTempDir media;
  test::TEnvVar appdata{"APPDATA", data.path().c_str()};
  test::TEnvVar xdg{"XDG_CONFIG_HOME", config.path().c_str()};
  test::TEnvVar all{"LC_ALL", nullptr};
  test::TEnvVar messages{"LC_MESSAGES", nullptr};
};

// The CLI chooses its language as the main program does: the code stored for the main program
// file wins, else the locale's language when its texts are there, else German.
TEST_F(CliLanguage, EngineMessagesFollowTheLocaleUnlessACodeIsStored) {
  const std::string mainprogram = pfadplus(ordnervon(KB_CLI_PATH), "kestrelbox");
  const std::string missing = media.file("missing");
  const std::string german = "Datei " + missing + " existiert nicht!";
  const std::string english = "File " + missing + " does not exist!";

  const RLanguageCase cases[] = {
      {"en_US.UTF-8", nullptr, true},  {"en_GB", nullptr, true},
      {"de_DE.UTF-8", nullptr, false}, {"C.UTF-8", nullptr, false},
      {"fr_FR.UTF-8", nullptr, false},  // no French texts: German
      {"en_US.UTF-8", "DE", false},    {"de_DE.UTF-8", "EN", true},
  };
  for (const RLanguageCase& c : cases) {
    SCOPED_TRACE(std::string(c.lang) + " stored " + (c.stored ? c.stored : "-"));
    test::TEnvVar lang("LANG", c.lang);
    if (c.stored != nullptr)
      setzeSprachcode(mainprogram, c.stored);
    else
      loescheSprachcode(mainprogram);
    std::string out;
    std::string err;
    EXPECT_FALSE(runprocesscaptured({KB_CLI_PATH, "scan", missing}, out, err, 30000, 1 << 20));
    EXPECT_NE(err.find(c.english ? english : german), std::string::npos) << err;
    EXPECT_EQ(err.find(c.english ? german : english), std::string::npos) << err;
    // The CLI's own words stay as they are in every language.
    EXPECT_NE(err.find("process exit code 1"), std::string::npos) << err;
  }
}

// The texts inside the JSON output follow the same choice as the messages.
TEST_F(CliLanguage, JsonTextsFollowTheLanguage) {
  loescheSprachcode(pfadplus(ordnervon(KB_CLI_PATH), "kestrelbox"));
  const std::string missing = media.file("missing.mp3");
  const std::pair<const char*, std::string> cases[] = {
      {"en_US.UTF-8", "\"error\":\"" + missing + " File not found\""},
      {"de_DE.UTF-8", "\"error\":\"" + missing + " Datei nicht gefunden\""},
  };
  for (const auto& [locale, error] : cases) {
    SCOPED_TRACE(locale);
    test::TEnvVar lang("LANG", locale);
    std::string out;
    std::string err;
    runprocesscaptured({KB_CLI_PATH, "info", "--json", missing}, out, err, 30000, 1 << 20);
    EXPECT_NE(out.find(error), std::string::npos) << out;
  }
}

}  // namespace
}  // namespace kb
