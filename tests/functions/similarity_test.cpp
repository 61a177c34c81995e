#include "functions/duplicates/similarity.h"

#include <gtest/gtest.h>

namespace kb {
namespace {

TEST(Similarity, PercentCountsSharedLettersAgainstTheRicherText) {
  struct Case {
    const char* a;
    const char* b;
    bool inorder;
    double percent;
  };
  const Case cases[] = {
      {"ABBA", "ABBA", false, 100},     {"ABC", "CBA", false, 100},
      {"ABC", "CBA", true, 100.0 / 3},   // after C only nothing is left to the right
      {"AAB", "AB", false, 200.0 / 3},   // a partner is used once
      {"Abc", "ABC", false, 100.0 / 3},  // case counts
      {"A-B C!", "ABC", false, 100},     // only letters and digits count
      {"ÄÖÜß", "äöüß", false, 25},      {"", "ABC", false, 0},
      {"---", "...", false, 0},         {"ARTIST SONG", "ARTIST SONG (LIVE)", false, 1000.0 / 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_DOUBLE_EQ(vglprozent(c.a, c.b, c.inorder), c.percent);
    EXPECT_DOUBLE_EQ(vglprozent(c.b, c.a, c.inorder), c.percent);
  }
}

TEST(Similarity, CharacterPairs) {
  struct Case {
    const char* a;
    const char* b;
    bool similar;
  };
  const Case cases[] = {
      {"ABCDEF", "ABCDEF", true},
      {"ABCDEF", "FEDCBA", false},  // the same letters, no pair in common
      {"ABCDEF", "XABCDEFY", true},
      {"AB", "AB", true},      // two positions, one pair: 1 of 1
      {"ABC", "ABD", false},   // 1 of 2 pairs
      {"ABCD", "ABCX", true},  // 2 of 3 pairs are 66.67 %
      {"ABAB", "AB", true},    // the longer text is searched for the pairs of the shorter
      {"A", "A", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(vglzeichenpaare(c.a, c.b), c.similar);
    EXPECT_EQ(vglzeichenpaare(c.b, c.a), c.similar);
  }
}

TEST(Similarity, NumberingTellsNumberedPartsApart) {
  struct Case {
    const char* a;
    const char* b;
    bool different;  // true: not merely a different number
  };
  const Case cases[] = {
      {"SONG 1", "SONG 2", false},
      {"SONG 9", "SONG 10", false},
      {"PART II", "PART III", false},
      {"PART IV", "PART V", false},
      {"TRACK 01 - INTRO", "TRACK 02 - INTRO", false},
      {"SONG A", "SONG B", true},
      {"SONG", "SONG", true},  // equal texts
      {"SONG 1", "SONG 1", true},
      {"ARTIST - TITLE", "ARTIST - TITLE (LIVE)", true},
      {"SONG 1", "OTHER 1", true},
      {"1", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(vglnummerierung(c.a, c.b), c.different);
    EXPECT_EQ(vglnummerierung(c.b, c.a), c.different);
  }
}

TEST(Similarity, IgnoredWordsTabTrimAndNumerals) {
  RIgnoreWords words{"Various", "", "Track"};
  EXPECT_TRUE(vglignoriert("VARIOUS ARTISTS - X", words, true));
  EXPECT_FALSE(vglignoriert("VARIOUS ARTISTS - X", words, false));
  EXPECT_TRUE(vglignoriert("my track 01", words, true));
  EXPECT_FALSE(vglignoriert("SONG", words, true));  // the empty word matches nothing
  EXPECT_TRUE(vglignoriert("ÄRGER ÜBER", RIgnoreWords{"über"}, true));

  EXPECT_EQ(tabtrim("\t A B\t\t"), "A B");
  EXPECT_EQ(tabtrim("\t\t"), "");
  EXPECT_TRUE(nurziffern(""));
  EXPECT_TRUE(nurziffern("2024XIV"));
  EXPECT_FALSE(nurziffern("12a"));
  EXPECT_FALSE(nurziffern("1 2"));
}

TEST(Similarity, TextsAreCutAfter255Characters) {
  const std::string longer = std::string(255, 'A') + "BBBB";
  EXPECT_DOUBLE_EQ(vglprozent(longer, std::string(255, 'A'), false), 100);
  EXPECT_EQ(toansi255("ÄÖÜ").size(), 3u);
  EXPECT_EQ(toansi255(std::string(300, 'x')).size(), 255u);
  EXPECT_EQ(toansi255("日本"), "??");
}

}  // namespace
}  // namespace kb
