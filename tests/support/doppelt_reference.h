/*
 * Records a pair of duplicate files in the duplicate list the slow, obvious way. Every call scans
 * all rows to find each file's group and the largest group number, then appends whichever files
 * are missing or joins two groups. appendrow fills the grid's last row and then adds another, so
 * the grid must always end in an empty spare row.
 */
#pragma once

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/texts.h"
#include "tables/dyngrid.h"
#include "tables/workinglists.h"

// The duplicate list's pair recording as a plain scan of every row per pair: the reference that
// the indexed `ar_doppelt_addpair` must agree with (tests) and is measured against (benchmarks).
namespace kb::reference {

inline void appendrow(TdynGrid& grid, std::string_view pfad, std::string_view info,
                      std::string_view groesse, std::int64_t gruppe, std::string_view detail) {
  // The last row is the spare one. It receives the data, marked, and a fresh spare row is added
  // after it.
  const std::int32_t row = grid.rowcount() - 1;
  grid.setcell(doppelt::pfad, row, pfad);
  grid.setcell(doppelt::info, row, info);
  grid.setcell(doppelt::groesse, row, groesse);
  grid.setcell(doppelt::gruppe, row, std::to_string(gruppe));
  grid.setcell(doppelt::markierung, row, doppelt::markiert);
  grid.setcell(doppelt::detail, row, detail);
  grid.setrowcount(grid.rowcount() + 1);
}

inline void addpair_scan(TdynGrid& grid, std::string_view datei1, std::string_view info1,
                         std::string_view groesse1, std::string_view datei2, std::string_view info2,
                         std::string_view groesse2, std::string_view detail1,
                         std::string_view detail2) {
  // The group of the first row whose path equals each file; an empty file name never matches.
  std::optional<std::int32_t> gruppe1;
  std::optional<std::int32_t> gruppe2;
  std::int64_t maximum = 0;
  for (std::int32_t r = 0; r < grid.rowcount(); ++r) {
    const std::string_view pfad = grid.getcellRaw(doppelt::pfad, r);
    const std::string_view gruppe = grid.getcellRaw(doppelt::gruppe, r);
    if (!gruppe1 && !datei1.empty() && pfad == datei1) gruppe1 = parseint32(gruppe);
    if (!gruppe2 && !datei2.empty() && pfad == datei2) gruppe2 = parseint32(gruppe);
    const std::string trimmed = trim(gruppe);
    if (!trimmed.empty())
      if (const auto value = parseint32(trimmed); value && *value > maximum) maximum = *value;
  }
  // If only one file is known, the other joins its group. If neither is known, each non-blank name
  // is appended under maximum + 1, for example 4 when the groups reach 3. If both are in the same
  // group, nothing changes.
  if (gruppe1 && !gruppe2) {
    appendrow(grid, datei2, info2, groesse2, *gruppe1, detail2);
  } else if (gruppe2 && !gruppe1) {
    appendrow(grid, datei1, info1, groesse1, *gruppe2, detail1);
  } else if (!gruppe1 && !gruppe2) {
    if (!trim(datei1).empty()) appendrow(grid, datei1, info1, groesse1, maximum + 1, detail1);
    if (!trim(datei2).empty()) appendrow(grid, datei2, info2, groesse2, maximum + 1, detail2);
  } else if (gruppe1 && gruppe2 && *gruppe1 != *gruppe2) {
    // The higher group joins the lower one; then the numbers close up to 1..n in their order.
    const std::int32_t unten = std::min(*gruppe1, *gruppe2);
    const std::int32_t oben = std::max(*gruppe1, *gruppe2);
    std::vector<std::pair<std::int32_t, std::int32_t>> rows;  // row, group
    std::set<std::int32_t> numbers;
    for (std::int32_t r = 0; r < grid.rowcount(); ++r) {
      const std::string trimmed = trim(grid.getcellRaw(doppelt::gruppe, r));
      if (trimmed.empty()) continue;
      if (const auto value = parseint32(trimmed)) {
        const std::int32_t group = *value == oben ? unten : *value;
        rows.emplace_back(r, group);
        numbers.insert(group);
      }
    }
    // Renumbering keeps the groups' order. With groups 1, 2, 3 and 4, a pair joining 2 and 3 turns
    // the 3s into 2, and the set {1, 2, 4} then maps 4 to 3.
    for (const auto& [r, group] : rows) {
      const auto rank = std::distance(numbers.begin(), numbers.find(group));
      grid.setcell(doppelt::gruppe, r, std::to_string(rank + 1));
    }
  }
}

}  // namespace kb::reference
