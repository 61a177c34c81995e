/*
 * Exercises TDateiIdMenge, a set of device/inode identities whose insert reports whether the
 * identity was new. The first test mixes small inodes, inodes the code calls too large to pack,
 * and extreme device numbers. It also checks absent ids that share a device or an inode with
 * stored ones. The second test inserts 60000 identities with colliding low bits to force growth
 * and long probe runs, then clears the set.
 */
#include "platform/fileidset.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>

namespace kb {
namespace {

TEST(DateiIdMenge, EachIdentityOnceWhateverItsDeviceOrInode) {
  const std::uint64_t huge = std::uint64_t{1} << 50;  // too large to pack
  struct Case {
    RDateiId id;
    bool neu;
  } const cases[] = {
      {{1, 7}, true},
      {{1, 7}, false},
      {{2, 7}, true},
      {{2, 7}, false},
      {{1, 8}, true},
      {{1, huge}, true},
      {{1, huge}, false},
      {{2, huge}, true},
      {{1, huge + 7}, true},
      {{~0ull, 0}, true},
      {{~0ull, 0}, false},
      {{0, 7}, true},
      {{1, (huge >> 2) - 1}, true},
      {{1, (huge >> 2) - 1}, false},
  };
  TDateiIdMenge menge;
  std::size_t neue = 0;
  for (const auto& c : cases) {
    EXPECT_EQ(menge.insert(c.id), c.neu) << c.id.dev << ":" << c.id.ino;
    EXPECT_TRUE(menge.contains(c.id));
    neue += c.neu ? 1 : 0;
  }
  EXPECT_EQ(menge.size(), neue);
  EXPECT_FALSE(menge.contains({3, 7}));
  EXPECT_FALSE(menge.contains({1, 9}));
  EXPECT_FALSE(menge.contains({2, huge + 7}));
}

TEST(DateiIdMenge, ManyIdentitiesAcrossGrowthThenCleared) {
  TDateiIdMenge menge;
  std::set<std::pair<std::uint64_t, std::uint64_t>> expected;
  // Inodes that collide in their low bits, on three devices, so that probing runs long.
  for (std::uint64_t i = 0; i < 60000; ++i) {
    // i % 3 cycles through devices 0..2 and (i / 3) << 20 leaves the low 20 bits zero. For
    // example, i=4 gives {1, 1<<20}. Every id is distinct, so each insert must agree with
    // std::set::emplace and return true.
    const RDateiId id{i % 3, (i / 3) << 20};
    EXPECT_EQ(menge.insert(id), expected.emplace(id.dev, id.ino).second);
  }
  EXPECT_EQ(menge.size(), expected.size());
  for (const auto& [dev, ino] : expected) {
    ASSERT_TRUE(menge.contains({dev, ino}));
    ASSERT_FALSE(menge.insert({dev, ino}));
  }
  EXPECT_FALSE(menge.contains({0, 1}));
  // After clear, {0,0} must read as absent and insert as new, so emptied slots are no longer seen
  // as occupied.
  menge.clear();
  EXPECT_EQ(menge.size(), 0u);
  EXPECT_FALSE(menge.contains({0, 0}));
  EXPECT_TRUE(menge.insert({0, 0}));
}

}  // namespace
}  // namespace kb
