#include "cli.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/messages.h"
#include "foundation/stderrmessages.h"
#include "platform/sysinfo.h"

namespace kb::cli {

namespace {

constexpr int exitok = 0;
constexpr int exitusage = 2;

void printhelp(std::FILE* out) {
  std::fputs(
      "Usage: kestrelbox-cli COMMAND [OPTIONS]\n"
      "\n"
      "Commands:\n"
      "  --help       show this help\n"
      "  --version    show the program version\n",
      out);
}

}  // namespace

int runcli(int argc, char** argv, std::FILE* out, std::FILE* err) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  const bool yes = std::find(args.begin(), args.end(), "--yes") != args.end();
  TMessagesScope scope(std::make_shared<TStderrMessages>(yes, err));

  if (args.empty()) {
    printhelp(err);
    return exitusage;
  }
  const std::string_view command = args.front();
  if (command == "--help" || command == "-h" || command == "help") {
    printhelp(out);
    return exitok;
  }
  if (command == "--version") {
    std::fprintf(out, "kestrelbox-cli %s\n", GetAppVersionStr(true).c_str());
    return exitok;
  }
  std::fprintf(err, "kestrelbox-cli: unknown command '%s'\n\n", std::string(command).c_str());
  printhelp(err);
  return exitusage;
}

}  // namespace kb::cli
