// Media information and ID3v1 of 2,000 CBR MP3 files, side by side with TagLib reading the
// properties and tags of the same files (TagLib is a peer for the comparison only).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "benchsupport.h"
#include "foundation/toolbox.h"
#include "mediainfo/mediainfo.h"
#include "platform/process.h"
#include "tags/simpletag.h"

#ifdef KB_BENCH_TAGLIB
#include <taglib/fileref.h>
#include <taglib/tag.h>
#endif

namespace {

constexpr int files = 2000;

// folder is declared before paths, so it is created first and, at destruction, removed after the
// path list.
struct RFixture {
  kb::bench::TBenchFolder folder{"kb_bench_mp3"};
  std::vector<std::string> paths;
};

// One second of tone encoded once, copied under 2,000 names, each with an ID3v1 tag of its own.
const RFixture& fixture() {
  // Static and built by a lambda, so the encoding and the 2,000 copies happen once per process, on
  // first use.
  static const RFixture made = [] {
    RFixture f;
    const std::string wav = f.folder.path + "/tone.wav";
    const std::string mp3 = f.folder.path + "/tone.mp3";
    std::string error;
    // The error text of both runprocess calls is not examined, so a missing sox or lame only shows
    // later, when the copies or reads fail.
    kb::runprocess(std::vector<std::string>{"sox", "-n", "-r", "44100", "-c", "2", wav, "synth",
                                            "3", "sine", "440"},
                   error, 60000);
    kb::runprocess(std::vector<std::string>{"lame", "--quiet", "-b", "128", "--cbr", wav, mp3},
                   error, 60000);
    for (int i = 0; i < files; ++i) {
      const std::string path = f.folder.path + "/" + std::to_string(i) + " - Title.mp3";
      std::filesystem::copy_file(mp3, path, std::filesystem::copy_options::overwrite_existing);
      kb::TSimpleTag tag;
      // Track numbers repeat every 200 files, while each title stays unique.
      tag.supportedtags().Title = "Title " + std::to_string(i);
      tag.supportedtags().Artist = "Artist";
      tag.supportedtags().Track = std::to_string(i % 200);
      tag.supportedtags().genre = "Rock";
      tag.savetofile(path);
      f.paths.push_back(path);
    }
    return f;
  }();
  return made;
}

double seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_MediaInfoAndId3v1VsTagLib(benchmark::State& state) {
  const RFixture& f = fixture();
  double ours = 0;
  double taglib = 0;
  std::int64_t checksum = 0;
  for (auto _ : state) {
    // Times add up over iterations, and checksum takes values from every file so the reads cannot
    // be dropped as unused work.
    ours += seconds([&] {
      for (const auto& path : f.paths) {
        kb::RHeaderinf h;
        kb::TMediaInfo::ReadFrameHeader(path, false, false, nullptr, h);
        kb::TSimpleTag tag;
        tag.loadfromfile(path);
        checksum += h.Mpeg.bitrate + static_cast<std::int64_t>(tag.supportedtags().Title.size());
      }
    });
#ifdef KB_BENCH_TAGLIB
    // Built only when KB_BENCH_TAGLIB is defined; otherwise taglib stays 0 and the check further
    // down leaves out both TagLib counters.
    taglib += seconds([&] {
      for (const auto& path : f.paths) {
        TagLib::FileRef ref(path.c_str(), true, TagLib::AudioProperties::Fast);
        // Files TagLib cannot open are skipped but their time still counts toward taglib.
        if (ref.isNull() || ref.tag() == nullptr || ref.audioProperties() == nullptr) continue;
        checksum +=
            ref.audioProperties()->bitrate() + static_cast<std::int64_t>(ref.tag()->title().size());
      }
    });
#endif
  }
  benchmark::DoNotOptimize(checksum);
  // With 5 iterations n is 10,000 files, so 2 s for ours gives 5,000 files/s.
  const double n = static_cast<double>(state.iterations()) * files;
  state.counters["ours_files/s"] = n / ours;
  if (taglib > 0) {
    state.counters["taglib_files/s"] = n / taglib;
    state.counters["ours/taglib"] = taglib / ours;  // above 1: faster than TagLib
  }
}
BENCHMARK(BM_MediaInfoAndId3v1VsTagLib)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
