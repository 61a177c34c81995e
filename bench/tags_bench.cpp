// The advanced tag of 2,000 MP3 files (ID3v2 with a cover) and 500 FLAC files, side by side
// with TagLib reading tags and properties of the same files; and the time of a tag save against
// a plain copy of the same file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "benchsupport.h"
#include "foundation/toolbox.h"
#include "platform/fileops.h"
#include "platform/process.h"
#include "tags/advancedtag.h"

#ifdef KB_BENCH_TAGLIB
#include <taglib/fileref.h>
#include <taglib/tag.h>
#endif

namespace {

// Holds the generated test files: 2,000 tagged MP3 copies, 500 tagged FLAC copies and one long MP3
// for the save timing, all inside the bench folder.
struct RFixture {
  kb::bench::TBenchFolder folder{"kb_bench_tags"};
  std::vector<std::string> mp3;
  std::vector<std::string> flac;
  std::string big;
};

// The function-local static builds the files on the first call only, so both benchmarks share
// them. Each benchmark calls this before its loop, so generating the files stays outside every
// timed lap.
const RFixture& fixture() {
  static const RFixture made = [] {
    RFixture f;
    const std::string wav = f.folder.path + "/tone.wav";
    const std::string mp3 = f.folder.path + "/tone.mp3";
    const std::string flac = f.folder.path + "/tone.flac";
    const std::string cover = f.folder.path + "/cover.jpg";
    std::string error;
    using Args = std::vector<std::string>;
    // A 3-second 440 Hz stereo sine at 44100 Hz is the source of both formats: lame encodes it at
    // 128 kbit/s, flac encodes the same WAV, and ffmpeg renders one 300x300 blue frame as the
    // cover.
    kb::runprocess(Args{"sox", "-n", "-r", "44100", "-c", "2", wav, "synth", "3", "sine", "440"},
                   error, 60000);
    kb::runprocess(Args{"lame", "--quiet", "-b", "128", wav, mp3}, error, 60000);
    kb::runprocess(Args{"flac", "--silent", "-f", "-o", flac, wav}, error, 60000);
    kb::runprocess(Args{"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                        "color=c=blue:s=300x300", "-frames:v", "1", cover},
                   error, 60000);
    // Copies the encoded source over the target, then writes a full tag with the cover into it.
    // The title carries the index, so every file's tag differs.
    auto tagged = [&](const std::string& source, const std::string& path, int i) {
      std::filesystem::copy_file(source, path, std::filesystem::copy_options::overwrite_existing);
      kb::TAdvancedTag tag;
      tag.loadfromfile(path, true);
      tag.supportedtags().Title = "Title " + std::to_string(i);
      tag.supportedtags().Artist = "Artist";
      tag.supportedtags().Album = "Album";
      tag.supportedtags().comment = "A comment";
      tag.SetCoverFromFile(cover, 3);
      tag.savetofile(path, nullptr, true);
    };
    // Names run 0.mp3 to 1999.mp3, then 0.flac to 499.flac, all made from the two sources above.
    for (int i = 0; i < 2000; ++i) {
      f.mp3.push_back(f.folder.path + "/" + std::to_string(i) + ".mp3");
      tagged(mp3, f.mp3.back(), i);
    }
    for (int i = 0; i < 500; ++i) {
      f.flac.push_back(f.folder.path + "/" + std::to_string(i) + ".flac");
      tagged(flac, f.flac.back(), i);
    }
    // A file of 40 MB for the save against a plain copy.
    f.big = f.folder.path + "/big.mp3";
    // Ten minutes of sine at 320 kbit/s, with longer time limits than the short tone because
    // rendering and encoding take longer.
    kb::runprocess(Args{"sox", "-n", "-r", "44100", "-c", "2", f.folder.path + "/long.wav", "synth",
                        "600", "sine", "440"},
                   error, 120000);
    kb::runprocess(Args{"lame", "--quiet", "-b", "320", f.folder.path + "/long.wav", f.big}, error,
                   300000);
    return f;
  }();
  return made;
}

// Wall time of one call in seconds, on the steady clock, so that each engine's laps can be summed
// apart within one iteration.
double seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration reads all 2,500 files with the advanced tag, then, when built with
// KB_BENCH_TAGLIB, with TagLib; the two are timed separately.
void BM_AdvancedTagReadVsTagLib(benchmark::State& state) {
  const RFixture& f = fixture();
  std::vector<std::string> all = f.mp3;
  all.insert(all.end(), f.flac.begin(), f.flac.end());
  double ours = 0;
  double taglib = 0;
  // Title lengths and cover counts are summed so the reads have a result the compiler must keep
  // (see DoNotOptimize below).
  std::size_t checksum = 0;
  kb::TAdvancedTag tag;
  for (auto _ : state) {
    ours += seconds([&] {
      for (const auto& path : all) {
        tag.loadfromfile(path, true);
        checksum += tag.supportedtags().Title.size() + tag.Covers().size();
      }
    });
#ifdef KB_BENCH_TAGLIB
    taglib += seconds([&] {
      for (const auto& path : all) {
        // TagLib also reads the audio properties here, in its fast mode.
        TagLib::FileRef ref(path.c_str(), true, TagLib::AudioProperties::Fast);
        if (!ref.isNull() && ref.tag() != nullptr) checksum += ref.tag()->title().size();
      }
    });
#endif
  }
  benchmark::DoNotOptimize(checksum);
  // Files read per engine: with 3 iterations, 3 × 2,500 = 7,500.
  const double n = static_cast<double>(state.iterations() * all.size());
  state.counters["ours_files/s"] = n / ours;
  // Without TagLib the sum stays 0, and only our rate is reported. For example, TagLib at 6 s and
  // ours at 3 s give a ratio of 2.0.
  if (taglib > 0) {
    state.counters["taglib_files/s"] = n / taglib;
    state.counters["ours/taglib"] = taglib / ours;  // above 1: faster than TagLib
  }
}
BENCHMARK(BM_AdvancedTagReadVsTagLib)->Unit(benchmark::kMillisecond)->Iterations(3);

// Each round reloads the big file and sets the title to "Round N", so every save writes a changed
// tag. It times the save in place, then a plain copy of the same file to copy.mp3.
void BM_TagSaveVsPlainCopy(benchmark::State& state) {
  const RFixture& f = fixture();
  const std::string copy = f.folder.path + "/copy.mp3";
  double save = 0;
  double plain = 0;
  kb::TAdvancedTag tag;
  int round = 0;
  for (auto _ : state) {
    tag.loadfromfile(f.big, true);
    tag.supportedtags().Title = "Round " + std::to_string(++round);
    save += seconds([&] { tag.savetofile(f.big, nullptr, true); });
    plain += seconds([&] { kb::dateikopieren(f.big, copy, false); });
  }
  // Average per round: with 5 iterations, a total of 2.5 s of saving gives save_ms 500.
  state.counters["save_ms"] = save * 1000 / static_cast<double>(state.iterations());
  state.counters["copy_ms"] = plain * 1000 / static_cast<double>(state.iterations());
  state.counters["save/copy"] = save / plain;  // goal: at most 1.2
}
BENCHMARK(BM_TagSaveVsPlainCopy)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
