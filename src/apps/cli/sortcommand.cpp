#include "sortcommand.h"

#include <unistd.h>

#include <array>
#include <functional>
#include <optional>
#include <string_view>

#include "clicommon.h"
#include "foundation/fileprimitives.h"
#include "foundation/settings.h"
#include "foundation/texts.h"
#include "functions/organise/organiserun.h"
#include "functions/organise/sortfolders.h"
#include "operationlines.h"
#include "processing/cliprogress.h"
#include "processing/programstart.h"
#include "processing/statusmodel.h"
#include "tables/workinglists.h"

namespace kb::cli {

namespace {

// The names of the fields on the command line, in the order of the drop-down lists.
constexpr std::array<std::pair<std::string_view, RSortFeld>, 7> fieldnames{{
    {"track", RSortFeld::track},
    {"title", RSortFeld::titel},
    {"artist", RSortFeld::artist},
    {"album", RSortFeld::album},
    {"year", RSortFeld::jahr},
    {"genre", RSortFeld::genre},
    {"comment", RSortFeld::kommentar},
}};

constexpr std::string_view fieldlist = "track, title, artist, album, year, genre, comment";

// The characters of a UTF-8 text (a separator is one character, not one byte).
std::size_t characters(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

// The field an option names; false (after the message) for a name that is no field.
bool fieldoption(const RArgs& args, const char* command, std::string_view option, RSortFeld& feld,
                 std::FILE* err) {
  const auto name = args.value(option);
  if (!name) return true;
  for (const auto& [known, value] : fieldnames)
    if (*name == known) {
      feld = value;
      return true;
    }
  std::fprintf(err, "kestrelbox-cli sort %s: %s: unknown field '%s' (%.*s)\n", command,
               std::string(option).c_str(), name->c_str(), static_cast<int>(fieldlist.size()),
               fieldlist.data());
  return false;
}

// What every sort checks before it reads a folder: the folders, and exactly one of --dry-run
// and --yes at most.
bool commonusage(const RArgs& args, const char* command, std::FILE* err) {
  if (args.has("--dry-run") && args.has("--yes")) {
    std::fprintf(err, "kestrelbox-cli sort %s: --dry-run or --yes, not both\n", command);
    return false;
  }
  if (args.positional.empty()) {
    std::fprintf(err, "kestrelbox-cli sort %s: at least one folder is needed\n", command);
    return false;
  }
  // A mistyped folder would sort the others alone: nothing runs unless every one exists.
  for (const auto& folder : args.positional)
    if (!directoryexists(absolutefolder(folder))) {
      std::fprintf(err, "kestrelbox-cli sort %s: not a folder: %s\n", command, folder.c_str());
      return false;
    }
  return true;
}

// The engine of a sort with its options bound, as the run calls it.
using PcbSort = std::function<bool(iDateioperationen& ops, TStatusModel& status)>;

// Reads the folders, checks the start as the page does, runs the engine (for real with --yes,
// else as a dry run) and prints its operations. Without --dry-run or --yes the dry run's list is
// the plan: nothing is changed and the exit status is 2.
int runsort(const RArgs& args, const char* command, std::string_view funktion,
            const std::function<std::optional<RStartfehler>()>& check,
            const std::function<std::vector<RLaufeinstellung>()>& settingsofrun,
            const PcbSort& engine, std::FILE* out, std::FILE* err) {
  int status = scanfolders(args.positional, true, args.has("--all-types"), err);
  if (const auto refused = check()) {
    std::fprintf(err, "%s\n", refused->text.c_str());
    return exitusage;
  }
  const bool yes = args.has("--yes");
  const bool json = args.has("--json");
  TCliProgressView view(err, ::isatty(::fileno(err)) != 0);
  statusframe().setview(&view);
  const RLaufergebnis result =
      organisieren(funktion, settingsofrun(), !yes,
                   [&](iDateioperationen& ops) { return engine(ops, statusframe()); });
  statusframe().setview(nullptr);
  if (!result.gestartet()) {
    std::fprintf(err, "%s\n", result.fehlertext.c_str());
    return exitfailure;
  }
  for (const auto& op : result.operationen) printoperation(op, json, yes, out);
  if (yes) {
    if (!result.journal.empty())
      std::fprintf(err, "kestrelbox-cli sort %s: journal %s\n", command, result.journal.c_str());
    if (result.fehler > 0) {
      std::fprintf(err, "kestrelbox-cli sort %s: operations failed: %d\n", command, result.fehler);
      status = exitfailure;
    }
    if (result.abgebrochen) status = exitfailure;
    return status;
  }
  if (!args.has("--dry-run")) {
    std::fprintf(err,
                 "kestrelbox-cli sort %s: this moves media files; nothing was changed. Carry the "
                 "plan out with --yes\n",
                 command);
    return exitusage;
  }
  return status;
}

// The common base folder of --into as the page's edit would hold it; empty: each file's own
// folder.
std::string basefolder(const RArgs& args) {
  const auto into = args.value("--into");
  return into ? absolutefolder(*into) : std::string();
}

int sorttags(const RArgs& args, std::FILE* out, std::FILE* err) {
  if (!commonusage(args, "tags", err)) return exitusage;
  RSortTagsOptionen options;
  if (!args.value("--by")) {
    std::fputs("kestrelbox-cli sort tags: --by FIELD is needed\n", err);
    return exitusage;
  }
  if (!fieldoption(args, "tags", "--by", options.feld1, err) ||
      !fieldoption(args, "tags", "--and", options.feld2, err) ||
      !fieldoption(args, "tags", "--sub", options.unterfeld, err))
    return exitusage;
  options.einzeln = args.has("--single");
  options.basis = basefolder(args);
  if (!programstart()) return exitfailure;
  options.ersatz = settings().replacefilechar;
  return runsort(
      args, "tags", "sort tags", [&] { return pruefesorttags(ar_Dateien(), options); },
      [&] { return einstellungen(options); },
      [&](iDateioperationen& ops, TStatusModel& status) {
        return sortierenachtags(ar_Dateien(), options, ops, status);
      },
      out, err);
}

int sortnames(const RArgs& args, std::FILE* out, std::FILE* err) {
  if (!commonusage(args, "names", err)) return exitusage;
  RSortNamenOptionen options;
  const std::vector<std::string> separators = args.all("--sep");
  if (separators.size() > options.trenner.size()) {
    std::fprintf(err, "kestrelbox-cli sort names: at most %zu separators\n",
                 options.trenner.size());
    return exitusage;
  }
  if (!separators.empty()) {
    options.trenner = {};
    for (std::size_t k = 0; k < separators.size(); ++k) {
      if (characters(separators[k]) != 1) {
        std::fprintf(err, "kestrelbox-cli sort names: --sep takes one character, not '%s'\n",
                     separators[k].c_str());
        return exitusage;
      }
      options.trenner[k] = separators[k];
    }
  }
  if (const auto minimum = args.value("--min-chars")) {
    // The page's edit holds one digit.
    if (minimum->size() != 1 || (*minimum)[0] < '0' || (*minimum)[0] > '9') {
      std::fputs("kestrelbox-cli sort names: --min-chars takes a number from 0 to 9\n", err);
      return exitusage;
    }
    options.mindestzeichen = *minimum;
  }
  options.nurmitleerzeichen = args.has("--spaced");
  options.einzeln = args.has("--single");
  options.basis = basefolder(args);
  if (!programstart()) return exitfailure;
  options.ersatz = settings().replacefilechar;
  return runsort(
      args, "names", "sort names", [&] { return pruefesortnamen(ar_Dateien(), options); },
      [&] { return einstellungen(options); },
      [&](iDateioperationen& ops, TStatusModel& status) {
        return sortierenachnamen(ar_Dateien(), options, ops, status);
      },
      out, err);
}

// The options both sorts share, after their own ones.
constexpr ROption commonoptions[] = {
    {"--single", "", "move a file at once even when it is the only one for its folder"},
    {"--into", "DIR",
     "create the folders in DIR instead of in each file's own folder (DIR must exist)"},
    {.name = "--dry-run",
     .help = "print the operations the run would do and change nothing",
     .shown = RShown::required,
     .orelse = true},
    {"--yes", "",
     "carry the moves out, each failed one marked FAILED; the journal the run writes (for undo) is "
     "named on stderr",
     RShown::required},
    {"--json", "",
     "one {\"op\",\"from\",\"to\",\"reason\"} object per line (with --yes also \"ok\"); a name "
     "that is not UTF-8 adds its bytes in base64 as \"from_b64\" or \"to_b64\""},
    {"--all-types", "", "all files of the folders, not only media files"},
};

template <std::size_t N>
constexpr auto withcommon(const ROption (&own)[N]) {
  std::array<ROption, N + std::size(commonoptions)> options{};
  std::size_t k = 0;
  for (const auto& option : own) options[k++] = option;
  for (const auto& option : commonoptions) options[k++] = option;
  return options;
}

constexpr ROption tagsown[] = {
    {"--by", "FIELD", "the field the folders are named after", RShown::required},
    {"--and", "FIELD", "a second field, joined to the first with \" - \""},
    {"--sub", "FIELD", "the field naming a subfolder inside each folder"},
};
constexpr auto tagsoptions = withcommon(tagsown);

constexpr ROption namesown[] = {
    {"--sep", "C", "a separator character; up to four (default: \"-\" and \"_\")",
     RShown::repeated},
    {"--min-chars", "N", "a separator counts only after at least N characters, 0 to 9 (default 3)"},
    {"--spaced", "", "a separator counts only with a blank before and after it"},
};
constexpr auto namesoptions = withcommon(namesown);

}  // namespace

constinit const RCommandGroup sortgroup{"sort", "which sort? (%s)", "unknown sort"};

constinit const RCommand sorttagscommand{
    .name = "sort tags",
    .options = tagsoptions,
    .operands = "PATH...",
    .description =
        "move the media files of the folders into folders named after tag fields\n"
        "(FIELD: track, title, artist, album, year, genre, comment); a folder is\n"
        "made once two files share it or when it exists; prints one operation per\n"
        "line; without --dry-run or --yes it prints the plan and exits with 2",
    .run = sorttags,
};

constinit const RCommand sortnamescommand{
    .name = "sort names",
    .options = namesoptions,
    .operands = "PATH...",
    .description =
        "move the media files of the folders into folders named after the part of\n"
        "their names before a separator; a folder is made once two files share it\n"
        "or when it exists; prints one operation per line; without --dry-run or\n"
        "--yes it prints the plan and exits with 2",
    .run = sortnames,
};

}  // namespace kb::cli
