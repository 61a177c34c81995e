// The sort engines: the time per file of the sort by names must stay flat from 50,000 to
// 200,000 files (the pending list and the folder names are indexed, not scanned). A real sort
// by tags against reading the tags alone is bench/organise-sort.sh.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <unordered_set>
#include <vector>

#include "functions/organise/sortfolders.h"
#include "processing/statusmodel.h"
#include "tables/dyngrid.h"
#include "tables/workinglists.h"

namespace {

double seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A disk in memory: the engine's own cost without the file system's.
class TSpeicher final : public kb::iDateioperationen {
 public:
  std::unordered_set<std::string> dateien;
  std::unordered_set<std::string> ordner;

  bool dateiexistiert(const std::string& p) override { return dateien.contains(p); }
  bool ordnerexistiert(const std::string& p) override { return ordner.contains(p); }
  std::vector<std::string> unterordner(const std::string&) override { return {}; }
  bool ordneranlegen(const std::string& o, bool, std::string&) override {
    ordner.insert(o);
    aufnehmen({kb::ROpArt::mkdir, o, "", "", true});
    return true;
  }
  bool verschieben(const std::string& von, const std::string& nach, std::string&) override {
    if (dateien.contains(nach) || !dateien.erase(von)) return false;
    dateien.insert(nach);
    aufnehmen({kb::ROpArt::move, von, nach, "", true});
    return true;
  }
  bool kopieren(const std::string&, const std::string&, std::string&) override { return false; }
  bool dateianlegen(const std::string&, const std::string&, const kb::Tbytes&, const std::string&,
                    std::string&) override {
    return false;
  }
  bool tagsschreiben(const std::string&, kb::TFileTags&, const kb::RTagRegel&, bool,
                     const std::string&, std::string&) override {
    return false;
  }
  bool loeschen(const std::string&, bool, std::string&) override { return false; }
  void vermerken(kb::ROpArt art, const std::string& von, const std::string& nach,
                 const std::string& grund) override {
    aufnehmen({art, von, nach, grund, true});
  }
};

void BM_SortByNamesScales(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  TSpeicher ops;
  kb::TdynGrid files("files");
  files.setcolcount(kb::dateien::spalten);
  files.setrowcount(n);
  // 100 files per folder in groups of 1 to 4: deferrals, folders made, lone files.
  for (std::int32_t i = 0; i < n; ++i) {
    const std::string ordner = "/m/f" + std::to_string(i / 100);
    const std::string pfad = ordner + "/Artist " + std::to_string(i % 100 / ((i % 4) + 1)) + " - " +
                             std::to_string(i) + ".mp3";
    ops.ordner.insert(ordner);
    ops.dateien.insert(pfad);
    files.setcell(0, i, pfad);
  }
  double dauer = 0;
  for (auto _ : state) {
    kb::TStatusModel status;
    const auto start = std::chrono::steady_clock::now();
    kb::sortierenachnamen(files, kb::RSortNamenOptionen{}, ops, status);
    dauer = seconds(start);
  }
  state.counters["files"] = n;
  state.counters["us_per_file"] = dauer * 1e6 / n;
}
BENCHMARK(BM_SortByNamesScales)
    ->Arg(50000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
