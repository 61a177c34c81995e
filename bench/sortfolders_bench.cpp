// The sort engines: the time per file of the sort by names must stay flat from 50,000 to
// 200,000 files (the pending list and the folder names are indexed, not scanned); and a real
// sort by tags, journal included, against reading the same files' tags alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "benchsupport.h"
#include "foundation/programvalues.h"
#include "foundation/toolbox.h"
#include "functions/organise/organiserun.h"
#include "functions/organise/sortfolders.h"
#include "processing/statusmodel.h"
#include "tables/dyngrid.h"
#include "tables/workinglists.h"
#include "tags/advancedtag.h"
#include "tags/filetags.h"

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
  bool tagsschreiben(const std::string&, kb::TFileTags&, const kb::RTagRegel&, bool,
                     std::string&) override {
    return false;
  }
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

// One MPEG frame of 417 bytes after an ID3v2 tag: enough for both tag readers.
std::string taggedbytes(const std::string& folder, const std::string& artist) {
  const std::string vorlage = folder + "/vorlage.mp3";
  {
    std::string frame(417, 'a');
    frame.replace(0, 4, "\xFF\xFB\x90\x00", 4);
    std::ofstream(vorlage, std::ios::binary) << frame << frame;
  }
  kb::TAdvancedTag tag;
  tag.loadfromfile(vorlage, true);
  tag.supportedtags().Artist = artist;
  tag.supportedtags().Album = "Album";
  tag.supportedtags().Title = "Title";
  tag.savetofile(vorlage, nullptr, true);
  std::ifstream in(vorlage, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_SortByTagsAgainstReadingTags(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  kb::bench::TBenchFolder folder("kb_bench_sorttags");
  const std::string daten = folder.path + "/data";
  std::filesystem::create_directories(daten);
  const std::string alt = kb::programvalues().datafolder;
  kb::programvalues().datafolder = daten;  // the journal goes here, never to the user's
  kb::TdynGrid files("files");
  files.setcolcount(kb::dateien::spalten);
  files.setrowcount(n);
  // Artists of 1 to 3 files in folders of 200 files.
  std::unordered_map<int, std::string> bytes;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::string ordner = folder.path + "/m" + std::to_string(i / 200);
    std::filesystem::create_directories(ordner);
    const int artist = i / ((i % 3) + 1) % 997;
    auto it = bytes.find(artist);
    if (it == bytes.end())
      it =
          bytes.emplace(artist, taggedbytes(folder.path, "Artist " + std::to_string(artist))).first;
    const std::string pfad = ordner + "/t" + std::to_string(i) + ".mp3";
    std::ofstream(pfad, std::ios::binary) << it->second;
    files.setcell(0, i, pfad);
  }
  double lesen = 0;
  double sortieren = 0;
  double probe = 0;
  std::int32_t operationen = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    kb::TFileTags tags;
    std::size_t laenge = 0;
    for (std::int32_t i = 0; i < n; ++i) {
      tags.loadfromfile(files.getcell(0, i), false);
      laenge += tags.wert(kb::RTagFeld::interpret).size();
    }
    lesen = seconds(start);
    benchmark::DoNotOptimize(laenge);

    kb::TStatusModel status;
    const kb::RSortTagsOptionen o;
    start = std::chrono::steady_clock::now();
    kb::organisieren("sort tags", kb::einstellungen(o), true, [&](kb::iDateioperationen& ops) {
      return kb::sortierenachtags(files, o, ops, status);
    });
    probe = seconds(start);
    start = std::chrono::steady_clock::now();
    const kb::RLaufergebnis r = kb::organisieren(
        "sort tags", kb::einstellungen(o), false,
        [&](kb::iDateioperationen& ops) { return kb::sortierenachtags(files, o, ops, status); });
    sortieren = seconds(start);
    operationen = static_cast<std::int32_t>(r.operationen.size());
    if (!r.gestartet()) state.SkipWithError(r.fehlertext.c_str());
  }
  kb::programvalues().datafolder = alt;
  state.counters["files"] = n;
  state.counters["operations"] = operationen;
  state.counters["read_s"] = lesen;
  state.counters["dryrun_s"] = probe;
  state.counters["sort_s"] = sortieren;
  state.counters["sort/read"] = sortieren / lesen;
}
BENCHMARK(BM_SortByTagsAgainstReadingTags)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
