// TdynGrid with a million rows of five paths each: append, save, load; memory against payload.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "benchsupport.h"
#include "foundation/toolbox.h"
#include "tables/dyngrid.h"

namespace {

constexpr std::int32_t rows = 1000000;
constexpr std::int32_t columns = 5;

// Paths as a collection holds them: some folders deep, a few tens of characters each.
std::string typicalpath(std::int32_t row, std::int32_t column) {
  // Row 0, column 0 gives "/home/user/Musik/Artist 0/Album 0 (1960)/1 - Titel Nummer 0.mp3", 63
  // characters; the row number keeps every row's paths distinct.
  return "/home/user/Musik/Artist " + std::to_string(row % 2000) + "/Album " +
         std::to_string(row % 97) + " (" + std::to_string(1960 + row % 60) + ")/" +
         std::to_string(column + 1) + " - Titel Nummer " + std::to_string(row) + ".mp3";
}

// Rows are added one at a time before their cells are set, and payload counts only path
// characters, so the heap ratios show overhead beyond the strings themselves.
void fill(kb::TdynGrid& grid, std::int64_t& payload) {
  grid.setcolcount(columns);
  grid.clearlikestringgrid();
  payload = 0;
  for (std::int32_t r = 0; r < rows; ++r) {
    if (r >= grid.rowcount()) grid.setrowcount(r + 1);
    for (std::int32_t c = 0; c < columns; ++c) {
      const std::string path = typicalpath(r, c);
      payload += static_cast<std::int64_t>(path.size());
      grid.setcell(c, r, path);
    }
  }
}

void BM_DynGridAppend(benchmark::State& state) {
  std::int64_t payload = 0;
  double ratio = 0;
  for (auto _ : state) {
    // Taken before the grid is created, so the ratio includes the grid object as well as its
    // cells.
    const std::int64_t before = kb::bench::heapinuse();
    auto grid = std::make_unique<kb::TdynGrid>("bench");
    fill(*grid, payload);
    ratio = static_cast<double>(kb::bench::heapinuse() - before) / static_cast<double>(payload);
    // Freeing the grid is kept out of the timing so that only appending is measured.
    state.PauseTiming();
    grid.reset();
    state.ResumeTiming();
  }
  state.counters["rows/s"] = benchmark::Counter(static_cast<double>(rows) * state.iterations(),
                                                benchmark::Counter::kIsRate);
  state.counters["payload_MB"] = static_cast<double>(payload) / 1e6;
  state.counters["heap/payload"] = ratio;  // must stay below 2
}
BENCHMARK(BM_DynGridAppend)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_DynGridSaveLoad(benchmark::State& state) {
  // The process id in the name keeps concurrent runs from sharing a file.
  const std::string file = kb::temppfad() + "/kb_bench_grid_" + std::to_string(::getpid());
  kb::TdynGrid grid("bench");
  std::int64_t payload = 0;
  fill(grid, payload);
  double savesec = 0;
  double loadsec = 0;
  double ratio = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    grid.savetofile(file, "#BENCH");
    const auto t1 = std::chrono::steady_clock::now();
    kb::TdynGrid loaded("bench");
    loaded.setcolcount(columns);
    // Measured after the empty grid exists, so the ratio covers only what loading allocates.
    const std::int64_t before = kb::bench::heapinuse();
    loaded.loadfromfile(file, "#BENCH");
    const auto t2 = std::chrono::steady_clock::now();
    ratio = static_cast<double>(kb::bench::heapinuse() - before) / static_cast<double>(payload);
    // Summed over iterations; with 2 iterations and 3 s of saving in total, save_rows/s is
    // 1,000,000 * 2 / 3, about 667,000.
    savesec += std::chrono::duration<double>(t1 - t0).count();
    loadsec += std::chrono::duration<double>(t2 - t1).count();
    if (loaded.rowcount() != rows) state.SkipWithError("row count differs after load");
  }
  std::remove(file.c_str());
  const double n = static_cast<double>(state.iterations());
  state.counters["save_rows/s"] = rows * n / savesec;
  state.counters["load_rows/s"] = rows * n / loadsec;
  state.counters["loaded_heap/payload"] = ratio;
  // VmHWM is the peak of the whole process, so it also covers the grid built by fill and anything
  // earlier benchmarks allocated.
  state.counters["peak_RSS_MB"] = static_cast<double>(kb::bench::peakresident()) / 1e6;
}
BENCHMARK(BM_DynGridSaveLoad)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
