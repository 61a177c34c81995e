// The baseline of bench/organise-sort.sh: the folders read into the file list as the command line
// reads them, then the tags of every file loaded as the sort by tags loads them (both tags, no
// covers), nothing else. Prints the seconds of each part and the files with an artist.
// Usage (APPDATA names the data folder): kb_bench_tagread DIR...
// With --moves LIST it does only the folder creations and moves of a run instead, bare: LIST
// holds NUL-separated fields, "mkdir" PATH or "move" FROM TO (what a dry run planned).
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/fileprimitives.h"
#include "foundation/toolbox.h"
#include "processing/programstart.h"
#include "processing/verzeichniswahl.h"
#include "tables/workinglists.h"
#include "tags/filetags.h"

namespace {

double since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The moves alone, with nothing around them: what the file system itself charges for a run.
int barmoves(const char* list) {
  std::ifstream in(list, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> fields;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t end = text.find('\0', pos);
    fields.push_back(text.substr(pos, end - pos));
    pos = end == std::string::npos ? text.size() : end + 1;
  }
  const auto start = std::chrono::steady_clock::now();
  std::size_t moves = 0;
  for (std::size_t i = 0; i < fields.size();) {
    if (fields[i] == "mkdir" && i + 1 < fields.size()) {
      if (::mkdir(fields[i + 1].c_str(), 0777) != 0) return 1;
      i += 2;
    } else if (fields[i] == "move" && i + 2 < fields.size()) {
      if (!kb::renamenoreplace(fields[i + 1], fields[i + 2])) return 1;
      ++moves;
      i += 3;
    } else {
      return 2;
    }
  }
  std::printf("moves %zu\nseconds %.3f\n", moves, since(start));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kb;
  if (argc == 3 && std::string(argv[1]) == "--moves") return barmoves(argv[2]);
  if (argc < 2) {
    std::fputs("usage: kb_bench_tagread DIR... | kb_bench_tagread --moves LIST\n", stderr);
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
