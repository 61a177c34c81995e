#pragma once

#include <array>
#include <string>
#include <string_view>

// How alike two short texts (artist and title, file names) are. The texts are compared as
// Windows-1252 bytes, at most 255 of them; the UTF-8 forms convert first, the `ansi` forms take
// bytes that were converted with `toansi255` already.
namespace kb {

using RIgnoreWords = std::array<std::string, 12>;

// UTF-8 text as Windows-1252 bytes ('?' for characters the page lacks), cut after 255 bytes.
std::string toansi255(std::string_view text);

// The letters and digits the routines look at: 0-9, A-Z, a-z and ÄÖÜßäöü of Windows-1252.
bool isletterordigit1252(unsigned char c);
// 0-9 and the Roman numerals I, V, X.
bool isnumeral(unsigned char c);

// Percentage of the letters and digits of the richer text that find an equal, unused partner in
// the other text; with `inorder` each partner must lie after the previous one.
double vglprozent(std::string_view s1, std::string_view s2, bool inorder);
// True when more than 66.66 % of the letter-or-digit positions of the shorter text start a pair
// of characters that the longer text also holds.
bool vglzeichenpaare(std::string_view s1, std::string_view s2);
// False when the texts differ only in numbers (SONG 1 / SONG 2, PART II / PART III).
bool vglnummerierung(std::string_view s1, std::string_view s2);
// True when one of the non-empty words occurs in s; with `upcase` case is ignored (German rules).
bool vglignoriert(std::string_view s, const RIgnoreWords& words, bool upcase);
// Trailing tabs become blanks, then both ends are trimmed.
std::string tabtrim(std::string_view s);
// Every character is a numeral (true for an empty text).
bool nurziffern(std::string_view s);

namespace ansi {
double vglprozent(std::string_view a, std::string_view b, bool inorder);
bool vglzeichenpaare(std::string_view a, std::string_view b);
bool vglnummerierung(std::string_view a, std::string_view b);
bool vglignoriert(std::string_view s, const RIgnoreWords& words, bool upcase);
}  // namespace ansi

}  // namespace kb
