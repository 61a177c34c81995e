#pragma once

#include <cstdint>
#include <vector>

// A content fingerprint: two series of values 0..127 and the kind of content.
namespace kb {

using RAFPValArray = std::vector<std::uint8_t>;

struct RAFP {
  RAFPValArray p1;      // audio: level per quarter second; image: brightness grid
  RAFPValArray p2;      // audio: fast-change part; image: horizontal gradient grid
  char16_t typ = u' ';  // ' ' none, 'A' audio, 'I' image
  bool loaded = false;
  std::int32_t internalRefCount = 0;

  static RAFP blank() { return RAFP{}; }
  friend bool operator==(const RAFP&, const RAFP&) = default;
};

}  // namespace kb
