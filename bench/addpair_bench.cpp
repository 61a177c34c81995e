// Recording duplicate pairs: the indexed ar_doppelt_addpair against the scan of every row.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/doppelt_reference.h"
#include "tables/workinglists.h"

namespace {

// Both constants feed makepaths and timepairs, so changing either changes the file count and the
// pair count together: each group gives filespergroup minus one pairs.
constexpr int groups = 20000;
constexpr int filespergroup = 5;  // 100,000 files, 80,000 pairs

// Paths are laid out group by group, so file f of group g sits at index g * filespergroup + f,
// which is the indexing timepairs relies on.
std::vector<std::string> makepaths() {
  std::vector<std::string> paths;
  for (int g = 0; g < groups; ++g)
    for (int f = 0; f < filespergroup; ++f)
      paths.push_back("/music/group" + std::to_string(g) + "/copy" + std::to_string(f) + ".mp3");
  return paths;
}

// Pairs the first file of each group with every other file of that group and returns wall seconds
// for the whole loop; for g = 2 the calls are (paths[10], paths[11]) through (paths[10],
// paths[14]).
template <typename Add>
double timepairs(const std::vector<std::string>& paths, Add add) {
  const auto start = std::chrono::steady_clock::now();
  for (int g = 0; g < groups; ++g) {
    const std::string& first = paths[static_cast<std::size_t>(g * filespergroup)];
    for (int f = 1; f < filespergroup; ++f)
      add(first, paths[static_cast<std::size_t>(g * filespergroup + f)]);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_AddpairIndexedVsScan(benchmark::State& state) {
  const auto paths = makepaths();
  double indexed = 0;
  double scan = 0;
  for (auto _ : state) {
    // Empties the shared list first, so its row count at the end can be set against the reference
    // grid, which starts empty too.
    kb::ar_doppelt_init();
    indexed = timepairs(paths, [](const std::string& a, const std::string& b) {
      kb::ar_doppelt_addpair(a, "", "1", b, "", "1", "", "");
    });
    kb::TdynGrid reference("reference");
    reference.setcolcount(kb::doppelt::spalten);
    reference.clearlikestringgrid();
    scan = timepairs(paths, [&](const std::string& a, const std::string& b) {
      kb::reference::addpair_scan(reference, a, "", "1", b, "", "1", "", "");
    });
    // Only row counts are compared, so two recordings with equal counts but different contents
    // pass this check.
    if (reference.rowcount() != kb::ar_doppelt().rowcount())
      state.SkipWithError("the two recordings differ");
  }
  state.counters["files"] = groups * filespergroup;
  state.counters["indexed_s"] = indexed;
  state.counters["scan_s"] = scan;
  // For example, 12 s for the scan against 0.3 s indexed gives 40.
  state.counters["scan/indexed"] = scan / indexed;
}
BENCHMARK(BM_AddpairIndexedVsScan)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
