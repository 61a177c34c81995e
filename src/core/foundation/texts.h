#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

// Text helpers every module uses: the translation function for user-visible texts, filling of
// "%s"/"%d" placeholders, trimming and ASCII case folding on UTF-8 strings.
namespace kb {

// Every user-visible text goes through tr(). The core translates nothing itself; the GUI installs
// a translator that looks the German source text up in the Qt Linguist catalogue.
using Translator = std::function<std::string(std::string_view)>;
std::string tr(std::string_view source);
void settranslator(Translator translator);
// Marks a text that is translated later, where it is used, through tr(): the extraction of the
// texts finds it here (scripts/update-translations.py names this function to lupdate).
constexpr const char* trnoop(const char* source) {
  return source;
}

// Replaces the placeholders "%s" and "%d" of a text, left to right, by the arguments (as given);
// "%%" yields one "%". Surplus placeholders stay as they are.
std::string formattext(std::string_view pattern, std::initializer_list<std::string_view> args);

// Removes characters up to and including the space from both ends (control characters count as
// blanks, as the platform's trim does); characters of UTF-8 multi-byte sequences are never blanks.
std::string trim(std::string_view text);
std::string trimleft(std::string_view text);
std::string trimright(std::string_view text);

// Case folding of the ASCII letters only; every other byte is kept.
std::string uppercaseascii(std::string_view text);
std::string lowercaseascii(std::string_view text);
bool sameascii_ci(std::string_view a, std::string_view b);

// Integer parsing in the platform's StrToInt form: optional leading blanks, an optional sign and
// decimal digits (or "$"/"0x" and hexadecimal digits), nothing after them.
std::optional<std::int64_t> parseint64(std::string_view text);
std::optional<std::int32_t> parseint32(std::string_view text);

// The user's decimal separator (from LC_NUMERIC of the environment); tests may fix it.
char decimalseparator();
void setdecimalseparator(char separator);

// Line breaks as the messages spell them.
inline constexpr std::string_view LF = "\n";
inline constexpr std::string_view CR = "\r";
inline constexpr std::string_view LFCR = "\n\r";

}  // namespace kb
