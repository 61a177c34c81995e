#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/testsupport.h"

// Byte builders for the tag containers the tag tests make: ASF header objects and FLAC metadata
// blocks with their Vorbis comments.
namespace kb::test::tagbytes {

using Bytes = std::string;
using test::le16;
using test::le32;

inline Bytes le64(std::uint64_t v) {
  return le32(static_cast<std::uint32_t>(v)) + le32(static_cast<std::uint32_t>(v >> 32));
}
inline Bytes guid(std::initializer_list<int> bytes) {
  Bytes g;
  for (int b : bytes) g += static_cast<char>(b);
  return g;
}
// An ASF text: UTF-16LE of ASCII with its terminating zero.
inline Bytes utf16(const std::string& ascii) {
  Bytes out;
  for (char c : ascii) out += Bytes{c, 0};
  return out + Bytes(2, '\0');
}
// An ASF object: its id, its 64-bit size and the body.
inline Bytes object(const Bytes& id, const Bytes& body) {
  return id + le64(24 + body.size()) + body;
}

// A FLAC metadata block with its 24-bit length.
inline Bytes block(int type, const Bytes& data, bool last = false) {
  const auto n = data.size();
  return Bytes{static_cast<char>(type | (last ? 0x80 : 0)), static_cast<char>(n >> 16),
               static_cast<char>(n >> 8), static_cast<char>(n)} +
         data;
}
// A Vorbis comment block's body with the vendor "vendor".
inline Bytes comments(const std::vector<std::string>& entries) {
  Bytes c = le32(6) + "vendor" + le32(static_cast<std::uint32_t>(entries.size()));
  for (const auto& e : entries) c += le32(static_cast<std::uint32_t>(e.size())) + e;
  return c;
}

}  // namespace kb::test::tagbytes
