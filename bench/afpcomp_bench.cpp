// Comparing fingerprints: quick test over all pairs of 5,000 fingerprints, then the full test
// for the pairs that pass, side by side with a plain implementation of the same loops.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

#include "fingerprint/afpcomp.h"
#include "fingerprint/afpmatchcount.h"

namespace {

constexpr int fingerprints = 5000;

// 2 to 6 minutes of audio, a quarter second per value; every tenth is a copy of another one
// (an excerpt or the same recording) so that some pairs reach the full test.
std::vector<kb::RAFP> collection() {
  std::mt19937 random(23);
  std::vector<kb::RAFP> all;
  for (int i = 0; i < fingerprints; ++i) {
    kb::RAFP afp;
    afp.typ = u'A';
    if (i % 10 == 9) {
      const kb::RAFP& source = all[static_cast<std::size_t>(i - 5)];
      const std::size_t cut = source.p1.size() / 8;
      afp.p1.assign(source.p1.begin() + static_cast<std::ptrdiff_t>(cut), source.p1.end());
      afp.p2.assign(source.p2.begin() + static_cast<std::ptrdiff_t>(cut), source.p2.end());
    } else {
      const std::size_t length = 480 + random() % 960;
      std::uint8_t level = 60;
      for (std::size_t k = 0; k < length; ++k) {
        level = static_cast<std::uint8_t>(
            std::clamp<int>(level + static_cast<int>(random() % 21) - 10, 0, 127));
        afp.p1.push_back(level);
        afp.p2.push_back(static_cast<std::uint8_t>(random() % 128));
      }
    }
    afp.loaded = true;
    all.push_back(std::move(afp));
  }
  return all;
}

// The comparison loops written out plainly: one value pair at a time.
int plainscore(const kb::RAFP& a, const kb::RAFP& b, bool& match) {
  const bool firstlonger = a.p1.size() >= b.p1.size();
  const kb::RAFP& l = firstlonger ? a : b;
  const kb::RAFP& s = firstlonger ? b : a;
  match = false;
  if (l.p1.empty() || s.p1.empty() || l.p2.empty() || s.p2.empty()) return 0;
  if (static_cast<double>(l.p1.size() - 1) * 0.7 > static_cast<double>(s.p1.size() - 1)) return 0;
  const auto n = static_cast<int>(s.p1.size());
  int best[2] = {0, 0};
  std::size_t pos[2] = {0, 0};
  for (std::size_t o = 0; o + s.p1.size() <= l.p1.size(); ++o) {
    const kb::RAFPValArray* ss[2] = {&s.p1, &s.p2};
    const kb::RAFPValArray* ll[2] = {&l.p1, &l.p2};
    for (int k = 0; k < 2; ++k) {
      int count = 0;
      if (o + ss[k]->size() <= ll[k]->size())
        for (std::size_t j = 0; j < ss[k]->size(); ++j)
          if (std::abs(int((*ss[k])[j]) - int((*ll[k])[o + j])) <= 20) ++count;
      const int score = count * 100 / n;
      if (score > best[k]) {
        best[k] = score;
        pos[k] = o;
      }
    }
  }
  const int proz = (best[0] + best[1]) / 2;
  match = proz >= 85 && std::abs(static_cast<long>(pos[0]) - static_cast<long>(pos[1])) < 10;
  return proz;
}

struct RTable {
  RTable() {
    for (const auto& afp : collection()) comp.afpload(-1, afp);
    for (int i = 0; i < fingerprints; ++i) {
      quick.push_back(comp.quickrow(i));
      kb::RAFP full;
      comp.getafp(i, full);
      fulls.push_back(full);
    }
  }
  kb::TAFPComp comp;
  std::vector<kb::RAFP> quick, fulls;
};

RTable& table() {
  static RTable instance;
  return instance;
}

// The argument picks the vector variant of the match counting (plain, SSE2, AVX2, AVX-512).
void BM_AfpCompAllPairs(benchmark::State& state) {
  const auto kernel = static_cast<kb::TMatchKernel>(state.range(0));
  const kb::TMatchKernel before = kb::activematchkernel();
  if (!kb::usematchkernel(kernel)) {
    state.SkipWithError("not available on this processor");
    return;
  }
  state.SetLabel(kb::matchkernelname(kernel));
  auto& t = table();
  std::int64_t matches = 0, passedquick = 0;
  for (auto _ : state) {
    matches = passedquick = 0;
    std::string info1, info2;
    std::int32_t ofs = 0, proz = 0;
    for (int i = 0; i < fingerprints; ++i)
      for (int j = i + 1; j < fingerprints; ++j) {
        if (!t.comp.afpquicktest(i, j, 85, 90)) continue;
        ++passedquick;
        matches += t.comp.afpcomp(i, j, false, true, 85, 90, info1, info2, ofs, proz);
      }
  }
  kb::usematchkernel(before);
  state.counters["pairs/s"] = benchmark::Counter(
      fingerprints * (fingerprints - 1) / 2.0 * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["quick_passed"] = static_cast<double>(passedquick);
  state.counters["matches"] = static_cast<double>(matches);
}
BENCHMARK(BM_AfpCompAllPairs)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->DenseRange(static_cast<int>(kb::TMatchKernel::plain),
                 static_cast<int>(kb::TMatchKernel::avx512));

void BM_AfpCompAllPairsPlain(benchmark::State& state) {
  auto& t = table();
  std::int64_t matches = 0, passedquick = 0;
  for (auto _ : state) {
    matches = passedquick = 0;
    for (int i = 0; i < fingerprints; ++i)
      for (int j = i + 1; j < fingerprints; ++j) {
        bool match = false;
        plainscore(t.quick[static_cast<std::size_t>(i)], t.quick[static_cast<std::size_t>(j)],
                   match);
        // The quick test also needs both rows to span a range of 20 (checked on the full rows).
        if (!match || !t.comp.afpvalidate(i) || !t.comp.afpvalidate(j)) continue;
        ++passedquick;
        plainscore(t.fulls[static_cast<std::size_t>(i)], t.fulls[static_cast<std::size_t>(j)],
                   match);
        matches += match;
      }
  }
  state.counters["pairs/s"] = benchmark::Counter(
      fingerprints * (fingerprints - 1) / 2.0 * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["quick_passed"] = static_cast<double>(passedquick);
  state.counters["matches"] = static_cast<double>(matches);
}
BENCHMARK(BM_AfpCompAllPairsPlain)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
