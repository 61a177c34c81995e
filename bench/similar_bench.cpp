// The comparison phase of the search by similar file information on 100,000 generated comparison
// texts (artists and titles with near-duplicates), side by side with the literal comparison of
// every pair, measured on a 10,000-text sample and extrapolated (it grows with the square).
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <thread>

#include "functions/duplicates/similarsearch.h"
#include "mediainfo/filetypes.h"
#include "tables/workinglists.h"

namespace {

// Upper-cased "ARTIST TITLE" texts: made-up artists and titles, about one in eight a variant of
// an earlier text (another version, a feat. guest, a typo, a track number).
std::vector<std::string> comparisontexts(std::size_t count) {
  std::mt19937 random(31);
  const char* syllables[] = {"KA", "LO", "MI", "RE",  "TA",  "VON", "BER", "SUN", "NA", "DE",
                             "EL", "OR", "IN", "SCH", "MAR", "TIN", "LUX", "ZA",  "PO", "QUE"};
  const char* words[] = {"LOVE",   "NIGHT",   "HEART", "DANCE",   "BLUE",  "FIRE",  "RAIN",
                         "DREAM",  "TIME",    "HOME",  "ROAD",    "LIGHT", "WORLD", "GIRL",
                         "SUMMER", "FOREVER", "AGAIN", "TONIGHT", "CITY",  "GOLD"};
  const char* versions[] = {" (LIVE)",     " (REMASTERED)",   " (RADIO EDIT)",
                            " - ACOUSTIC", " (EXTENDED MIX)", " FEAT. MC LOXA"};
  auto name = [&](int parts) {
    std::string text;
    for (int p = 0; p < parts; ++p) text += syllables[random() % std::size(syllables)];
    return text;
  };
  std::vector<std::string> artists;
  for (int a = 0; a < 8000; ++a)
    artists.push_back(name(2 + static_cast<int>(random() % 2)) +
                      (random() % 3 == 0 ? " " + name(2) : std::string()));
  std::vector<std::string> texts;
  texts.reserve(count);
  while (texts.size() < count) {
    if (!texts.empty() && random() % 8 == 0) {
      std::string text = texts[random() % texts.size()];
      switch (random() % 4) {
        case 0:
          text += versions[random() % std::size(versions)];
          break;
        case 1:
          text[random() % text.size()] = static_cast<char>('A' + random() % 26);
          break;
        case 2:
          text = "0" + std::to_string(1 + random() % 9) + " " + text;
          break;
        default:
          text += " " + std::to_string(2 + random() % 3);
      }
      texts.push_back(text);
      continue;
    }
    std::string title;
    for (int w = 0; w < 1 + static_cast<int>(random() % 4); ++w)
      title += std::string(w > 0 ? " " : "") + words[random() % std::size(words)];
    texts.push_back(artists[random() % artists.size()] + " " + title);
  }
  return texts;
}

// Fills the file list with the texts (all audio files) and prepares the comparison.
void filllist(const std::vector<std::string>& texts, std::size_t count) {
  kb::ar_Dateien_init();
  kb::TdynGrid& files = kb::ar_Dateien();
  files.setrowcount(static_cast<std::int32_t>(count));
  for (std::size_t r = 0; r < count; ++r) {
    const auto row = static_cast<std::int32_t>(r);
    files.setcell(kb::dateien::pfad, row, "/music/" + std::to_string(r) + ".mp3");
    files.setcell(kb::dateien::info, row, texts[r]);
  }
  kb::similarsearch().prepare(90, kb::RAehnlichOptionen{}.woerter);
}

// The rows handed to the threads interleaved, as the executer does.
std::int64_t allpairs(std::size_t count, unsigned threads) {
  std::vector<std::int64_t> found(threads, 0);
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t)
    workers.emplace_back([&, t] {
      std::vector<std::int32_t> partners;
      for (std::size_t r = t; r < count; r += threads) {
        kb::similarsearch().pairsof(static_cast<std::int32_t>(r), partners);
        found[t] += static_cast<std::int64_t>(partners.size());
      }
    });
  for (auto& w : workers) w.join();
  std::int64_t total = 0;
  for (const auto f : found) total += f;
  return total;
}

void BM_SimilarPairs(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  const auto threads = static_cast<unsigned>(state.range(1));
  const auto texts = comparisontexts(count);
  std::int64_t pairs = 0;
  for (auto _ : state) {
    filllist(texts, count);
    pairs = allpairs(count, threads);
  }
  state.counters["pairs"] = static_cast<double>(pairs);
  state.counters["threads"] = threads;
}
BENCHMARK(BM_SimilarPairs)
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Args({100000, static_cast<long>(std::thread::hardware_concurrency())})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// Every pair through the routines, as the comparison phase is written: the sample's time x 100
// is the estimate for 100,000 texts.
void BM_SimilarPairsLiteral(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  const auto texts = comparisontexts(count);
  std::vector<std::string> ansi;
  for (const auto& t : texts) ansi.push_back(kb::toansi255(t));
  const kb::RIgnoreWords words = [] {
    kb::RIgnoreWords w = kb::RAehnlichOptionen{}.woerter;
    for (auto& word : w) word = kb::toansi255(word);
    return w;
  }();
  std::int64_t pairs = 0;
  double seconds = 0;
  for (auto _ : state) {
    pairs = 0;
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < count; ++i)
      for (std::size_t j = i + 1; j < count; ++j) {
        double x = kb::ansi::vglprozent(ansi[i], ansi[j], false);
        if (x < 90) continue;
        if (kb::ansi::vglignoriert(ansi[i], words, false) ||
            kb::ansi::vglignoriert(ansi[j], words, false))
          x = 0;
        pairs += kb::ansi::vglzeichenpaare(ansi[i], ansi[j]) &&
                 kb::ansi::vglnummerierung(ansi[i], ansi[j]) && x >= 90;
      }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["pairs"] = static_cast<double>(pairs);
  const double scale = 100000.0 / static_cast<double>(count);
  state.counters["estimate_100k_s"] = seconds * scale * scale;
}
BENCHMARK(BM_SimilarPairsLiteral)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
