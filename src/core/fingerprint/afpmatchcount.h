#pragma once

#include <cstddef>
#include <cstdint>

// Counting the values of one fingerprint series that lie within a tolerance of another series
// placed at a run of offsets: the inner loop of every fingerprint comparison. The work is done by
// the widest vector unit the processor offers; every variant gives the same counts.
namespace kb {

enum class TMatchKernel { plain, sse2, avx2, avx512 };

// The fastest variant this processor can run; it is used unless another one is chosen.
TMatchKernel bestmatchkernel();
bool matchkernelavailable(TMatchKernel kernel);
TMatchKernel activematchkernel();
// Chooses the variant for all later counts (benchmarks and tests); false when not available.
bool usematchkernel(TMatchKernel kernel);
const char* matchkernelname(TMatchKernel kernel);

// counts[i] := number of j in 0..n-1 with |s[j] - l[first + i + j]| <= tolerance, for i in
// 0..offsets-1. l must hold at least first + offsets - 1 + n values; 0 <= tolerance < 255.
void countmatchesatoffsets(const std::uint8_t* s, std::size_t n, const std::uint8_t* l,
                           std::size_t first, std::size_t offsets, std::int32_t tolerance,
                           std::int32_t* counts, TMatchKernel kernel);

inline void countmatchesatoffsets(const std::uint8_t* s, std::size_t n, const std::uint8_t* l,
                                  std::size_t first, std::size_t offsets, std::int32_t tolerance,
                                  std::int32_t* counts) {
  countmatchesatoffsets(s, n, l, first, offsets, tolerance, counts, activematchkernel());
}

}  // namespace kb
