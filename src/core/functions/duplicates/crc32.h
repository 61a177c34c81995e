#pragma once

#include <cstddef>
#include <cstdint>

// The standard CRC-32 (ISO-HDLC: reflected polynomial 0xEDB88320, as zlib and PKZIP compute it).
// Carry-less multiplication folding where the processor has it, slice-by-16 tables elsewhere.
namespace kb {

// Continues a running CRC register (start with 0xFFFFFFFF, invert at the end).
std::uint32_t crc32update(std::uint32_t crc, const void* data, std::size_t length);
// The finished checksum of one buffer.
inline std::uint32_t crc32of(const void* data, std::size_t length) {
  return ~crc32update(0xFFFFFFFFu, data, length);
}
// The same without the folding path (the reference the fast path is checked against).
std::uint32_t crc32update_tables(std::uint32_t crc, const void* data, std::size_t length);
bool crc32hasfolding();

}  // namespace kb
