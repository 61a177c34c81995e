#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Splits files into sets of identical content by reading them side by side, block by block, and
// separating them where their bytes differ: each file is read at most once, a file that differs
// from all others early is dropped after its first small block. The CRC-32 of each range is
// computed on the way.
namespace kb {

struct RCompareFile {
  std::string path;
  std::int64_t start = 0;   // first byte of the range
  std::int64_t length = 0;  // bytes of the range; equal for all files of one call
};

struct RCompareResult {
  std::vector<std::vector<std::size_t>> groups;  // indices into the input, in input order
  std::vector<std::uint32_t> crc;                // of the whole range, for files of a group
  bool stopped = false;
};

class TContentComparer {
 public:
  // `stop` is asked between blocks; a stopped comparison reports no groups.
  RCompareResult compare(const std::vector<RCompareFile>& files, const std::function<bool()>& stop);

 private:
  std::vector<std::vector<std::uint8_t>> buffers_;
};

}  // namespace kb
