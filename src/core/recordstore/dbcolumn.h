#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tables/dyngrid.h"

// One column of a record table. A column kept in memory holds a cell per row. A column left in
// the file (its cells are mostly the "not loaded" mark) holds one bit per row for that mark and
// only the few cells that carry a value, so a big store costs little more than its paths.
namespace kb {

class TDbColumn {
 public:
  static constexpr char notloaded = '\x1B';

  std::string_view view(std::size_t row) const;
  void assign(std::size_t row, std::string_view text);
  void resize(std::size_t rows);
  // Switches the representation, keeping every cell's text.
  void setsparse(bool sparse);
  bool sparse() const { return sparse_; }

 private:
  bool sparse_ = false;
  std::size_t rows_ = 0;
  std::vector<TCell> cells_;                       // dense
  std::vector<std::uint64_t> marks_;               // sparse: bit set = not loaded
  std::unordered_map<std::size_t, TCell> values_;  // sparse: cells holding a value
};

}  // namespace kb
