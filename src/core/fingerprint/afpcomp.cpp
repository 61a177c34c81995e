/*
 * Keeps a table of fingerprint rows, each with a full copy and a quick copy of block means, filled
 * by callbacks from a memory source or the binary cache. afpstoreentry builds the quick copy once
 * and, outside full memory mode, frees the full copy; pickpair reloads freed full rows when a full
 * comparison needs them. A comparison orders two rows by length and slides the shorter over the
 * longer for each series, keeping the best score and first offset per series. decide then accepts
 * on the mean score, offset agreement and the value range of both rows.
 */
#include "fingerprint/afpcomp.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>

#include "fingerprint/afpanalysis.h"
#include "fingerprint/afpmatchcount.h"
#include "foundation/texts.h"

namespace kb {

TAFPComp::TAFPComp()
    : textlonger(tr("Übereinstimmung durch kleineren Datei bei Position")),
      textshorter(tr("Übereinstimmung in größeren Datei bei Position")) {}

// Stops a scan still running before both arrays are cleared.
TAFPComp::~TAFPComp() {
  Abort();
  afploadsetup(0);
}

void TAFPComp::Abort() {
  FbAbort = true;
  if (FAfpCache) FAfpCache->Abort();
}

// Discards every row, full and quick, and sizes both arrays to rc empty rows; with rc below 1 the
// arrays stay empty and false is returned.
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

// Adds n empty rows to both arrays and keeps the rows already there.
void TAFPComp::afpgrow(std::int32_t n) {
  std::lock_guard guard(FCriticalsectionArr);
  Fafpcompdata_rc += n;
  Fafpcompdata_full.resize(static_cast<std::size_t>(Fafpcompdata_rc));
  Fafpcompdata_quick.resize(static_cast<std::size_t>(Fafpcompdata_rc));
}

// Cuts off or adds rows at the end of both arrays; n of zero or less changes nothing.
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

// Each quick value is the rounded mean of 21 full values, after which one value is skipped, so
// block k covers positions 22k to 22k + 20. The length is (length - 1) / 20 - 1, at least 0. For
// example, 100 values give 3 slots, filled from positions 0-20, 22-42 and 44-64; the block ending
// at 86 has no slot, and positions 88-99 are dropped. Slots the loop does not reach keep their 0.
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

// A negative r appends a row and stores the fingerprint there, while an r past the end is returned
// without storing. Only the first store into a row takes effect; a loaded full or quick row is not
// replaced. With keep false, the full series are freed right after the quick copy is built.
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

// Reaching 0 or less frees the full row outside full memory mode, and emptyfullrow resets the
// count to 0.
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

// Each series must span at least minrange between its smallest and largest value, so values from
// 30 to 45 (span 15) reject the row.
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

std::int32_t TAFPComp::countmatches(const RAFPValArray& s, const RAFPValArray& l,
                                    std::size_t offset, std::int32_t tolerance) {
  if (offset + s.size() > l.size()) return 0;
  std::int32_t count = 0;
  countmatchesatoffsets(s.data(), s.size(), l.data(), offset, 1, tolerance, &count);
  return count;
}

namespace {

// Appends the decimal digits of a number without a temporary string.
void appendnumber(std::string& text, std::int64_t value) {
  // 24 characters hold any 64-bit value: up to 19 digits plus a sign.
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  text.append(digits, result.ptr);
}

}  // namespace

// Rows of different types never match, and emptied rows keep their type, so this check needs no
// reload. Types other than 'A' and 'I' keep a threshold of 100.
bool TAFPComp::pickpair(std::int32_t i1, std::int32_t i2, bool vortest, bool durchschieben,
                        std::int32_t minproz_audio, std::int32_t minproz_image, RPair& pair) {
  const auto rows = static_cast<std::int32_t>(Fafpcompdata_full.size());
  if (i1 < 0 || i2 < 0 || i1 >= rows || i2 >= rows) return false;
  const char16_t typ = Fafpcompdata_full[static_cast<std::size_t>(i1)].typ;
  if (typ != Fafpcompdata_full[static_cast<std::size_t>(i2)].typ) return false;
  pair.minproz = 100;
  pair.tolerance = tolerance_audio;
  if (typ == u'A') pair.minproz = minproz_audio;
  if (typ == u'I') {
    pair.minproz = minproz_image;
    pair.tolerance = tolerance_image;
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
    // Freed full rows are reloaded from the source and stored with keep true, so later comparisons
    // of the same row need no reload.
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
  // Rows are ordered by the length of the first series; on equal lengths the first row counts as
  // the longer one.
  pair.firstlonger = r1->p1.size() >= r2->p1.size();
  pair.longer = pair.firstlonger ? r1 : r2;
  pair.shorter = pair.firstlonger ? r2 : r1;
  const RAFP& longer = *pair.longer;
  const RAFP& shorter = *pair.shorter;
  if (longer.p1.empty() || longer.p2.empty() || shorter.p1.empty() || shorter.p2.empty())
    return false;
  const double ratio = durchschieben ? ratio_sliding : ratio_fixed;
  // Lengths are counted from 0: with a longer series of 1001 values, sliding needs at least 701
  // values in the shorter one and the fixed test at least 901.
  if (static_cast<double>(longer.p1.size() - 1) * ratio >
      static_cast<double>(shorter.p1.size() - 1))
    return false;
  // Without sliding, only offset 0 is tried.
  pair.lastoffset = durchschieben ? longer.p1.size() - shorter.p1.size() : 0;
  return true;
}

// Both series are scored against n, the length of the shorter row's first series, as count x 100
// div n.
void TAFPComp::slideseries(RPair& pair, int k) {
  const RAFPValArray& s = k == 0 ? pair.shorter->p1 : pair.shorter->p2;
  const RAFPValArray& l = k == 0 ? pair.longer->p1 : pair.longer->p2;
  const auto n = static_cast<std::int64_t>(pair.shorter->p1.size());
  pair.best[k] = 0;
  pair.pos[k] = 0;
  if (l.size() < s.size()) return;  // does not fit anywhere: every count is 0
  // Offsets at which the series does not fit count 0 and never beat the best.
  const std::size_t last = std::min(pair.lastoffset, l.size() - s.size());
  // The smallest count whose score (count x 100 div n) beats the best so far. The series is
  // done once that count exceeds its length.
  std::int64_t needed = (n + 99) / 100;
  constexpr std::size_t batch = 64;
  std::int32_t counts[batch];
  // A batch is used only when its best count reaches needed, so only a strictly higher score moves
  // pos.
  for (std::size_t first = 0; first <= last; first += batch) {
    if (needed > static_cast<std::int64_t>(s.size())) break;
    const std::size_t offsets = std::min(batch, last + 1 - first);
    countmatchesatoffsets(s.data(), s.size(), l.data(), first, offsets, pair.tolerance, counts);
    const std::int32_t most = *std::max_element(counts, counts + offsets);
    if (most < needed) continue;
    // The batch's best count sets the score; the first offset reaching that score (ties keep the
    // earlier offset) lies in this batch, since every earlier count scored lower.
    pair.best[k] = static_cast<std::int32_t>(most * 100 / n);
    // With n = 200 and a batch best of 150 matches, the score is 75; reaching is 150, picking the
    // first offset with 150 matches, and needed becomes 152, the fewest that score 76.
    const std::int64_t reaching = (pair.best[k] * n + 99) / 100;
    pair.pos[k] = first + static_cast<std::size_t>(
                              std::find_if(counts, counts + offsets,
                                           [reaching](std::int32_t c) { return c >= reaching; }) -
                              counts);
    needed = ((pair.best[k] + 1) * n + 99) / 100;
  }
}

// Accepts when the integer mean of both scores reaches the type's threshold, the two series'
// offsets differ by less than offsetagreement, and both rows pass afpvalidate on their full
// copies.
bool TAFPComp::decide(const RPair& pair, std::int32_t i1, std::int32_t i2) const {
  const auto apart =
      static_cast<std::int64_t>(pair.pos[0]) - static_cast<std::int64_t>(pair.pos[1]);
  return (pair.best[0] + pair.best[1]) / 2 >= pair.minproz && std::abs(apart) < offsetagreement &&
         afpvalidate(i1) && afpvalidate(i2);
}

bool TAFPComp::afpcomp(std::int32_t i1, std::int32_t i2, bool vortest, bool durchschieben,
                       std::int32_t minproz_audio, std::int32_t minproz_image,
                       std::string& vglinfo1, std::string& vglinfo2, std::int32_t& vglresofs,
                       std::int32_t& vglresproz) {
  vglresofs = 0;
  vglresproz = 0;
  vglinfo1.clear();
  vglinfo2.clear();
  RPair pair;
  if (!pickpair(i1, i2, vortest, durchschieben, minproz_audio, minproz_image, pair)) return false;
  slideseries(pair, 0);
  slideseries(pair, 1);
  // Integer mean: scores 75 and 80 give 77.
  vglresproz = (pair.best[0] + pair.best[1]) / 2;
  // Written into the callers' strings, which keep their capacity from pair to pair.
  const auto where = afpround(static_cast<double>(pair.pos[0]) * 100 /
                              static_cast<double>(pair.longer->p1.size()));
  // Each text reads like "77% <detail> 25%", with textlonger in the string of the longer row and
  // textshorter in the other.
  std::string& longertext = pair.firstlonger ? vglinfo1 : vglinfo2;
  std::string& shortertext = pair.firstlonger ? vglinfo2 : vglinfo1;
  for (std::string* text : {&longertext, &shortertext}) {
    appendnumber(*text, vglresproz);
    text->append("% ").append(text == &longertext ? textlonger : textshorter).append(" ");
    appendnumber(*text, where);
    text->push_back('%');
  }
  // The sign tells which row was longer: positive when it was the first.
  vglresofs = pair.firstlonger ? static_cast<std::int32_t>(pair.pos[0])
                               : -static_cast<std::int32_t>(pair.pos[0]);
  // The texts and numbers are filled even when the pair is rejected.
  return decide(pair, i1, i2);
}

bool TAFPComp::afpquicktest(std::int32_t i1, std::int32_t i2, std::int32_t minproz_audio,
                            std::int32_t minproz_image) {
  RPair pair;
  if (!pickpair(i1, i2, true, true, minproz_audio, minproz_image, pair)) return false;
  slideseries(pair, 0);
  // The second series scores at most its length x 100 div n: when even that cannot lift the mean
  // to the threshold, its offsets need not be tried.
  const auto n = static_cast<std::int64_t>(pair.shorter->p1.size());
  // With best[0] at 60 and p2 as long as p1, reachable is 100 and the mean can reach at most 80,
  // so a threshold of 85 ends the test here.
  const auto reachable = static_cast<std::int64_t>(pair.shorter->p2.size()) * 100 / n;
  if ((pair.best[0] + reachable) / 2 < pair.minproz) return false;
  slideseries(pair, 1);
  return decide(pair, i1, i2);
}

// The memory source takes precedence when both are loaded; with neither, no row can be fetched.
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

// Replaces any earlier memory source; rows arrive through afpfrommemory during Init, and the
// loaded count is the row count afterwards.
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

// The first call sizes the table to the count the source reports. Record index i goes to row i -
// 1, and keep follows the memory mode, so outside full memory mode only the quick copy stays.
void TAFPComp::afpfrommemory(std::int64_t count, std::int64_t index, const std::string&,
                             const RAFP& afp) {
  if (FbAbort || !FAfpmemory) return;
  if (Fafpcompdata_rc == 0) afploadsetup(static_cast<std::int32_t>(count));
  // A deleted record arrives blank and leaves its row empty.
  if (afp.typ == u' ' && afp.p1.empty() && afp.p2.empty()) return;
  afpstoreentry(static_cast<std::int32_t>(index - 1), afp, FFullMemoryMode);
}

// Errors from Init propagate as exceptions rather than a false result. afpresize trims the
// block-sized table to the entry count; with no entries, it changes nothing.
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

// Rows follow the cache's global numbering, which counts every entry, so entries not stored leave
// empty rows. The table grows one block of 50000 rows at a time, e.g. entry 50000 lifts it to
// 100000 rows. Only fingerprints with more than 60 values in both series are stored.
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
