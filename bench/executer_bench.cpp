// The executer's own cost per item: a million items that do nothing, over all processors.
#include <benchmark/benchmark.h>

#include <atomic>

#include "foundation/dispatcher.h"
#include "processing/executer.h"

namespace {

void BM_ExecuterOverheadPerItem(benchmark::State& state) {
  auto loop = std::make_shared<kb::TLoopDispatcher>();
  auto previous = kb::setuidispatcher(loop);
  constexpr std::int32_t items = 1000000;
  std::atomic<std::int64_t> processed{0};
  for (auto _ : state) {
    bool done = false;
    kb::startmulticore(
        0, kb::Rthreadinitdata{}, 1, items,
        [&](std::int32_t, std::mutex&, kb::Rthreadrundata&, bool&) {
          processed.fetch_add(1, std::memory_order_relaxed);
          return true;
        },
        nullptr,
        [&](std::int32_t, std::int32_t, const std::string&, bool finished, bool failed,
            const std::string&) { done = finished || failed; },
        "");
    loop->rununtil([&] { return done; });
  }
  kb::stopmulticore();
  kb::setuidispatcher(previous);
  state.counters["threads"] = kb::multicorethreadcount();
  // Wall time per item, including the up to 100 ms until the final status report.
  state.counters["ns/item"] =
      benchmark::Counter(static_cast<double>(items) * state.iterations(),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  if (processed.load() != static_cast<std::int64_t>(items) * state.iterations())
    state.SkipWithError("items lost");
}
BENCHMARK(BM_ExecuterOverheadPerItem)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
