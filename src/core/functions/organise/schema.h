#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A scheme of editing steps for a file name or a tag field, applied in a fixed order; each step
// is active when its parameters are set. Positions count characters, not bytes.
namespace kb {

// Which of several places a step takes.
enum class RWelche { erste, letzte, jede };

struct RSchema {
  // Replace one character by another at the first, last or every place.
  struct RZeichenersetzen {
    RWelche welche = RWelche::erste;
    std::string was = "_";
    std::string durch = "-";
    bool grossklein = true;  // ignore letter case
  };
  // Replace a text by another (an empty one removes it).
  struct RTextersetzen {
    std::string was;
    std::string durch;
    bool grossklein = true;
  };
  // Remove from the first occurrence of one text to the end of the first of another.
  struct RVonbis {
    std::string von;
    std::string bis;
  };
  enum class RNummerteil { bis, ab };
  // Add to or subtract from numbers.
  struct RRechnen {
    RWelche welche = RWelche::erste;
    bool abziehen = false;
    std::int32_t wert = 1;
  };
  // Give numbers a number of digits (1 to 9).
  struct RStellen {
    RWelche welche = RWelche::erste;
    std::int32_t stellen = 2;
  };
  enum class RKlammerart { nummern, leer, alles };
  struct RKlammern {
    RKlammerart art = RKlammerart::nummern;
    bool nurvorn = true;  // only a pair opened at one of the first three characters
  };
  enum class RSchreibung { ersteswort, jedeswort, gross, klein };
  struct RHinzu {
    bool hinten = false;
    std::string text;
  };
  struct REinfuegen {
    std::int32_t nach = 1;  // after this character; 0: in front
    std::string text;
  };
  struct RLoeschen {
    std::int32_t nummer = 1;
    std::string wenn;  // only when the character is this one; empty: any
  };

  std::optional<RZeichenersetzen> zeichenersetzen;  // 1
  std::optional<RTextersetzen> textersetzen;        // 2
  std::optional<std::string> trennerersetzen;       // 3: "-", "_" and "~" become this
  std::optional<RVonbis> vonbis;                    // 17
  std::optional<RNummerteil> nummerteil;            // 4: remove before / from the first digit
  std::optional<RRechnen> rechnen;                  // 6
  std::optional<RStellen> stellen;                  // 5
  std::optional<RWelche> nummerweg;                 // 16
  std::optional<RKlammern> klammern;                // 7: remove brackets
  bool leerzeichen = false;                         // 8: runs of blanks become one
  std::optional<std::string> vorgrossbuchstaben;    // 9: insert before capitals
  std::optional<RSchreibung> schreibung;            // 10
  std::optional<RHinzu> hinzu;                      // 11
  std::optional<REinfuegen> einfuegen;              // 13
  std::optional<RLoeschen> loeschen;                // 12
  bool tauschen = false;                            // 14: first and last element
  bool werbung = false;                             // 15: remove web links
};

// The text after every active step, in the order above, trimmed; none when a step fails (a
// number that does not fit 32 bits, before or after the arithmetic).
std::optional<std::string> schemaanwenden(std::string_view text, const RSchema& schema);

}  // namespace kb
