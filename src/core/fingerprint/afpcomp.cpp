#include "fingerprint/afpcomp.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "fingerprint/afpanalysis.h"
#include "foundation/texts.h"

namespace kb {

TAFPComp::TAFPComp()
    : textlonger(tr("Übereinstimmung durch kleineren Datei bei Position")),
      textshorter(tr("Übereinstimmung in größeren Datei bei Position")) {}

TAFPComp::~TAFPComp() {
  Abort();
  afploadsetup(0);
}

void TAFPComp::Abort() {
  FbAbort = true;
  if (FAfpCache) FAfpCache->Abort();
}

bool TAFPComp::afploadsetup(std::int32_t rc) {
  std::lock_guard guard(FCriticalsectionArr);
  Fafpcompdata_rc = rc;
  Fafpcompdata_full.clear();
  Fafpcompdata_quick.clear();
  if (rc < 1) return false;
  Fafpcompdata_full.resize(static_cast<std::size_t>(rc));
  Fafpcompdata_quick.resize(static_cast<std::size_t>(rc));
  return true;
}

void TAFPComp::afpgrow(std::int32_t n) {
  std::lock_guard guard(FCriticalsectionArr);
  Fafpcompdata_rc += n;
  Fafpcompdata_full.resize(static_cast<std::size_t>(Fafpcompdata_rc));
  Fafpcompdata_quick.resize(static_cast<std::size_t>(Fafpcompdata_rc));
}

void TAFPComp::afpresize(std::int32_t n) {
  if (n <= 0) return;
  std::lock_guard guard(FCriticalsectionArr);
  Fafpcompdata_rc = n;
  Fafpcompdata_full.resize(static_cast<std::size_t>(n));
  Fafpcompdata_quick.resize(static_cast<std::size_t>(n));
}

bool TAFPComp::getafp(std::int32_t r, RAFP& afp) const {
  afp = RAFP::blank();
  if (r < 0 || r >= static_cast<std::int32_t>(Fafpcompdata_full.size())) return false;
  afp = Fafpcompdata_full[static_cast<std::size_t>(r)];
  return afp.loaded;
}

void TAFPComp::emptyfullrow(RAFP& row) {
  row.p1 = RAFPValArray();
  row.p2 = RAFPValArray();
  row.loaded = false;
  row.internalRefCount = 0;  // the type stays: the type check works on emptied rows too
}

void TAFPComp::buildquickafp(std::int32_t r) {
  const RAFP& full = Fafpcompdata_full[static_cast<std::size_t>(r)];
  RAFP& quick = Fafpcompdata_quick[static_cast<std::size_t>(r)];
  auto quicklength = [](std::size_t length) {
    const std::int64_t q = (static_cast<std::int64_t>(length) - 1) / quickblock - 1;
    return static_cast<std::size_t>(std::max<std::int64_t>(q, 0));
  };
  quick.p1.assign(quicklength(full.p1.size()), 0);
  quick.p2.assign(quicklength(full.p2.size()), 0);
  std::int64_t c = 0;
  std::int64_t s1 = 0;
  std::int64_t s2 = 0;
  std::size_t k = 0;
  const std::size_t longest = std::max(full.p1.size(), full.p2.size());
  for (std::size_t m = 0; m < longest; ++m) {
    if (c > quickblock) {
      // A block of 21 values is complete; the value at m is skipped.
      if (k < quick.p1.size())
        quick.p1[k] = static_cast<std::uint8_t>(afpround(static_cast<double>(s1) / c));
      if (k < quick.p2.size())
        quick.p2[k] = static_cast<std::uint8_t>(afpround(static_cast<double>(s2) / c));
      ++k;
      c = s1 = s2 = 0;
    } else {
      ++c;
      if (m < full.p1.size()) s1 += full.p1[m];
      if (m < full.p2.size()) s2 += full.p2[m];
    }
  }
  quick.typ = full.typ;
  quick.loaded = true;
}

std::int32_t TAFPComp::afpstoreentry(std::int32_t r, const RAFP& afp, bool keep) {
  std::lock_guard guard(FCriticalsectionArr);
  if (r < 0) {
    ++Fafpcompdata_rc;
    Fafpcompdata_full.resize(static_cast<std::size_t>(Fafpcompdata_rc));
    Fafpcompdata_quick.resize(static_cast<std::size_t>(Fafpcompdata_rc));
    r = Fafpcompdata_rc - 1;
  }
  if (r >= static_cast<std::int32_t>(Fafpcompdata_full.size())) return r;
  RAFP& full = Fafpcompdata_full[static_cast<std::size_t>(r)];
  if (!full.loaded) {
    full.p1 = afp.p1;
    full.p2 = afp.p2;
    full.typ = afp.typ;
    full.loaded = true;
  }
  if (!Fafpcompdata_quick[static_cast<std::size_t>(r)].loaded) buildquickafp(r);
  if (!keep) emptyfullrow(full);
  return r;
}

void TAFPComp::afpLockRow(std::int32_t index) {
  std::lock_guard guard(FCriticalsectionArr);
  if (index >= 0 && index < static_cast<std::int32_t>(Fafpcompdata_full.size()))
    ++Fafpcompdata_full[static_cast<std::size_t>(index)].internalRefCount;
}

void TAFPComp::afpUnlockRow(std::int32_t index) {
  std::lock_guard guard(FCriticalsectionArr);
  if (index < 0 || index >= static_cast<std::int32_t>(Fafpcompdata_full.size())) return;
  RAFP& row = Fafpcompdata_full[static_cast<std::size_t>(index)];
  --row.internalRefCount;
  if (row.internalRefCount <= 0 && !FFullMemoryMode) emptyfullrow(row);
}

std::int32_t TAFPComp::afpLocked(std::int32_t index) {
  std::lock_guard guard(FCriticalsectionArr);
  if (index < 0 || index >= static_cast<std::int32_t>(Fafpcompdata_full.size())) return 0;
  return Fafpcompdata_full[static_cast<std::size_t>(index)].internalRefCount;
}

bool TAFPComp::afpvalidate(std::int32_t r) const {
  if (r < 0 || r >= static_cast<std::int32_t>(Fafpcompdata_full.size())) return false;
  const RAFP& row = Fafpcompdata_full[static_cast<std::size_t>(r)];
  for (const auto* series : {&row.p1, &row.p2}) {
    std::int32_t high = 0;
    std::int32_t low = INT_MAX;
    for (const std::uint8_t v : *series) {
      high = std::max<std::int32_t>(high, v);
      low = std::min<std::int32_t>(low, v);
    }
    if (std::abs(static_cast<std::int64_t>(high) - low) < minrange) return false;
  }
  return true;
}

namespace {

inline std::int32_t countplain(const std::uint8_t* a, const std::uint8_t* b, std::size_t n,
                               std::int32_t tolerance) {
  std::int32_t count = 0;
  for (std::size_t j = 0; j < n; ++j)
    count += std::abs(static_cast<int>(a[j]) - static_cast<int>(b[j])) <= tolerance;
  return count;
}

#if defined(__SSE2__)
// 16 values at a time: |a - b| is the larger of the two saturated differences; it is within the
// tolerance when min(d, t) == d. A match lane is 0xFF, so subtracting it counts one per lane; the
// byte counters are summed before they can overflow. The last, partial chunk is loaded so that it
// ends with the series and the lanes already counted are masked off.
inline __attribute__((always_inline)) std::int32_t countsse2(const std::uint8_t* a,
                                                             const std::uint8_t* b, std::size_t n,
                                                             std::uint8_t tolerance) {
  static constexpr std::uint8_t tailmask[32] = {0,    0,    0,    0,    0,    0,    0,    0,
                                                0,    0,    0,    0,    0,    0,    0,    0,
                                                0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  const __m128i limit = _mm_set1_epi8(static_cast<char>(tolerance));
  const __m128i zero = _mm_setzero_si128();
  __m128i total = zero;
  __m128i bytes = zero;
  auto inside = [&](std::size_t j) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + j));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + j));
    const __m128i d = _mm_or_si128(_mm_subs_epu8(x, y), _mm_subs_epu8(y, x));
    return _mm_cmpeq_epi8(_mm_min_epu8(d, limit), d);
  };
  std::size_t j = 0;
  int pending = 0;
  for (; j + 16 <= n; j += 16) {
    bytes = _mm_sub_epi8(bytes, inside(j));
    if (++pending == 255) {
      total = _mm_add_epi64(total, _mm_sad_epu8(bytes, zero));
      bytes = zero;
      pending = 0;
    }
  }
  if (j < n) {
    const std::size_t rest = n - j;
    const __m128i mask = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tailmask + rest));
    bytes = _mm_sub_epi8(bytes, _mm_and_si128(inside(n - 16), mask));
  }
  total = _mm_add_epi64(total, _mm_sad_epu8(bytes, zero));
  return _mm_cvtsi128_si32(total) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(total, total));
}
#endif

}  // namespace

std::int32_t TAFPComp::countmatches(const RAFPValArray& s, const RAFPValArray& l,
                                    std::size_t offset, std::int32_t tolerance) {
  if (offset + s.size() > l.size()) return 0;
  const std::uint8_t* a = s.data();
  const std::uint8_t* b = l.data() + offset;
#if defined(__SSE2__)
  if (s.size() >= 16 && tolerance >= 0 && tolerance < 255)
    return countsse2(a, b, s.size(), static_cast<std::uint8_t>(tolerance));
#endif
  return countplain(a, b, s.size(), tolerance);
}

bool TAFPComp::afpcomp(std::int32_t i1, std::int32_t i2, bool vortest, bool durchschieben,
                       std::int32_t minproz_audio, std::int32_t minproz_image,
                       std::string& vglinfo1, std::string& vglinfo2, std::int32_t& vglresofs,
                       std::int32_t& vglresproz) {
  vglresofs = 0;
  vglresproz = 0;
  vglinfo1.clear();
  vglinfo2.clear();
  const auto rows = static_cast<std::int32_t>(Fafpcompdata_full.size());
  if (i1 < 0 || i2 < 0 || i1 >= rows || i2 >= rows) return false;
  const char16_t typ = Fafpcompdata_full[static_cast<std::size_t>(i1)].typ;
  if (typ != Fafpcompdata_full[static_cast<std::size_t>(i2)].typ) return false;
  std::int32_t minproz = 100;
  std::int32_t tolerance = tolerance_audio;
  if (typ == u'A') minproz = minproz_audio;
  if (typ == u'I') {
    minproz = minproz_image;
    tolerance = tolerance_image;
  }
  const RAFP* r1;
  const RAFP* r2;
  if (vortest) {
    if (i1 >= static_cast<std::int32_t>(Fafpcompdata_quick.size()) ||
        i2 >= static_cast<std::int32_t>(Fafpcompdata_quick.size()))
      return false;
    r1 = &Fafpcompdata_quick[static_cast<std::size_t>(i1)];
    r2 = &Fafpcompdata_quick[static_cast<std::size_t>(i2)];
    if (!r1->loaded || !r2->loaded) return false;
  } else {
    if (!FFullMemoryMode) {
      for (const std::int32_t i : {i1, i2}) {
        if (Fafpcompdata_full[static_cast<std::size_t>(i)].loaded) continue;
        std::string filename;
        RAFP afp;
        if (afpgetrow(i, filename, afp)) afpstoreentry(i, afp, true);
      }
    }
    r1 = &Fafpcompdata_full[static_cast<std::size_t>(i1)];
    r2 = &Fafpcompdata_full[static_cast<std::size_t>(i2)];
    if (!r1->loaded || !r2->loaded) return false;
  }
  const bool firstlonger = r1->p1.size() >= r2->p1.size();
  const RAFP& longer = firstlonger ? *r1 : *r2;
  const RAFP& shorter = firstlonger ? *r2 : *r1;
  if (longer.p1.empty() || longer.p2.empty() || shorter.p1.empty() || shorter.p2.empty())
    return false;
  const double ratio = durchschieben ? ratio_sliding : ratio_fixed;
  if (static_cast<double>(longer.p1.size() - 1) * ratio >
      static_cast<double>(shorter.p1.size() - 1))
    return false;

  const auto n = static_cast<std::int64_t>(shorter.p1.size());
  const RAFPValArray* shortseries[2] = {&shorter.p1, &shorter.p2};
  const RAFPValArray* longseries[2] = {&longer.p1, &longer.p2};
  std::int32_t best[2] = {0, 0};
  std::size_t pos[2] = {0, 0};
  // The smallest count whose score (count x 100 div n) beats the best so far: no division per
  // offset. Once both series score 100 no later offset can beat them (ties keep the earlier).
  std::int64_t needed[2] = {(n + 99) / 100, (n + 99) / 100};
  const std::size_t lastoffset = durchschieben ? longer.p1.size() - shorter.p1.size() : 0;
  for (std::size_t o = 0; o <= lastoffset && (best[0] < 100 || best[1] < 100); ++o) {
    for (int k = 0; k < 2; ++k) {
      if (best[k] >= 100) continue;
      const std::int64_t count = countmatches(*shortseries[k], *longseries[k], o, tolerance);
      if (count < needed[k]) continue;
      best[k] = static_cast<std::int32_t>(count * 100 / n);
      pos[k] = o;
      needed[k] = ((best[k] + 1) * n + 99) / 100;
    }
  }
  vglresproz = (best[0] + best[1]) / 2;
  // Written into the callers' strings, which keep their capacity from pair to pair.
  const std::string percent = std::to_string(vglresproz) + "% ";
  const std::string where = " " +
                            std::to_string(afpround(static_cast<double>(pos[0]) * 100 /
                                                    static_cast<double>(longer.p1.size()))) +
                            "%";
  std::string& longertext = firstlonger ? vglinfo1 : vglinfo2;
  std::string& shortertext = firstlonger ? vglinfo2 : vglinfo1;
  longertext.append(percent).append(textlonger).append(where);
  shortertext.append(percent).append(textshorter).append(where);
  vglresofs = firstlonger ? static_cast<std::int32_t>(pos[0]) : -static_cast<std::int32_t>(pos[0]);
  const auto apart = static_cast<std::int64_t>(pos[0]) - static_cast<std::int64_t>(pos[1]);
  return vglresproz >= minproz && std::abs(apart) < offsetagreement && afpvalidate(i1) &&
         afpvalidate(i2);
}

bool TAFPComp::afpgetrow(std::int64_t index, std::string& filename, RAFP& afp) {
  if (FAfpmemory) return FAfpmemory->Get(index, filename, afp);
  if (FAfpCache) return FAfpCache->Get(index, filename, afp);
  return false;
}

bool TAFPComp::getReference(std::int64_t index, std::string& ref) {
  if (FAfpmemory) return FAfpmemory->Get(index, ref);
  if (FAfpCache) return FAfpCache->Get(index, ref);
  return false;
}

bool TAFPComp::loadfromafpmemory(const std::string& dbPath, bool fullmemorymode) {
  FFullMemoryMode = fullmemorymode;
  FAfpmemory.reset();
  FAfpmemory = std::make_unique<TAFPmemory>();
  const bool result = FAfpmemory->Init(
      dbPath, [this](std::int64_t count, std::int64_t index, const std::string& filename,
                     const RAFP& afp) { afpfrommemory(count, index, filename, afp); });
  Fafpcompdata_loaded = Fafpcompdata_rc;
  return result;
}

void TAFPComp::afpfrommemory(std::int64_t count, std::int64_t index, const std::string&,
                             const RAFP& afp) {
  if (FbAbort || !FAfpmemory) return;
  if (Fafpcompdata_rc == 0) afploadsetup(static_cast<std::int32_t>(count));
  // A deleted record arrives blank and leaves its row empty.
  if (afp.typ == u' ' && afp.p1.empty() && afp.p2.empty()) return;
  afpstoreentry(static_cast<std::int32_t>(index - 1), afp, FFullMemoryMode);
}

bool TAFPComp::loadfromafpcache(const std::string& dbPath, bool fullmemorymode) {
  FFullMemoryMode = fullmemorymode;
  FAfpCache = std::make_unique<TAfpCacheBin>();
  FAfpCache->Init(dbPath,
                  [this](std::int32_t fileindex, std::int32_t dsindex, std::int64_t dsglobindex,
                         const std::string& fguid, const RAFP& afp) {
                    afpfromcache(fileindex, dsindex, dsglobindex, fguid, afp);
                  });
  afpresize(static_cast<std::int32_t>(FAfpCache->DataCount()));
  Fafpcompdata_loaded = Fafpcompdata_rc;
  return true;
}

void TAFPComp::afpfromcache(std::int32_t, std::int32_t, std::int64_t dsglobindex,
                            const std::string&, const RAFP& afp) {
  if (FbAbort || !FAfpCache) return;
  const auto block = static_cast<std::int32_t>(TAfpCacheBin::GetAfpCacheBlockSize());
  if (Fafpcompdata_rc == 0) afploadsetup(block);
  if (dsglobindex >= Fafpcompdata_rc) afpgrow(block);
  if (afp.p1.size() > 60 && afp.p2.size() > 60)
    afpstoreentry(static_cast<std::int32_t>(dsglobindex), afp, FFullMemoryMode);
}

}  // namespace kb
