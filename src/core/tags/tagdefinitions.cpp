/*
 * Shared tables and byte/text helpers for the tag readers and writers. It holds the ID3v1 genre
 * list, indexed by the genre byte, and the picture-type names, plus conversions between text and
 * bytes in a given codepage. Bounded copies between text and fixed-size buffers take a buffer, its
 * size, an offset and a length, and clip or refuse instead of going past the end, so the fixed
 * field layouts of tag blocks can be read and filled with them. Decoding sniffs a byte order mark
 * when no codepage is given, and encoding can put one in front. The raw variants map each byte to
 * the code point of the same value and back, with no codepage.
 */
#include "tags/tagdefinitions.h"

#include <algorithm>

#include "foundation/texts.h"

namespace kb {

// The ID3v1 genre names in standard order; a genre byte is the index into this table, so byte 17
// is "Rock".
const std::array<std::string_view, genrecount> id3genres = {"Blues",
                                                            "Classic Rock",
                                                            "Country",
                                                            "Dance",
                                                            "Disco",
                                                            "Funk",
                                                            "Grunge",
                                                            "Hip-Hop",
                                                            "Jazz",
                                                            "Metal",
                                                            "New Age",
                                                            "Oldies",
                                                            "Other",
                                                            "Pop",
                                                            "R&B",
                                                            "Rap",
                                                            "Reggae",
                                                            "Rock",
                                                            "Techno",
                                                            "Industrial",
                                                            "Alternative",
                                                            "Ska",
                                                            "Death Metal",
                                                            "Pranks",
                                                            "Soundtrack",
                                                            "Euro-Techno",
                                                            "Ambient",
                                                            "Trip-Hop",
                                                            "Vocal",
                                                            "Jazz+Funk",
                                                            "Fusion",
                                                            "Trance",
                                                            "Classical",
                                                            "Instrumental",
                                                            "Acid",
                                                            "House",
                                                            "Game",
                                                            "Sound Clip",
                                                            "Gospel",
                                                            "Noise",
                                                            "AlternRock",
                                                            "Bass",
                                                            "Soul",
                                                            "Punk",
                                                            "Space",
                                                            "Meditative",
                                                            "Instrumental Pop",
                                                            "Instrumental Rock",
                                                            "Ethnic",
                                                            "Gothic",
                                                            "Darkwave",
                                                            "Techno-Industrial",
                                                            "Electronic",
                                                            "Pop-Folk",
                                                            "Eurodance",
                                                            "Dream",
                                                            "Southern Rock",
                                                            "Comedy",
                                                            "Cult",
                                                            "Gangsta",
                                                            "Top 40",
                                                            "Christian Rap",
                                                            "Pop/Funk",
                                                            "Jungle",
                                                            "Native American",
                                                            "Cabaret",
                                                            "New Wave",
                                                            "Psychadelic",
                                                            "Rave",
                                                            "Showtunes",
                                                            "Trailer",
                                                            "Lo-Fi",
                                                            "Tribal",
                                                            "Acid Punk",
                                                            "Acid Jazz",
                                                            "Polka",
                                                            "Retro",
                                                            "Musical",
                                                            "Rock & Roll",
                                                            "Hard Rock",
                                                            "Folk",
                                                            "Folk-Rock",
                                                            "National Folk",
                                                            "Swing",
                                                            "Fast Fusion",
                                                            "Bebob",
                                                            "Latin",
                                                            "Revival",
                                                            "Celtic",
                                                            "Bluegrass",
                                                            "Avantgarde",
                                                            "Gothic Rock",
                                                            "Progressive Rock",
                                                            "Psychedelic Rock",
                                                            "Symphonic Rock",
                                                            "Slow Rock",
                                                            "Big Band",
                                                            "Chorus",
                                                            "Easy Listening",
                                                            "Acoustic",
                                                            "Humour",
                                                            "Speech",
                                                            "Chanson",
                                                            "Opera",
                                                            "Chamber Music",
                                                            "Sonata",
                                                            "Symphony",
                                                            "Booty Bass",
                                                            "Primus",
                                                            "Porn Groove",
                                                            "Satire",
                                                            "Slow Jam",
                                                            "Club",
                                                            "Tango",
                                                            "Samba",
                                                            "Folklore",
                                                            "Ballad",
                                                            "Power Ballad",
                                                            "Rhytmic Soul",
                                                            "Freestyle",
                                                            "Duet",
                                                            "Punk Rock",
                                                            "Drum Solo",
                                                            "A capella",
                                                            "Euro-House",
                                                            "Dance Hall",
                                                            "Goa",
                                                            "Drum & Bass",
                                                            "Club-House",
                                                            "Hardcore",
                                                            "Terror",
                                                            "Indie",
                                                            "BritPop",
                                                            "Negerpunk",
                                                            "Polsk Punk",
                                                            "Beat",
                                                            "Christian Gangsta Rap",
                                                            "Heavy Metal",
                                                            "Black Metal",
                                                            "Crossover",
                                                            "Contemporary Christian",
                                                            "Christian Rock",
                                                            "Merengue",
                                                            "Salsa",
                                                            "Thrash Metal",
                                                            "Anime",
                                                            "JPop",
                                                            "Synthpop"};

// Names of the 21 ID3v2 picture types, indexed by the type byte of a picture frame, so 3 is the
// front cover.
const std::array<std::string_view, 21> covertypetexts = {"Other",
                                                         "32x32 pixels 'file icon' (PNG only)",
                                                         "Other file icon",
                                                         "Cover (front)",
                                                         "Cover (back)",
                                                         "Leaflet page",
                                                         "Media (e.g. label side of CD)",
                                                         "Lead artist/lead performer/soloist",
                                                         "Artist/performer",
                                                         "Conductor",
                                                         "Band/Orchestra",
                                                         "Composer",
                                                         "Lyricist/text writer",
                                                         "Recording Location",
                                                         "During recording",
                                                         "During performance",
                                                         "Movie/video screen capture",
                                                         "A bright coloured fish",
                                                         "Illustration",
                                                         "Band/artist logotype",
                                                         "Publisher/Studio logotype"};

// Compares without regard to case after trimming both sides, so " rock " and "ROCK" both give 17;
// empty or unknown names give 255, the ID3v1 value for no genre. The table is searched in order
// and the first match wins.
std::uint8_t genreindex(std::string_view name) {
  const std::string wanted = uppercaseascii(trim(name));
  if (wanted.empty()) return 255;
  for (std::size_t i = 0; i < id3genres.size(); ++i)
    if (uppercaseascii(trim(id3genres[i])) == wanted) return static_cast<std::uint8_t>(i);
  return 255;
}

// Reverse of genreindex; an index outside 0 to genrecount - 1, such as 255 from an unset block,
// gives an empty string.
std::string genrename(int index) {
  if (index < 0 || index >= static_cast<int>(genrecount)) return std::string();
  return std::string(id3genres[static_cast<std::size_t>(index)]);
}

// Types outside 0 to 20 fall back to the text of type 0 instead of failing.
std::string covertypetext(int covertype) {
  if (covertype < 0 || covertype > 20) return std::string(covertypetexts[0]);
  return std::string(covertypetexts[static_cast<std::size_t>(covertype)]);
}

// Empty text and text the codepage cannot encode both give an empty result, so a caller cannot
// tell them apart by the result alone.
Tbytes stringtobytes(std::string_view text, int codepage, bool withbom) {
  if (text.empty()) return {};
  auto encoded = encodecodepage(text, codepage);
  if (!encoded) return {};
  // With withbom, UTF-16 LE gets FF FE, UTF-16 BE gets FE FF and UTF-8 gets EF BB BF in front; any
  // other codepage gets no mark.
  if (withbom) {
    Tbytes bom;
    if (codepage == codepage::utf16le) bom = {0xFF, 0xFE};
    if (codepage == codepage::utf16be) bom = {0xFE, 0xFF};
    if (codepage == codepage::utf8) bom = {0xEF, 0xBB, 0xBF};
    encoded->insert(encoded->begin(), bom.begin(), bom.end());
  }
  return *encoded;
}

std::string bytestostring(const std::uint8_t* bytes, std::size_t count, int codepage) {
  if (count == 0) return std::string();
  std::optional<std::string> text;
  // A codepage of 1 or more is used as given, and any mark at the start is decoded as part of the
  // text. Below 1, the first bytes decide: the UTF-8 mark is checked first, then the two UTF-16
  // marks; a found mark is stripped and sets the encoding, so FF FE 41 00 decodes to "A". Bytes
  // without a mark are read as ANSI.
  if (codepage >= 1) {
    text = decodecodepage(bytes, count, codepage);
  } else if (count >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    text = decodecodepage(bytes + 3, count - 3, codepage::utf8);
  } else if (count >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    text = decodecodepage(bytes + 2, count - 2, codepage::utf16le);
  } else if (count >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
    text = decodecodepage(bytes + 2, count - 2, codepage::utf16be);
  } else {
    text = decodecodepage(bytes, count, codepage::ansi);
  }
  // A failed decode gives an empty string, the same as zero bytes.
  return text ? *text : std::string();
}

// Same rules applied to a whole byte vector.
std::string bytestostring(const Tbytes& bytes, int codepage) {
  return bytestostring(bytes.data(), bytes.size(), codepage);
}

// Writes bytes at position and advances it by the number written. A count of zero or less writes
// exactly the bytes; a positive count writes that many, cutting longer input or padding with fill,
// so "ABC" with count 5 and fill 0 writes A B C 0 0 and moves position by 5.
bool BytesToBuf(const Tbytes& bytes, std::uint8_t* buffer, std::size_t buffersize,
                std::int32_t& position, std::int32_t count, std::uint8_t fill) {
  if (position < 0) return false;
  // Empty input writes nothing and leaves position where it was, even when count is positive; a
  // fixed buffer field then keeps its old bytes.
  if (bytes.empty()) return true;
  const auto n = count <= 0 ? static_cast<std::int32_t>(bytes.size()) : count;
  // The whole range is checked first, so a write that would pass buffersize changes neither the
  // buffer nor position.
  if (static_cast<std::size_t>(position) + static_cast<std::size_t>(n) > buffersize) return false;
  for (std::int32_t i = 0; i < n; ++i)
    buffer[position + i] =
        static_cast<std::size_t>(i) < bytes.size() ? bytes[static_cast<std::size_t>(i)] : fill;
  position += n;
  return true;
}

// Same contract as BytesToBuf once the text is encoded as ANSI; text that cannot be encoded gives
// false with nothing written and position unchanged.
bool StringToBuf(std::string_view text, std::uint8_t* buffer, std::size_t buffersize,
                 std::int32_t& position, std::int32_t count, std::uint8_t fill) {
  if (position < 0) return false;
  if (text.empty()) return true;
  const auto encoded = encodecodepage(text, codepage::ansi);
  if (!encoded) return false;
  return BytesToBuf(*encoded, buffer, buffersize, position, count, fill);
}

// Decodes length bytes at offset, clipped to the end of the buffer: with 128 bytes, offset 120 and
// length 30, only bytes 120 to 127 are decoded. A negative offset, a length of zero or less, or an
// offset at or past the end gives an empty string.
std::string buftostring(const std::uint8_t* buffer, std::size_t buffersize, std::int32_t offset,
                        std::int32_t length, int codepage) {
  if (offset < 0 || length <= 0 || static_cast<std::size_t>(offset) >= buffersize)
    return std::string();
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(length),
                                              buffersize - static_cast<std::size_t>(offset));
  return bytestostring(buffer + offset, n, codepage);
}

// Same bounds and clipping as buftostring, but with no codepage: byte E9 becomes code point U+00E9
// and then its two UTF-8 bytes C3 A9.
std::string buftorawstring(const std::uint8_t* buffer, std::size_t buffersize, std::int32_t offset,
                           std::int32_t length) {
  if (offset < 0 || length <= 0 || static_cast<std::size_t>(offset) >= buffersize)
    return std::string();
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(length),
                                              buffersize - static_cast<std::size_t>(offset));
  // Each byte is the character with the same code.
  std::u32string points(buffer + offset, buffer + offset + n);
  return codepointstoutf8(points);
}

// Same bounds and clipping, returning a copy of the bytes unchanged.
Tbytes buftobytes(const std::uint8_t* buffer, std::size_t buffersize, std::int32_t offset,
                  std::int32_t length) {
  if (offset < 0 || length <= 0 || static_cast<std::size_t>(offset) >= buffersize) return {};
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(length),
                                              buffersize - static_cast<std::size_t>(offset));
  return Tbytes(buffer + offset, buffer + offset + n);
}

// A new vector holding a followed by b; neither input is changed.
Tbytes concatbytes(const Tbytes& a, const Tbytes& b) {
  Tbytes result = a;
  result.insert(result.end(), b.begin(), b.end());
  return result;
}

// A where of 0 puts value in front; any other where appends it; the input vector is left as it
// was.
Tbytes addbyte(std::uint8_t value, const Tbytes& bytes, int where) {
  Tbytes result = bytes;
  if (where == 0)
    result.insert(result.begin(), value);
  else
    result.push_back(value);
  return result;
}

// Reverse of buftorawstring: each code point of the UTF-8 text becomes one byte, and code points
// above 255 keep only their low 8 bits, so U+20AC becomes AC.
Tbytes stringtorawbytes(std::string_view text) {
  Tbytes result;
  for (const char32_t c : utf8tocodepoints(text)) result.push_back(static_cast<std::uint8_t>(c));
  return result;
}

}  // namespace kb
