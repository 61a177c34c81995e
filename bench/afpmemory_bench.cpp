// The fingerprint store with 200,000 audio fingerprints of about 1,000 values per series:
// opening it, looking paths up and reading fingerprints back, adding more. The hashed lookup is
// measured side by side with the plain scan over the table's path column.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include "benchsupport.h"
#include "fingerprint/afpmemory.h"
#include "foundation/messages.h"
#include "foundation/recordingmessages.h"
#include "foundation/toolbox.h"

namespace {

constexpr int stored = 200000;
constexpr int added = 10000;

// The title number makes each path unique, while artist, album and year repeat with periods 2000,
// 97 and 60; i = 2061 gives Artist 61, Album 24 (1981), track 2.
std::string typicalpath(int i) {
  return "/home/user/Musik/Artist " + std::to_string(i % 2000) + "/Album " +
         std::to_string(i % 97) + " (" + std::to_string(1960 + i % 60) + ")/" +
         std::to_string(i % 20 + 1) + " - Titel Nummer " + std::to_string(i) + ".mp3";
}

// Each series holds 900 to 1099 values in 0..127, and both series have the same length; the
// caller's generator keeps the sequence repeatable across runs.
kb::RAFP typicalafp(std::mt19937& random) {
  kb::RAFP afp;
  afp.typ = u'A';
  const std::size_t length = 900 + random() % 200;
  for (std::size_t k = 0; k < length; ++k) {
    afp.p1.push_back(static_cast<std::uint8_t>(random() % 128));
    afp.p2.push_back(static_cast<std::uint8_t>(random() % 128));
  }
  afp.loaded = true;
  return afp;
}

// The store is a local of the constructor, so the benchmarks reopen the folder with Init and
// expect all 200,000 entries there; pathbytes is the sum of path lengths used as the heap ratio's
// denominator.
struct RStoreFolder {
  RStoreFolder() {
    kb::TAFPmemory store;
    store.Init(path);
    std::mt19937 random(7);
    for (int i = 0; i < stored; ++i) store.Add(typicalpath(i), typicalafp(random));
    for (int i = 0; i < stored; ++i) pathbytes += static_cast<std::int64_t>(typicalpath(i).size());
  }
  // Must stay declared before path, since members initialise in declaration order and path binds
  // to folder.path.
  kb::bench::TBenchFolder folder{"kb_bench_afp"};
  const std::string& path = folder.path;
  std::int64_t pathbytes = 0;
};

// Built on first call and shared by every benchmark below; at program exit TBenchFolder's
// destructor removes the folder with the store in it.
RStoreFolder& folder() {
  static RStoreFolder instance;
  return instance;
}

void quiet() {
  kb::setmessages(std::make_shared<kb::TRecordingMessages>());
}

void BM_AfpStoreOpen(benchmark::State& state) {
  quiet();
  auto& f = folder();
  double ratio = 0;
  for (auto _ : state) {
    // Heap growth is taken around Init alone, so a growth of 21 MB over 14 MB of path bytes
    // reports 1.5.
    const std::int64_t before = kb::bench::heapinuse();
    kb::TAFPmemory store;
    if (!store.Init(f.path) || store.Count() != stored) state.SkipWithError("store did not open");
    ratio = static_cast<double>(kb::bench::heapinuse() - before) / static_cast<double>(f.pathbytes);
  }
  state.counters["file_MB"] =
      static_cast<double>(std::filesystem::file_size(kb::TAFPmemory::storefile(f.path))) / 1e6;
  state.counters["heap/paths"] = ratio;  // goal: at most 2
}
BENCHMARK(BM_AfpStoreOpen)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AfpStoreFind(benchmark::State& state) {
  quiet();
  kb::TAFPmemory store;
  store.Init(folder().path);
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.Find(typicalpath(i)));
    // 7919 shares no factor with 200,000, so the stride visits every stored path once before any
    // repeats.
    i = (i + 7919) % stored;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AfpStoreFind);

// The plain scan over the path column, as a table search without an index does it.
void BM_AfpStoreFindByScan(benchmark::State& state) {
  quiet();
  kb::TDbDynGrid grid("scan");
  grid.db_init(folder().path, {kb::TAFPmemory::storename}, 5);
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(grid.indexof(typicalpath(i), 0, 0));
    i = (i + 7919) % stored;
  }
  state.SetItemsProcessed(state.iterations());
}
// Fixed at 200 iterations, far fewer than the hashed lookup gets, since each lookup here may walk
// the whole column.
BENCHMARK(BM_AfpStoreFindByScan)->Iterations(200);

void BM_AfpStoreFindAndGet(benchmark::State& state) {
  quiet();
  kb::TAFPmemory store;
  store.Init(folder().path);
  int i = 0;
  for (auto _ : state) {
    kb::RAFP afp;
    if (!store.Get(typicalpath(i), afp)) state.SkipWithError("fingerprint missing");
    i = (i + 7919) % stored;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AfpStoreFindAndGet);

void BM_AfpStoreAdd(benchmark::State& state) {
  quiet();
  std::mt19937 random(11);
  std::vector<kb::RAFP> afps;
  for (int i = 0; i < 100; ++i) afps.push_back(typicalafp(random));
  for (auto _ : state) {
    // The copy is made with timing paused, so each iteration adds to a fresh 200,000-entry store
    // and the shared store stays unchanged for the other benchmarks.
    state.PauseTiming();
    const std::string copy = folder().path + "_add";
    std::filesystem::remove_all(copy);
    std::filesystem::create_directories(copy);
    std::filesystem::copy_file(kb::TAFPmemory::storefile(folder().path),
                               kb::TAFPmemory::storefile(copy));
    kb::TAFPmemory store;
    store.Init(copy);
    state.ResumeTiming();
    for (int i = 0; i < added; ++i)
      store.Add(typicalpath(stored + i), afps[static_cast<std::size_t>(i % 100)]);
    state.PauseTiming();
    std::filesystem::remove_all(copy);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * added);
}
BENCHMARK(BM_AfpStoreAdd)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
