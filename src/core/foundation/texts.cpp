/*
 * Implements the shared text helpers: a process-wide translator hook behind one mutex, placeholder
 * filling, byte-wise trimming and ASCII case handling, integer parsing in StrToInt form, and a
 * decimal separator that is either fixed by setdecimalseparator or read once from the
 * environment's locale.
 */
#include "foundation/texts.h"

#include <langinfo.h>
#include <locale.h>
#include <clocale>

#include <atomic>
#include <limits>
#include <mutex>

namespace kb {

namespace {

std::mutex translatorlock;
// A function-local static, so the translator exists before any caller uses it; translatorlock
// guards both reading and replacing it.
Translator& currenttranslator() {
  static Translator translator;
  return translator;
}

// Every byte up to the space counts as blank, so the bytes of UTF-8 sequences (0x80 and above)
// never do.
bool isblank(char c) {
  return static_cast<unsigned char>(c) <= 0x20;
}

std::atomic<char> fixedseparator{0};

// The separator comes from a locale built from the environment, not from the process's current
// locale; a missing locale or a radix longer than one byte gives '.'.
char localeseparator() {
  locale_t loc = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (loc == static_cast<locale_t>(nullptr)) return '.';
  const char* radix = nl_langinfo_l(RADIXCHAR, loc);
  const char result = (radix != nullptr && radix[0] != '\0' && radix[1] == '\0') ? radix[0] : '.';
  freelocale(loc);
  return result;
}

}  // namespace

std::string tr(std::string_view source) {
  std::lock_guard guard(translatorlock);
  const Translator& translator = currenttranslator();
  // An empty std::function means no translator is installed, and the source text comes back
  // unchanged.
  if (translator) return translator(source);
  return std::string(source);
}

void settranslator(Translator translator) {
  std::lock_guard guard(translatorlock);
  currenttranslator() = std::move(translator);
}

std::string formattext(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string result;
  result.reserve(pattern.size() + 32);
  auto next = args.begin();
  // Example: formattext("%s of %d", {"3"}) gives "3 of %d", since the arguments run out; a '%' at
  // the very end or before any other character is copied as it is.
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '%' && i + 1 < pattern.size()) {
      const char kind = pattern[i + 1];
      if (kind == '%') {
        result += '%';
        ++i;
        continue;
      }
      if ((kind == 's' || kind == 'd') && next != args.end()) {
        result += *next++;
        ++i;
        continue;
      }
    }
    result += c;
  }
  return result;
}

std::string trim(std::string_view text) {
  return trimleft(trimright(text));
}

std::string trimleft(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && isblank(text[start])) ++start;
  return std::string(text.substr(start));
}

std::string trimright(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && isblank(text[end - 1])) --end;
  return std::string(text.substr(0, end));
}

std::string uppercaseascii(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return result;
}

std::string lowercaseascii(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return result;
}

bool sameascii_ci(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::optional<std::int64_t> parseint64(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= text.size()) return std::nullopt;
  // Accumulate as a negative number so that the smallest value parses too.
  std::int64_t value = 0;
  const std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
  for (; i < text.size(); ++i) {
    const char c = text[i];
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    // Rejects a step whose value * base - digit would fall below INT64_MIN: "-9223372036854775808"
    // is accepted, "-9223372036854775809" is not.
    if (value < (lowest + digit) / base) return std::nullopt;
    value = value * base - digit;
  }
  if (!negative) {
    // INT64_MIN has no positive counterpart, so "9223372036854775808" fails here; "12" is built as
    // -12 and then negated.
    if (value == lowest) return std::nullopt;
    value = -value;
  }
  return value;
}

std::optional<std::int32_t> parseint32(std::string_view text) {
  const auto value = parseint64(text);
  if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
      *value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(*value);
}

char decimalseparator() {
  const char fixed = fixedseparator.load();
  if (fixed != 0) return fixed;
  // Read on the first call that finds no fixed value, then kept; later changes to the environment
  // are not seen.
  static const char fromlocale = localeseparator();
  return fromlocale;
}

void setdecimalseparator(char separator) {
  // Storing 0 goes back to the locale's separator.
  fixedseparator.store(separator);
}

}  // namespace kb
