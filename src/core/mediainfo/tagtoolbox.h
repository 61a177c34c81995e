#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "mediainfo/tagtyp.h"

// Small routines the tag and media readers share: byte-order conversions, the tag description,
// text cleaning and the playing-time text.
namespace kb {

// Big-endian 32 bits with the top bit cleared (never negative).
constexpr std::int32_t be4toint(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2,
                                std::uint8_t b3) {
  return static_cast<std::int32_t>(((static_cast<std::uint32_t>(b0) << 24) |
                                    (static_cast<std::uint32_t>(b1) << 16) |
                                    (static_cast<std::uint32_t>(b2) << 8) | b3) &
                                   0x7FFFFFFFu);
}
constexpr std::array<std::uint8_t, 4> inttobe4(std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
          static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}
constexpr std::uint16_t be2toint(std::uint8_t b0, std::uint8_t b1) {
  return static_cast<std::uint16_t>((b0 << 8) | b1);
}
// Seven bits per byte, most significant first (ID3v2 sizes).
constexpr std::int32_t synchsafetoint(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2,
                                      std::uint8_t b3) {
  return ((b0 & 0x7F) << 21) | ((b1 & 0x7F) << 14) | ((b2 & 0x7F) << 7) | (b3 & 0x7F);
}
constexpr std::array<std::uint8_t, 4> inttosynchsafe(std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  return {static_cast<std::uint8_t>((v >> 21) & 0x7F), static_cast<std::uint8_t>((v >> 14) & 0x7F),
          static_cast<std::uint8_t>((v >> 7) & 0x7F), static_cast<std::uint8_t>(v & 0x7F)};
}

// "ID3v2.3 (2,50 kB)": tag kind, version and size as the tag editor shows them.
std::string tagtyptext(RTagtyp tagtyp, std::uint8_t tagvers, std::int32_t tagsize);
// Drops control characters (keeping CR and LF on request) and trims.
std::string cleantagtext(std::string_view text, bool keeplinebreaks);
// Playing time "mm:ss" of whole seconds, rounded half to even.
std::string secondstotime(double seconds);

}  // namespace kb
