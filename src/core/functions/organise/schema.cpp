#include "functions/organise/schema.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "foundation/texts.h"
#include "foundation/toolbox.h"

// The steps run once per file and tag field, so they work on the bytes in place: a character is
// a byte with the continuation bytes after it (as the file-list code counts them), found where
// a step needs it, never copied out one by one. Each step writes into a second buffer that is
// then swapped in; a step that changes nothing leaves the text as it is.
namespace kb {

namespace {

bool folgebyte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
// The loops below look at the byte after the one they stand on without asking whether there is
// one: a std::string ends in a zero byte, which is no continuation byte.

// The end of the character that starts at `i`.
std::size_t zeichenende(std::string_view text, std::size_t i) {
  ++i;
  while (i < text.size() && folgebyte(text[i])) ++i;
  return i;
}

std::string_view erstes(std::string_view text) {
  return text.empty() ? text : text.substr(0, zeichenende(text, 0));
}

// The byte where character `n` starts (counted from 0); the text's size when it has n
// characters; npos when it has fewer.
std::size_t zeichenstart(std::string_view text, std::size_t n) {
  std::size_t i = 0;
  for (; n > 0; --n) {
    if (i >= text.size()) return std::string_view::npos;
    i = zeichenende(text, i);
  }
  return i;
}

// Two characters alike (most are one byte, compared without a call).
bool gleich(std::string_view a, std::string_view b) {
  return a.size() == b.size() && (a.size() == 1 ? a[0] == b[0] : a == b);
}

void anhaengen(std::string& aus, std::string_view c) {
  if (c.size() == 1)
    aus.push_back(c[0]);
  else
    aus.append(c);
}

// The blanks trim() removes: every byte up to and including the space.
std::string_view gestutzt(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) text.remove_suffix(1);
  return text;
}

// Writes a step's result into a buffer through a pointer, after room for the longest result
// was made: a step that copies many short pieces pays no bounds and growth checks per piece.
class TSchreiber {
 public:
  TSchreiber(std::string& aus, std::size_t hoechstens) : aus_(aus) {
    if (aus_.size() < hoechstens) aus_.resize(hoechstens);
    p_ = aus_.data();
  }
  void schreibe(const char* von, std::size_t n) {
    std::memcpy(p_, von, n);
    p_ += n;
  }
  void schreibe(std::string_view text) { schreibe(text.data(), text.size()); }
  // The buffer cut to what was written.
  void fertig() { aus_.resize(static_cast<std::size_t>(p_ - aus_.data())); }

 private:
  std::string& aus_;
  char* p_;
};

// One of the bytes is in the text (one search each, as the C library does it fastest).
bool enthaelt(std::string_view text, std::string_view bytes) {
  for (const char b : bytes)
    if (std::memchr(text.data(), b, text.size()) != nullptr) return true;
  return false;
}

constexpr auto ziffer = [](char c) { return c >= '0' && c <= '9'; };

bool einzeln(std::string_view c, char was) {
  return c.size() == 1 && c[0] == was;
}

// Ä Ö Ü and ä ö ü share the UTF-8 lead byte 0xC3; the second bytes differ by 0x20.
constexpr unsigned char umlautlead = 0xC3;
bool kleinumlaut(unsigned char second) {
  return second == 0xA4 || second == 0xB6 || second == 0xBC;
}
bool grossumlaut(unsigned char second) {
  return second == 0x84 || second == 0x96 || second == 0x9C;
}

// One character upper-cased as `uppercasede` does it on its own: a-z and ä ö ü.
void zeichengross(char* c, std::size_t n) {
  const auto b = static_cast<unsigned char>(c[0]);
  if (b >= 'a' && b <= 'z')
    c[0] = static_cast<char>(b - 'a' + 'A');
  else if (b == umlautlead && n > 1 && kleinumlaut(static_cast<unsigned char>(c[1])))
    c[1] = static_cast<char>(static_cast<unsigned char>(c[1]) - 0x20);
}

// `text` upper-cased into `aus` (or lower-cased, with `klein`) as `uppercasede` and
// `lowercasede` do it, without a new string each time: a-z and ä ö ü.
void fallde(std::string_view text, std::string& aus, bool klein) {
  aus.assign(text);
  // First the ASCII letters, eight bytes at a time: in each byte below 0x80 that lies from
  // `von` to `von` + 25 the bit 0x20 is flipped.
  const unsigned char von = klein ? 'A' : 'a';
  constexpr std::uint64_t eins = 0x0101010101010101;
  constexpr std::uint64_t hoch = 0x8080808080808080;
  const std::uint64_t abvon = eins * (0x80 - von);
  const std::uint64_t hinter = eins * (0x80 - (von + 26));
  std::size_t i = 0;
  for (; i + 8 <= aus.size(); i += 8) {
    std::uint64_t w;
    std::memcpy(&w, aus.data() + i, 8);
    const std::uint64_t sieben = w & ~hoch;  // no carry crosses a byte
    const std::uint64_t treffer = ((sieben + abvon) ^ (sieben + hinter)) & ~w & hoch;
    w ^= treffer >> 2;
    std::memcpy(aus.data() + i, &w, 8);
  }
  for (; i < aus.size(); ++i) {
    const auto b = static_cast<unsigned char>(aus[i]);
    if (static_cast<unsigned char>(b - von) < 26) aus[i] = static_cast<char>(b ^ 0x20);
  }
  // Then the byte after each lead byte 0xC3 as the folding reads it: that byte is the umlaut's
  // second one and never a letter of its own (the next lead byte is looked for after it).
  const char lead = static_cast<char>(umlautlead);
  for (std::size_t k = aus.find(lead); k != std::string::npos && k + 1 < aus.size();
       k = aus.find(lead, k + 2)) {
    const auto second = static_cast<unsigned char>(text[k + 1]);
    aus[k + 1] = static_cast<char>(second);
    if (klein ? grossumlaut(second) : kleinumlaut(second))
      aus[k + 1] = static_cast<char>(klein ? second + 0x20 : second - 0x20);
  }
}

// The character `c` equals `gross` (one character already upper-cased) once upper-cased.
bool gleichgross(std::string_view c, std::string_view gross) {
  if (c.size() != gross.size()) return false;
  if (c.size() == 1) return (c[0] >= 'a' && c[0] <= 'z' ? c[0] - 'a' + 'A' : c[0]) == gross[0];
  std::array<char, 8> puffer{};
  if (c.size() > puffer.size()) {
    std::string kopie(c);
    zeichengross(kopie.data(), kopie.size());
    return kopie == gross;
  }
  std::copy(c.begin(), c.end(), puffer.begin());
  zeichengross(puffer.data(), c.size());
  return std::string_view(puffer.data(), c.size()) == gross;
}

// A letter as the capitalising steps see them: A-Z, a-z and the umlauts.
bool buchstabe(std::string_view c) {
  if (c.size() == 1) return (c[0] >= 'A' && c[0] <= 'Z') || (c[0] >= 'a' && c[0] <= 'z');
  return c.size() == 2 && static_cast<unsigned char>(c[0]) == umlautlead &&
         (kleinumlaut(static_cast<unsigned char>(c[1])) ||
          grossumlaut(static_cast<unsigned char>(c[1])));
}

// Every occurrence of `was` replaced by `durch` into `aus`, letter case ignored where asked;
// false (and `aus` untouched) when there is none.
bool ersetzen(const std::string& text, std::string_view was, std::string_view durch,
              bool grossklein, std::string& aus) {
  // Ignoring case, a byte of the needle that folding neither changes nor makes (not a letter,
  // not an umlaut's second byte) must stand in the text as it is: without it, no match.
  if (grossklein) {
    for (const char b : was) {
      const auto u = static_cast<unsigned char>(b);
      const bool fest =
          static_cast<unsigned char>((u | 0x20) - 'a') >= 26 && !kleinumlaut(u) && !grossumlaut(u);
      if (fest) {
        if (text.find(b) == std::string::npos) return false;
        break;
      }
    }
  }
  // Upper-casing keeps every character's length, so positions carry over.
  thread_local std::string heu;
  thread_local std::string nadel;
  if (grossklein) {
    fallde(text, heu, false);
    fallde(was, nadel, false);
  } else {
    nadel.assign(was);
  }
  const std::string_view in = grossklein ? std::string_view(heu) : std::string_view(text);
  std::size_t pos = in.find(nadel);
  if (pos == std::string_view::npos) return false;
  aus.clear();
  std::size_t ab = 0;
  for (; pos != std::string_view::npos; pos = in.find(nadel, ab)) {
    aus.append(text, ab, pos - ab);
    aus += durch;
    ab = pos + nadel.size();
  }
  aus.append(text, ab);
  return true;
}

// The value of a digit run as a 32-bit number; none when it does not fit.
std::optional<std::int64_t> zahlwert(std::string_view ziffern) {
  std::int64_t wert = 0;
  for (const char c : ziffern) {
    wert = wert * 10 + (c - '0');
    if (wert > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  }
  return wert;
}

// What a step over the runs of digits did.
enum class RNummern { keine, geschrieben, fehler };

// The text into `aus` with the chosen runs of digits (numbered from the left) passed through
// `aendern`, which appends the run's replacement; `keine` (and `aus` untouched) when the text
// has no digits.
template <typename F>
RNummern nummern(const std::string& text, RWelche welche, std::string& aus, F aendern) {
  const char* const anfang = text.data();
  const char* const ende = anfang + text.size();
  const auto ziffernab = [&](const char* p) {
    while (p < ende && ziffer(*p)) ++p;
    return p;
  };
  const char* lauf = std::find_if(anfang, ende, ziffer);
  if (lauf == ende) return RNummern::keine;
  if (welche == RWelche::letzte) {
    const char* p = ende;
    while (!ziffer(p[-1])) --p;
    const char* q = p;
    while (q > anfang && ziffer(q[-1])) --q;
    lauf = q;
  }
  aus.assign(anfang, lauf);
  while (lauf < ende) {
    const char* bis = ziffernab(lauf);
    if (!aendern(std::string_view(lauf, static_cast<std::size_t>(bis - lauf)), aus))
      return RNummern::fehler;
    const char* naechster = welche == RWelche::jede ? std::find_if(bis, ende, ziffer) : ende;
    aus.append(bis, naechster);
    lauf = naechster;
  }
  return RNummern::geschrieben;
}

// A list of byte positions, kept between calls so that a step allocates nothing.
std::vector<std::size_t>& trefferliste() {
  thread_local std::vector<std::size_t> liste;
  return liste;
}

// The text without the chosen brackets into `aus`; false (and `aus` untouched) when none goes.
bool klammernweg(const std::string& text, const RSchema::RKlammern& k, std::string& aus) {
  // Bracket characters are single bytes: the byte positions of those that go.
  std::vector<std::size_t>& weg = trefferliste();
  weg.clear();
  bool offen = false;
  std::size_t auf = 0;  // the byte of the opening bracket
  bool leer = true;
  bool nurziffern = true;
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    // A continuation byte belongs to the character before it (only the text's first character
    // may begin with one).
    if (i > 0 && folgebyte(text[i])) continue;
    const char c = text[i];
    const bool einbyte = !folgebyte(text[i + 1]);
    if (!offen) {
      if (einbyte && (c == '(' || c == '[' || c == '{')) {
        offen = true;
        auf = i;
        leer = true;
        nurziffern = true;
      }
    } else if (einbyte && (c == ')' || c == ']' || c == '}')) {
      offen = false;
      const bool art = k.art == RSchema::RKlammerart::alles ||
                       (k.art == RSchema::RKlammerart::leer && leer) ||
                       (k.art == RSchema::RKlammerart::nummern && !leer && nurziffern);
      // In front: opened at one of the first three characters.
      if (art && (!k.nurvorn || zeichenstart(text, 3) > auf)) {
        weg.push_back(auf);
        weg.push_back(i);
      }
    } else {
      leer = false;
      if (!(einbyte && ziffer(c))) nurziffern = false;
    }
  }
  if (weg.empty()) return false;
  aus.clear();
  std::size_t ab = 0;
  for (const std::size_t p : weg) {
    aus.append(text, ab, p - ab);
    ab = p + 1;
  }
  aus.append(text, ab);
  return true;
}

// The text with `zeichen` before the capitals into `aus`; false when nothing goes in.
bool vorgross(const std::string& text, std::string_view zeichen, std::string& aus) {
  TSchreiber w(aus, text.size() * (zeichen.size() + 1));
  std::size_t ab = 0;  // the bytes from here on are not copied yet
  bool eingefuegt = false;
  for (std::size_t i = 0; i < text.size();) {
    // A capital is a character of one byte A-Z; such a byte always starts a character.
    const bool gross = text[i] >= 'A' && text[i] <= 'Z' && !folgebyte(text[i + 1]);
    if (!gross) {
      ++i;
      continue;
    }
    // The character before it (insertions go only before capitals, so it is the text's).
    std::size_t vorher = i;
    if (i > 0) {
      vorher = i - 1;
      while (vorher > 0 && folgebyte(text[vorher])) --vorher;
    }
    if (i == 0 || !gleich(std::string_view(text.data() + vorher, i - vorher), zeichen)) {
      w.schreibe(text.data() + ab, i - ab);
      w.schreibe(zeichen);
      eingefuegt = true;
      ab = i;
      ++i;
    } else {
      // Nothing inserted: the character after the capital is passed over unseen.
      i = i + 1 < text.size() ? zeichenende(text, i + 1) : i + 1;
    }
  }
  if (!eingefuegt) return false;
  w.schreibe(text.data() + ab, text.size() - ab);
  w.fertig();
  return true;
}

void schreibweise(const std::string& text, RSchema::RSchreibung s, std::string& aus) {
  fallde(text, aus, s != RSchema::RSchreibung::gross);
  if (s == RSchema::RSchreibung::gross) return;
  if (s == RSchema::RSchreibung::klein) return;
  const bool jedes = s == RSchema::RSchreibung::jedeswort;
  bool vorherbuchstabe = false;
  const std::size_t n = aus.size();
  for (std::size_t i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(aus[i]);
    bool b;
    if (c < 0x80) {
      // An ASCII byte: a letter when it stands alone.
      b = static_cast<unsigned char>((c | 0x20) - 'a') < 26 && !folgebyte(aus[i + 1]);
      if (b && !vorherbuchstabe) aus[i] = static_cast<char>(c & ~0x20);
    } else if (i > 0 && folgebyte(static_cast<char>(c))) {
      // The rest of the character before.
      continue;
    } else {
      const std::size_t ende = zeichenende(aus, i);
      b = buchstabe(std::string_view(aus.data() + i, ende - i));
      if (b && !vorherbuchstabe) zeichengross(aus.data() + i, ende - i);
      i = ende - 1;
    }
    // The first word alone: nothing after its first letter changes.
    if (b && !vorherbuchstabe && !jedes) return;
    vorherbuchstabe = b;
  }
}

void tauschen(const std::string& text, std::string& aus) {
  // The elements as parts of the text, trimmed; the first and the last change places.
  thread_local std::vector<std::string_view> elemente;
  elemente.clear();
  std::size_t start = 0;
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    // A separator is a character of that one byte; such a byte always starts a character.
    const char c = text[i];
    if ((c == '-' || c == '_' || c == '~') && !folgebyte(text[i + 1])) {
      // A separator on an empty element is passed over.
      if (i > start) elemente.push_back(gestutzt(std::string_view(text.data() + start, i - start)));
      start = i + 1;
    }
  }
  elemente.push_back(gestutzt(std::string_view(text.data() + start, text.size() - start)));
  std::swap(elemente.front(), elemente.back());
  aus.clear();
  for (const auto e : elemente) {
    if (!aus.empty()) aus += " - ";
    aus += e;
  }
}

// The text holds the bytes of a link marker ("www." or "http" in any letter case), which the
// marker's four characters need; found by a search for its last byte.
bool markerbytes(std::string_view text) {
  const auto ist = [&](std::size_t ende, std::string_view marker) {
    for (std::size_t k = 0; k < 4; ++k) {
      char c = text[ende - 3 + k];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (c != marker[k]) return false;
    }
    return true;
  };
  for (const char letztes : {'.', 'p', 'P'}) {
    const std::string_view marker = letztes == '.' ? "WWW." : "HTTP";
    for (std::size_t i = text.find(letztes, 3); i != std::string_view::npos;
         i = text.find(letztes, i + 1))
      if (ist(i, marker)) return true;
  }
  return false;
}

void werbungweg(const std::string& text, std::string& aus) {
  aus.clear();
  // The last four characters read, upper-cased, one byte each; a character of more than a byte
  // can match no marker and is kept as 0.
  constexpr auto vier = [](const char(&m)[5]) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(m[0])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(m[1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(m[2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(m[3]));
  };
  constexpr std::uint32_t www = vier("WWW.");
  constexpr std::uint32_t http = vier("HTTP");
  std::uint32_t fenster = 0;
  bool link = false;
  std::size_t kopiert = 0;  // characters copied since the last link ended
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t ende = zeichenende(text, i);
    const std::string_view c(text.data() + i, ende - i);
    i = ende;
    unsigned char g = 0;
    if (c.size() == 1) {
      g = static_cast<unsigned char>(c[0]);
      if (g >= 'a' && g <= 'z') g = static_cast<unsigned char>(g - 'a' + 'A');
    }
    fenster = fenster << 8 | g;
    if (link) {
      if (einzeln(c, ' ')) {
        link = false;
        kopiert = 0;
      }
      continue;
    }
    anhaengen(aus, c);
    ++kopiert;
    // Neither marker holds a 0, so fewer than four characters read never match.
    if (fenster == www || fenster == http) {
      // The characters of the marker are single bytes.
      aus.resize(aus.size() - std::min<std::size_t>(4, kopiert));
      link = true;
    }
  }
}

}  // namespace

std::optional<std::string> schemaanwenden(std::string_view eingabe, const RSchema& s) {
  // The steps work in two buffers kept between calls: a call allocates only the text it
  // returns (a very long one gives its memory back at the end).
  thread_local std::string t;
  thread_local std::string aus;
  t.assign(eingabe);
  struct RFreigabe {
    ~RFreigabe() {
      constexpr std::size_t gross = 1 << 16;
      if (t.capacity() > gross) std::string().swap(t);
      if (aus.capacity() > gross) std::string().swap(aus);
    }
  } freigabe;
  // Each step leaves an empty text as it is; one that wrote `aus` has it swapped in.
  const auto uebernehmen = [] { t.swap(aus); };

  if (const auto& p = s.zeichenersetzen; p && !p->was.empty() && !p->durch.empty() && !t.empty()) {
    const std::string_view b = erstes(p->was);
    const std::string_view c = erstes(p->durch);
    std::string gross(b);
    zeichengross(gross.data(), gross.size());
    if (b.size() == 1 && static_cast<unsigned char>(b[0]) < 0x80) {
      // A character of one ASCII byte: that byte standing alone (not led into a longer
      // character), ignoring case the other letter case too.
      char k1 = b[0];
      char k2 = b[0];
      if (p->grossklein && k1 >= 'a' && k1 <= 'z') k2 = static_cast<char>(k1 - 'a' + 'A');
      if (p->grossklein && k1 >= 'A' && k1 <= 'Z') k2 = static_cast<char>(k1 - 'A' + 'a');
      const auto trifft = [&](std::size_t i) {
        return (t[i] == k1 || t[i] == k2) && !folgebyte(t[i + 1]);
      };
      std::vector<std::size_t>& treffer = trefferliste();
      treffer.clear();
      if (k1 == k2) {
        for (std::size_t i = t.find(k1); i != std::string::npos; i = t.find(k1, i + 1))
          if (trifft(i)) treffer.push_back(i);
      } else {
        for (std::size_t i = 0; i < t.size(); ++i)
          if (trifft(i)) treffer.push_back(i);
      }
      if (!treffer.empty()) {
        if (p->welche == RWelche::erste) treffer.resize(1);
        if (p->welche == RWelche::letzte) treffer.erase(treffer.begin(), treffer.end() - 1);
        aus.clear();
        std::size_t ab = 0;
        for (const std::size_t i : treffer) {
          aus.append(t, ab, i - ab);
          aus += c;
          ab = i + 1;
        }
        aus.append(t, ab);
        uebernehmen();
      }
    } else {
      // The byte where the first and the last match start.
      std::size_t erster = std::string::npos;
      std::size_t letzter = std::string::npos;
      const auto trifft = [&](std::string_view z) {
        return p->grossklein ? gleichgross(z, gross) : gleich(z, b);
      };
      for (std::size_t i = 0; i < t.size();) {
        const std::size_t ende = zeichenende(t, i);
        if (trifft(std::string_view(t.data() + i, ende - i))) {
          if (erster == std::string::npos) erster = i;
          letzter = i;
        }
        i = ende;
      }
      if (erster != std::string::npos) {
        aus.clear();
        for (std::size_t i = 0; i < t.size();) {
          const std::size_t ende = zeichenende(t, i);
          const std::string_view z(t.data() + i, ende - i);
          const bool gewaehlt = p->welche == RWelche::jede    ? trifft(z)
                                : p->welche == RWelche::erste ? i == erster
                                                              : i == letzter;
          anhaengen(aus, gewaehlt ? c : z);
          i = ende;
        }
        uebernehmen();
      }
    }
  }
  if (const auto& p = s.textersetzen; p && !p->was.empty() && !t.empty())
    if (ersetzen(t, p->was, p->durch, p->grossklein, aus)) uebernehmen();
  if (const auto& p = s.trennerersetzen; p && !t.empty()) {
    if (!enthaelt(t, "-_~")) {
      // Nothing to replace.
    } else if (p->find_first_of("_~") == std::string::npos) {
      // All three in one pass: nothing put in is replaced again.
      TSchreiber w(aus, t.size() * std::max<std::size_t>(p->size(), 1));
      std::size_t ab = 0;
      for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] != '-' && t[i] != '_' && t[i] != '~') continue;
        w.schreibe(t.data() + ab, i - ab);
        w.schreibe(*p);
        ab = i + 1;
      }
      w.schreibe(t.data() + ab, t.size() - ab);
      w.fertig();
      uebernehmen();
    } else {
      // One after the other: a replacement holding "_" or "~" is replaced again by the next.
      for (const char* trenner : {"-", "_", "~"})
        if (ersetzen(t, trenner, *p, false, aus)) uebernehmen();
    }
  }
  if (const auto& p = s.vonbis; p && !p->von.empty() && !p->bis.empty() && !t.empty()) {
    const auto a = t.find(p->von);
    const auto b = t.find(p->bis);
    if (a != std::string::npos && b != std::string::npos) {
      const std::size_t e = b + p->bis.size();
      // An empty result leaves the text as it is.
      if (a != 0 && e > a && a + (t.size() - e) > 0) t.erase(a, e - a);
    }
  }
  if (const auto& p = s.nummerteil; p && !t.empty()) {
    const auto pos = std::find_if(t.begin(), t.end(), ziffer) - t.begin();
    if (pos != static_cast<std::ptrdiff_t>(t.size())) {
      if (*p == RSchema::RNummerteil::bis)
        t.erase(0, static_cast<std::size_t>(pos));
      else
        t.resize(static_cast<std::size_t>(pos));
    }
  }
  if (const auto& p = s.rechnen; p && !t.empty()) {
    const RNummern r = nummern(t, p->welche, aus, [&](std::string_view lauf, std::string& ziel) {
      const auto wert = zahlwert(lauf);
      if (!wert) return false;
      const std::int64_t neu = p->abziehen ? *wert - p->wert : *wert + p->wert;
      if (neu > std::numeric_limits<std::int32_t>::max() ||
          neu < std::numeric_limits<std::int32_t>::min())
        return false;
      ziel += std::to_string(neu);
      return true;
    });
    if (r == RNummern::fehler) return std::nullopt;
    if (r == RNummern::geschrieben) uebernehmen();
  }
  if (const auto& p = s.stellen; p && !t.empty()) {
    // The page offers 1 to 9 digits.
    const auto n = static_cast<std::size_t>(std::clamp(p->stellen, 1, 9));
    if (nummern(t, p->welche, aus, [&](std::string_view lauf, std::string& ziel) {
          if (lauf.size() < n) ziel.append(n - lauf.size(), '0');
          while (lauf.size() > n && lauf.front() == '0') lauf.remove_prefix(1);
          ziel += lauf;
          return true;
        }) == RNummern::geschrieben)
      uebernehmen();
  }
  if (const auto& p = s.nummerweg; p && !t.empty()) {
    if (nummern(t, *p, aus, [](std::string_view, std::string&) { return true; }) ==
        RNummern::geschrieben)
      uebernehmen();
  }
  // Without a closing bracket no pair is closed.
  if (const auto& p = s.klammern; p && !t.empty() && enthaelt(t, ")]}")) {
    if (klammernweg(t, *p, aus)) uebernehmen();
  }
  if (const void* paar = s.leerzeichen ? ::memmem(t.data(), t.size(), "  ", 2) : nullptr) {
    // Only the blanks after a blank go, from the first pair on.
    TSchreiber w(aus, t.size());
    std::size_t ab = 0;
    for (std::size_t i = static_cast<std::size_t>(static_cast<const char*>(paar) - t.data()) + 1;
         i < t.size(); ++i) {
      if (t[i] != ' ' || t[i - 1] != ' ') continue;
      w.schreibe(t.data() + ab, i - ab);
      ab = i + 1;
    }
    w.schreibe(t.data() + ab, t.size() - ab);
    w.fertig();
    uebernehmen();
  }
  if (const auto& p = s.vorgrossbuchstaben; p && !p->empty() && !t.empty()) {
    if (vorgross(t, erstes(*p), aus)) uebernehmen();
  }
  if (const auto& p = s.schreibung; p && !t.empty()) {
    schreibweise(t, *p, aus);
    uebernehmen();
  }
  if (const auto& p = s.hinzu; p && !p->text.empty() && !t.empty()) {
    if (p->hinten)
      t += p->text;
    else
      t.insert(0, p->text);
  }
  if (const auto& p = s.einfuegen; p && !p->text.empty() && !t.empty() && p->nach >= 0) {
    const std::size_t at = zeichenstart(t, static_cast<std::size_t>(p->nach));
    if (at != std::string::npos) t.insert(at, p->text);
  }
  if (const auto& p = s.loeschen; p && !t.empty() && p->nummer >= 1) {
    const std::size_t at = zeichenstart(t, static_cast<std::size_t>(p->nummer) - 1);
    if (at != std::string::npos && at < t.size()) {
      const std::size_t ende = zeichenende(t, at);
      if (p->wenn.empty() || std::string_view(t.data() + at, ende - at) == erstes(p->wenn))
        t.erase(at, ende - at);
    }
  }
  if (s.tauschen && !t.empty()) {
    tauschen(t, aus);
    uebernehmen();
  }
  if (s.werbung && !t.empty() && markerbytes(t)) {
    werbungweg(t, aus);
    uebernehmen();
  }
  // Trimmed as trim() does it.
  return std::string(gestutzt(t));
}

}  // namespace kb
