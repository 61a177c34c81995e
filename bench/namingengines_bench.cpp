// The two naming engines on real files. Renaming 10,000 files whose tags give one name must stay
// well under 10 s: the counter "(n)" goes on where it stood instead of trying every number
// again. Writing tags from names rewrites each file once; its throughput is set against copying
// the same files (`ratio`, 1.0 meaning as fast as a flushed copy) and against replacing each file
// by a flushed copy the way a tag write does, folder flush included (`ratio_safe_replace`).
// A tag batch that changes both tags of every file writes each file once: `written_per_byte`
// counts the bytes the process wrote per byte of the files (1.0: one rewrite each).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "benchsupport.h"
#include "functions/organise/namesfromtags.h"
#include "functions/organise/realops.h"
#include "functions/organise/tagbatch.h"
#include "functions/organise/tagsfromnames.h"
#include "processing/statusmodel.h"
#include "tables/dyngrid.h"
#include "tables/workinglists.h"
#include "tags/advancedtag.h"
#include "tags/simpletag.h"

namespace {

double seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::unique_ptr<kb::TdynGrid> liste(const std::vector<std::string>& pfade) {
  auto grid = std::make_unique<kb::TdynGrid>("files");
  grid->setcolcount(kb::dateien::spalten);
  grid->setrowcount(static_cast<std::int32_t>(pfade.size()));
  for (std::size_t r = 0; r < pfade.size(); ++r)
    grid->setcell(0, static_cast<std::int32_t>(r), pfade[r]);
  return grid;
}

// MPEG-1 layer III frames of 417 bytes (128 kbit/s, 44.1 kHz).
std::string mpegframes(int count) {
  std::string frame = std::string("\xFF\xFB\x90\x00", 4) + std::string(413, 'a');
  std::string result;
  for (int i = 0; i < count; ++i) result += frame;
  return result;
}

// `n` MP3 files of `frames` frames each, all tagged ABBA / Waterloo, named by their number.
std::vector<std::string> sammlung(const std::string& ordner, int n, int frames) {
  std::vector<std::string> pfade;
  const std::string audio = mpegframes(frames);
  kb::TAdvancedTag tag;
  for (int i = 0; i < n; ++i) {
    const std::string pfad = ordner + "/" + std::to_string(i) + " - x.mp3";
    std::ofstream(pfad, std::ios::binary) << audio;
    tag.loadfromfile(pfad, true);
    tag.supportedtags().Artist = "ABBA";
    tag.supportedtags().Title = "Waterloo";
    tag.savetofile(pfad, nullptr, true);
    pfade.push_back(pfad);
  }
  return pfade;
}

void BM_RenameToOneName(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  double dauer = 0;
  for (auto _ : state) {
    state.PauseTiming();
    kb::bench::TBenchFolder ordner("kb_bench_names");
    const auto files = liste(sammlung(ordner.path, n, 1));
    kb::TEchteOperationen ops;
    kb::TStatusModel status;
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    kb::dateinamenaustags(*files, kb::RNamenAusTagsOptionen{}, ops, status);
    dauer = seconds(start);
    if (ops.fehlgeschlagen() != 0) state.SkipWithError("a rename failed");
  }
  state.counters["files"] = n;
  state.counters["seconds"] = dauer;
}
BENCHMARK(BM_RenameToOneName)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TagsFromNamesAgainstCopy(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  double tags = 0;
  double kopie = 0;
  double sicher = 0;
  for (auto _ : state) {
    state.PauseTiming();
    kb::bench::TBenchFolder ordner("kb_bench_tags");
    const std::vector<std::string> pfade = sammlung(ordner.path, n, 240);  // about 100 KB each
    const auto files = liste(pfade);
    kb::TEchteOperationen ops;
    kb::TStatusModel status;
    kb::RTagsAusNamenOptionen optionen;
    optionen.zerlegen = true;
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    kb::tagsausdateinamen(*files, optionen, ops, status);
    tags = seconds(start);
    if (ops.fehlgeschlagen() != 0) state.SkipWithError("a tag write failed");
    start = std::chrono::steady_clock::now();
    for (const std::string& pfad : pfade) {
      std::filesystem::copy_file(pfad, pfad + ".copy");
      // Flushed to disk, as the tag writer's temporary file is.
      const int fd = ::open((pfad + ".copy").c_str(), O_RDONLY | O_CLOEXEC);
      ::fsync(fd);
      ::close(fd);
    }
    kopie = seconds(start);
    // The same copy put in place of the original as a tag write does it: renamed over it, and
    // the folder flushed so that the rename survives a crash.
    start = std::chrono::steady_clock::now();
    for (const std::string& pfad : pfade) {
      std::filesystem::copy_file(pfad, pfad + ".tmp");
      const int fd = ::open((pfad + ".tmp").c_str(), O_RDONLY | O_CLOEXEC);
      ::fsync(fd);
      ::close(fd);
      std::filesystem::rename(pfad + ".tmp", pfad);
      const int dir = ::open(ordner.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      ::fsync(dir);
      ::close(dir);
    }
    sicher = seconds(start);
  }
  state.counters["files"] = n;
  state.counters["ratio"] = tags > 0 ? kopie / tags : 0;
  state.counters["ratio_safe_replace"] = tags > 0 ? sicher / tags : 0;
}
BENCHMARK(BM_TagsFromNamesAgainstCopy)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Bytes this process has written so far (all writes, cached or not).
std::int64_t geschrieben() {
  std::ifstream io("/proc/self/io");
  std::string name;
  std::int64_t wert = 0;
  while (io >> name >> wert)
    if (name == "wchar:") return wert;
  return -1;
}

void BM_TagBatchWritesEachFileOnce(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  double dauer = 0;
  double jebyte = 0;
  for (auto _ : state) {
    state.PauseTiming();
    kb::bench::TBenchFolder ordner("kb_bench_batch");
    const std::vector<std::string> pfade = sammlung(ordner.path, n, 240);
    std::int64_t bytes = 0;
    for (const std::string& pfad : pfade) {
      // An ID3v1 tag besides the advanced one: the batch changes both.
      kb::TSimpleTag simple;
      simple.loadfromfile(pfad);
      simple.supportedtags().Title = "Waterloo";
      simple.supportedtags().Artist = "ABBA";
      simple.savetofile(pfad);
      bytes += static_cast<std::int64_t>(std::filesystem::file_size(pfad));
    }
    const auto files = liste(pfade);
    kb::TEchteOperationen ops;
    kb::TStatusModel status;
    kb::RTagsBatchOptionen optionen;
    optionen.v1nachv2 = true;
    optionen.einzeltag = true;
    optionen.quelle = kb::RBatchFeld::titel;
    optionen.vorgang = kb::RBatchVorgang::tauschen;
    optionen.ziel = kb::RBatchFeld::artist;
    state.ResumeTiming();
    const std::int64_t vorher = geschrieben();
    const auto start = std::chrono::steady_clock::now();
    kb::tagsbatch(*files, optionen, ops, status);
    dauer = seconds(start);
    jebyte = static_cast<double>(geschrieben() - vorher) / static_cast<double>(bytes);
    if (ops.fehlgeschlagen() != 0) state.SkipWithError("a tag write failed");
  }
  state.counters["files"] = n;
  state.counters["seconds"] = dauer;
  state.counters["written_per_byte"] = jebyte;
}
BENCHMARK(BM_TagBatchWritesEachFileOnce)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
