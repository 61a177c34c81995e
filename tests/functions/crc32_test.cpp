/*
 * Checks the project's CRC-32 routines against zlib's crc32 on random data, at lengths around the
 * 16-, 64- and 4096-byte steps and at unaligned offsets. Both crc32of and the table routine are
 * checked; the table routine is started with 0xFFFFFFFF and its result inverted. Then crc32update
 * is fed 1000-byte pieces to show that a running value chains into the whole checksum.
 */
#include "functions/duplicates/crc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <vector>

namespace kb {
namespace {

TEST(Crc32, AgreesWithZlibForEveryLengthAndAlignment) {
  std::mt19937 random(7);
  std::vector<std::uint8_t> data(70000);
  for (auto& b : data) b = static_cast<std::uint8_t>(random());
  // This is the standard CRC-32 check value for the nine ASCII digits.
  EXPECT_EQ(crc32of("123456789", 9), 0xCBF43926u);
  EXPECT_EQ(crc32of(nullptr, 0), 0u);
  for (std::size_t length : {1u, 15u, 16u, 63u, 64u, 65u, 79u, 80u, 127u, 128u, 129u, 1000u, 4095u,
                             4096u, 65536u, 69999u}) {
    for (std::size_t offset : {0u, 1u, 7u}) {
      const auto* p = data.data() + offset;
      const auto expected = static_cast<std::uint32_t>(::crc32(0, p, static_cast<uInt>(length)));
      EXPECT_EQ(crc32of(p, length), expected) << length << "/" << offset;
      EXPECT_EQ(~crc32update_tables(0xFFFFFFFFu, p, length), expected);
    }
  }
  // Continuing a running value in pieces gives the checksum of the whole.
  std::uint32_t running = 0xFFFFFFFFu;
  for (std::size_t at = 0; at < data.size(); at += 1000)
    running = crc32update(running, data.data() + at, std::min<std::size_t>(1000, data.size() - at));
  EXPECT_EQ(~running,
            static_cast<std::uint32_t>(::crc32(0, data.data(), static_cast<uInt>(data.size()))));
}

}  // namespace
}  // namespace kb
