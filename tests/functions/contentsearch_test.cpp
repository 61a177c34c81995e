#include "functions/duplicates/contentsearch.h"

#include <gtest/gtest.h>

#include <random>

namespace kb {
namespace {

// The pairs the comparison phase leaves out are exactly pairs the quick test refuses: random
// fingerprints of both types, of many lengths, including excerpts that pass.
TEST(ContentSearchEngine, LengthWindowKeepsEveryPairTheQuickTestCanPass) {
  std::mt19937 random(9);
  TAFPComp comp;
  std::vector<RAFP> rows;
  for (int r = 0; r < 400; ++r) {
    RAFP afp;
    afp.typ = random() % 4 == 0 ? u'I' : u'A';
    if (r % 5 == 4) {
      afp = rows[random() % rows.size()];
      const std::size_t keep = afp.p1.size() * (60 + random() % 41) / 100;
      afp.p1.resize(keep);
      afp.p2.resize(keep);
    } else {
      const std::size_t length = random() % 7 == 0 ? random() % 40 : 60 + random() % 1500;
      for (std::size_t k = 0; k < length; ++k) {
        afp.p1.push_back(static_cast<std::uint8_t>(random() % 128));
        afp.p2.push_back(static_cast<std::uint8_t>(random() % 128));
      }
    }
    afp.loaded = true;
    rows.push_back(afp);
    if (random() % 10 != 0) comp.afpload(r, afp);  // some rows stay without a fingerprint
  }
  comp.afpresize(400);
  for (int r = 0; r < 400; ++r)
    if (!comp.afpcheck(r) && random() % 2 == 0) comp.afpload(r, rows[static_cast<std::size_t>(r)]);
  TLengthIndex index;
  index.build(comp);
  std::vector<std::int32_t> candidates;
  std::size_t kept = 0;
  std::size_t passed = 0;
  for (std::int32_t r1 = 0; r1 < 400; ++r1) {
    index.candidates(comp, r1, candidates);
    ASSERT_TRUE(std::is_sorted(candidates.begin(), candidates.end()));
    kept += candidates.size();
    for (std::int32_t r2 = r1 + 1; r2 < 400; ++r2) {
      const bool listed = std::binary_search(candidates.begin(), candidates.end(), r2);
      const bool quick = comp.afpquicktest(r1, r2, 50, 50);
      passed += quick;
      ASSERT_TRUE(listed || !quick) << r1 << "/" << r2;
      if (listed) {
        ASSERT_TRUE(comp.afpcheck(r1) && comp.afpcheck(r2));
        ASSERT_EQ(comp.quickrow(r1).typ, comp.quickrow(r2).typ);
      }
    }
  }
  EXPECT_GT(passed, 20u);
  EXPECT_LT(kept, 400u * 399 / 2 / 2);  // the window leaves most pairs out
}

}  // namespace
}  // namespace kb
