// The editing steps of a naming scheme, each on its own and in their fixed order.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include "functions/organise/schema.h"
#include "support/schema_reference.h"

namespace kb {
namespace {

using S = RSchema;

// One row of EachStep: setzen turns on the steps under test in a default RSchema, ein is the input
// text and aus the expected result.
struct RFall {
  const char* name;
  std::function<void(S&)> setzen;
  std::string ein;
  std::optional<std::string> aus;  // none: the scheme fails
};

TEST(Schema, EachStep) {
  // A sample with numbers in round brackets, a bracketed word, "_" and "-" separators and empty
  // curly brackets, shared by the separator and bracket cases.
  const std::string muster = "(01) - [Testartist] _ (02) _ Testtitel - 03{}";
  const RFall faelle[] = {
      {"nothing ticked trims only", [](S&) {}, "  a  b ", "a  b"},
      {"replace every character, case ignored",
       [](S& s) {
         s.zeichenersetzen = S::RZeichenersetzen{RWelche::jede, "a", "o", true};
       },
       "Abba", "obbo"},
      {"replace the last character",
       [](S& s) {
         // letzte touches only the final match: in "a_b_c" the underscore at index 3 becomes "-".
         s.zeichenersetzen = S::RZeichenersetzen{RWelche::letzte, "_", "-", true};
       },
       "a_b_c", "a_b-c"},
      {"replace a text, case ignored",
       [](S& s) {
         s.textersetzen = S::RTextersetzen{"FEAT.", "ft.", true};
       },
       "A feat. B Feat. C", "A ft. B ft. C"},
      {"replace a text, case kept",
       [](S& s) {
         // With case kept, "FEAT." does not match "feat.", so the text stays as it is and the
         // empty replacement never applies.
         s.textersetzen = S::RTextersetzen{"FEAT.", "", false};
       },
       "A feat. B", "A feat. B"},
      {"separators", [](S& s) { s.trennerersetzen = "-"; }, muster,
       "(01) - [Testartist] - (02) - Testtitel - 03{}"},
      {"remove from .. to",
       [](S& s) {
         // The span from "(" through ")" goes, and the blanks on both sides of it stay, giving two
         // blanks; only the ends are trimmed.
         s.vonbis = S::RVonbis{"(", ")"};
       },
       "Song (live) x", "Song  x"},
      {"remove from .. to: begins with the start text",
       [](S& s) {
         // A start text at index 0 does not start a removal, so the text is unchanged.
         s.vonbis = S::RVonbis{"(", ")"};
       },
       "(live) Song", "(live) Song"},
      {"remove from .. to: end before start",
       [](S& s) {
         // The only "[" comes after the only ")", so there is no span to remove.
         s.vonbis = S::RVonbis{"[", ")"};
       },
       "a) b [c", "a) b [c"},
      {"remove before the number", [](S& s) { s.nummerteil = S::RNummerteil::bis; },
       "Track 07 Song", "07 Song"},
      {"remove from the number", [](S& s) { s.nummerteil = S::RNummerteil::ab; }, "Track 07 Song",
       "Track"},
      {"subtract from the last number",
       [](S& s) {
         // Fields are which, subtract, amount: the last number 03 minus 5 gives -2, written
         // without a leading zero, and "CD1" is left alone.
         s.rechnen = S::RRechnen{RWelche::letzte, true, 5};
       },
       "CD1 - 03", "CD1 - -2"},
      {"add to every number",
       [](S& s) {
         // Each number gets 1 added: 009 becomes 10, and its leading zeros are not kept.
         s.rechnen = S::RRechnen{RWelche::jede, false, 1};
       },
       "1 of 009", "2 of 10"},
      {"a number above 32 bits fails",
       [](S& s) {
         // 2147483648 is one above INT32_MAX, so reading it fails and the whole scheme yields
         // nullopt.
         s.rechnen = S::RRechnen{RWelche::erste, false, 1};
       },
       "Track 2147483648", std::nullopt},
      {"a sum above 32 bits fails",
       [](S& s) {
         // 2147483647 can be read, but adding 1 overflows 32 bits, which also fails.
         s.rechnen = S::RRechnen{RWelche::erste, false, 1};
       },
       "Track 2147483647", std::nullopt},
      {"three digits",
       [](S& s) {
         s.stellen = S::RStellen{RWelche::erste, 3};
       },
       "Track 7", "Track 007"},
      {"two digits cut only zeros",
       [](S& s) {
         // Only leading zeros are cut: 0007 becomes 07, while 1234 has more than two digits and
         // stays whole.
         s.stellen = S::RStellen{RWelche::jede, 2};
       },
       "0007 1234", "07 1234"},
      {"remove every number", [](S& s) { s.nummerweg = RWelche::jede; }, "01 Song 02", "Song"},
      {"brackets of numbers anywhere",
       [](S& s) {
         // Round brackets around numbers go wherever they are, and the square brackets around a
         // word stay.
         s.klammern = S::RKlammern{S::RKlammerart::nummern, false};
       },
       muster, "01 - [Testartist] _ 02 _ Testtitel - 03{}"},
      {"brackets of numbers in front",
       [](S& s) {
         // With the front flag set, only the leading "(01)" loses its brackets.
         s.klammern = S::RKlammern{S::RKlammerart::nummern, true};
       },
       muster, "01 - [Testartist] _ (02) _ Testtitel - 03{}"},
      {"empty brackets",
       [](S& s) {
         s.klammern = S::RKlammern{S::RKlammerart::leer, false};
       },
       muster, "(01) - [Testartist] _ (02) _ Testtitel - 03"},
      {"runs of blanks", [](S& s) { s.leerzeichen = true; }, "a   b  c", "a b c"},
      {"before capitals", [](S& s) { s.vorgrossbuchstaben = "-"; }, "MyFavouriteSong",
       "-My-Favourite-Song"},
      {"before capitals: the letter after a capital is not looked at",
       [](S& s) { s.vorgrossbuchstaben = "-"; }, "x-AB", "x-AB"},
      {"every word capitalised", [](S& s) { s.schreibung = S::RSchreibung::jedeswort; },
       "über den wolken", "Über Den Wolken"},
      {"first word capitalised", [](S& s) { s.schreibung = S::RSchreibung::ersteswort; },
       "HELLO WORLD", "Hello world"},
      {"all upper case", [](S& s) { s.schreibung = S::RSchreibung::gross; }, "größe", "GRÖßE"},
      {"add at the end",
       [](S& s) {
         s.hinzu = S::RHinzu{true, " (live)"};
       },
       "Song", "Song (live)"},
      {"insert after a character, counted in characters",
       [](S& s) {
         // Positions count characters, not bytes: after "Grö" (four bytes, since ö takes two), so
         // the UTF-8 sequence is not split.
         s.einfuegen = S::REinfuegen{3, "-"};
       },
       "Größe", "Grö-ße"},
      {"insert beyond the end does nothing",
       [](S& s) {
         // Position 6 lies past the five characters of "Größe".
         s.einfuegen = S::REinfuegen{6, "-"};
       },
       "Größe", "Größe"},
      {"delete a character, counted in characters",
       [](S& s) {
         // An empty text deletes whatever character is at the position: the fourth one, "ß".
         s.loeschen = S::RLoeschen{4, ""};
       },
       "Größe", "Gröe"},
      {"delete a character only when it is the one given",
       [](S& s) {
         // The third character is "ö", not "x", so nothing is deleted.
         s.loeschen = S::RLoeschen{3, "x"};
       },
       "Größe", "Größe"},
      {"swap first and last", [](S& s) { s.tauschen = true; }, "Artist - Title", "Title - Artist"},
      {"swap with several separators", [](S& s) { s.tauschen = true; }, "A_B~C", "C - B - A"},
      {"web links", [](S& s) { s.werbung = true; }, "Song www.example.com remix", "Song remix"},
      {"a web link inside a word and at the end", [](S& s) { s.werbung = true; },
       "xhttp://a b Song WWW.x", "xb Song"},
  };
  // Each row starts from a default scheme, so only the steps it sets can act.
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    S s;
    f.setzen(s);
    EXPECT_EQ(schemaanwenden(f.ein, s), f.aus);
  }
}

// The steps work one after the other in their fixed order, whatever was set first: the
// separators become hyphens before the brackets go, and the capitals come last but one.
TEST(Schema, StepsInTheirOrder) {
  S s;
  s.schreibung = S::RSchreibung::jedeswort;
  s.klammern = S::RKlammern{S::RKlammerart::nummern, false};
  s.trennerersetzen = "-";
  s.leerzeichen = true;
  // Trace: the separators become hyphens, then "(01)" loses its brackets, then the run of blanks
  // shrinks to one, then capitals are applied, and "Title" after the hyphen is capitalised too.
  EXPECT_EQ(schemaanwenden("(01)  _ artist_title", s), "01 - Artist-Title");
}

// The byte-wise steps agree with the steps done literally, character string by character
// string, on random texts and schemes: pieces of file names, digits around the 32-bit limit,
// brackets, separators, markers, umlauts, other UTF-8 and broken UTF-8 (a lead byte before an
// ASCII letter, a lone continuation byte), with parameters inside and outside the page's ranges
// and texts of more than one character where the page takes one.
TEST(Schema, AgreesWithTheLiteralStepsOnRandomTexts) {
  // Pieces picked to reach each step's edges: multi-byte and broken UTF-8, digits at and beyond
  // the 32-bit limit, markers and separators.
  const std::string stuecke[] = {
      "a",     "B",    "z",    "Z",    "0",     "1",     "2",          "3",          "7",
      "9",     "00",   " ",    "  ",   "-",     "_",     "~",          "(",          ")",
      "[",     "]",    "{",    "}",    "ä",     "Ä",     "ö",          "ü",          "Ü",
      "ß",     "é",    "坂",   "w",    "W",     ".",     "www.",       "http",       "HTTP",
      "WWW.",  "\xC3", "\x80", "\xFF", "feat.", "FEAT.", "2147483647", "2147483648", "99999999999",
      "65000", "x",    "\t",   "Ab"};
  // Amounts include zero, negative values and both int32 limits, so the arithmetic and the
  // position steps also see values outside any sensible range.
  const std::int32_t zahlen[] = {0, 1, 2, 3, 5, 9, 10, 99, 100, 65000, -1, INT_MAX, INT_MIN};
  // A fixed seed makes every run draw the same cases, so a failing case number can be reproduced.
  std::mt19937_64 zufall(22);
  // Joins between zero and hoechstens random pieces, so a text may be empty.
  const auto text = [&](std::size_t hoechstens) {
    std::string t;
    for (std::size_t k = zufall() % (hoechstens + 1); k > 0; --k)
      t += stuecke[zufall() % std::size(stuecke)];
    return t;
  };
  // Each optional step is on with a chance of one in three; welche casts 0 to 2 to RWelche.
  const auto an = [&] { return zufall() % 3 == 0; };
  const auto ja = [&] { return zufall() % 2 == 0; };
  const auto welche = [&] { return static_cast<RWelche>(zufall() % 3); };
  const auto zahl = [&] { return zahlen[zufall() % std::size(zahlen)]; };
  int fehlschlaege = 0;
  for (int fall = 0; fall < 100000; ++fall) {
    S s;
    if (an()) s.zeichenersetzen = S::RZeichenersetzen{welche(), text(2), text(2), ja()};
    if (an()) s.textersetzen = S::RTextersetzen{text(2), text(2), ja()};
    if (an()) s.trennerersetzen = text(2);
    if (an()) s.vonbis = S::RVonbis{text(2), text(2)};
    if (an()) s.nummerteil = ja() ? S::RNummerteil::bis : S::RNummerteil::ab;
    if (an()) s.rechnen = S::RRechnen{welche(), ja(), zahl()};
    if (an()) s.stellen = S::RStellen{welche(), zahl()};
    if (an()) s.nummerweg = welche();
    if (an()) s.klammern = S::RKlammern{static_cast<S::RKlammerart>(zufall() % 3), ja()};
    s.leerzeichen = an();
    if (an()) s.vorgrossbuchstaben = text(2);
    if (an()) s.schreibung = static_cast<S::RSchreibung>(zufall() % 4);
    if (an()) s.hinzu = S::RHinzu{ja(), text(2)};
    if (an()) s.einfuegen = S::REinfuegen{zahl(), text(2)};
    if (an()) s.loeschen = S::RLoeschen{zahl(), text(2)};
    s.tauschen = an();
    s.werbung = an();
    const std::string ein = text(14);
    // The literal reference gives the expected text, or nullopt where the arithmetic fails.
    const auto erwartet = reference::schemaliteral(ein, s);
    if (!erwartet) ++fehlschlaege;
    // ASSERT stops at the first mismatch and prints the case number and the input.
    ASSERT_EQ(schemaanwenden(ein, s), erwartet) << "case " << fall << ": '" << ein << "'";
  }
  // The failing arithmetic was reached too, not only texts that pass.
  EXPECT_GT(fehlschlaege, 1000);
}

}  // namespace
}  // namespace kb
