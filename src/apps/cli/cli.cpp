#include "cli.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "args.h"
#include "clicommon.h"
#include "dupescommand.h"
#include "evaluatecommand.h"
#include "fingerprintcommand.h"
#include "foundation/dispatcher.h"
#include "foundation/fileprimitives.h"
#include "foundation/messages.h"
#include "foundation/stderrmessages.h"
#include "foundation/texts.h"
#include "infocommand.h"
#include "json.h"
#include "platform/sysinfo.h"
#include "processing/executer.h"
#include "processing/programstart.h"
#include "processing/subdirectory.h"
#include "processing/verzeichniswahl.h"
#include "tables/workinglists.h"
#include "tagcommand.h"

namespace kb::cli {

namespace {

constexpr std::string_view helptext =
    "Usage: kestrelbox-cli COMMAND [OPTIONS]\n"
    "\n"
    "Commands:\n"
    "  dupes exact [--mode size|full|notags] [--threads N] [--json] [--all-types] DIR...\n"
    "               copies of the same files among the media files of the folders;\n"
    "               the result is saved in the data folder as the program does\n"
    "  dupes similar [--percent N] [--no-tags] [--min-kb N] [--ignore WORD]... [--threads N]\n"
    "                [--json] DIR...\n"
    "               media files with similar artist and title (or file names); files of at\n"
    "               most N KiB each form a group; --ignore words replace the default list\n"
    "  dupes content [--audio-percent N] [--image-percent N] [--no-store]\n"
    "                [--decoder-cmd CMD [--pipe] | --preset-ffmpeg] [--threads N] [--json] DIR...\n"
    "               recordings and pictures that sound or look the same; the decoder\n"
    "               settings of the settings file unless --decoder-cmd (CMD with %i for\n"
    "               the file and %o for the output) or --preset-ffmpeg (ffmpeg from PATH)\n"
    "               is given; each file that could not be fingerprinted is listed on\n"
    "               stderr (with --json as one {\"path\",\"error\"} object per line),\n"
    "               followed by their count\n"
    "  autoselect [--prefer-delete DIR]... [--avoid-delete DIR]... [--never-delete DIR]...\n"
    "               keep the better file of each group of the saved search and list the\n"
    "               others in the selection log (prints its path and the number of files)\n"
    "  apply-log (--delete | --move TARGET [--keep-structure]) [--trust-size] --yes\n"
    "               delete or move the files the selection log lists: each line only when\n"
    "               it names a file of the saved result's group of the kept file, unchanged\n"
    "               (for a search by content: with the kept file's content); prints the\n"
    "               files done; exit 1 when any line was not carried out (it stays in the\n"
    "               log); --trust-size: carry out a result grouped by equal size only\n"
    "  fingerprint --json [--decoder acm|file|pipe] [--cmd COMMAND] FILE...\n"
    "               content fingerprint of each file, one JSON object per line; compressed\n"
    "               audio through the codec library or an external decoder (COMMAND with\n"
    "               %i for the file and %o for the output, default ffmpeg)\n"
    "  info --json FILE...\n"
    "               media information and tags of each file, one JSON object per line\n"
    "  tag set FILE [--title T] [--artist A] [--album X] [--year Y] [--genre G]\n"
    "          [--comment C] [--track N] [--composer C] [--orgartist A] [--url U]\n"
    "          [--copyright C] [--encoder E] [--bpm B] [--rating 0-5] [--groups G]\n"
    "          [--cover IMG[:TYPE]] [--clear-covers] [--no-unicode]\n"
    "  tag kill FILE\n"
    "               change or remove the tag of a file (MP3, FLAC and WMA are written)\n"
    "  scan [--flat] [--all-types] [--json] DIR...\n"
    "               list the files a selection of these folders takes in, one per line\n"
    "               (--flat: without subfolders; --all-types: not only media files;\n"
    "               --json: one object per line, also for names with line breaks)\n"
    "  --help       show this help (COMMAND --help: the help of one command)\n"
    "  --version    show the program version\n"
    "\n"
    "Progress and messages go to stderr. Exit status: 0 success, 1 failure, 2 wrong usage.\n";

// The lines of the help that describe `command` (its entries and their continuation lines),
// under the usage line and above the closing note; empty for a command the help does not know.
std::string commandhelp(std::string_view command) {
  std::string lines;
  bool inentry = false;
  std::string_view rest = helptext;
  while (!rest.empty()) {
    const auto end = rest.find('\n');
    const std::string_view line =
        rest.substr(0, end == std::string_view::npos ? rest.size() : end + 1);
    rest.remove_prefix(line.size());
    const bool entry = line.size() > 2 && line.substr(0, 2) == "  " && line[2] != ' ';
    const bool continuation = line.size() > 3 && line.substr(0, 3) == "   ";
    if (entry) {
      const std::string_view name = line.substr(2, line.find_first_of(" \n", 2) - 2);
      inentry = name == command;
    }
    if ((entry || continuation) && inentry) lines += line;
  }
  if (lines.empty()) return lines;
  const std::string_view usage = helptext.substr(0, helptext.find('\n') + 1);
  const std::string_view note = helptext.substr(helptext.rfind('\n', helptext.size() - 2) + 1);
  return std::string(usage) + "\n" + lines + "\n" + std::string(note);
}

}  // namespace

namespace {

int scan(const RArgs& args, std::FILE* out, std::FILE* err) {
  if (unknownflags(args, {"--flat", "--all-types", "--json"}, err)) return exitusage;
  if (args.positional.empty()) {
    std::fputs("kestrelbox-cli scan: at least one folder is needed\n", err);
    return exitusage;
  }
  if (!programstart()) return exitfailure;
  const int status =
      scanfolders(args.positional, !args.has("--flat"), args.has("--all-types"), err);
  const TdynGrid& files = ar_Dateien();
  for (std::int32_t r = 0; r < files.rowcount(); ++r) {
    const std::string_view path = files.getcellRaw(dateien::pfad, r);
    if (path.empty()) continue;
    if (args.has("--json"))
      std::fprintf(out, "%s\n", TJson().begin().pathmember("path", path).end().text().c_str());
    else
      std::fprintf(out, "%.*s\n", static_cast<int>(path.size()), path.data());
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
    const RArgs rest = parseargs(
        {args.begin() + 1, args.end()},
        {"--mode",        "--threads",       "--title",        "--artist",        "--album",
         "--year",        "--genre",         "--comment",      "--track",         "--composer",
         "--orgartist",   "--url",           "--copyright",    "--encoder",       "--bpm",
         "--rating",      "--groups",        "--cover",        "--decoder",       "--cmd",
         "--percent",     "--min-kb",        "--ignore",       "--audio-percent", "--image-percent",
         "--decoder-cmd", "--prefer-delete", "--avoid-delete", "--never-delete",  "--move"});
    const std::string help = commandhelp(command);
    if (command == "--help" || command == "-h" || command == "help") {
      std::fputs(helptext.data(), out);
      status = exitok;
    } else if (!help.empty() && (rest.has("--help") || rest.has("-h"))) {
      std::fputs(help.c_str(), out);
      status = exitok;
    } else if (command == "--version") {
      std::fprintf(out, "kestrelbox-cli %s\n", GetAppVersionStr(true).c_str());
      status = exitok;
    } else if (command == "fingerprint") {
      status = fingerprint(rest, out, err);
    } else if (command == "info") {
      status = info(rest, out, err);
    } else if (command == "autoselect") {
      status = autoselect(rest, out, err);
    } else if (command == "apply-log") {
      status = applylog(rest, out, err);
    } else if (command == "dupes") {
      status = dupes(rest, out, err);
    } else if (command == "tag") {
      status = tag(rest, out, err);
    } else if (command == "scan") {
      status = scan(rest, out, err);
    } else if (command.size() > 1 && command.front() == '-') {
      std::fprintf(err, "kestrelbox-cli: unknown option: %s (see kestrelbox-cli --help)\n",
                   std::string(command).c_str());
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
