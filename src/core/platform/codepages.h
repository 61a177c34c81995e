#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Text encodings of tags: Windows-1252 (the "system ANSI code page" of the tag formats, with '?'
// for characters it cannot hold), UTF-16 in both byte orders and UTF-8 are our own code; the
// other Windows code pages 1250-1258 and the ISO 8859 pages 28591-28605 go through iconv.
namespace kb {

using Tbytes = std::vector<std::uint8_t>;

namespace codepage {
inline constexpr int ansi = 0;
inline constexpr int utf16le = 1200;
inline constexpr int utf16be = 1201;
inline constexpr int windows1252 = 1252;
inline constexpr int utf8 = 65001;
}  // namespace codepage

// UTF-8 text to bytes of a code page; nothing for an unknown page.
std::optional<Tbytes> encodecodepage(std::string_view text, int codepage);
// Bytes of a code page to UTF-8 text; nothing for an unknown page or undecodable input.
std::optional<std::string> decodecodepage(const std::uint8_t* bytes, std::size_t count,
                                          int codepage);

// The code points of a UTF-8 text (invalid bytes become U+FFFD).
std::u32string utf8tocodepoints(std::string_view text);
std::string codepointstoutf8(std::u32string_view codepoints);

}  // namespace kb
