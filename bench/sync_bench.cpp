// The collection synchronisation on generated inventories written in the table file format:
// loading a 1,000,000-row inventory (time and memory), the simple comparison of two
// 1,000,000-row inventories, the similarity comparison of two 100,000-row inventories on two
// threads, and one folder level over a 1,000,000-row missing list. Each beside the literal loops
// (every source row against the target rows until a match; the grid searched for each file's
// folder), run on a sample, checked to give the same rows and extrapolated with the square of
// the size. KB_SYNC_SCALE=N divides the sizes by N for a quick look.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "benchsupport.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "functions/duplicates/similarity.h"
#include "functions/organise/bestand.h"
#include "functions/organise/fehlbestandkopie.h"

namespace {

using kb::TdynGrid;

std::int32_t scaled(std::int32_t rows) {
  const char* scale = std::getenv("KB_SYNC_SCALE");
  const int divisor = scale != nullptr ? std::max(1, std::atoi(scale)) : 1;
  return std::max<std::int32_t>(1000, rows / divisor);
}

// One collection: "ARTIST TITLE" texts with made-up artists and titles, about one in eight a
// variant of an earlier one (a live version, a typo, a track number), sizes 1 to 12 MB, the
// files in /<disk>/<genre>/<artist>/<album>/NN name.mp3. `gemeinsam` of every 16 songs come
// from `andere` (the other collection's songs, under another path), so both share songs.
struct RSong {
  std::string pfad;
  std::string text;
  std::int64_t groesse = 0;
};

std::vector<RSong> sammlung(std::int32_t rows, unsigned seed, const std::string& disk,
                            const std::vector<RSong>* andere, int gemeinsam) {
  std::mt19937 random(seed);
  const char* syllables[] = {"KA", "LO", "MI", "RE",  "TA",  "VON", "BER", "SUN", "NA", "DE",
                             "EL", "OR", "IN", "SCH", "MAR", "TIN", "LUX", "ZA",  "PO", "QUE"};
  const char* words[] = {"Love",   "Night",   "Heart", "Dance",   "Blue",  "Fire",  "Rain",
                         "Dream",  "Time",    "Home",  "Road",    "Light", "World", "Girl",
                         "Summer", "Forever", "Again", "Tonight", "City",  "Gold"};
  const char* genres[] = {"Rock", "Pop", "Jazz", "Klassik", "Elektro", "Schlager", "Metal"};
  const auto name = [&](int parts) {
    std::string text;
    for (int p = 0; p < parts; ++p) text += syllables[random() % std::size(syllables)];
    return text;
  };
  std::vector<std::string> artists;
  for (int a = 0; a < std::max(50, rows / 12); ++a) artists.push_back(name(2 + (random() % 3)));
  std::vector<RSong> songs;
  songs.reserve(static_cast<std::size_t>(rows));
  for (std::int32_t r = 0; r < rows; ++r) {
    RSong song;
    if (andere != nullptr && static_cast<int>(random() % 16) < gemeinsam) {
      song = (*andere)[random() % andere->size()];
    } else if (!songs.empty() && random() % 8 == 0) {
      song = songs[random() % songs.size()];
      switch (random() % 3) {
        case 0:
          song.text += " (Live)";
          break;
        case 1:
          song.text[random() % song.text.size()] = static_cast<char>('a' + random() % 26);
          break;
        default:
          song.text += " " + std::to_string(2 + random() % 3);
      }
    } else {
      std::string title;
      for (int w = 0; w < 1 + static_cast<int>(random() % 4); ++w)
        title += std::string(w > 0 ? " " : "") + words[random() % std::size(words)];
      song.text = artists[random() % artists.size()] + " " + title;
      song.groesse = 1048576 + static_cast<std::int64_t>(random() % (11 * 1048576));
    }
    const std::string artist = song.text.substr(0, song.text.find(' '));
    song.pfad = "/" + disk + "/" + genres[random() % std::size(genres)] + "/" + artist + "/Album " +
                std::to_string(random() % 40) + "/" + std::to_string(r % 100) + " " + song.text +
                ".mp3";
    songs.push_back(std::move(song));
  }
  return songs;
}

// The inventory file as the program writes it: byte order mark, identifier, five cells a row,
// each followed by U+00A1, CR LF.
std::string schreibeinventar(const kb::bench::TBenchFolder& folder, const std::string& name,
                             const std::vector<RSong>& songs) {
  const std::string path = folder.path + "/" + name + ".Bestand";
  std::ofstream out(path, std::ios::binary);
  const std::string sep = "\xC2\xA1";
  out << "\xEF\xBB\xBF#BESTAND\r\n";
  for (const auto& s : songs)
    out << s.pfad << sep << s.text << sep << s.groesse << sep << sep << sep << "\r\n";
  return path;
}

bool laden(TdynGrid& table, const std::string& path) {
  table.setcolcount(4);
  return table.loadfromfile(path, kb::bestandkennung);
}

// Two collections of `rows` files each, written once per size and loaded and prepared.
struct RPaar {
  kb::bench::TBenchFolder folder{"kb_bench_sync"};
  TdynGrid eins{"ar_Dateien2_1"};
  TdynGrid zwei{"ar_Dateien2_2"};
  std::string datei1;
  std::string datei2;
};

RPaar& paar(std::int32_t rows) {
  static std::map<std::int32_t, std::unique_ptr<RPaar>> paare;
  auto& p = paare[rows];
  if (!p) {
    p = std::make_unique<RPaar>();
    const auto a = sammlung(rows, 7, "platte1", nullptr, 0);
    const auto b = sammlung(rows, 11, "platte2", &a, 10);
    p->datei1 = schreibeinventar(p->folder, "eins", a);
    p->datei2 = schreibeinventar(p->folder, "zwei", b);
    if (!laden(p->eins, p->datei1) || !laden(p->zwei, p->datei2)) std::abort();
    kb::bestandvorbereiten(p->eins);
    kb::bestandvorbereiten(p->zwei);
  }
  return *p;
}

// The first `rows` rows of a prepared table.
void auszug(const TdynGrid& from, std::int32_t rows, TdynGrid& into) {
  into.setcolcount(4);
  into.setrowcount(rows);
  for (std::int32_t r = 0; r < rows; ++r)
    for (std::int32_t c = 0; c < 3; ++c) into.setcellfrom(c, r, from, c, r);
}

// The literal comparison: every source row above the size limit against the target rows in
// order until one matches (equal texts first; the key of an empty text the upper-cased file
// name).
std::vector<std::int32_t> literal(const TdynGrid& quelle, const TdynGrid& ziel,
                                  const kb::RBestandOptionen& o) {
  const auto key = [&](const TdynGrid& t, std::int32_t r) {
    std::string k = o.tags ? std::string(t.getcellRaw(kb::bestand::text, r)) : std::string();
    if (kb::trim(k).empty())
      k = kb::uppercasede(kb::filenamenoext(t.getcellRaw(kb::bestand::pfad, r)));
    return k;
  };
  std::vector<std::int32_t> fehlend;
  for (std::int32_t a = 0; a < quelle.rowcount(); ++a) {
    const auto size = kb::parseint64(kb::trim(quelle.getcellRaw(kb::bestand::groesse, a)));
    if (size.value_or(0) <= o.mingroesse) continue;
    const std::string_view texta = quelle.getcellRaw(kb::bestand::text, a);
    const std::string keya = key(quelle, a);
    bool found = false;
    for (std::int32_t t = 0; t < ziel.rowcount() && !found; ++t) {
      const std::string_view textt = ziel.getcellRaw(kb::bestand::text, t);
      if (!o.komplex) {
        found = texta == textt;
        continue;
      }
      const std::string keyt = key(ziel, t);
      found =
          keya == keyt || (kb::vglprozent(keya, keyt, false) >= o.prozent &&
                           kb::vglzeichenpaare(texta, textt) && kb::vglnummerierung(texta, textt));
    }
    if (!found) fehlend.push_back(a);
  }
  return fehlend;
}

// The engine against the literal loops on the first `sample` rows of both inventories: the same
// rows, or the benchmark fails. The literal time goes into the counter extrapolated to the full
// size.
void literalbeside(benchmark::State& state, const RPaar& p, std::int32_t rows, std::int32_t sample,
                   const kb::RBestandOptionen& o) {
  TdynGrid q("quelle");
  TdynGrid z("ziel");
  auszug(p.zwei, sample, q);
  auszug(p.eins, sample, z);
  const auto start = std::chrono::steady_clock::now();
  const auto expected = literal(q, z, o);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const auto got = kb::fehlendezeilen(q, z, o);
  if (got != expected) {
    std::fprintf(stderr, "sample of %d rows: the engine lists %zu rows, the literal loops %zu\n",
                 sample, got.size(), expected.size());
    for (std::size_t k = 0; k < std::max(got.size(), expected.size()); ++k) {
      const std::int32_t g = k < got.size() ? got[k] : -1;
      const std::int32_t e = k < expected.size() ? expected[k] : -1;
      if (g != e) {
        std::fprintf(stderr, "  first difference at %zu: engine %d, literal %d\n", k, g, e);
        break;
      }
    }
    state.SkipWithError("the engine's rows differ from the literal loops' on the sample");
  }
  const double factor = static_cast<double>(rows) / sample * static_cast<double>(rows) / sample;
  state.counters["literal_sample_s"] = seconds;
  state.counters["literal_extrapolated_s"] = seconds * factor;
  state.counters["sample_missing"] = static_cast<double>(expected.size());
}

// Loading a 1,000,000-row inventory: the time, and the heap the loaded table holds.
void BM_SyncLoadInventory(benchmark::State& state) {
  const std::int32_t rows = scaled(static_cast<std::int32_t>(state.range(0)));
  kb::bench::TBenchFolder folder("kb_bench_syncload");
  const std::string path =
      schreibeinventar(folder, "gross", sammlung(rows, 5, "platte", nullptr, 0));
  std::int64_t held = 0;
  for (auto _ : state) {
    const std::int64_t before = kb::bench::heapinuse();
    TdynGrid table("ar_Dateien2_1");
    if (!laden(table, path)) state.SkipWithError("load failed");
    held = kb::bench::heapinuse() - before;
    benchmark::DoNotOptimize(table.rowcount());
  }
  state.counters["rows"] = rows;
  state.counters["heap_MB"] = static_cast<double>(held) / 1048576.0;
  state.counters["peak_rss_MB"] = static_cast<double>(kb::bench::peakresident()) / 1048576.0;
}
BENCHMARK(BM_SyncLoadInventory)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The simple comparison (equal texts) of two 1,000,000-row inventories; beside it the literal
// loops on 4,000 rows, extrapolated.
void BM_SyncSimpleCompare(benchmark::State& state) {
  const std::int32_t rows = scaled(static_cast<std::int32_t>(state.range(0)));
  const RPaar& p = paar(rows);
  kb::RBestandOptionen o;
  o.komplex = false;
  o.threads = 2;
  std::size_t missing = 0;
  for (auto _ : state) missing = kb::fehlendezeilen(p.zwei, p.eins, o).size();
  state.counters["rows"] = rows;
  state.counters["missing"] = static_cast<double>(missing);
  literalbeside(state, p, rows, std::min(rows, 4000), o);
}
BENCHMARK(BM_SyncSimpleCompare)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The similarity comparison of two 100,000-row inventories on two threads; beside it the
// literal loops on 3,000 rows, extrapolated.
void BM_SyncComplexCompare(benchmark::State& state) {
  const std::int32_t rows = scaled(static_cast<std::int32_t>(state.range(0)));
  const RPaar& p = paar(rows);
  kb::RBestandOptionen o;
  o.threads = 2;
  std::size_t missing = 0;
  for (auto _ : state) missing = kb::fehlendezeilen(p.zwei, p.eins, o).size();
  state.counters["rows"] = rows;
  state.counters["missing"] = static_cast<double>(missing);
  literalbeside(state, p, rows, std::min(rows, 3000), o);
  // The first rows of two large collections share few songs; two small ones that share most
  // (and their variants) test the rows found present as well.
  const auto a = sammlung(3000, 13, "klein1", nullptr, 0);
  const auto b = sammlung(3000, 17, "klein2", &a, 12);
  TdynGrid eins("eins");
  TdynGrid zwei("zwei");
  for (auto [songs, table] : {std::pair{&a, &eins}, std::pair{&b, &zwei}}) {
    table->setcolcount(4);
    table->setrowcount(static_cast<std::int32_t>(songs->size()));
    for (std::size_t r = 0; r < songs->size(); ++r) {
      const auto row = static_cast<std::int32_t>(r);
      table->setcell(kb::bestand::pfad, row, (*songs)[r].pfad);
      table->setcell(kb::bestand::text, row, (*songs)[r].text);
      table->setcell(kb::bestand::groesse, row, std::to_string((*songs)[r].groesse));
    }
    kb::bestandvorbereiten(*table);
  }
  const auto expected = literal(zwei, eins, o);
  if (kb::fehlendezeilen(zwei, eins, o) != expected)
    state.SkipWithError("the engine's rows differ from the literal loops' on the shared sample");
  state.counters["shared_sample_missing"] = static_cast<double>(expected.size());
}
BENCHMARK(BM_SyncComplexCompare)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The literal level: each file's folder searched among the entries so far (the grid's rows).
std::vector<kb::REbeneneintrag> literallevel(const TdynGrid& liste, const std::string& ebene) {
  std::vector<kb::REbeneneintrag> entries;
  if (!ebene.empty()) entries.push_back({"<--", "..", 0, 0});
  std::string anzeige;
  std::string ordner;
  for (std::int32_t r = 0; r < liste.rowcount(); ++r) {
    if (!kb::naechsteebene(liste.getcellRaw(kb::bestand::pfad, r), ebene, true, anzeige, ordner) ||
        anzeige.empty() || ordner.empty())
      continue;
    const auto size = kb::parseint64(kb::trim(liste.getcellRaw(kb::bestand::groesse, r)));
    auto found = std::find_if(entries.begin(), entries.end(),
                              [&](const kb::REbeneneintrag& e) { return e.ordner == ordner; });
    if (found == entries.end()) {
      entries.push_back({anzeige, ordner, 0, 0});
      found = entries.end() - 1;
    }
    found->bytes += size.value_or(0);
    ++found->dateien;
  }
  return entries;
}

// One level over a 1,000,000-row list: the top, a disk (the genres) and a genre (thousands of
// artists); beside it the literal search on the first 100,000 rows, which must give the entries
// the engine gives for them.
void BM_SyncLevel(benchmark::State& state) {
  const std::int32_t rows = scaled(static_cast<std::int32_t>(state.range(0)));
  const RPaar& p = paar(rows);
  const char* levels[] = {"", "/platte1", "/platte1/Rock"};
  const std::string level = levels[state.range(1)];
  std::size_t entries = 0;
  for (auto _ : state) entries = kb::ebenezeigen(p.eins, level).size();
  TdynGrid sample("sample");
  auszug(p.eins, std::min(rows, 100000), sample);
  const auto start = std::chrono::steady_clock::now();
  const auto expected = literallevel(sample, level);
  state.counters["literal_sample_s"] =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const auto got = kb::ebenezeigen(sample, level);
  bool same = got.size() == expected.size();
  for (std::size_t k = 0; same && k < got.size(); ++k)
    same = got[k].ordner == expected[k].ordner && got[k].anzeige == expected[k].anzeige &&
           got[k].bytes == expected[k].bytes && got[k].dateien == expected[k].dateien;
  if (!same) state.SkipWithError("the engine's entries differ from the literal search's");
  state.counters["rows"] = rows;
  state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_SyncLevel)
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Args({1000000, 2})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
