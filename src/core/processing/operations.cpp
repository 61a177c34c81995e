/*
 * Maps each ROpArt to its name by its index in one table, and back by a linear search.
 */
#include "processing/operations.h"

#include <array>

namespace kb {

namespace {
// Order must match the enumerators of ROpArt, since an enumerator's value is its index.
constexpr std::array<std::string_view, opartzahl> opnamen{
    "mkdir", "move", "rename", "tags", "copy", "defer", "skip", "trash", "delete"};
}  // namespace

std::string_view opname(ROpArt art) {
  return opnamen[static_cast<std::size_t>(art)];
}

std::optional<ROpArt> opart(std::string_view name) {
  for (std::size_t i = 0; i < opnamen.size(); ++i)
    if (opnamen[i] == name) return static_cast<ROpArt>(i);
  return std::nullopt;
}

}  // namespace kb
