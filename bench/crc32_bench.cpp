// CRC-32 throughput over an in-memory buffer, one core: our folding path, our tables and zlib.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <vector>

#include "functions/duplicates/crc32.h"

namespace {

std::vector<std::uint8_t> buffer() {
  // 16 MiB of a repeatable byte pattern; the cast keeps only the low eight bits of i * 131 + 7.
  std::vector<std::uint8_t> data(16 << 20);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 131 + 7);
  return data;
}

void BM_Crc32(benchmark::State& state) {
  // Static, so the buffer is built once and shared by all three arguments.
  static const auto data = buffer();
  std::uint32_t crc = 0;
  for (auto _ : state) {
    switch (state.range(0)) {
      case 0:
        crc = kb::crc32of(data.data(), data.size());
        break;
      case 1:
        // The table routine works on the raw register, so it is started at all ones and the result
        // complemented, the usual CRC-32 pre- and post-inversion.
        crc = ~kb::crc32update_tables(0xFFFFFFFFu, data.data(), data.size());
        break;
      default:
        crc = static_cast<std::uint32_t>(::crc32(0, data.data(), static_cast<uInt>(data.size())));
    }
    benchmark::DoNotOptimize(crc);
  }
  // Bytes per run times iterations, so the report shows throughput rather than time alone.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
  state.SetLabel(state.range(0) == 0   ? "ours (folding)"
                 : state.range(0) == 1 ? "ours (tables)"
                                       : "zlib");
}
BENCHMARK(BM_Crc32)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
