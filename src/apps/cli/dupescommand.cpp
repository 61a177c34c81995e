#include "dupescommand.h"

#include <unistd.h>

#include <map>
#include <memory>

#include "clicommon.h"
#include "foundation/dispatcher.h"
#include "foundation/fileprimitives.h"
#include "foundation/texts.h"
#include "functions/duplicates/exactcopies.h"
#include "json.h"
#include "processing/cliprogress.h"
#include "processing/programstart.h"
#include "processing/statusmodel.h"
#include "tables/workinglists.h"

namespace kb::cli {

namespace {

struct RGroup {
  std::string number;
  std::vector<std::pair<std::string, std::string>> files;  // path, detail
};

// The saved result, group by group in the order of their numbers.
std::vector<RGroup> savedgroups() {
  std::vector<RGroup> groups;
  if (!fileexists(dpworkfile())) return groups;
  TdynGrid result("dp_work");
  result.setcolcount(doppelt::spalten);
  if (!result.loadfromfile(dpworkfile(), "#DOPPELT")) return groups;
  std::map<std::int64_t, RGroup> bynumber;
  for (std::int32_t r = 0; r < result.rowcount(); ++r) {
    const std::string number = result.getcell(doppelt::gruppe, r);
    const auto value = parseint64(number);
    RGroup& group = bynumber[value ? *value : 0];
    group.number = number;
    group.files.emplace_back(result.getcell(doppelt::pfad, r), result.getcell(doppelt::detail, r));
  }
  for (auto& [n, group] : bynumber) groups.push_back(std::move(group));
  return groups;
}

void printgroups(const std::vector<RGroup>& groups, bool json, std::FILE* out) {
  if (json) {
    TJson writer;
    writer.beginarray();
    for (const auto& group : groups) {
      writer.begin().member("group", parseint64(group.number).value_or(0)).beginarray("files");
      for (const auto& [path, detail] : group.files)
        writer.begin().member("path", path).member("detail", detail).end();
      writer.endarray().end();
    }
    writer.endarray();
    std::fprintf(out, "%s\n", writer.text().c_str());
    return;
  }
  for (const auto& group : groups) {
    std::fprintf(out, "%s %s\n", tr("Gruppe").c_str(), group.number.c_str());
    for (const auto& [path, detail] : group.files) std::fprintf(out, "  %s\n", path.c_str());
  }
}

int exact(const RArgs& args, std::FILE* out, std::FILE* err) {
  if (unknownflags(args, {"--mode", "--threads", "--json", "--all-types"}, err)) return exitusage;
  RKopienOptionen options;
  const std::string mode = args.value("--mode").value_or("full");
  if (mode == "size") {
    options.inhaltpruefen = false;
  } else if (mode == "notags") {
    options.vollstaendig = false;
  } else if (mode != "full") {
    std::fprintf(err, "kestrelbox-cli dupes exact: unknown mode '%s'\n", mode.c_str());
    return exitusage;
  }
  if (const auto threads = args.value("--threads")) {
    const auto value = parseint32(*threads);
    if (!value || *value < 1) {
      std::fprintf(err, "kestrelbox-cli dupes exact: --threads needs a number from 1\n");
      return exitusage;
    }
    options.threads = *value;
  }
  if (args.positional.empty()) {
    std::fputs("kestrelbox-cli dupes exact: at least one folder is needed\n", err);
    return exitusage;
  }
  if (!programstart()) return exitfailure;
  int status = scanfolders(args.positional, true, args.has("--all-types"), err);

  TCliProgressView view(err, ::isatty(::fileno(err)) != 0);
  statusframe().setview(&view);
  bool done = false;
  bool finished = false;
  const bool started = exactcopysearch().start(options,
                                               {nullptr, nullptr,
                                                [&](bool ok) {
                                                  done = true;
                                                  finished = ok;
                                                }},
                                               false);
  if (started) {
    auto* loop = dynamic_cast<TLoopDispatcher*>(&uidispatcher());
    if (loop != nullptr) loop->rununtil([&] { return done; });
  }
  statusframe().setview(nullptr);
  if (!started || !finished) status = exitfailure;
  printgroups(savedgroups(), args.has("--json"), out);
  return status;
}

}  // namespace

int dupes(const RArgs& args, std::FILE* out, std::FILE* err) {
  if (args.positional.empty()) {
    std::fputs("kestrelbox-cli dupes: which search? (exact)\n", err);
    return exitusage;
  }
  RArgs rest = args;
  const std::string kind = rest.positional.front();
  rest.positional.erase(rest.positional.begin());
  if (kind == "exact") return exact(rest, out, err);
  std::fprintf(err, "kestrelbox-cli dupes: unknown search '%s'\n", kind.c_str());
  return exitusage;
}

}  // namespace kb::cli
