#include "cli.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/dispatcher.h"
#include "foundation/fileprimitives.h"
#include "foundation/messages.h"
#include "foundation/stderrmessages.h"
#include "foundation/texts.h"
#include "infocommand.h"
#include "platform/sysinfo.h"
#include "processing/executer.h"
#include "processing/programstart.h"
#include "processing/subdirectory.h"
#include "processing/verzeichniswahl.h"
#include "tables/workinglists.h"

namespace kb::cli {

namespace {

constexpr int exitok = 0;
constexpr int exitfailure = 1;
constexpr int exitusage = 2;

constexpr std::string_view helptext =
    "Usage: kestrelbox-cli COMMAND [OPTIONS]\n"
    "\n"
    "Commands:\n"
    "  info --json FILE...\n"
    "               media information and tags of each file, one JSON object per line\n"
    "  scan [--flat] [--all-types] DIR...\n"
    "               list the files a selection of these folders takes in, one per line\n"
    "               (--flat: without subfolders; --all-types: not only media files)\n"
    "  --help       show this help\n"
    "  --version    show the program version\n"
    "\n"
    "Progress and messages go to stderr. Exit status: 0 success, 1 failure, 2 wrong usage.\n";

struct RArgs {
  std::vector<std::string> positional;
  std::vector<std::string> flags;
  bool has(std::string_view flag) const {
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
  }
};

RArgs parse(const std::vector<std::string_view>& args) {
  RArgs result;
  bool onlypositional = false;
  for (const auto arg : args) {
    if (!onlypositional && arg == "--") {
      onlypositional = true;
    } else if (!onlypositional && arg.size() > 1 && arg[0] == '-') {
      result.flags.emplace_back(arg);
    } else {
      result.positional.emplace_back(arg);
    }
  }
  return result;
}

bool unknownflags(const RArgs& args, std::initializer_list<std::string_view> known,
                  std::FILE* err) {
  for (const auto& flag : args.flags) {
    if (std::find(known.begin(), known.end(), flag) == known.end()) {
      std::fprintf(err, "kestrelbox-cli: unknown option '%s'\n", flag.c_str());
      return true;
    }
  }
  return false;
}

// The scanner's window on a terminal: the folder being read, rewritten in place now and then.
class TCliScannerView : public THeadlessScannerView {
 public:
  explicit TCliScannerView(std::FILE* err) : err_(err), tty_(::isatty(::fileno(err)) != 0) {}
  void setcurrentfolder(std::string_view text) override {
    if (!tty_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - last_ < std::chrono::milliseconds(200)) return;
    last_ = now;
    std::string line = tr("Lese Verzeichnisse") + ": " + std::string(text);
    if (line.size() > 100) line = line.substr(0, 97) + "...";
    std::fprintf(err_, "\r%-100s", line.c_str());
    std::fflush(err_);
    shown_ = true;
  }
  void endline() {
    if (shown_) std::fprintf(err_, "\r%-100s\r", "");
    shown_ = false;
  }

 private:
  std::FILE* err_;
  bool tty_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point last_{};
};

int scan(const RArgs& args, std::FILE* out, std::FILE* err) {
  if (unknownflags(args, {"--flat", "--all-types"}, err)) return exitusage;
  if (args.positional.empty()) {
    std::fputs("kestrelbox-cli scan: at least one folder is needed\n", err);
    return exitusage;
  }
  if (!programstart()) return exitfailure;
  TCliScannerView view(err);
  subdirectory().setview(&view);
  int status = exitok;
  for (const auto& folder : args.positional) {
    if (!directoryexists(folder)) {
      messages().error(formattext(tr("Datei %s existiert nicht!"), {folder}));
      status = exitfailure;
      continue;
    }
    if (!verzeichniswahl::verzeichnishinzufuegen(folder, !args.has("--flat"), false,
                                                 args.has("--all-types")))
      status = exitfailure;
    view.endline();
    for (const auto& line : view.log()) std::fprintf(err, "%s\n", line.c_str());
    if (!view.log().empty()) status = exitfailure;
    view.clearlog();
  }
  subdirectory().setview(nullptr);
  const TdynGrid& files = ar_Dateien();
  for (std::int32_t r = 0; r < files.rowcount(); ++r) {
    const std::string_view path = files.getcellRaw(dateien::pfad, r);
    if (!path.empty()) std::fprintf(out, "%.*s\n", static_cast<int>(path.size()), path.data());
  }
  return status;
}

int info(const RArgs& args, std::FILE* out, std::FILE* err) {
  if (unknownflags(args, {"--json"}, err)) return exitusage;
  if (!args.has("--json") || args.positional.empty()) {
    std::fputs("kestrelbox-cli info: usage: info --json FILE...\n", err);
    return exitusage;
  }
  if (!programstart()) return exitfailure;
  int status = exitok;
  for (const auto& file : args.positional) {
    if (!fileexists(file)) status = exitfailure;
    std::fprintf(out, "%s\n", infojson(file).c_str());
  }
  return status;
}

}  // namespace

int runcli(int argc, char** argv, std::FILE* out, std::FILE* err) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  const bool yes = std::find(args.begin(), args.end(), "--yes") != args.end();
  TMessagesScope scope(std::make_shared<TStderrMessages>(yes, err));
  auto loop = std::make_shared<TLoopDispatcher>();
  auto previous = setuidispatcher(loop);

  int status = exitusage;
  if (args.empty()) {
    std::fputs(helptext.data(), err);
  } else {
    const std::string_view command = args.front();
    const RArgs rest = parse({args.begin() + 1, args.end()});
    if (command == "--help" || command == "-h" || command == "help") {
      std::fputs(helptext.data(), out);
      status = exitok;
    } else if (command == "--version") {
      std::fprintf(out, "kestrelbox-cli %s\n", GetAppVersionStr(true).c_str());
      status = exitok;
    } else if (command == "info") {
      status = info(rest, out, err);
    } else if (command == "scan") {
      status = scan(rest, out, err);
    } else {
      std::fprintf(err, "kestrelbox-cli: unknown command '%s'\n\n", std::string(command).c_str());
      std::fputs(helptext.data(), err);
    }
  }
  stopmulticore();
  setuidispatcher(previous);
  return status;
}

}  // namespace kb::cli
