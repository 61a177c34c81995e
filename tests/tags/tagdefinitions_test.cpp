/*
 * Pins the tag library's text conversion between UTF-8 strings and code-page bytes, its buffer
 * helpers, and its lookup tables for ID3 genres and picture types. Each test calls the free
 * functions directly with literal inputs and compares exact bytes or strings. A change to a table
 * entry, a byte order mark or a fallback rule therefore shows up here first.
 */
#include "tags/tagdefinitions.h"

#include <gtest/gtest.h>

namespace kb {
namespace {

using Bytes = Tbytes;

TEST(Encodings, StringToBytes) {
  const std::string ae = "\xC3\x84";  // Ä
  // Page 1200 with a byte order mark gives FF FE and then little-endian units, 1201 gives FE FF
  // and big-endian units, and 65001 gives the three-byte UTF-8 mark; 1252 and 0 write no mark and
  // map Ä to the single byte C4.
  EXPECT_EQ(stringtobytes(ae, 1200, true), (Bytes{0xFF, 0xFE, 0xC4, 0x00}));
  EXPECT_EQ(stringtobytes(ae, 1201, true), (Bytes{0xFE, 0xFF, 0x00, 0xC4}));
  EXPECT_EQ(stringtobytes(ae, 65001, true), (Bytes{0xEF, 0xBB, 0xBF, 0xC3, 0x84}));
  EXPECT_EQ(stringtobytes(ae, 1252, true), (Bytes{0xC4}));
  EXPECT_EQ(stringtobytes(ae, 0, false), (Bytes{0xC4}));
  EXPECT_EQ(stringtobytes("\xE2\x82\xAC", 0, false), (Bytes{0x80}));  // €
  // A character the single-byte page lacks becomes '?', while an unknown page such as 999 yields
  // no bytes at all rather than a fallback.
  EXPECT_EQ(stringtobytes("\xE4\xB8\xAD", 0, false), (Bytes{'?'}));   // not in the page
  // Without a mark, page 1200 writes a character beyond 16 bits as a surrogate pair, 3C D8 then B5
  // DF.
  EXPECT_EQ(stringtobytes("\xF0\x9F\x8E\xB5", 1200, false), (Bytes{0x3C, 0xD8, 0xB5, 0xDF}));
  EXPECT_EQ(stringtobytes("\xC5\xA1", 1250, false), (Bytes{0x9A}));  // š through iconv
  EXPECT_EQ(stringtobytes("x", 999, false), Bytes{});                // unknown page
  EXPECT_EQ(stringtobytes("", 1200, true), Bytes{});
}

TEST(Encodings, BytesToString) {
  // With page 0 a leading mark picks the decoding; without one, bytes 41 00 42 00 are read one
  // byte per character with the zeros kept, not taken as UTF-16.
  EXPECT_EQ(bytestostring(Bytes{0xEF, 0xBB, 0xBF, 0x41}, 0), "A");
  EXPECT_EQ(bytestostring(Bytes{0x41, 0x00, 0x42, 0x00}, 0), std::string("A\0B\0", 4));
  EXPECT_EQ(bytestostring(Bytes{0xFF, 0xFE, 0x41, 0x00, 0xC4, 0x00}, 0), "A\xC3\x84");
  EXPECT_EQ(bytestostring(Bytes{0xFE, 0xFF, 0x00, 0x41}, 0), "A");
  EXPECT_EQ(bytestostring(Bytes{0x80, 0xE4}, 0), "\xE2\x82\xAC\xC3\xA4");
  EXPECT_EQ(bytestostring(Bytes{0xC3, 0x84}, 65001), "\xC3\x84");
  EXPECT_EQ(bytestostring(Bytes{0x3C, 0xD8, 0xB5, 0xDF}, 1200), "\xF0\x9F\x8E\xB5");
  EXPECT_EQ(bytestostring(Bytes{0xE8}, 1251), "\xD0\xB8");  // и
  EXPECT_EQ(bytestostring(Bytes{}, 0), "");
  // An unknown page returns an empty string instead of raw bytes.
  EXPECT_EQ(bytestostring(Bytes{0x41}, 4711), "");
  // Round trips through every page we name.
  for (int page : {1200, 1201, 1252, 65001, 1250, 28591, 28605}) {
    const std::string text =
        "Stra\xC3\x9F"
        "e";
    EXPECT_EQ(bytestostring(stringtobytes(text, page, false), page), text) << page;
  }
}

TEST(Encodings, Buffers) {
  std::uint8_t buffer[16] = {};
  std::int32_t pos = 2;
  // Writes exactly the given length at pos, so "abcde" is cut to "abc" and pos moves from 2 to 5;
  // the next call pads to 8 with '.' and moves pos from 5 to 13.
  EXPECT_TRUE(StringToBuf("abcde", buffer, sizeof buffer, pos, 3, 0));
  EXPECT_EQ(pos, 5);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer + 2), 3), "abc");
  EXPECT_TRUE(StringToBuf("abcde", buffer, sizeof buffer, pos, 8, '.'));
  EXPECT_EQ(pos, 13);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer + 5), 8), "abcde...");
  // An empty string writes nothing and leaves pos at 13, even though the length asked for is 3.
  EXPECT_TRUE(StringToBuf("", buffer, sizeof buffer, pos, 3, 0));
  EXPECT_EQ(pos, 13);
  std::int32_t negative = -1;
  EXPECT_FALSE(StringToBuf("x", buffer, sizeof buffer, negative, 1, 0));
  // Length 0 writes the whole text: 13 + 6 = 19 exceeds the 16-byte buffer, so the call fails.
  EXPECT_FALSE(StringToBuf("abcdef", buffer, sizeof buffer, pos, 0, 0));  // beyond the buffer

  EXPECT_EQ(buftostring(buffer, sizeof buffer, 2, 3, 0), "abc");
  EXPECT_EQ(buftostring(buffer, sizeof buffer, -1, 3, 0), "");
  EXPECT_EQ(buftostring(buffer, sizeof buffer, 2, 0, 0), "");
  const std::uint8_t raw[] = {'I', 'D', 0xE4};
  // Each raw byte becomes one character, so E4 turns into the two UTF-8 bytes C3 A4.
  EXPECT_EQ(buftorawstring(raw, 3, 0, 3), "ID\xC3\xA4");
  // Asking for 5 bytes from offset 1 of a 3-byte buffer yields only the 2 that exist.
  EXPECT_EQ(buftobytes(raw, 3, 1, 5), (Bytes{'D', 0xE4}));
  EXPECT_EQ(concatbytes(Bytes{1}, Bytes{2, 3}), (Bytes{1, 2, 3}));
  // The third argument is the insert position: 0 puts the byte in front, 1 puts it after the
  // single existing byte.
  EXPECT_EQ(addbyte(9, Bytes{1}, 0), (Bytes{9, 1}));
  EXPECT_EQ(addbyte(9, Bytes{1}, 1), (Bytes{1, 9}));
  EXPECT_EQ(stringtorawbytes("TIT2"), (Bytes{'T', 'I', 'T', '2'}));
}

TEST(Tables, GenresAndPictureTypes) {
  EXPECT_EQ(id3genres.size(), 148u);
  EXPECT_EQ(id3genres[0], "Blues");
  EXPECT_EQ(id3genres[17], "Rock");
  EXPECT_EQ(id3genres[67], "Psychadelic");
  EXPECT_EQ(id3genres[85], "Bebob");
  EXPECT_EQ(id3genres[118], "Rhytmic Soul");
  EXPECT_EQ(id3genres[123], "A capella");
  EXPECT_EQ(id3genres[147], "Synthpop");
  // The lookup ignores surrounding spaces and letter case; an unmatched name and empty input both
  // give 255.
  EXPECT_EQ(genreindex(" rOCK "), 17);
  EXPECT_EQ(genreindex("Polka Dub"), 255);
  EXPECT_EQ(genreindex(""), 255);
  EXPECT_EQ(genrename(148), "");
  EXPECT_EQ(covertypetext(3), "Cover (front)");
  EXPECT_EQ(covertypetext(20), "Publisher/Studio logotype");
  // Index 21 is past the last named type and falls back to "Other".
  EXPECT_EQ(covertypetext(21), "Other");
  EXPECT_EQ(defaultcovertype, 3);
}

}  // namespace
}  // namespace kb
