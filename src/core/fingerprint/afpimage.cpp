#include "fingerprint/afpimage.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <stdexcept>

#include "fingerprint/afpanalysis.h"
#include "foundation/texts.h"

namespace kb {

namespace {

std::uint32_t le32(const std::uint8_t* p) {
  return p[0] | (static_cast<std::uint32_t>(p[1]) << 8) | (static_cast<std::uint32_t>(p[2]) << 16) |
         (static_cast<std::uint32_t>(p[3]) << 24);
}

// The first failed check of the bitmap header, empty when it is fine.
std::string checkbitmap(const std::uint8_t* bmp, std::size_t size) {
  if (size > TAFPImageAnalysis::bmpbuffersize) return "BMP>Buffersize";
  if (size < 2 || bmp[0] != 'B' || bmp[1] != 'M') return "BMP Header";
  // Every header field below lies in the 54-byte header; a shorter output cannot be read.
  if (size < 54) return "BMP Header";
  if (le32(bmp + 10) != 54) return "BMP Header (offset)";
  if (le32(bmp + 14) != 40) return "BMP Header (infoblocksize)";
  const std::uint32_t w = le32(bmp + 18);
  const std::uint32_t h = le32(bmp + 22);
  if (w == 0 || h == 0) return "BMP Header (h/w=0)";
  if (w != TAFPImageAnalysis::afpimagesize || h != TAFPImageAnalysis::afpimagesize)
    return "BMP Header (h/w<>afpimagesaize)";
  if ((bmp[8] | (bmp[9] << 8)) != 0) return "BMP Header (pixelformat)";
  if (le32(bmp + 30) != 0) return "BMP Header (compression)";
  // The pixel rows must be there in full, or they would be read from beyond the output.
  const std::size_t stride = (3 * w + 3) / 4 * 4;
  if (size < 54 + stride * h) return "BMP Header (size)";
  return {};
}

}  // namespace

bool TAFPImageAnalysis::CreateAfp(const std::uint8_t* bmp, std::size_t size, RAFP& AFP,
                                  std::string& lasterror) {
  const std::string failed = checkbitmap(bmp, size);
  if (!failed.empty()) {
    lasterror = "CreateAfp(img): " + failed;
    return false;
  }
  const std::size_t w = le32(bmp + 18);
  const std::size_t h = le32(bmp + 22);
  const std::size_t stride = (3 * w + 3) / 4 * 4;
  AFP.loaded = false;
  AFP.p1.assign(w * h, 0);
  AFP.p2.assign(w * h, 0);
  for (std::size_t i = 0; i < h; ++i) {  // file row i, 0 = bottom
    const std::uint8_t* row = bmp + 54 + i * stride;
    std::int32_t left = 0;
    for (std::size_t j = 0; j < w; ++j) {
      const std::uint8_t blue = row[3 * j], green = row[3 * j + 1], red = row[3 * j + 2];
      const auto g = static_cast<std::int32_t>(afpround(0.3 * red + 0.59 * green + 0.11 * blue));
      const std::int32_t d = j == 0 ? 0 : std::clamp(g - left + 128, 0, 255);
      left = g;
      const std::size_t target = (h - 1 - i) * w + j;  // grids are stored top row first
      AFP.p1[target] = static_cast<std::uint8_t>(g * 127 / 255);
      AFP.p2[target] = static_cast<std::uint8_t>(d * 127 / 255);
    }
  }
  normalizeimgafp(AFP);
  checkimgafp(AFP);
  return true;
}

void TAFPImageAnalysis::normalizeimgafp(RAFP& AFP) {
  const std::int64_t sum = std::accumulate(AFP.p1.begin(), AFP.p1.end(), std::int64_t{0});
  if (sum <= 0) return;
  auto scale = [sum](RAFPValArray& values) {
    if (values.size() < 2) return;
    const std::int64_t divisor =
        2 * afpround(static_cast<double>(sum) / static_cast<double>(values.size() - 1));
    // A dark image (brightness sum 112 or less) has no scale: the decoding fails.
    if (divisor == 0) throw std::domain_error(tr("Gleitkommadivision durch Null"));
    for (auto& v : values) {
      std::int64_t scaled = afpround(static_cast<double>(v) / static_cast<double>(divisor) * 127);
      scaled = std::min<std::int64_t>(scaled, 255);
      v = static_cast<std::uint8_t>(std::min<std::int64_t>(scaled, 127));
    }
  };
  scale(AFP.p1);
  scale(AFP.p2);
}

void TAFPImageAnalysis::checkimgafp(RAFP& AFP) {
  if (AFP.p1.empty() || AFP.p2.empty()) return;
  AFP.loaded = std::accumulate(AFP.p2.begin(), AFP.p2.end(), std::int64_t{0}) > 1000;
}

}  // namespace kb
