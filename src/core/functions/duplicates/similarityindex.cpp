/*
 * Builds, per text, a table counting how often each letter or digit occurs, and uses it to find
 * pairs of texts that share enough letters. `build` fills the count tables and totals, leaves out
 * texts that are not usable or have no letters or digits, and sorts each group's rows by total.
 * `partners` then looks only at the slice of the text's group whose totals can still reach the
 * threshold, and computes `overlap` for each candidate in that slice. `build` must run before
 * `partners`, and every query reads the tables it produced.
 */
#include "functions/duplicates/similarityindex.h"

#include <algorithm>
#include <array>
#include <map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "functions/duplicates/similarity.h"

namespace kb {

namespace {

constexpr std::uint8_t noslot = 0xFF;

// Byte value -> its slot in a count table, for the letters and digits.
const std::array<std::uint8_t, 256>& slotof() {
  // Built once, on first use: each letter or digit gets the next free slot in ascending byte
  // order, so '0' takes slot 0, and every other byte maps to `noslot`.
  static const std::array<std::uint8_t, 256> table = [] {
    std::array<std::uint8_t, 256> t{};
    t.fill(noslot);
    std::uint8_t next = 0;
    for (int c = 0; c < 256; ++c)
      if (isletterordigit1252(static_cast<unsigned char>(c)))
        t[static_cast<std::size_t>(c)] = next++;
    return t;
  }();
  return table;
}

// The SSE loop in `overlap` reads 16 slots at a time, so the slot count must fill whole vectors.
static_assert(TSimilarityIndex::countslots % 16 == 0);

}  // namespace

void TSimilarityIndex::build(const std::vector<RText>& texts) {
  const std::size_t n = texts.size();
  counts_.assign(n * countslots, 0);
  totals_.assign(n, 0);
  usable_.assign(n, false);
  groupindex_.assign(n, -1);
  bygroup_.clear();
  std::map<std::int32_t, std::int32_t> groupnumbers;
  const auto& slot = slotof();
  for (std::size_t i = 0; i < n; ++i) {
    const RText& text = texts[i];
    std::uint8_t* counts = counts_.data() + i * countslots;
    std::int32_t total = 0;
    // Only the first 255 bytes count, so no slot can exceed 255 and overflow its uint8_t counter.
    for (const char c : std::string_view(text.ansi).substr(0, 255)) {
      const std::uint8_t s = slot[static_cast<unsigned char>(c)];
      if (s == noslot) continue;
      ++counts[s];
      ++total;
    }
    totals_[i] = total;
    // A text with no letters or digits has a total of 0, which would make the percentage's
    // denominator 0, so it never pairs.
    usable_[i] = text.usable && total > 0;
    if (!usable_[i]) continue;
    // Each group value gets a dense index into `bygroup_`, in the order the groups first appear.
    const auto [it, inserted] =
        groupnumbers.emplace(text.group, static_cast<std::int32_t>(bygroup_.size()));
    if (inserted) bygroup_.emplace_back();
    groupindex_[i] = it->second;
    bygroup_[static_cast<std::size_t>(it->second)].rows.push_back(static_cast<std::int32_t>(i));
  }
  for (RGroup& group : bygroup_) {
    // The sort is stable, so texts with equal totals stay in ascending row order.
    std::stable_sort(group.rows.begin(), group.rows.end(), [this](std::int32_t a, std::int32_t b) {
      return totals_[static_cast<std::size_t>(a)] < totals_[static_cast<std::size_t>(b)];
    });
    group.totals.resize(group.rows.size());
    for (std::size_t k = 0; k < group.rows.size(); ++k)
      group.totals[k] = totals_[static_cast<std::size_t>(group.rows[k])];
  }
}

// The sum of the smaller count in each slot is the number of letters of one text that find an
// unused equal partner in the other, ignoring order.
std::int32_t TSimilarityIndex::overlap(std::int32_t a, std::int32_t b) const {
  const std::uint8_t* x = counts_.data() + static_cast<std::size_t>(a) * countslots;
  const std::uint8_t* y = counts_.data() + static_cast<std::size_t>(b) * countslots;
#if defined(__SSE2__)
  __m128i sum = _mm_setzero_si128();
  for (std::size_t k = 0; k < countslots; k += 16) {
    // The SAD against zero adds each half's eight byte minima into one 64-bit lane, and the two
    // lanes are added at the end. At most 80 × 255 = 20400, which fits easily.
    const __m128i least = _mm_min_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(x + k)),
                                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(y + k)));
    sum = _mm_add_epi64(sum, _mm_sad_epu8(least, _mm_setzero_si128()));
  }
  return _mm_cvtsi128_si32(sum) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(sum, sum));
#else
  std::int32_t sum = 0;
  for (std::size_t k = 0; k < countslots; ++k) sum += std::min(x[k], y[k]);
  return sum;
#endif
}

void TSimilarityIndex::partners(std::int32_t i, std::int32_t percent,
                                std::vector<std::int32_t>& out) const {
  out.clear();
  const auto row = static_cast<std::size_t>(i);
  if (i < 0 || row >= usable_.size() || !usable_[row] || percent < 1) return;
  const RGroup& group = bygroup_[static_cast<std::size_t>(groupindex_[row])];
  const std::int64_t ci = totals_[row];
  // overlap x 100 >= percent x max(ci, cj) needs percent x max <= 100 x min.
  const std::int64_t lowest = (percent * ci + 99) / 100;
  const std::int64_t highest = 100 * ci / percent;
  const auto first = std::lower_bound(group.totals.begin(), group.totals.end(), lowest);
  const auto last = std::upper_bound(first, group.totals.end(), highest);
  for (auto it = first; it != last; ++it) {
    const std::int32_t j = group.rows[static_cast<std::size_t>(it - group.totals.begin())];
    // Only partners with a higher row are kept, so each pair is reported once, from its lower row.
    if (j <= i) continue;
    const std::int64_t larger = std::max<std::int64_t>(ci, *it);
    if (static_cast<std::int64_t>(overlap(i, j)) * 100 >= percent * larger) out.push_back(j);
  }
  // The window is ordered by total, not by row, so the result is sorted to get ascending rows.
  std::sort(out.begin(), out.end());
}

}  // namespace kb
