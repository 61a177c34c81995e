#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Finds the pairs of texts whose shared-letter percentage (vglprozent without order) reaches a
// threshold without comparing every pair: that percentage is the overlap of the two texts'
// letter counts divided by the larger total, so it can only reach t % when the smaller total is
// at least t % of the larger one. Texts are sorted by their totals, each one is compared only
// with the texts in its window, and the overlap of two count tables takes a few vector steps.
namespace kb {

class TSimilarityIndex {
 public:
  // One entry per text (Windows-1252 bytes, see toansi255): its group (texts of different groups
  // never pair) and whether it takes part at all.
  struct RText {
    std::string ansi;
    std::int32_t group = 0;
    bool usable = true;
  };

  void build(const std::vector<RText>& texts);
  // The texts j > i of the same group, usable, with vglprozent(text i, text j, false) >= percent,
  // in ascending order. percent must be at least 1.
  void partners(std::int32_t i, std::int32_t percent, std::vector<std::int32_t>& out) const;

  // Letter-or-digit count of a text (the denominator of the percentage).
  std::int32_t total(std::int32_t i) const { return totals_[static_cast<std::size_t>(i)]; }

  static constexpr std::size_t countslots = 80;  // 69 letters and digits, padded to whole vectors

 private:
  std::int32_t overlap(std::int32_t a, std::int32_t b) const;

  std::vector<std::uint8_t> counts_;  // `countslots` bytes per text
  std::vector<std::int32_t> totals_;
  std::vector<bool> usable_;
  // Per group: its texts sorted by total (then by row), and the totals in the same order.
  struct RGroup {
    std::vector<std::int32_t> rows;
    std::vector<std::int32_t> totals;
  };
  std::vector<RGroup> bygroup_;
  std::vector<std::int32_t> groupindex_;  // group value -> index into bygroup_, per text
};

}  // namespace kb
