/*
 * Provides the text comparisons of the similar-file search. Each public function first converts
 * its arguments to Windows-1252, at most 255 bytes, through `toansi255`, then calls its
 * counterpart in `ansi`. Only letters and digits of that code page (including the German umlauts
 * and ß) take part in the letter measures. `vglprozent` gives a percentage of matched characters,
 * and `vglzeichenpaare` decides by shared two-character pairs. `vglnummerierung` tells texts that
 * differ only in their numbering (digits or I, V, X), and `vglignoriert` looks for words to
 * ignore.
 */
#include "functions/duplicates/similarity.h"

#include <algorithm>

#include "foundation/texts.h"
#include "platform/codepages.h"

namespace kb {

namespace {

// Overwrites a character of the copy once it is matched or consumed, so it can never match again;
// it is no letter or digit.
constexpr char used = 127;  // a character that has found its partner
constexpr std::size_t maxlength = 255;

// German upper case on Windows-1252 bytes: a-z and ä, ö, ü (ß has no capital).
std::string uppercase1252(std::string_view s) {
  std::string result(s);
  for (char& ch : result) {
    const auto c = static_cast<unsigned char>(ch);
    // Subtracting 0x20 maps ä, ö, ü (0xE4, 0xF6, 0xFC) onto Ä, Ö, Ü (0xC4, 0xD6, 0xDC), just as it
    // maps a-z onto A-Z.
    if ((c >= 'a' && c <= 'z') || c == 0xE4 || c == 0xF6 || c == 0xFC)
      ch = static_cast<char>(c - 0x20);
  }
  return result;
}

std::size_t countletterordigit(std::string_view s) {
  return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) {
    return isletterordigit1252(static_cast<unsigned char>(c));
  }));
}

bool isdigitchar(char c) {
  return c >= '0' && c <= '9';
}
bool isromannumeral(char c) {
  return c == 'I' || c == 'V' || c == 'X';
}

}  // namespace

std::string toansi255(std::string_view text) {
  const auto bytes = encodecodepage(text, codepage::windows1252);
  // When the text cannot be encoded, its raw bytes are used, cut to the same 255.
  if (!bytes) return std::string(text.substr(0, maxlength));
  return std::string(bytes->begin(), bytes->begin() + static_cast<std::ptrdiff_t>(
                                                          std::min(bytes->size(), maxlength)));
}

bool isletterordigit1252(unsigned char c) {
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  switch (c) {
    case 0xC4:  // Ä
    case 0xD6:  // Ö
    case 0xDC:  // Ü
    case 0xDF:  // ß
    case 0xE4:  // ä
    case 0xF6:  // ö
    case 0xFC:  // ü
      return true;
    default:
      return false;
  }
}

bool isnumeral(unsigned char c) {
  return isdigitchar(static_cast<char>(c)) || isromannumeral(c);
}

std::string tabtrim(std::string_view s) {
  std::string result(s);
  // Trailing tabs, the padding `vglnummerierung` adds, become spaces before the trim.
  for (auto it = result.rbegin(); it != result.rend() && *it == '\t'; ++it) *it = ' ';
  return trim(result);
}

bool nurziffern(std::string_view s) {
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return isnumeral(static_cast<unsigned char>(c)); });
}

namespace ansi {

double vglprozent(std::string_view s1, std::string_view s2, bool inorder) {
  std::string a(s1.substr(0, maxlength));
  std::string b(s2.substr(0, maxlength));
  std::size_t ca = countletterordigit(a);
  std::size_t cb = countletterordigit(b);
  // The text with fewer letters and digits walks over the other; the percentage is measured
  // against the longer one.
  if (cb < ca) {
    std::swap(a, b);
    std::swap(ca, cb);
  }
  if (ca == 0 || cb == 0) return 0;
  std::size_t matches = 0;
  std::size_t start = 0;
  for (const char c : a) {
    // With `inorder`, the search resumes at the last match, so letters that occur in a different
    // order do not count.
    if (!isletterordigit1252(static_cast<unsigned char>(c)) || start >= b.size()) continue;
    const std::size_t p = b.find(c, start);
    if (p == std::string::npos) continue;
    b[p] = used;
    ++matches;
    if (inorder) start = p;
  }
  // "ab" against "abc": both letters match, so 2*100/3 = 66.7.
  return static_cast<double>(matches * 100) / static_cast<double>(cb);
}

bool vglzeichenpaare(std::string_view s1, std::string_view s2) {
  std::string a(s1.substr(0, maxlength));
  std::string b(s2.substr(0, maxlength));
  if (b.size() < a.size()) std::swap(a, b);
  // The end marker only fits while the text is shorter than the most it may hold.
  if (a.size() < maxlength) a.push_back(used);
  if (b.size() < maxlength) b.push_back(used);
  std::size_t n = 0;
  std::size_t hits = 0;
  // The last character has no successor, so the pair loop stops one short; only pairs that start
  // with a letter or digit count towards `n`.
  for (std::size_t i = 0; i + 1 < a.size(); ++i) {
    if (!isletterordigit1252(static_cast<unsigned char>(a[i]))) continue;
    ++n;
    // A character followed by the end marker or by an already matched character starts no pair.
    if (a[i + 1] == used) continue;
    for (std::size_t j = 0; j + 1 < b.size(); ++j) {
      if (a[i] == b[j] && a[i + 1] == b[j + 1] && b[j + 1] != used) {
        b[j] = used;
        a[i] = used;
        ++hits;
        break;
      }
    }
  }
  // With fewer than two counted characters there is no pair to compare; `n - 1` is the number of
  // possible pairs.
  if (n < 2) return false;
  return static_cast<double>(hits * 100) / static_cast<double>(n - 1) > 66.66;
}

bool vglnummerierung(std::string_view s1, std::string_view s2) {
  std::string r1(s1.substr(0, maxlength));
  std::string r2(s2.substr(0, maxlength));
  std::string a;
  std::string b;
  // Each pass keeps only the positions that differ or hold a numeral and drops equal text; the
  // loop ends once a pass changes nothing or both rests are empty.
  for (;;) {
    const std::string p1 = r1;
    const std::string p2 = r2;
    a = r1;
    b = r2;
    r1.clear();
    r2.clear();
    for (std::size_t i = 0; i < a.size() || i < b.size(); ++i) {
      // The shorter text is padded with tabs, so extra trailing characters of the longer one count
      // as differences.
      if (a.size() <= i) a.push_back('\t');
      if (b.size() <= i) b.push_back('\t');
      if (a[i] != b[i] || isdigitchar(a[i]) || isdigitchar(b[i]) || isromannumeral(a[i]) ||
          isromannumeral(b[i])) {
        r1.push_back(a[i]);
        r2.push_back(b[i]);
      }
    }
    r1 = tabtrim(r1);
    r2 = tabtrim(r2);
    if ((!nurziffern(r1) || !nurziffern(r2)) && !r1.empty() && !r2.empty()) {
      // Equal endings are no difference: blank them out from the back.
      auto x = r1.rbegin();
      auto y = r2.rbegin();
      for (; x != r1.rend() && y != r2.rend() && *x == *y; ++x, ++y) *x = *y = '\t';
      r1 = tabtrim(r1);
      r2 = tabtrim(r2);
    }
    if (r1 == p1 && r2 == p2) break;
    if (r1.empty() && r2.empty()) break;
  }
  bool d1 = nurziffern(r1);
  bool d2 = nurziffern(r2);
  // Equal texts, or an empty rest on either side, count as no numbering difference.
  if (a == b || r1.empty() || r2.empty()) d1 = d2 = false;
  // False only when both rests are numerals alone: "Teil 1" against "Teil 2" leaves "1" and "2",
  // so the result is false.
  return !(d1 && d2);
}

bool vglignoriert(std::string_view s, const RIgnoreWords& words, bool upcase) {
  const std::string text = upcase ? uppercase1252(s) : std::string(s);
  for (const std::string& word : words) {
    // An empty word would be found in any text, so it is skipped.
    if (word.empty()) continue;
    if (text.find(upcase ? uppercase1252(word) : word) != std::string::npos) return true;
  }
  return false;
}

}  // namespace ansi

double vglprozent(std::string_view s1, std::string_view s2, bool inorder) {
  return ansi::vglprozent(toansi255(s1), toansi255(s2), inorder);
}

bool vglzeichenpaare(std::string_view s1, std::string_view s2) {
  return ansi::vglzeichenpaare(toansi255(s1), toansi255(s2));
}

bool vglnummerierung(std::string_view s1, std::string_view s2) {
  return ansi::vglnummerierung(toansi255(s1), toansi255(s2));
}

bool vglignoriert(std::string_view s, const RIgnoreWords& words, bool upcase) {
  RIgnoreWords converted;
  std::transform(words.begin(), words.end(), converted.begin(), toansi255);
  return ansi::vglignoriert(toansi255(s), converted, upcase);
}

}  // namespace kb
