/*
 * Stores one column's cells either densely, one `TCell` per row, or sparsely, as a bit per row for
 * the not-loaded mark plus a hash map holding only non-empty cells. `view` and `assign` hide the
 * difference, `resize` keeps `rows_` and the storage in step, and `setsparse` copies every cell
 * into a fresh column of the other kind.
 */
#include "recordstore/dbcolumn.h"

#include <utility>

namespace kb {

namespace {

constexpr char notloadedtext[1] = {TDbColumn::notloaded};

}  // namespace

std::string_view TDbColumn::view(std::size_t row) const {
  if (row >= rows_) return {};
  if (!sparse_) return cells_[row].view();
  // Row r uses bit r % 64 of word r / 64; row 130 is bit 2 of word 2.
  if ((marks_[row / 64] >> (row % 64)) & 1U) return {notloadedtext, 1};
  const auto it = values_.find(row);
  return it == values_.end() ? std::string_view() : it->second.view();
}

void TDbColumn::assign(std::size_t row, std::string_view text) {
  if (row >= rows_) return;
  if (!sparse_) {
    cells_[row].assign(text);
    return;
  }
  const std::uint64_t bit = std::uint64_t{1} << (row % 64);
  if (text.size() == 1 && text[0] == notloaded) {
    marks_[row / 64] |= bit;
    values_.erase(row);
    return;
  }
  marks_[row / 64] &= ~bit;
  if (text.empty())
    values_.erase(row);
  else
    values_[row].assign(text);
}

void TDbColumn::resize(std::size_t rows) {
  if (sparse_) {
    marks_.reserve((rows + 63) / 64);
    marks_.resize((rows + 63) / 64, 0);
    if (rows < rows_) {
      for (std::size_t r = rows; r < rows_; ++r) values_.erase(r);
      // Shrinking clears the mark bits past the new end, so a later grow does not bring old marks
      // back; for 70 rows only bits 0 to 5 of word 1 remain.
      if (rows % 64 != 0) marks_.back() &= (std::uint64_t{1} << (rows % 64)) - 1;
    }
  } else {
    cells_.reserve(rows);  // exactly, not double: the table grows in large blocks already
    cells_.resize(rows);
  }
  rows_ = rows;
}

void TDbColumn::setsparse(bool sparse) {
  if (sparse == sparse_) return;
  TDbColumn other;
  other.sparse_ = sparse;
  other.resize(rows_);
  for (std::size_t r = 0; r < rows_; ++r) {
    const std::string_view text = view(r);
    if (!text.empty()) other.assign(r, text);
  }
  *this = std::move(other);
}

}  // namespace kb
