/*
 * Stores and looks up a per-program language code in one INI file under the user's config folder,
 * and picks the start language from that entry, else from the locale variables, else German. Each
 * call opens the file afresh through TIniFile, so nothing is cached between calls.
 */
#include "foundation/languagecode.h"

#include <cstdlib>

#include "foundation/inifile.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"

namespace kb {

namespace {
constexpr std::string_view section = "Sprache";
}

std::string sprachdatei() {
  std::string base;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // XDG_CONFIG_HOME counts only as an absolute path; an empty or relative value falls back to
  // $HOME/.config, and without HOME to /tmp/.config.
  if (config != nullptr && config[0] == '/') {
    base = config;
  } else {
    const char* home = std::getenv("HOME");
    base = pfadplus(home != nullptr ? home : "/tmp", ".config");
  }
  return pfadplus(pfadplus(base, "Kestrelbox"), "sprache.ini");
}

std::string leseSprachcode(const std::string& programmdatei) {
  return TIniFile(sprachdatei()).readstring(section, programmdatei, "");
}

void setzeSprachcode(const std::string& programmdatei, const std::string& code) {
  const std::string file = sprachdatei();
  // The folder must exist before updatefile, which writes a temporary file beside the target.
  forcefolder(ordnervon(file));
  TIniFile ini(file);
  ini.writestring(section, programmdatei, code);
  ini.updatefile();
}

void loescheSprachcode(const std::string& programmdatei) {
  const std::string file = sprachdatei();
  TIniFile ini(file);
  // Without the entry nothing is written, so deleting never creates the file.
  if (!ini.valueexists(section, programmdatei)) return;
  ini.deletekey(section, programmdatei);
  ini.updatefile();
}

std::string normsprachcode(const std::string& eingabe) {
  return uppercaseascii(trim(eingabe));
}

std::string localesprachcode() {
  std::string_view value;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* set = std::getenv(name);
    if (set != nullptr && set[0] != '\0') {
      value = set;
      break;
    }
  }
  // language[_territory][.codeset][@modifier]
  const std::string_view language = value.substr(0, value.find_first_of("_.@"));
  // Only two or three letters count: "de_DE.UTF-8" gives "de" and then "DE", while "C" (one
  // letter), "POSIX" (five) or no variable at all give an empty result.
  if (language.size() < 2 || language.size() > 3) return "";
  for (const char c : language)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return "";
  return uppercaseascii(language);
}

std::string startsprachcode(const std::string& programmdatei,
                            const std::function<bool(const std::string& code)>& installiert) {
  std::string code = leseSprachcode(programmdatei);
  if (code.empty()) code = localesprachcode();
  // "DE" is returned without asking installiert.
  if (code.empty() || code == "DE") return "DE";
  return installiert(code) ? code : "DE";
}

}  // namespace kb
