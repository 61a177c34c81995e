// The directory scanner against find(1) on the same generated tree, in the same run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "foundation/toolbox.h"
#include "platform/process.h"
#include "processing/subdirectory.h"

namespace {

constexpr int folders = 20000;
constexpr int filesperfolder = 10;  // 200,000 files

// 200 top folders of 100 folders each, ten files per folder.
std::string maketree() {
  const std::string root = kb::temppfad() + "/kb_bench_tree_" + std::to_string(::getpid());
  for (int f = 0; f < folders; ++f) {
    const std::string folder =
        root + "/Artist " + std::to_string(f / 100) + "/Album " + std::to_string(f % 100);
    std::filesystem::create_directories(folder);
    for (int i = 0; i < filesperfolder; ++i) {
      const std::string file = folder + "/" + std::to_string(i + 1) + " - Title.mp3";
      ::close(::open(file.c_str(), O_WRONLY | O_CREAT, 0644));
    }
  }
  return root;
}

double seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ScannerVsFind(benchmark::State& state) {
  const std::string root = maketree();
  std::int32_t found = 0;
  double ours = 0;
  double find = 0;
  // Both read the tree once untimed, so that both run on a warm cache.
  std::string warmup;
  kb::runprocess(std::vector<std::string>{"find", root, "-type", "f"}, warmup, 600000);
  for (auto _ : state) {
    kb::Tsubdirectory scanner;
    ours += seconds([&] { scanner.Leseverzeichnis(root, "", true, false, false); });
    found = scanner.sd_dateien().rowcount();
    std::string out;
    std::string err;
    find += seconds([&] {
      kb::runprocesscaptured(std::vector<std::string>{"find", root, "-type", "f"}, out, err, 600000,
                             1LL << 32);
    });
  }
  std::filesystem::remove_all(root);
  const double n = static_cast<double>(state.iterations());
  state.counters["files"] = found;
  state.counters["scanner_s"] = ours / n;
  state.counters["find_s"] = find / n;
  state.counters["scanner/find"] = ours / find;  // goal: at most 1.5
}
BENCHMARK(BM_ScannerVsFind)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
