#pragma once

#include <cstdint>
#include <vector>

// Packs values of 7 bits each into a continuous bit stream, least significant bit first, after
// a 16-bit little-endian value count.
namespace kb {

class TBitStream7 {
 public:
  static constexpr std::size_t DataOffset = 2;
  static constexpr std::size_t maxvalues = 65535;

  // More than 65,535 values: std::length_error "TBitStream7 Encode() max 65535".
  static std::vector<std::uint8_t> Encode(const std::vector<std::uint8_t>& RawData);
  // The values the input holds; a count beyond the input's bits yields only the complete values.
  static std::vector<std::uint8_t> Decode(const std::uint8_t* EncData, std::size_t size);
  static std::vector<std::uint8_t> Decode(const std::vector<std::uint8_t>& EncData) {
    return Decode(EncData.data(), EncData.size());
  }
};

}  // namespace kb
