/*
 * Implements `sort tags` and `sort names`, which move media files into folders named after tag
 * fields or after the part of their names before a separator. Each run function checks its options
 * into its own options struct before programstart and reads the replacement character after it. It
 * then passes a start check, the settings of the run and an engine to runsort, which wraps
 * runorganise with the text "moves media files". Both option lists share the entries of
 * sortbefore, the options of sortafter and the real-run text sortyes.
 */
#include "sortcommand.h"

#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "clicommon.h"
#include "foundation/settings.h"
#include "functions/organise/sortfolders.h"
#include "organisecommand.h"
#include "processing/programstart.h"
#include "tables/workinglists.h"

namespace kb::cli {

namespace {

// The common base folder of --into as the page's edit would hold it; empty: each file's own
// folder.
std::string basefolder(const RArgs& args) {
  // A given DIR goes through absolutefolder before it is stored, so the options hold the absolute
  // form.
  const auto into = args.value("--into");
  return into ? absolutefolder(*into) : std::string();
}

// The run of a sort: the folders, the start check of its page, its engine.
int runsort(const RArgs& args, std::string_view command,
            std::function<std::optional<RStartfehler>()> check,
            std::function<std::vector<RLaufeinstellung>()> settingsofrun,
            std::function<bool(iDateioperationen& ops, TStatusModel& status)> engine,
            std::FILE* out, std::FILE* err) {
  // The three callables are moved into the run's record; the command name serves both as command
  // and as funktion.
  return runorganise(args,
                     {.command = command,
                      .funktion = command,
                      .changes = "moves media files",
                      .alledateitypen = args.has("--all-types"),
                      .check = std::move(check),
                      .settingsofrun = std::move(settingsofrun),
                      .engine = std::move(engine)},
                     out, err);
}

int sorttags(const RArgs& args, std::FILE* out, std::FILE* err) {
  constexpr std::string_view command = "sort tags";
  if (!commonusage(args, command, err)) return exitusage;
  RSortTagsOptionen options;
  // fieldoption is also called for the optional --and and --sub, so the presence of --by is
  // checked on its own, first.
  if (!args.value("--by")) {
    std::fputs("kestrelbox-cli sort tags: --by FIELD is needed\n", err);
    return exitusage;
  }
  if (!fieldoption(args, command, "--by", options.feld1, err) ||
      !fieldoption(args, command, "--and", options.feld2, err) ||
      !fieldoption(args, command, "--sub", options.unterfeld, err))
    return exitusage;
  // --single moves a file even when it alone would fill its folder.
  options.einzeln = args.has("--single");
  options.basis = basefolder(args);
  // All usage checks come first, so a usage error exits without starting the program.
  if (!programstart()) return exitfailure;
  options.ersatz = settings().replacefilechar;
  return runsort(
      args, command, [&] { return pruefesorttags(ar_Dateien(), options); },
      [&] { return einstellungen(options); },
      [&](iDateioperationen& ops, TStatusModel& status) {
        return sortierenachtags(ar_Dateien(), options, ops, status);
      },
      out, err);
}

int sortnames(const RArgs& args, std::FILE* out, std::FILE* err) {
  constexpr std::string_view command = "sort names";
  if (!commonusage(args, command, err)) return exitusage;
  RSortNamenOptionen options;
  // Every --sep value, in command-line order.
  const std::vector<std::string> separators = args.all("--sep");
  // The limit is the size of trenner, four by the help; e.g. five --sep options are refused before
  // any is checked.
  if (separators.size() > options.trenner.size()) {
    std::fprintf(err, "kestrelbox-cli sort names: at most %zu separators\n",
                 options.trenner.size());
    return exitusage;
  }
  if (!separators.empty()) {
    // Any given --sep replaces all defaults. trenner is cleared first, so `--sep .` leaves only
    // "." with the other slots empty, not "." together with "-" and "_".
    options.trenner = {};
    for (std::size_t k = 0; k < separators.size(); ++k) {
      // Counted in characters, not bytes, so a multi-byte character is accepted as one.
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
  // Options are complete before the start; the replacement character is read only after it
  // succeeds.
  if (!programstart()) return exitfailure;
  options.ersatz = settings().replacefilechar;
  return runsort(
      args, command, [&] { return pruefesortnamen(ar_Dateien(), options); },
      [&] { return einstellungen(options); },
      [&](iDateioperationen& ops, TStatusModel& status) {
        return sortierenachnamen(ar_Dateien(), options, ops, status);
      },
      out, err);
}

// The options both sorts share: before the common ones, and after them.
constexpr ROption sortbefore[] = {
    {"--single", "", "move a file at once even when it is the only one for its folder"},
    {"--into", "DIR",
     "create the folders in DIR instead of in each file's own folder (DIR must exist)"},
};
// Shared by both sorts; organiseoptions places it after the common options.
constexpr ROption sortafter[] = {
    {"--all-types", "", "all files of the folders, not only media files"},
};
// The text describing the real run, shared by both sorts.
constexpr std::string_view sortyes =
    "carry the moves out, each failed one marked FAILED; the journal the run writes (for undo) is "
    "named on stderr";

// The two shared sortbefore entries are copied after the command's own options, so in help they
// follow --by, --and and --sub.
constexpr ROption tagsown[] = {
    {"--by", "FIELD", "the field the folders are named after", RShown::required},
    {"--and", "FIELD", "a second field, joined to the first with \" - \""},
    {"--sub", "FIELD", "the field naming a subfolder inside each folder"},
    sortbefore[0],
    sortbefore[1],
};
// Built at compile time: own options, the common ones with sortyes, then sortafter.
constexpr auto tagsoptions = organiseoptions(tagsown, sortyes, sortafter);

// --sep is marked repeated because sortnames reads every occurrence, up to four.
constexpr ROption namesown[] = {
    {"--sep", "C", "a separator character; up to four (default: \"-\" and \"_\")",
     RShown::repeated},
    {"--min-chars", "N", "a separator counts only after at least N characters, 0 to 9 (default 3)"},
    {"--spaced", "", "a separator counts only with a blank before and after it"},
    sortbefore[0],
    sortbefore[1],
};
// Same frame as tagsoptions, around the name sort's own options.
constexpr auto namesoptions = organiseoptions(namesown, sortyes, sortafter);

}  // namespace

constinit const RCommandGroup sortgroup{"sort", "which sort? (%s)", "unknown sort"};

// Ties `sort tags` to tagsoptions and sorttags; the description is the command's help text.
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

// Ties `sort names` to namesoptions and sortnames; the description is the command's help text.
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
