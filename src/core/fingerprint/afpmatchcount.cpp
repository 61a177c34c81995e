/*
 * Counts, for each of `offsets` consecutive alignments of a byte series s against a longer series
 * l, how many of the n positions differ by at most `tolerance`. A plain loop and SSE2, AVX2 and
 * AVX-512 kernels compute the same counts. The caller names the kernel for each call, and the
 * vector kernels are used only for tolerances from 0 to 254. matchkernelavailable checks the
 * running CPU. chosenkernel starts as the best kernel found, and usematchkernel replaces it with
 * any other available one. Builds for other processors have the plain loop only.
 */
#include "fingerprint/afpmatchcount.h"

#include <atomic>
#include <cstdlib>
#include <initializer_list>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KB_MATCH_X86 1
#endif

namespace kb {

namespace {

// l must hold n + offsets - 1 bytes. Example: s {10, 20}, l {11, 25, 20}, tolerance 2, two
// offsets. Offset 0 matches 10 with 11 only, and offset 1 matches 20 with 20, so counts is {1, 1}.
void countplain(const std::uint8_t* s, std::size_t n, const std::uint8_t* l, std::size_t offsets,
                std::int32_t tolerance, std::int32_t* counts) {
  for (std::size_t o = 0; o < offsets; ++o) {
    std::int32_t count = 0;
    for (std::size_t j = 0; j < n; ++j)
      count += std::abs(static_cast<int>(s[j]) - static_cast<int>(l[o + j])) <= tolerance;
    counts[o] = count;
  }
}

#ifdef KB_MATCH_X86

// The lanes n - 16 + k (resp. n - 32 + k) of a last chunk that ends with the series: the first
// 32 - rest entries of this table are 0, so loading it at `rest` masks the lanes counted before.
alignas(64) constexpr std::uint8_t tailmask[64] = {
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// |a - b| <= t for 16 bytes: the larger of the two saturated differences d is within the
// tolerance when min(d, t) == d. A lane within is 0xFF, so subtracting it from a byte counter
// counts one; the byte counters are summed before they can overflow.
inline __m128i inside16(const std::uint8_t* a, const std::uint8_t* b, __m128i limit) {
  const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
  const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
  // Saturated subtraction yields 0 for the smaller side, so the OR of both differences is |x - y|.
  const __m128i d = _mm_or_si128(_mm_subs_epu8(x, y), _mm_subs_epu8(y, x));
  return _mm_cmpeq_epi8(_mm_min_epu8(d, limit), d);
}

inline std::int32_t sumbytes16(__m128i bytes) {
  const __m128i total = _mm_sad_epu8(bytes, _mm_setzero_si128());
  return _mm_cvtsi128_si32(total) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(total, total));
}

// n >= 16.
inline std::int32_t count16(const std::uint8_t* a, const std::uint8_t* b, std::size_t n,
                            __m128i limit) {
  std::int32_t total = 0;
  __m128i bytes = _mm_setzero_si128();
  std::size_t j = 0;
  int pending = 0;
  // Each lane's byte counter gains at most one per step. After 255 steps the counters are summed
  // into total and reset, before they could wrap.
  for (; j + 16 <= n; j += 16) {
    bytes = _mm_sub_epi8(bytes, inside16(a + j, b + j, limit));
    if (++pending == 255) {
      total += sumbytes16(bytes);
      bytes = _mm_setzero_si128();
      pending = 0;
    }
  }
  // For the remaining rest = n - j < 16 bytes, the last 16 bytes are compared again and masked.
  // For n 20 and j 16, rest is 4: only lanes 12 to 15, positions 16 to 19, are counted.
  if (j < n) {
    const __m128i mask = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tailmask + 16 + (n - j)));
    bytes = _mm_sub_epi8(bytes, _mm_and_si128(inside16(a + n - 16, b + n - 16, limit), mask));
  }
  return total + sumbytes16(bytes);
}

void countsse2(const std::uint8_t* s, std::size_t n, const std::uint8_t* l, std::size_t offsets,
               std::int32_t tolerance, std::int32_t* counts) {
  // Below 16 bytes, no 16-byte load fits inside the series.
  if (n < 16) return countplain(s, n, l, offsets, tolerance, counts);
  const __m128i limit = _mm_set1_epi8(static_cast<char>(tolerance));
  for (std::size_t o = 0; o < offsets; ++o) counts[o] = count16(s, l + o, n, limit);
}

// The target attribute compiles these functions for AVX2 without enabling it for the rest of the
// file.
#define KB_AVX2 __attribute__((target("avx2")))

KB_AVX2 inline __m256i inside32(const std::uint8_t* a, const std::uint8_t* b, __m256i limit) {
  const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a));
  const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
  const __m256i d = _mm256_or_si256(_mm256_subs_epu8(x, y), _mm256_subs_epu8(y, x));
  return _mm256_cmpeq_epi8(_mm256_min_epu8(d, limit), d);
}

KB_AVX2 inline std::int32_t sumbytes32(__m256i bytes) {
  const __m256i sums = _mm256_sad_epu8(bytes, _mm256_setzero_si256());
  // The two 128-bit halves of the four partial sums are added first.
  const __m128i total =
      _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
  return _mm_cvtsi128_si32(total) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(total, total));
}

// n >= 32.
KB_AVX2 inline std::int32_t count32(const std::uint8_t* a, const std::uint8_t* b, std::size_t n,
                                    __m256i limit) {
  std::int32_t total = 0;
  __m256i bytes = _mm256_setzero_si256();
  std::size_t j = 0;
  int pending = 0;
  for (; j + 32 <= n; j += 32) {
    bytes = _mm256_sub_epi8(bytes, inside32(a + j, b + j, limit));
    if (++pending == 255) {
      total += sumbytes32(bytes);
      bytes = _mm256_setzero_si256();
      pending = 0;
    }
  }
  if (j < n) {
    // Same masking as count16, with 32 lanes: rest = n - j is below 32, and tailmask + rest starts
    // with 32 - rest zero lanes.
    const __m256i mask = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(tailmask + (n - j)));
    bytes = _mm256_sub_epi8(bytes, _mm256_and_si256(inside32(a + n - 32, b + n - 32, limit), mask));
  }
  return total + sumbytes32(bytes);
}

KB_AVX2 void countavx2(const std::uint8_t* s, std::size_t n, const std::uint8_t* l,
                       std::size_t offsets, std::int32_t tolerance, std::int32_t* counts) {
  // Shorter series fall back to SSE2, and below 16 bytes to the plain loop.
  if (n < 32) return countsse2(s, n, l, offsets, tolerance, counts);
  const __m256i limit = _mm256_set1_epi8(static_cast<char>(tolerance));
  for (std::size_t o = 0; o < offsets; ++o) counts[o] = count32(s, l + o, n, limit);
}

#define KB_AVX512 __attribute__((target("avx512f,avx512bw,popcnt")))

// Lanes beyond the series are neither loaded nor counted, so no tail handling is needed. A short
// series (the quick rows) stays in a register for all offsets.
KB_AVX512 inline std::int32_t count64(__m512i x, const std::uint8_t* b, __mmask64 lanes,
                                      __m512i limit) {
  // The masked load leaves lanes outside `lanes` zero and does not read their memory.
  const __m512i y = _mm512_maskz_loadu_epi8(lanes, b);
  const __m512i d = _mm512_or_si512(_mm512_subs_epu8(x, y), _mm512_subs_epu8(y, x));
  // Only lanes inside the series can set a mask bit, and the popcount counts those bits.
  return static_cast<std::int32_t>(_mm_popcnt_u64(_mm512_mask_cmple_epu8_mask(lanes, d, limit)));
}

KB_AVX512 void countavx512(const std::uint8_t* s, std::size_t n, const std::uint8_t* l,
                           std::size_t offsets, std::int32_t tolerance, std::int32_t* counts) {
  const __m512i limit = _mm512_set1_epi8(static_cast<char>(tolerance));
  auto lanesfrom = [n](std::size_t j) -> __mmask64 {
    // A full 64-lane mask is handled apart because shifting by 64 is undefined. For n 70, the
    // chunk at 0 gets all lanes and the chunk at 64 gets the low 6.
    const std::size_t rest = n - j;
    return rest >= 64 ? ~__mmask64{0} : (__mmask64{1} << rest) - 1;
  };
  // Up to 64 bytes, s is loaded once and kept in a register for every offset.
  if (n <= 64) {
    const __mmask64 lanes = lanesfrom(0);
    const __m512i x = _mm512_maskz_loadu_epi8(lanes, s);
    for (std::size_t o = 0; o < offsets; ++o) counts[o] = count64(x, l + o, lanes, limit);
    return;
  }
  for (std::size_t o = 0; o < offsets; ++o) {
    std::int32_t count = 0;
    for (std::size_t j = 0; j < n; j += 64) {
      const __mmask64 lanes = lanesfrom(j);
      count += count64(_mm512_maskz_loadu_epi8(lanes, s + j), l + o + j, lanes, limit);
    }
    counts[o] = count;
  }
}

#endif

}  // namespace

bool matchkernelavailable(TMatchKernel kernel) {
#ifdef KB_MATCH_X86
  // Fills the CPU feature data that __builtin_cpu_supports reads; this function also runs during
  // the static initialization of chosenkernel.
  __builtin_cpu_init();
  switch (kernel) {
    case TMatchKernel::plain:
    case TMatchKernel::sse2:
      return true;
    case TMatchKernel::avx2:
      return __builtin_cpu_supports("avx2");
    case TMatchKernel::avx512:
      // count64 needs AVX-512BW byte operations and POPCNT as well.
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
             __builtin_cpu_supports("popcnt");
  }
  // Reached only for values outside the enumeration.
  return false;
#else
  return kernel == TMatchKernel::plain;
#endif
}

TMatchKernel bestmatchkernel() {
  // The widest kernel is tried first, and the first available one wins.
  for (const TMatchKernel k : {TMatchKernel::avx512, TMatchKernel::avx2, TMatchKernel::sse2})
    if (matchkernelavailable(k)) return k;
  return TMatchKernel::plain;
}

namespace {
std::atomic<TMatchKernel> chosenkernel{bestmatchkernel()};
}  // namespace

TMatchKernel activematchkernel() {
  // Only the value itself is read; no other data is ordered by it.
  return chosenkernel.load(std::memory_order_relaxed);
}

bool usematchkernel(TMatchKernel kernel) {
  // An unavailable kernel leaves the choice unchanged and returns false.
  if (!matchkernelavailable(kernel)) return false;
  chosenkernel = kernel;
  return true;
}

const char* matchkernelname(TMatchKernel kernel) {
  switch (kernel) {
    case TMatchKernel::plain:
      return "plain";
    case TMatchKernel::sse2:
      return "sse2";
    case TMatchKernel::avx2:
      return "avx2";
    case TMatchKernel::avx512:
      return "avx512";
  }
  return "?";
}

void countmatchesatoffsets(const std::uint8_t* s, std::size_t n, const std::uint8_t* l,
                           std::size_t first, std::size_t offsets, std::int32_t tolerance,
                           std::int32_t* counts, TMatchKernel kernel) {
  // From here on, offset 0 compares s with l[first].
  l += first;
#ifdef KB_MATCH_X86
  // The vector kernels compare against the tolerance in every byte lane, so only 0 to 254 take
  // them. A negative tolerance counts nothing in the plain loop.
  if (tolerance >= 0 && tolerance < 255) {
    switch (kernel) {
      case TMatchKernel::avx512:
        return countavx512(s, n, l, offsets, tolerance, counts);
      case TMatchKernel::avx2:
        return countavx2(s, n, l, offsets, tolerance, counts);
      case TMatchKernel::sse2:
        return countsse2(s, n, l, offsets, tolerance, counts);
      case TMatchKernel::plain:
        break;
    }
  }
#endif
  countplain(s, n, l, offsets, tolerance, counts);
}

}  // namespace kb
