#include "functions/duplicates/crc32.h"

#include <array>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KB_CRC_FOLDING 1
#endif

namespace kb {

namespace {

using Tables = std::array<std::array<std::uint32_t, 256>, 16>;

constexpr Tables maketables() {
  Tables t{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    t[0][i] = c;
  }
  for (std::size_t s = 1; s < 16; ++s)
    for (std::size_t i = 0; i < 256; ++i) t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
  return t;
}

constexpr Tables tables = maketables();

std::uint32_t load32(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;  // little-endian machines only (x86-64, the platform this runs on)
}

#ifdef KB_CRC_FOLDING

#define KB_FOLD_TARGET __attribute__((target("pclmul,sse4.1")))

KB_FOLD_TARGET inline __m128i load(const std::uint8_t* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// One folding step: the 128 bits of x carried forward by the distance the constants encode.
KB_FOLD_TARGET inline __m128i step(__m128i x, __m128i k, __m128i next) {
  const __m128i lo = _mm_clmulepi64_si128(x, k, 0x00);
  const __m128i hi = _mm_clmulepi64_si128(x, k, 0x11);
  return _mm_xor_si128(_mm_xor_si128(lo, hi), next);
}

// Folding constants for the reflected CRC-32 polynomial (x^(4*128+32), x^(4*128-32) mod P ...),
// from the published method of computing CRCs with PCLMULQDQ.
KB_FOLD_TARGET std::uint32_t fold(std::uint32_t crc, const std::uint8_t* p, std::size_t length) {
  const __m128i r2r1 = _mm_set_epi64x(0x1c6e41596LL, 0x154442bd4LL);
  const __m128i r4r3 = _mm_set_epi64x(0x0ccaa009eLL, 0x1751997d0LL);
  const __m128i r5 = _mm_set_epi64x(0, 0x163cd6124LL);
  const __m128i rupoly = _mm_set_epi64x(0x1F7011641LL, 0x1DB710641LL);
  const __m128i mask32 = _mm_set_epi32(0, 0, 0, -1);

  __m128i x1 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
  __m128i x2 = load(p + 16);
  __m128i x3 = load(p + 32);
  __m128i x4 = load(p + 48);
  p += 64;
  length -= 64;
  while (length >= 64) {
    x1 = step(x1, r2r1, load(p));
    x2 = step(x2, r2r1, load(p + 16));
    x3 = step(x3, r2r1, load(p + 32));
    x4 = step(x4, r2r1, load(p + 48));
    p += 64;
    length -= 64;
  }
  x1 = step(x1, r4r3, x2);
  x1 = step(x1, r4r3, x3);
  x1 = step(x1, r4r3, x4);
  while (length >= 16) {
    x1 = step(x1, r4r3, load(p));
    p += 16;
    length -= 16;
  }
  // 128 bits to 64.
  __m128i x2b = _mm_srli_si128(x1, 8);
  x1 = _mm_xor_si128(_mm_clmulepi64_si128(x1, r4r3, 0x10), x2b);
  // 64 bits to 32.
  x2b = _mm_srli_si128(x1, 4);
  x1 = _mm_and_si128(x1, mask32);
  x1 = _mm_xor_si128(_mm_clmulepi64_si128(x1, r5, 0x00), x2b);
  // Barrett reduction.
  x2b = x1;
  x1 = _mm_and_si128(x1, mask32);
  x1 = _mm_clmulepi64_si128(x1, rupoly, 0x10);
  x1 = _mm_and_si128(x1, mask32);
  x1 = _mm_clmulepi64_si128(x1, rupoly, 0x00);
  x1 = _mm_xor_si128(x1, x2b);
  return static_cast<std::uint32_t>(_mm_extract_epi32(x1, 1));
}

bool detectfolding() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
}

const bool havefolding = detectfolding();

#endif

}  // namespace

std::uint32_t crc32update_tables(std::uint32_t crc, const void* data, std::size_t length) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  while (length >= 16) {
    const std::uint32_t a = load32(p) ^ crc;
    const std::uint32_t b = load32(p + 4);
    const std::uint32_t c = load32(p + 8);
    const std::uint32_t d = load32(p + 12);
    crc = tables[15][a & 0xFF] ^ tables[14][(a >> 8) & 0xFF] ^ tables[13][(a >> 16) & 0xFF] ^
          tables[12][a >> 24] ^ tables[11][b & 0xFF] ^ tables[10][(b >> 8) & 0xFF] ^
          tables[9][(b >> 16) & 0xFF] ^ tables[8][b >> 24] ^ tables[7][c & 0xFF] ^
          tables[6][(c >> 8) & 0xFF] ^ tables[5][(c >> 16) & 0xFF] ^ tables[4][c >> 24] ^
          tables[3][d & 0xFF] ^ tables[2][(d >> 8) & 0xFF] ^ tables[1][(d >> 16) & 0xFF] ^
          tables[0][d >> 24];
    p += 16;
    length -= 16;
  }
  while (length-- > 0) crc = (crc >> 8) ^ tables[0][(crc ^ *p++) & 0xFF];
  return crc;
}

std::uint32_t crc32update(std::uint32_t crc, const void* data, std::size_t length) {
#ifdef KB_CRC_FOLDING
  if (havefolding && length >= 64) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    const std::size_t folded = length & ~static_cast<std::size_t>(15);
    crc = fold(crc, p, folded);
    return crc32update_tables(crc, p + folded, length - folded);
  }
#endif
  return crc32update_tables(crc, data, length);
}

bool crc32hasfolding() {
#ifdef KB_CRC_FOLDING
  return havefolding;
#else
  return false;
#endif
}

}  // namespace kb
