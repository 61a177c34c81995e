#include "fingerprint/afpcomp.h"
#include "fingerprint/afpmatchcount.h"

#include <gtest/gtest.h>

#include <random>

#include "support/testsupport.h"

namespace kb {
namespace {

RAFP series(std::size_t length, unsigned seed, char16_t typ = u'A') {
  std::mt19937 random(seed);
  RAFP afp;
  afp.typ = typ;
  for (std::size_t k = 0; k < length; ++k) {
    afp.p1.push_back(static_cast<std::uint8_t>(random() % 128));
    afp.p2.push_back(static_cast<std::uint8_t>(random() % 128));
  }
  afp.loaded = true;
  return afp;
}

RAFP excerpt(const RAFP& afp, std::size_t from, std::size_t length) {
  RAFP part = afp;
  part.p1.assign(afp.p1.begin() + static_cast<std::ptrdiff_t>(from),
                 afp.p1.begin() + static_cast<std::ptrdiff_t>(from + length));
  part.p2.assign(afp.p2.begin() + static_cast<std::ptrdiff_t>(from),
                 afp.p2.begin() + static_cast<std::ptrdiff_t>(from + length));
  return part;
}

struct RResult {
  bool match;
  std::int32_t ofs, proz;
  std::string info1, info2;
};

RResult compare(const RAFP& a, const RAFP& b, bool vortest = false, bool sliding = true) {
  TAFPComp comp;
  comp.afpload(-1, a);
  comp.afpload(-1, b);
  RResult r{};
  r.match = comp.afpcomp(0, 1, vortest, sliding, 85, 90, r.info1, r.info2, r.ofs, r.proz);
  return r;
}

TEST(AfpComp, QuickRowsAreMeansOf21ValuesSkippingEvery22nd) {
  RAFP afp;
  afp.typ = u'A';
  for (int k = 0; k < 65; ++k) afp.p1.push_back(static_cast<std::uint8_t>(k));
  afp.p2 = RAFPValArray(50, 7);
  TAFPComp comp;
  ASSERT_EQ(comp.afpload(-1, afp), 0);
  EXPECT_TRUE(comp.afpcheck(0));
  // Blocks 0..20 and 22..42 (21 is skipped); 44..64 would be a third value but 65 values
  // only give room for two.
  EXPECT_EQ(comp.quickrow(0).p1, (RAFPValArray{10, 32}));
  EXPECT_EQ(comp.quickrow(0).p2, (RAFPValArray{7}));
  EXPECT_EQ(comp.quickrow(0).typ, u'A');
}

TEST(AfpComp, IdenticalAndExcerpts) {
  const RAFP whole = series(400, 1);
  auto r = compare(whole, whole);
  EXPECT_TRUE(r.match);
  EXPECT_EQ(r.proz, 100);
  EXPECT_EQ(r.ofs, 0);
  EXPECT_EQ(r.info1, "100% Übereinstimmung durch kleineren Datei bei Position 0%");
  EXPECT_EQ(r.info2, "100% Übereinstimmung in größeren Datei bei Position 0%");

  // A 75 % excerpt found by sliding; the sign of the offset tells which file is the longer.
  const RAFP part = excerpt(whole, 60, 300);
  r = compare(part, whole);
  EXPECT_TRUE(r.match);
  EXPECT_EQ(r.ofs, -60);
  EXPECT_EQ(r.info1, "100% Übereinstimmung in größeren Datei bei Position 15%");
  r = compare(whole, part);
  EXPECT_EQ(r.ofs, 60);
  EXPECT_TRUE(compare(whole, part, false, false).match == false);  // fixed position: too short
  // Half the length is rejected before any sliding.
  r = compare(whole, excerpt(whole, 0, 200));
  EXPECT_FALSE(r.match);
  EXPECT_EQ(r.proz, 0);
  // Different pieces do not match.
  EXPECT_FALSE(compare(whole, series(400, 2)).match);
}

TEST(AfpComp, LengthRatioBorders) {
  struct Case {
    std::size_t shorter;
    bool sliding, passes;
  };
  // (100 - 1) x 0.7 = 69.3 and (100 - 1) x 0.9 = 89.1 against the shorter length - 1.
  for (const Case& c : {Case{70, true, false}, Case{71, true, true}, Case{90, false, false},
                        Case{91, false, true}}) {
    SCOPED_TRACE(c.shorter);
    const RAFP whole = series(100, 5);
    const auto r = compare(whole, excerpt(whole, 0, c.shorter), false, c.sliding);
    EXPECT_EQ(r.match, c.passes);
    EXPECT_EQ(r.proz, c.passes ? 100 : 0);
  }
}

TEST(AfpComp, TypesRangesAndOffsetAgreement) {
  const RAFP audio = series(200, 3);
  RAFP image = audio;
  image.typ = u'I';
  EXPECT_FALSE(compare(audio, image).match);
  EXPECT_TRUE(compare(image, image).match);

  // A nearly constant first series (range below 20) never matches, even at 100 %.
  RAFP flat = audio;
  for (auto& v : flat.p1) v = static_cast<std::uint8_t>(60 + v % 19);
  const auto r = compare(flat, flat);
  EXPECT_EQ(r.proz, 100);
  EXPECT_FALSE(r.match);

  // Both series must agree on the offset: here p2 fits best 15 values later than p1.
  const RAFP longer = series(300, 9);
  RAFP shorter = excerpt(longer, 20, 250);
  shorter.p2.assign(longer.p2.begin() + 35, longer.p2.begin() + 35 + 250);
  const auto apart = compare(longer, shorter);
  EXPECT_FALSE(apart.match);
  EXPECT_EQ(apart.proz, 100);
  EXPECT_EQ(apart.ofs, 20);
}

TEST(AfpComp, TiesKeepTheEarlierOffset) {
  // A periodic series fits at every multiple of its period; the first offset wins.
  RAFP periodic;
  periodic.typ = u'A';
  for (int k = 0; k < 200; ++k) {
    periodic.p1.push_back(static_cast<std::uint8_t>((k % 10) * 12));
    periodic.p2.push_back(static_cast<std::uint8_t>((k % 10) * 12));
  }
  const auto r = compare(periodic, excerpt(periodic, 30, 160));
  EXPECT_TRUE(r.match);
  EXPECT_EQ(r.ofs, 0);
}

TEST(AfpComp, FillsFromTheStoreAndFetchesRowsAgain) {
  test::TTempDir dir;
  test::TRecorder recorder;
  const RAFP a = series(300, 11);
  const RAFP b = series(300, 12);
  {
    TAFPmemory store;
    ASSERT_TRUE(store.Init(dir.path()));
    store.Add("/a.mp3", a);
    store.Add("/b.mp3", b);
    store.Add("/a-copy.mp3", a);
  }
  TAFPComp comp;
  ASSERT_TRUE(comp.loadfromafpmemory(dir.path(), false));
  EXPECT_EQ(comp.datacount(), 3);
  EXPECT_EQ(comp.datacountloaded(), 3);
  RAFP row;
  EXPECT_FALSE(comp.getafp(0, row));  // only the quick rows stay in memory
  std::string ref;
  ASSERT_TRUE(comp.getReference(2, ref));
  EXPECT_EQ(ref, "/a-copy.mp3");
  std::string info1, info2;
  std::int32_t ofs = 0, proz = 0;
  EXPECT_TRUE(comp.afpcomp(0, 2, true, true, 85, 90, info1, info2, ofs, proz));
  EXPECT_TRUE(comp.afpcomp(0, 2, false, true, 85, 90, info1, info2, ofs, proz));  // fetched again
  EXPECT_FALSE(comp.afpcomp(0, 1, false, true, 85, 90, info1, info2, ofs, proz));
  EXPECT_TRUE(comp.getafp(0, row));
  EXPECT_EQ(row.p1, a.p1);
  EXPECT_TRUE(recorder->warnings().empty());
}

TEST(AfpComp, FillsFromCacheFilesKeepingOnlyLongSeries) {
  test::TTempDir dir;
  auto entry = [](const std::string& id, const RAFP& afp) {
    std::string bytes = TAfpCacheBin::afptoafpcacheentry('6', afp);
    bytes.replace(4, id.size(), id);
    return bytes;
  };
  test::writefile(
      dir.file("afp1.afpbin"),
      entry("one", series(300, 1)) + entry("short", series(60, 2)) + entry("two", series(300, 1)));
  TAFPComp comp;
  ASSERT_TRUE(comp.loadfromafpcache(dir.path(), true));
  EXPECT_EQ(comp.datacount(), 3);
  RAFP row;
  EXPECT_TRUE(comp.getafp(0, row));
  EXPECT_FALSE(comp.getafp(1, row));  // 60 values are too few
  std::string ref;
  ASSERT_TRUE(comp.getReference(2, ref));
  EXPECT_EQ(ref, "two");
  std::string info1, info2;
  std::int32_t ofs = 0, proz = 0;
  EXPECT_TRUE(comp.afpcomp(0, 2, false, true, 85, 90, info1, info2, ofs, proz));
}

}  // namespace
}  // namespace kb

namespace kb {
namespace {

// Every vector variant must give the plain count for every length, offset and tolerance,
// including the tails of partial chunks and series longer than the byte counters can hold.
TEST(AfpComp, CountMatchesEqualsThePlainCountOnEveryKernel) {
  const TMatchKernel before = activematchkernel();
  std::mt19937 random(17);
  for (const TMatchKernel kernel :
       {TMatchKernel::plain, TMatchKernel::sse2, TMatchKernel::avx2, TMatchKernel::avx512}) {
    if (!usematchkernel(kernel)) continue;
    SCOPED_TRACE(matchkernelname(kernel));
    for (int round = 0; round < 400; ++round) {
      const std::size_t length = round < 300 ? random() % 140 : 4000 + random() % 5000;
      RAFPValArray s(length), l(s.size() + random() % 90);
      for (auto& v : s) v = static_cast<std::uint8_t>(random() % 128);
      for (auto& v : l) v = static_cast<std::uint8_t>(random() % 128);
      const auto tolerance = static_cast<std::int32_t>(random() % 130);
      const std::size_t offsets = l.size() - s.size() + 1;
      std::vector<std::int32_t> counts(offsets, -1);
      countmatchesatoffsets(s.data(), s.size(), l.data(), 0, offsets, tolerance, counts.data());
      for (std::size_t o = 0; o < offsets; ++o) {
        std::int32_t plain = 0;
        for (std::size_t j = 0; j < s.size(); ++j)
          plain += std::abs(int(s[j]) - int(l[o + j])) <= tolerance;
        ASSERT_EQ(counts[o], plain) << "round " << round << " offset " << o;
        ASSERT_EQ(TAFPComp::countmatches(s, l, o, tolerance), plain) << round;
      }
      EXPECT_EQ(TAFPComp::countmatches(s, l, offsets, tolerance), 0) << "does not fit";
    }
    // All equal over more than 255 chunks of the widest vector.
    RAFPValArray same(8300, 9);
    EXPECT_EQ(TAFPComp::countmatches(same, same, 0, 20), 8300);
    RAFPValArray far(8306, 100);
    EXPECT_EQ(TAFPComp::countmatches(same, far, 6, 20), 0);
  }
  usematchkernel(before);
}

// The sliding comparison must find the same best score and the same first offset as the literal
// loops, also when the offsets span several batches and p2 is shorter or longer than p1.
TEST(AfpComp, SlidingFindsTheLiteralBestScoresAndOffsets) {
  std::mt19937 random(11);
  for (int round = 0; round < 150; ++round) {
    const std::size_t longlength = 100 + random() % 900;
    RAFP l = series(longlength, random());
    RAFP s =
        excerpt(l, random() % (longlength / 4), longlength * 3 / 4 + random() % (longlength / 8));
    // Coarse values make equal scores at many offsets, so the first one must win.
    for (auto* p : {&l.p1, &l.p2, &s.p1, &s.p2})
      for (auto& v : *p) v = static_cast<std::uint8_t>(v / 32 * 32 + random() % 3);
    if (round % 3 == 1) s.p2.resize(s.p2.size() - random() % 30);
    if (round % 3 == 2) s.p2.push_back(1);
    const auto n = static_cast<std::int64_t>(s.p1.size());
    std::int32_t best[2] = {0, 0};
    std::int64_t pos[2] = {0, 0};
    for (std::size_t o = 0; o + s.p1.size() <= l.p1.size(); ++o) {
      const RAFPValArray* ss[2] = {&s.p1, &s.p2};
      const RAFPValArray* ll[2] = {&l.p1, &l.p2};
      for (int k = 0; k < 2; ++k) {
        std::int64_t count = 0;
        if (o + ss[k]->size() <= ll[k]->size())
          for (std::size_t j = 0; j < ss[k]->size(); ++j)
            count += std::abs(int((*ss[k])[j]) - int((*ll[k])[o + j])) <= 20;
        if (count * 100 / n > best[k]) {
          best[k] = static_cast<std::int32_t>(count * 100 / n);
          pos[k] = static_cast<std::int64_t>(o);
        }
      }
    }
    const RResult r = compare(s, l);
    ASSERT_EQ(r.proz, (best[0] + best[1]) / 2) << round;
    ASSERT_EQ(r.ofs, -pos[0]) << round;
    ASSERT_EQ(r.match, r.proz >= 85 && std::abs(pos[0] - pos[1]) < 10) << round;
  }
}

// The quick test without texts decides every pair as the quick comparison does: random rows,
// excerpts and noisy copies of one another, so that many pairs are near the thresholds.
TEST(AfpComp, QuickTestDecidesAsTheQuickComparison) {
  std::mt19937 random(5);
  TAFPComp comp;
  std::vector<RAFP> rows;
  for (int i = 0; i < 60; ++i) {
    RAFP afp;
    if (i % 3 == 0 || rows.empty()) {
      afp = series(600 + random() % 700, static_cast<unsigned>(i), i % 7 == 0 ? u'I' : u'A');
    } else {
      const RAFP& source = rows[random() % rows.size()];
      const std::size_t from = random() % 40;
      afp = excerpt(source, from, source.p1.size() - from - random() % (source.p1.size() / 4));
      for (auto* p : {&afp.p1, &afp.p2})
        for (auto& v : *p)
          v = static_cast<std::uint8_t>(std::clamp<int>(v + int(random() % 31) - 15, 0, 127));
    }
    rows.push_back(afp);
    comp.afpload(-1, afp);
  }
  int passed = 0;
  for (const int percent : {50, 70, 85}) {
    for (int i = 0; i < 60; ++i)
      for (int j = i + 1; j < 60; ++j) {
        std::string info1, info2;
        std::int32_t ofs = 0, proz = 0;
        const bool quick =
            comp.afpcomp(i, j, true, true, percent, percent, info1, info2, ofs, proz);
        ASSERT_EQ(comp.afpquicktest(i, j, percent, percent), quick) << i << "/" << j;
        passed += quick;
      }
  }
  // Both outcomes are common, so both paths are compared.
  EXPECT_GT(passed, 300);
  EXPECT_LT(passed, 4000);
  EXPECT_FALSE(comp.afpquicktest(0, 60, 85, 90));
}

}  // namespace
}  // namespace kb
