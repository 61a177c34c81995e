#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "platform/fileops.h"

// A set of file identities small enough for a million listed files: the few devices numbered
// apart, and device number and inode packed into one 64-bit slot of an open-addressing table
// (16 bytes a file rather than a hash node). An inode or device count too large to pack goes to
// an ordinary set beside it.
namespace kb {

class TDateiIdMenge {
 public:
  // True when the identity was not in the set yet.
  bool insert(const RDateiId& id);
  bool contains(const RDateiId& id) const;
  std::size_t size() const { return belegt_ + rest_.size(); }
  // Empties the set and gives its memory back.
  void clear();

 private:
  static constexpr int inodebits = 48;
  // The packed key (never 0), or 0 when the identity does not pack.
  std::uint64_t key(const RDateiId& id, bool add);
  std::uint64_t key(const RDateiId& id) const;
  std::size_t find(std::uint64_t key) const;
  void grow();

  std::vector<std::uint64_t> devices_;
  std::vector<std::uint64_t> slots_;  // 0: free
  std::size_t belegt_ = 0;
  std::unordered_set<RDateiId, RDateiIdHash> rest_;
};

}  // namespace kb
