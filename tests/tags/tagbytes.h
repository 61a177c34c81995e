#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/testsupport.h"

// Byte builders for the tag containers the tag tests make: ID3v2 tags and frames, ASF header
// objects and FLAC metadata blocks with their Vorbis comments.
namespace kb::test::tagbytes {

using Bytes = std::string;
using test::le16;
using test::le32;

// ID3v2's synch-safe number: seven bits a byte.
inline Bytes synchsafe(std::size_t n) {
  return {static_cast<char>((n >> 21) & 0x7F), static_cast<char>((n >> 14) & 0x7F),
          static_cast<char>((n >> 7) & 0x7F), static_cast<char>(n & 0x7F)};
}
// A frame of a 2.3 tag (plain size) or a 2.4 tag (synch-safe size).
inline Bytes frame(int version, const std::string& id, const Bytes& payload) {
  const auto n = payload.size();
  const Bytes size = version == 4 ? synchsafe(n)
                                  : Bytes{static_cast<char>(n >> 24), static_cast<char>(n >> 16),
                                          static_cast<char>(n >> 8), static_cast<char>(n)};
  return id + size + Bytes(2, '\0') + payload;
}
// An ID3v2 tag header of `version` with `flags` around `body`.
inline Bytes id3(int version, const Bytes& body, std::uint8_t flags = 0) {
  Bytes h = "ID3";
  h += {static_cast<char>(version), 0, static_cast<char>(flags)};
  return h + synchsafe(body.size()) + body;
}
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
