#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/process.h"

// One run of the command-line program as a user starts it: how it ended and what it printed.
namespace kb::test {

struct RCliRun {
  bool ok = false;  // ended by itself with status 0
  int code = -1;    // the exit status; -1 when the program did not end by itself
  std::string out;
  std::string err;
};

inline RCliRun runkbcli(std::vector<std::string> args) {
  args.insert(args.begin(), KB_CLI_PATH);
  RCliRun run;
  run.ok = runprocesscaptured(args, run.out, run.err, 60000, 1 << 22);
  if (run.ok)
    run.code = 0;
  else if (const auto at = run.err.rfind("process exit code "); at != std::string::npos)
    run.code = std::stoi(run.err.substr(at + 18));
  return run;
}

// The groups of `dupes ... --json` ([{"group":N,"files":[{"path":"...","detail":""},...]},...])
// as sets of paths; for paths that hold no character JSON escapes.
inline std::set<std::set<std::string>> jsongroups(const std::string& out) {
  std::set<std::set<std::string>> groups;
  std::size_t at = 0;
  while ((at = out.find("\"files\":[", at)) != std::string::npos) {
    const std::size_t end = out.find("]}", at);
    std::set<std::string> group;
    for (std::size_t p = out.find("\"path\":\"", at); p != std::string::npos && p < end;
         p = out.find("\"path\":\"", p + 1)) {
      const std::size_t start = p + 8;
      group.insert(out.substr(start, out.find("\",\"", start) - start));
    }
    groups.insert(group);
    at = end;
  }
  return groups;
}

}  // namespace kb::test
