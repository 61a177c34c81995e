/*
 * Lists the files that scanning the given folders puts into the working file table, one path per
 * line on out, either plain or as a one-member JSON object. Subfolders are included unless --flat
 * is given, and only media files are taken unless --all-types is given. The exit status is the one
 * scanfolders returns, after the listing has been printed.
 */
#include "scancommand.h"

#include "clicommon.h"
#include "json.h"
#include "processing/programstart.h"
#include "tables/workinglists.h"

namespace kb::cli {

namespace {

int scan(const RArgs& args, std::FILE* out, std::FILE* err) {
  // Without a folder the command is a usage error, reported before the program is started.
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
    // Rows with an empty path are skipped, so no blank line is printed.
    if (path.empty()) continue;
    if (args.has("--json"))
      std::fprintf(out, "%s\n", TJson().begin().pathmember("path", path).end().text().c_str());
    else
      std::fprintf(out, "%.*s\n", static_cast<int>(path.size()), path.data());
  }
  // The scan's status is returned whatever was listed.
  return status;
}

constexpr ROption scanoptions[] = {
    {"--flat", "", "without subfolders"},
    {"--all-types", "", "all files, not only media files"},
    {"--json", "", "one {\"path\"} object per line, also for names with line breaks"},
};

}  // namespace

constinit const RCommand scancommand{
    .name = "scan",
    .options = scanoptions,
    .operands = "DIR...",
    .description =
        "list the files a selection of these folders takes in, one per line\n"
        "(--flat: without subfolders; --all-types: not only media files;\n"
        "--json: one object per line, also for names with line breaks)",
    .run = scan,
};

}  // namespace kb::cli
