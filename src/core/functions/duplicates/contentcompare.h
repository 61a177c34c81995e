#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/uniquefd.h"

// Splits files into sets of identical content. Files that cannot be equal are told apart cheaply
// first: by the checksums of their first and last small blocks. The rest are read side by side,
// block by block, and separated where their bytes differ, so that each file is read at most once
// in full and a file that differs from all others is dropped as soon as it does. The CRC-32 of
// each range is computed on the same pass.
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

// One instance per thread: the buffers and lists are kept from call to call.
class TContentComparer {
 public:
  // `stop` is asked between blocks; a stopped comparison reports no groups.
  RCompareResult compare(const std::vector<RCompareFile>& files, const std::function<bool()>& stop);

 private:
  using RSet = std::vector<std::size_t>;
  // The candidate sets of files equal in their first and last blocks (each in input order).
  bool probe(const std::vector<RCompareFile>& files, const std::function<bool()>& stop,
             std::vector<RSet>& sets);
  // Reads the files of `set` side by side; appends the sets of identical files to `result`.
  bool sidebyside(const std::vector<RCompareFile>& files, const RSet& set,
                  const std::function<bool()>& stop, RCompareResult& result);
  // More files than may be open at once: split by whole checksums, then side by side.
  bool bychecksum(const std::vector<RCompareFile>& files, const RSet& set,
                  const std::function<bool()>& stop, RCompareResult& result);

  std::unique_ptr<std::uint8_t[]> arena_;  // one block per file read side by side
  std::size_t arenasize_ = 0;
  std::vector<std::uint8_t> probebuffer_;
  std::vector<std::pair<std::uint64_t, std::size_t>> keys_;
  std::vector<TUniqueFd> fds_;
  std::vector<TUniqueFd> kept_;  // by input index: files still open after the probe
  std::vector<std::uint32_t> running_, nextrunning_;  // per set of equal files
  std::vector<std::size_t> current_, next_, bounds_, nextbounds_, read_;
};

}  // namespace kb
