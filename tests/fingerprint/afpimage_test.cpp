#include "fingerprint/afpimage.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace kb {
namespace {

void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k)
    b[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(v >> (8 * k));
}

// A 15 x 15, 24-bit bitmap as the image decoder writes it; gray(i, j) for file row i (0 = bottom).
std::vector<std::uint8_t> bitmap(const std::function<std::uint8_t(int, int)>& gray) {
  const std::size_t stride = 48;  // 45 bytes of pixels padded to a multiple of 4
  std::vector<std::uint8_t> b(54 + 15 * stride, 0);
  b[0] = 'B';
  b[1] = 'M';
  put32(b, 2, static_cast<std::uint32_t>(b.size()));
  put32(b, 10, 54);
  put32(b, 14, 40);
  put32(b, 18, 15);
  put32(b, 22, 15);
  b[26] = 1;
  b[28] = 24;
  for (int i = 0; i < 15; ++i)
    for (int j = 0; j < 15; ++j)
      for (int c = 0; c < 3; ++c)
        b[54 + static_cast<std::size_t>(i) * stride + static_cast<std::size_t>(3 * j + c)] =
            gray(i, j);
  return b;
}

TEST(AfpImage, BrightnessAndGradientGridsTopRowFirst) {
  // Columns get brighter to the right (17 per column); the bottom row of the file is black.
  const auto bmp =
      bitmap([](int i, int j) { return static_cast<std::uint8_t>(i == 0 ? 0 : 17 * j); });
  RAFP afp;
  std::string error;
  ASSERT_TRUE(TAFPImageAnalysis::CreateAfp(bmp.data(), bmp.size(), afp, error)) << error;
  ASSERT_EQ(afp.p1.size(), 225u);
  // Brightness 17j -> j x 127 div 15; sum 14 x 882 = 12348; divisor 2 x Round(12348 / 224) = 110.
  EXPECT_EQ(afp.p1[14], 127);         // top row, right: 118 / 110 x 127 = 136, capped
  EXPECT_EQ(afp.p1[1], 9);            // 8 / 110 x 127 = 9.2
  EXPECT_EQ(afp.p1[12], 117);         // 101 / 110 x 127 = 116.6
  EXPECT_EQ(afp.p1[14 * 15 + 5], 0);  // the file's bottom row is the grid's last row
  // Gradient: 17 + 128 = 145 -> 72 -> 83.1; the black row: 128 -> 63 -> 72.7; first column 0.
  EXPECT_EQ(afp.p2[3], 83);
  EXPECT_EQ(afp.p2[14 * 15 + 3], 73);
  EXPECT_EQ(afp.p2[15], 0);
  EXPECT_TRUE(afp.loaded);
}

TEST(AfpImage, BitmapChecks) {
  struct Case {
    std::function<void(std::vector<std::uint8_t>&)> damage;
    std::string text;
  };
  const std::vector<Case> cases = {
      {[](auto& b) { b.resize(10241); }, "BMP>Buffersize"},
      {[](auto& b) { b[1] = 'A'; }, "BMP Header"},
      {[](auto& b) { put32(b, 10, 56); }, "BMP Header (offset)"},
      {[](auto& b) { put32(b, 14, 108); }, "BMP Header (infoblocksize)"},
      {[](auto& b) { put32(b, 22, 0); }, "BMP Header (h/w=0)"},
      {[](auto& b) { put32(b, 18, 16); }, "BMP Header (h/w<>afpimagesaize)"},
      {[](auto& b) { b[8] = 1; }, "BMP Header (pixelformat)"},
      {[](auto& b) { put32(b, 30, 1); }, "BMP Header (compression)"},
      {[](auto& b) { b.resize(54 + 14 * 48); }, "BMP Header (size)"},
      {[](auto& b) { b.resize(20); }, "BMP Header"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto bmp = bitmap([](int, int j) { return static_cast<std::uint8_t>(17 * j); });
    c.damage(bmp);
    RAFP afp;
    std::string error;
    EXPECT_FALSE(TAFPImageAnalysis::CreateAfp(bmp.data(), bmp.size(), afp, error));
    EXPECT_EQ(error, "CreateAfp(img): " + c.text);
  }
}

TEST(AfpImage, FlatAndDarkImages) {
  // A black image has brightness sum 0 and is left unscaled.
  RAFP afp;
  std::string error;
  const auto black = bitmap([](int, int) { return std::uint8_t{0}; });
  ASSERT_TRUE(TAFPImageAnalysis::CreateAfp(black.data(), black.size(), afp, error));
  EXPECT_EQ(afp.p1, RAFPValArray(225, 0));
  // A nearly black image (brightness sum 100) has no scale: the decoding fails.
  const auto dark =
      bitmap([](int i, int j) { return static_cast<std::uint8_t>(i == 7 && j == 7 ? 201 : 0); });
  EXPECT_THROW(TAFPImageAnalysis::CreateAfp(dark.data(), dark.size(), afp, error),
               std::domain_error);
  // The detail test on its own: a gradient sum of 1,000 is not enough.
  RAFP flat;
  flat.p1 = RAFPValArray(225, 50);
  flat.p2 = RAFPValArray(225, 0);
  flat.p2[0] = 250;
  flat.p2[1] = 250;
  flat.p2[2] = 250;
  flat.p2[3] = 250;
  TAFPImageAnalysis::checkimgafp(flat);
  EXPECT_FALSE(flat.loaded);
  flat.p2[4] = 1;
  TAFPImageAnalysis::checkimgafp(flat);
  EXPECT_TRUE(flat.loaded);
}

}  // namespace
}  // namespace kb
