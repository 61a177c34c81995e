/*
 * Packs 7-bit values into bytes after a two-byte little-endian count, and unpacks them; each
 * value's top bit is dropped.
 */
#include "fingerprint/bitstream7.h"

#include <stdexcept>
#include <string>

namespace kb {

std::vector<std::uint8_t> TBitStream7::Encode(const std::vector<std::uint8_t>& RawData) {
  if (RawData.size() > maxvalues)
    throw std::length_error("TBitStream7 Encode() max " + std::to_string(maxvalues));
  // Example: 3 values need 21 bits, so (21 + 7) / 8 = 3 data bytes, 5 bytes in all.
  std::vector<std::uint8_t> out(DataOffset + (7 * RawData.size() + 7) / 8, 0);
  out[0] = static_cast<std::uint8_t>(RawData.size() & 0xFF);
  out[1] = static_cast<std::uint8_t>(RawData.size() >> 8);
  std::size_t bit = 0;
  for (const std::uint8_t value : RawData) {
    const unsigned v = value & 0x7Fu;
    // Seven bits land in at most two neighbouring bytes.
    const std::size_t byte = DataOffset + bit / 8;
    const unsigned shift = bit % 8;
    out[byte] |= static_cast<std::uint8_t>(v << shift);
    // With shift 0 or 1 the seven bits fit in one byte. At bit 14 (shift 6), two bits go here and
    // five into the next byte.
    if (shift > 1) out[byte + 1] |= static_cast<std::uint8_t>(v >> (8 - shift));
    bit += 7;
  }
  return out;
}

std::vector<std::uint8_t> TBitStream7::Decode(const std::uint8_t* EncData, std::size_t size) {
  std::vector<std::uint8_t> values;
  if (size < DataOffset) return values;
  const std::size_t count = EncData[0] | (static_cast<std::size_t>(EncData[1]) << 8);
  // Only whole 7-bit values count, so while the index is below available, no read goes past size.
  const std::size_t available = (size - DataOffset) * 8 / 7;
  values.reserve(count < available ? count : available);
  for (std::size_t k = 0, bit = 0; k < count && k < available; ++k, bit += 7) {
    const std::size_t byte = DataOffset + bit / 8;
    const unsigned shift = bit % 8;
    unsigned v = EncData[byte] >> shift;
    if (shift > 1) v |= static_cast<unsigned>(EncData[byte + 1]) << (8 - shift);
    values.push_back(static_cast<std::uint8_t>(v & 0x7F));
  }
  return values;
}

}  // namespace kb
