// The naming scheme on file-name-like texts with all seventeen steps active, on one core. The
// goal is at least 1,000,000 texts per second (`texts/s`): the scheme runs once per file and tag
// field, and the preview of a large collection must not wait on it. The literal steps the tests
// compare with are measured beside it; a run with a single cheap step shows the cost of the
// scheme's frame alone.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "functions/organise/schema.h"
#include "support/schema_reference.h"

namespace {

// 100,000 names as a collection has them: track numbers, artists and titles with umlauts and
// other UTF-8, separators of every kind, brackets, "feat.", doubled blanks, web addresses, some
// capitals run together; fixed by the seed so every run measures the same texts.
const std::vector<std::string>& names() {
  static const std::vector<std::string> texts = [] {
    const std::vector<std::string> artists = {"ABBA",
                                              "Motörhead",
                                              "Björk",
                                              "Sigur Rós",
                                              "Die Ärzte",
                                              "Queen",
                                              "Daft Punk",
                                              "Mötley Crüe",
                                              "Édith Piaf",
                                              "Bläck Fööss",
                                              "Pink Floyd",
                                              "TheRollingStones",
                                              "AC-DC",
                                              "Nena",
                                              "Café del Mar",
                                              "Ludwig van Beethoven",
                                              "Антон Палецкий",
                                              "坂本龍一",
                                              "Die Fantastischen Vier",
                                              "Röyksopp"};
    const std::vector<std::string> words = {
        "waterloo", "Dancing", "Queen", "über",  "den",    "Wolken",  "Größe", "live",
        "Remix",    "Intro",   "love",  "Nacht", "Straße", "HELLO",   "world", "Song",
        "Sommer",   "Zeit",    "Fête",  "naïve", "Ende",   "Mädchen", "blue",  "MyFavourite"};
    const std::vector<std::string> separators = {" - ", "_", " ~ ", "-", " _ ", "  -  "};
    std::mt19937 random(20261214);
    const auto pick = [&](const std::vector<std::string>& list) {
      return list[random() % list.size()];
    };
    std::vector<std::string> result;
    result.reserve(100000);
    for (int i = 0; i < 100000; ++i) {
      std::string text;
      const unsigned form = random() % 8;
      if (form < 5) {
        const unsigned track = 1 + random() % 30;
        text += form == 0 ? "(" + std::to_string(track) + ") " : std::to_string(track);
        text += pick(separators);
      }
      text += pick(artists) + pick(separators);
      const unsigned count = 1 + random() % 4;
      for (unsigned w = 0; w < count; ++w) text += (w > 0 ? " " : "") + pick(words);
      switch (random() % 10) {
        case 0:
          text += " feat. " + pick(artists);
          break;
        case 1:
          text += " [" + std::to_string(1960 + random() % 65) + "]";
          break;
        case 2:
          text += " www.musik-" + std::to_string(random() % 100) + ".de";
          break;
        case 3:
          text += "  (live)  {}";
          break;
        case 4:
          text += " CD" + std::to_string(1 + random() % 3) + " - 0" + std::to_string(random() % 10);
          break;
        default:
          break;
      }
      result.push_back(std::move(text));
    }
    return result;
  }();
  return texts;
}

kb::RSchema allsteps() {
  kb::RSchema s;
  s.zeichenersetzen = kb::RSchema::RZeichenersetzen{
      .welche = kb::RWelche::jede, .was = "_", .durch = " ", .grossklein = true};
  s.textersetzen = kb::RSchema::RTextersetzen{.was = "feat.", .durch = "ft.", .grossklein = true};
  s.trennerersetzen = "-";
  s.vonbis = kb::RSchema::RVonbis{.von = "[", .bis = "]"};
  s.nummerteil = kb::RSchema::RNummerteil::bis;
  s.rechnen = kb::RSchema::RRechnen{.welche = kb::RWelche::jede, .abziehen = false, .wert = 1};
  s.stellen = kb::RSchema::RStellen{.welche = kb::RWelche::erste, .stellen = 3};
  s.nummerweg = kb::RWelche::letzte;
  s.klammern = kb::RSchema::RKlammern{.art = kb::RSchema::RKlammerart::alles, .nurvorn = false};
  s.leerzeichen = true;
  s.vorgrossbuchstaben = " ";
  s.schreibung = kb::RSchema::RSchreibung::jedeswort;
  s.hinzu = kb::RSchema::RHinzu{.hinten = true, .text = " (x)"};
  s.einfuegen = kb::RSchema::REinfuegen{.nach = 2, .text = "_"};
  s.loeschen = kb::RSchema::RLoeschen{.nummer = 1, .wenn = ""};
  s.tauschen = true;
  s.werbung = true;
  return s;
}

template <typename F>
void run(benchmark::State& state, const kb::RSchema& schema, F anwenden) {
  const auto& texts = names();
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (const auto& text : texts) {
      auto result = anwenden(text, schema);
      bytes += result ? result->size() : 0;
      benchmark::DoNotOptimize(result);
    }
  }
  benchmark::DoNotOptimize(bytes);
  state.counters["texts/s"] = benchmark::Counter(
      static_cast<double>(texts.size()) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}

void BM_SchemaAllSteps(benchmark::State& state) {
  run(state, allsteps(), kb::schemaanwenden);
}
BENCHMARK(BM_SchemaAllSteps)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same on the literal steps the tests compare with: what working on the bytes gains.
void BM_SchemaAllStepsLiteral(benchmark::State& state) {
  run(state, allsteps(), kb::reference::schemaliteral);
}
BENCHMARK(BM_SchemaAllStepsLiteral)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SchemaOneStep(benchmark::State& state) {
  kb::RSchema s;
  s.leerzeichen = true;
  run(state, s, kb::schemaanwenden);
}
BENCHMARK(BM_SchemaOneStep)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
