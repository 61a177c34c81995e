// The cost of the journal: 10,000 files moved into folders and back, once straight through the
// operations on the disk and once as an organising run that writes a line before and after each
// change. The difference is what the journal adds to a sort.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <fstream>

#include <string>
#include <vector>

#include "benchsupport.h"
#include "foundation/programvalues.h"
#include "functions/organise/organiserun.h"
#include "functions/organise/realops.h"

namespace {

constexpr int anzahl = 10000;

struct RJournalFixture {
  kb::bench::TBenchFolder dateien{"kb_bench_journal_files"};
  kb::bench::TBenchFolder daten{"kb_bench_journal_data"};
  std::vector<std::string> namen;
};

RJournalFixture& fixture() {
  static RJournalFixture f = [] {
    RJournalFixture made;
    for (int i = 0; i < anzahl; ++i) {
      made.namen.push_back(made.dateien.path + "/" + std::to_string(i) + " - Title.mp3");
      std::ofstream(made.namen.back()) << "x";
    }
    return made;
  }();
  ::setenv("APPDATA", f.daten.path.c_str(), 1);
  kb::programvalues().datafolder.clear();
  return f;
}

// Each file into a folder of its group (100 files each) and, on the next pass, back.
bool hinundzurueck(kb::iDateioperationen& ops, const RJournalFixture& f, bool hin) {
  std::string fehler;
  for (int i = 0; i < anzahl; ++i) {
    const std::string ordner = f.dateien.path + "/G" + std::to_string(i / 100);
    const std::string drin = ordner + "/" + std::to_string(i) + " - Title.mp3";
    if (hin) {
      if (i % 100 == 0) ops.ordneranlegen(ordner, true, fehler);
      ops.verschieben(f.namen[i], drin, fehler);
    } else {
      ops.verschieben(drin, f.namen[i], fehler);
    }
  }
  return true;
}

void BM_MovesWithoutJournal(benchmark::State& state) {
  RJournalFixture& f = fixture();
  bool hin = true;
  for (auto _ : state) {
    kb::TEchteOperationen ops;
    hinundzurueck(ops, f, hin);
    hin = !hin;
  }
  state.SetItemsProcessed(state.iterations() * anzahl);
}
BENCHMARK(BM_MovesWithoutJournal)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_MovesWithJournal(benchmark::State& state) {
  RJournalFixture& f = fixture();
  bool hin = true;
  for (auto _ : state) {
    kb::organisieren("bench", {{"feld1", "Artist"}}, false,
                     [&](kb::iDateioperationen& ops) { return hinundzurueck(ops, f, hin); });
    hin = !hin;
  }
  state.SetItemsProcessed(state.iterations() * anzahl);
}
BENCHMARK(BM_MovesWithJournal)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace
