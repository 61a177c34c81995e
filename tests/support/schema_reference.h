/*
 * Applies a naming scheme to a text on whole characters, each being the UTF-8 bytes that
 * zeichenliste yields. schemaliteral runs the steps in a fixed order, each on the previous result:
 * character and text replacement, separators, from-to cut, number part, arithmetic, digit count,
 * number removal, brackets, spaces, marks before capitals, letter case, adding, inserting,
 * deleting, swapping and link removal. It then trims the result. The helpers in schemadetail each
 * do one step and keep no state. Only the arithmetic step can fail, and a failure ends the whole
 * run with no result.
 */
#pragma once

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "functions/organise/laufhilfen.h"
#include "functions/organise/schema.h"

// The naming scheme's steps done literally, one character string at a time: the reference that
// the byte-wise `schemaanwenden` must agree with on any text and scheme (tests) and is measured
// against (benchmarks).
namespace kb::reference {

namespace schemadetail {

using kb::RSchema;
using kb::RWelche;

// A text as its characters, each as its UTF-8 bytes.
using RZeichen = std::vector<std::string>;

inline RZeichen zerlegen(std::string_view text) {
  RZeichen z;
  for (const std::string_view c : zeichenliste(text)) z.emplace_back(c);
  return z;
}

inline std::string zusammen(const RZeichen& z) {
  std::string text;
  for (const auto& c : z) text += c;
  return text;
}

// The first character of a text, or empty for an empty text; settings that take a single character
// use only this one.
inline std::string erstes(const std::string& text) {
  const auto z = zeichenliste(text);
  return z.empty() ? std::string() : std::string(z.front());
}

inline bool ziffer(char c) {
  return c >= '0' && c <= '9';
}

// Only ASCII capitals count here, so vorgross never puts a mark before an umlaut.
inline bool grossbuchstabe(const std::string& c) {
  return c.size() == 1 && c[0] >= 'A' && c[0] <= 'Z';
}

// A letter as the capitalising steps see them: A-Z, a-z and the umlauts.
inline bool buchstabe(const std::string& c) {
  if (c.size() == 1) return (c[0] >= 'A' && c[0] <= 'Z') || (c[0] >= 'a' && c[0] <= 'z');
  return c == "ä" || c == "ö" || c == "ü" || c == "Ä" || c == "Ö" || c == "Ü";
}

// Every occurrence of `was` replaced by `durch`, letter case ignored where asked.
inline std::string ersetzen(const std::string& text, const std::string& was,
                            const std::string& durch, bool grossklein) {
  // Upper-casing keeps every character's length, so positions carry over.
  const std::string heu = grossklein ? uppercasede(text) : text;
  const std::string nadel = grossklein ? uppercasede(was) : was;
  std::string result;
  std::size_t ab = 0;
  // The search runs in the upper-cased copy while the text is copied from the original, so
  // ersetzen("aXbx", "x", "-", true) gives "a-b-". was must be non-empty, as every caller ensures;
  // an empty one would be found again at the same position forever.
  for (std::size_t pos = heu.find(nadel); pos != std::string::npos; pos = heu.find(nadel, ab)) {
    result.append(text, ab, pos - ab);
    result += durch;
    ab = pos + nadel.size();
  }
  return result + text.substr(ab);
}

// The runs of digits and of other characters, in order.
struct RLauf {
  std::string text;
  bool ziffern;
};
// Splits on bytes, so only ASCII digits form digit runs; "ab12c3" gives ab, 12, c, 3.
inline std::vector<RLauf> laeufe(const std::string& text) {
  std::vector<RLauf> result;
  for (const char c : text) {
    if (result.empty() || result.back().ziffern != ziffer(c)) result.push_back({"", ziffer(c)});
    result.back().text += c;
  }
  return result;
}

// Applies `aendern` to the chosen digit runs; false when it failed.
template <typename F>
std::optional<std::string> nummern(const std::string& text, RWelche welche, F aendern) {
  std::vector<RLauf> l = laeufe(text);
  std::vector<std::size_t> zahlen;
  for (std::size_t k = 0; k < l.size(); ++k)
    if (l[k].ziffern) zahlen.push_back(k);
  // A text without digits is returned unchanged. welche picks the first run, the last run, or
  // every run.
  if (zahlen.empty()) return text;
  std::vector<std::size_t> gewaehlt;
  if (welche == RWelche::erste) gewaehlt = {zahlen.front()};
  if (welche == RWelche::letzte) gewaehlt = {zahlen.back()};
  if (welche == RWelche::jede) gewaehlt = zahlen;
  for (const std::size_t k : gewaehlt) {
    // An empty replacement removes the run, which is how number removal works.
    auto neu = aendern(l[k].text);
    if (!neu) return std::nullopt;
    l[k].text = *neu;
  }
  std::string result;
  for (const auto& lauf : l) result += lauf.text;
  return result;
}

// The value of a digit run as a 32-bit number; none when it does not fit.
inline std::optional<std::int64_t> zahlwert(const std::string& ziffern) {
  std::int64_t wert = 0;
  for (const char c : ziffern) {
    // Checked after each digit, so the 64-bit sum cannot overflow. Leading zeros are fine, and
    // "2147483648" gives none.
    wert = wert * 10 + (c - '0');
    if (wert > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  }
  return wert;
}

// Only the two bracket characters are removed; the contents stay. Any opener pairs with any
// closer, an opener inside an open pair counts as content, and an unclosed opener stays. With
// nummern, "a(12)b" becomes "a12b" while "(x)" stays. nurvorn limits removal to pairs opened at
// one of the first three characters.
inline std::string klammernweg(const std::string& text, const RSchema::RKlammern& k) {
  RZeichen z = zerlegen(text);
  std::vector<bool> weg(z.size(), false);
  bool offen = false;
  std::size_t auf = 0;
  bool leer = true;
  bool nurziffern = true;
  for (std::size_t i = 0; i < z.size(); ++i) {
    const std::string& c = z[i];
    if (!offen) {
      if (c == "(" || c == "[" || c == "{") {
        offen = true;
        auf = i;
        leer = true;
        nurziffern = true;
      }
      continue;
    }
    if (c == ")" || c == "]" || c == "}") {
      offen = false;
      const bool art = k.art == RSchema::RKlammerart::alles ||
                       (k.art == RSchema::RKlammerart::leer && leer) ||
                       (k.art == RSchema::RKlammerart::nummern && !leer && nurziffern);
      if (art && (!k.nurvorn || auf <= 2)) weg[auf] = weg[i] = true;
      continue;
    }
    leer = false;
    if (!(c.size() == 1 && ziffer(c[0]))) nurziffern = false;
  }
  std::string result;
  for (std::size_t i = 0; i < z.size(); ++i)
    if (!weg[i]) result += z[i];
  return result;
}

inline std::string vorgross(const std::string& text, const std::string& zeichen) {
  RZeichen z = zerlegen(text);
  for (std::size_t i = 0; i < z.size();) {
    if (!grossbuchstabe(z[i])) {
      ++i;
      continue;
    }
    // With the mark _, "AbCd" becomes "_Ab_Cd". A capital already behind the mark gets no second
    // one.
    if (i == 0 || z[i - 1] != zeichen)
      z.insert(z.begin() + static_cast<std::ptrdiff_t>(i), zeichen);
    // Two further, whether or not something went in before the capital.
    i += 2;
  }
  return zusammen(z);
}

inline std::string schreibweise(const std::string& text, RSchema::RSchreibung s) {
  // gross and klein change every letter. jedeswort capitalises every letter that follows a
  // non-letter, so "hallo welt" becomes "Hallo Welt". Any other setting capitalises only the first
  // letter, giving "Hallo welt". Digits are not letters, so "3d" becomes "3D".
  if (s == RSchema::RSchreibung::gross) return uppercasede(text);
  RZeichen z = zerlegen(lowercasede(text));
  if (s == RSchema::RSchreibung::klein) return zusammen(z);
  bool erster = true;
  bool vorherbuchstabe = false;
  for (auto& c : z) {
    const bool b = buchstabe(c);
    if (b && (erster || (s == RSchema::RSchreibung::jedeswort && !vorherbuchstabe))) {
      c = uppercasede(c);
      erster = false;
    } else if (b) {
      erster = false;
    }
    vorherbuchstabe = b;
  }
  return zusammen(z);
}

inline std::string tauschen(const std::string& text) {
  // Splits at -, _ and ~, where a run of separators makes one split. Each part is trimmed, then
  // the first and last parts swap and all are joined with " - ". "a - b - c" becomes "c - b - a".
  std::vector<std::string> elemente{""};
  for (const std::string_view c : zeichenliste(text)) {
    if (c == "-" || c == "_" || c == "~") {
      if (!elemente.back().empty()) elemente.emplace_back();
      continue;
    }
    elemente.back() += c;
  }
  for (auto& e : elemente) e = trim(e);
  std::swap(elemente.front(), elemente.back());
  std::string result;
  for (const auto& e : elemente) {
    if (!result.empty()) result += " - ";
    result += e;
  }
  return result;
}

inline std::string werbungweg(const std::string& text) {
  RZeichen aus;
  std::vector<std::string> fenster;  // the last four characters read, upper-cased
  bool link = false;
  std::size_t kopiert = 0;  // characters copied since the last link ended
  for (const std::string_view zeichen : zeichenliste(text)) {
    const std::string c(zeichen);
    fenster.push_back(uppercasede(c));
    if (fenster.size() > 4) fenster.erase(fenster.begin());
    if (link) {
      if (c == " ") {
        link = false;
        kopiert = 0;
      }
      continue;
    }
    aus.push_back(c);
    ++kopiert;
    const std::string vier =
        fenster.size() == 4 ? fenster[0] + fenster[1] + fenster[2] + fenster[3] : std::string();
    if (vier == "WWW." || vier == "HTTP") {
      // kopiert caps how many characters of the marker are removed, so nothing copied before the
      // previous link ended is taken back.
      const std::size_t n = std::min<std::size_t>(4, kopiert);
      aus.resize(aus.size() - n);
      link = true;
    }
  }
  return zusammen(aus);
}

}  // namespace schemadetail

inline std::optional<std::string> schemaliteral(std::string_view eingabe, const kb::RSchema& s) {
  using namespace schemadetail;
  std::string t(eingabe);
  // A step leaves an empty text as it is.
  const auto schritt = [&](bool aktiv, auto f) -> bool {
    if (!aktiv || t.empty()) return true;
    std::optional<std::string> neu = f(t);
    if (!neu) return false;
    t = *neu;
    return true;
  };
  using O = std::optional<std::string>;
  // Only the first character of was and of durch is used, and welche chooses the first, the last
  // or every match.
  if (const auto& p = s.zeichenersetzen;
      !schritt(p && !p->was.empty() && !p->durch.empty(), [&](const std::string& x) -> O {
        RZeichen z = zerlegen(x);
        const std::string b = erstes(p->was);
        const std::string c = erstes(p->durch);
        std::vector<std::size_t> treffer;
        for (std::size_t i = 0; i < z.size(); ++i)
          if (p->grossklein ? uppercasede(z[i]) == uppercasede(b) : z[i] == b) treffer.push_back(i);
        if (treffer.empty()) return x;
        if (p->welche == RWelche::erste) treffer = {treffer.front()};
        if (p->welche == RWelche::letzte) treffer = {treffer.back()};
        for (const std::size_t i : treffer) z[i] = c;
        return zusammen(z);
      }))
    return std::nullopt;
  if (const auto& p = s.textersetzen;
      !schritt(p && !p->was.empty(), [&](const std::string& x) -> O {
        return ersetzen(x, p->was, p->durch, p->grossklein);
      }))
    return std::nullopt;
  if (const auto& p = s.trennerersetzen; !schritt(p.has_value(), [&](const std::string& x) -> O {
        return ersetzen(ersetzen(ersetzen(x, "-", *p, false), "_", *p, false), "~", *p, false);
      }))
    return std::nullopt;
  // Cuts from the first von to the end of the first bis: "Song (live) x" with ( and ) becomes
  // "Song  x". The text stays whole when von is at the start, when bis ends before von begins, or
  // when nothing would remain.
  if (const auto& p = s.vonbis;
      !schritt(p && !p->von.empty() && !p->bis.empty(), [&](const std::string& x) -> O {
        const auto a = x.find(p->von);
        const auto b = x.find(p->bis);
        if (a == std::string::npos || b == std::string::npos) return x;
        const std::size_t e = b + p->bis.size();
        if (a == 0 || e <= a) return x;
        const std::string result = x.substr(0, a) + x.substr(e);
        return result.empty() ? x : result;
      }))
    return std::nullopt;
  // For "abc12def", bis keeps "12def" and the other setting keeps "abc". A text that starts with a
  // digit becomes empty under the other setting.
  if (const auto& p = s.nummerteil; !schritt(p.has_value(), [&](const std::string& x) -> O {
        const auto pos = std::find_if(x.begin(), x.end(), ziffer) - x.begin();
        if (pos == static_cast<std::ptrdiff_t>(x.size())) return x;
        return *p == RSchema::RNummerteil::bis ? x.substr(static_cast<std::size_t>(pos))
                                               : x.substr(0, static_cast<std::size_t>(pos));
      }))
    return std::nullopt;
  // "Track 07" plus 1 gives "Track 8", because to_string drops leading zeros. A result outside 32
  // bits fails the whole scheme.
  if (const auto& p = s.rechnen; !schritt(p.has_value(), [&](const std::string& x) -> O {
        return nummern(x, p->welche, [&](const std::string& lauf) -> O {
          const auto wert = zahlwert(lauf);
          if (!wert) return std::nullopt;
          const std::int64_t neu = p->abziehen ? *wert - p->wert : *wert + p->wert;
          if (neu > std::numeric_limits<std::int32_t>::max() ||
              neu < std::numeric_limits<std::int32_t>::min())
            return std::nullopt;
          return std::to_string(neu);
        });
      }))
    return std::nullopt;
  if (const auto& p = s.stellen; !schritt(p.has_value(), [&](const std::string& x) -> O {
        // The page offers 1 to 9 digits.
        const auto n = static_cast<std::size_t>(std::clamp(p->stellen, 1, 9));
        // With 3 digits, "7" becomes "007". With 2, "0012" becomes "12", and "12345" stays as it
        // is because only leading zeros are stripped.
        return nummern(x, p->welche, [&](std::string lauf) -> O {
          if (lauf.size() < n) return std::string(n - lauf.size(), '0') + lauf;
          while (lauf.size() > n && lauf.front() == '0') lauf.erase(0, 1);
          return lauf;
        });
      }))
    return std::nullopt;
  if (const auto& p = s.nummerweg; !schritt(p.has_value(), [&](const std::string& x) -> O {
        return nummern(x, *p, [](const std::string&) -> O { return std::string(); });
      }))
    return std::nullopt;
  if (const auto& p = s.klammern;
      !schritt(p.has_value(), [&](const std::string& x) -> O { return klammernweg(x, *p); }))
    return std::nullopt;
  // Collapses every run of spaces to a single space.
  if (!schritt(s.leerzeichen, [](const std::string& x) -> O {
        std::string result;
        for (const char c : x)
          if (c != ' ' || result.empty() || result.back() != ' ') result += c;
        return result;
      }))
    return std::nullopt;
  if (const auto& p = s.vorgrossbuchstaben; !schritt(
          p && !p->empty(), [&](const std::string& x) -> O { return vorgross(x, erstes(*p)); }))
    return std::nullopt;
  if (const auto& p = s.schreibung;
      !schritt(p.has_value(), [&](const std::string& x) -> O { return schreibweise(x, *p); }))
    return std::nullopt;
  if (const auto& p = s.hinzu; !schritt(p && !p->text.empty(), [&](const std::string& x) -> O {
        return p->hinten ? x + p->text : p->text + x;
      }))
    return std::nullopt;
  if (const auto& p = s.einfuegen; !schritt(p && !p->text.empty(), [&](const std::string& x) -> O {
        RZeichen z = zerlegen(x);
        // nach counts characters: 0 inserts at the front, the character count appends, and any
        // other value leaves the text unchanged.
        if (p->nach < 0 || static_cast<std::size_t>(p->nach) > z.size()) return x;
        z.insert(z.begin() + p->nach, p->text);
        return zusammen(z);
      }))
    return std::nullopt;
  if (const auto& p = s.loeschen; !schritt(p.has_value(), [&](const std::string& x) -> O {
        RZeichen z = zerlegen(x);
        // nummer counts characters from 1. With wenn set, the character is deleted only if it
        // equals wenn's first character.
        if (p->nummer < 1 || static_cast<std::size_t>(p->nummer) > z.size()) return x;
        const std::size_t i = static_cast<std::size_t>(p->nummer) - 1;
        if (!p->wenn.empty() && z[i] != erstes(p->wenn)) return x;
        z.erase(z.begin() + static_cast<std::ptrdiff_t>(i));
        return zusammen(z);
      }))
    return std::nullopt;
  if (!schritt(s.tauschen, [](const std::string& x) -> O { return tauschen(x); }))
    return std::nullopt;
  if (!schritt(s.werbung, [](const std::string& x) -> O { return werbungweg(x); }))
    return std::nullopt;
  // Leading and trailing blanks left by any step are trimmed here, once at the end.
  return trim(t);
}

}  // namespace kb::reference
