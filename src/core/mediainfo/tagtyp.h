#pragma once

#include <cstdint>

namespace kb {

// The kind of tag a file carries; one byte, values fixed (they appear in stored data).
enum class RTagtyp : std::uint8_t {
  tt_unsupported = 0,
  tt_id3v1 = 1,
  tt_id3v2 = 2,
  tt_vorbis = 3,
  tt_flac = 4,
  tt_wma = 5,
  tt_midi = 6,
  tt_wav = 7,
};

}  // namespace kb
