#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "fingerprint/afp.h"

// The image fingerprint: a 15 x 15, 24-bit bitmap (as the image decoder program writes it)
// becomes a brightness grid and a horizontal gradient grid, scaled against the mean brightness.
namespace kb {

class TAFPImageAnalysis {
 public:
  static constexpr std::int32_t afpimagesize = 15;
  static constexpr std::size_t bmpbuffersize = 10240;

  // Checks the bitmap and builds the fingerprint; false with `lasterror` for a bitmap that fails
  // a check. A very dark image cannot be scaled: std::domain_error (a failed decoding).
  static bool CreateAfp(const std::uint8_t* bmp, std::size_t size, RAFP& AFP,
                        std::string& lasterror);
  static void normalizeimgafp(RAFP& AFP);
  static void checkimgafp(RAFP& AFP);
};

}  // namespace kb
