#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "functions/duplicates/similarity.h"
#include "functions/duplicates/similarsearch.h"
#include "functions/searchfixture.h"

namespace kb {
namespace {

using test::Partition;

// Names that are alike only as neighbours of a chain: windows of 12 letters moved on by 3, so
// that neighbours share 9 letters (75 %) and their pairs of letters, the next but one only 6.
// The second chain runs backwards: the same letters, but no pair of letters in common with the
// first. The file list holds each chain's ends first, so that the links of the middle come
// last and find their files in two groups already.
class StableGroups : public test::TSearchFixture {
 protected:
  static constexpr std::string_view letters = "ABCDEFGHJKLMNOPQRSTUWYZ";  // no Roman numerals
  static std::string window(int k, bool backwards) {
    std::string text(letters.substr(static_cast<std::size_t>(3 * k), 12));
    if (backwards) text.assign(text.rbegin(), text.rend());
    return text;
  }
  // Rows: W0 W3 W1 W2 of each chain, so (W0,W1) and (W3,W2) open groups before (W1,W2) links them.
  Partition maketree() {
    Partition expected;
    for (const bool backwards : {false, true}) {
      std::set<std::string> chain;
      for (const int k : {0, 3, 1, 2})
        chain.insert(file(std::string(backwards ? "b/" : "f/") + window(k, backwards) + ".mp3",
                          std::string(2000, 'x')));
      expected.insert(chain);
    }
    return expected;
  }
  Partition search(int threads) {
    RAehnlichOptionen options;
    options.prozent = 75;
    options.tagsverwenden = false;
    options.mingroessekb = 1;
    options.woerter = RIgnoreWords{};
    options.threads = threads;
    return run([&](RSuchHooks hooks) {
      return similarsearch().start(options, std::move(hooks), false, nullptr);
    });
  }
};

TEST_F(StableGroups, TheTreeIsAChainOfNeighbours) {
  for (const bool backwards : {false, true})
    for (int a = 0; a < 4; ++a)
      for (int b = a + 1; b < 4; ++b) {
        const std::string s = window(a, backwards);
        const std::string t = window(b, backwards);
        const bool alike =
            vglprozent(s, t, false) >= 75 && vglzeichenpaare(s, t) && vglnummerierung(s, t);
        EXPECT_EQ(alike, b == a + 1) << s << " " << t;
        EXPECT_FALSE(vglzeichenpaare(s, window(b, !backwards)) &&
                     vglprozent(s, window(b, !backwards), false) >= 75)
            << s;
      }
}

TEST_F(StableGroups, EveryRunFindsTheConnectedSets) {
  const Partition expected = maketree();
  EXPECT_EQ(search(1), expected);
  for (int run = 0; run < 8; ++run) EXPECT_EQ(search(4), expected) << "run " << run;
}

}  // namespace
}  // namespace kb
