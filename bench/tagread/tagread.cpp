// The baseline of bench/organise-sort.sh: the folders read into the file list as the command line
// reads them, then the tags of every file loaded as the sort by tags loads them (both tags, no
// covers), nothing else. Prints the seconds of each part and the files with an artist.
// Usage (APPDATA names the data folder): kb_bench_tagread DIR...
#include <chrono>
#include <cstdio>
#include <string>

#include "foundation/toolbox.h"
#include "processing/programstart.h"
#include "processing/verzeichniswahl.h"
#include "tables/workinglists.h"
#include "tags/filetags.h"

namespace {

double since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kb;
  if (argc < 2) {
    std::fputs("usage: kb_bench_tagread DIR...\n", stderr);
    return 2;
  }
  if (!programstart()) return 1;
  const auto start = std::chrono::steady_clock::now();
  for (int k = 1; k < argc; ++k)
    if (!verzeichniswahl::verzeichnishinzufuegen(argv[k], true, false, false)) return 1;
  const double scan = since(start);

  const auto tagstart = std::chrono::steady_clock::now();
  const TdynGrid& files = ar_Dateien();
  std::int64_t withartist = 0;
  std::int64_t count = 0;
  TFileTags tags;
  for (std::int32_t r = 0; r < files.rowcount(); ++r) {
    const std::string path = files.getcell(dateien::pfad, r);
    if (path.empty()) continue;
    ++count;
    tags.loadfromfile(path, false);
    if (!tags.advanced().supportedtags().Artist.empty() || tags.present(RTagArt::einfach))
      ++withartist;
  }
  const double reading = since(tagstart);
  std::printf("files %lld\nwith tags %lld\nscan %.3f\ntags %.3f\n", static_cast<long long>(count),
              static_cast<long long>(withartist), scan, reading);
  return 0;
}
