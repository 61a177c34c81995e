/*
 * Keeps a set of device/inode pairs, mostly as packed 64-bit keys in a linear-probing hash table:
 * each new device gets a number from 1 upward, stored above a 48-bit inode. Identities that cannot
 * be packed go to an unordered_set instead, and size counts both parts.
 */
#include "platform/fileidset.h"

#include <algorithm>
#include <utility>

namespace kb {

namespace {

std::size_t spread(std::uint64_t key) {
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 17);
}

}  // namespace

std::uint64_t TDateiIdMenge::key(const RDateiId& id) const {
  if (id.ino >> inodebits != 0) return 0;
  const auto it = std::find(devices_.begin(), devices_.end(), id.dev);
  if (it == devices_.end()) return 0;
  // Numbering devices from 1 keeps every packed key nonzero, since 0 marks a free slot; e.g. the
  // first device with inode 5 gives 1<<48 | 5.
  const auto number = static_cast<std::uint64_t>(it - devices_.begin()) + 1;
  return number << inodebits | id.ino;
}

std::uint64_t TDateiIdMenge::key(const RDateiId& id, bool add) {
  if (id.ino >> inodebits != 0) return 0;
  if (add && std::find(devices_.begin(), devices_.end(), id.dev) == devices_.end() &&
      devices_.size() + 1 < (std::uint64_t{1} << (64 - inodebits)))
    devices_.push_back(id.dev);
  return std::as_const(*this).key(id);
}

std::size_t TDateiIdMenge::find(std::uint64_t k) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = spread(k) & mask;
  while (slots_[slot] != 0 && slots_[slot] != k) slot = (slot + 1) & mask;
  return slot;
}

void TDateiIdMenge::grow() {
  std::vector<std::uint64_t> old(std::max<std::size_t>(slots_.size() * 2, 1024), 0);
  old.swap(slots_);
  for (const std::uint64_t k : old)
    if (k != 0) slots_[find(k)] = k;
}

bool TDateiIdMenge::insert(const RDateiId& id) {
  const std::uint64_t k = key(id, true);
  if (k == 0) return rest_.insert(id).second;
  // Grows before the table would pass three quarters full, and the first insert into an empty
  // table makes 1024 slots; the free slots left over let find's probe loop end.
  if ((belegt_ + 1) * 4 > slots_.size() * 3) grow();
  const std::size_t slot = find(k);
  if (slots_[slot] == k) return false;
  slots_[slot] = k;
  ++belegt_;
  return true;
}

bool TDateiIdMenge::contains(const RDateiId& id) const {
  const std::uint64_t k = key(id);
  if (k == 0) return rest_.count(id) != 0;
  return !slots_.empty() && slots_[find(k)] == k;
}

void TDateiIdMenge::clear() {
  devices_ = {};
  slots_ = {};
  belegt_ = 0;
  rest_ = {};
}

}  // namespace kb
