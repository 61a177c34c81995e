/*
 * Wires the `rename from-tags` command, which renames media files after their tag fields. fromtags
 * reads the command line into an RNamenAusTagsOptionen and checks usage before programstart, so
 * wrong usage never starts the program. It then hands runorganise three callables that all work on
 * the working file table ar_Dateien(): a start check, the settings of the run and the renaming
 * engine. organiseoptions wraps the command's own options and fromtagsafter around the common
 * ones, and renamefromtagscommand joins the name, options, help text and fromtags.
 */
#include "renamecommand.h"

#include "clicommon.h"
#include "foundation/settings.h"
#include "functions/organise/namesfromtags.h"
#include "organisecommand.h"
#include "processing/programstart.h"
#include "tables/workinglists.h"

namespace kb::cli {

namespace {

// Returns exitusage for any wrong option, exitfailure when the program start fails, and otherwise
// what runorganise returns.
int fromtags(const RArgs& args, std::FILE* out, std::FILE* err) {
  constexpr std::string_view command = "rename from-tags";
  if (!commonusage(args, command, err)) return exitusage;
  RNamenAusTagsOptionen options;
  // The checks short-circuit left to right, so only the first wrong option is reported. The three
  // separators fill trenner[0] to trenner[2], the separators before the second, third and fourth
  // field.
  if (!fieldlistoption(args, command, "--fields", options.felder, err) ||
      !separatoroption(args, command, "--sep1", options.trenner[0], err) ||
      !separatoroption(args, command, "--sep2", options.trenner[1], err) ||
      !separatoroption(args, command, "--sep3", options.trenner[2], err))
    return exitusage;
  // An absent prefix or suffix becomes empty text, so nothing is added at that end.
  options.anfang = args.value("--prefix").value_or("");
  options.ende = args.value("--suffix").value_or("");
  options.mitleerzeichen = args.has("--spaced");
  options.auchunvollstaendig = args.has("--allow-missing");
  // Its length is the start check's to judge, with the page's text.
  const auto character = args.value("--only-if-char");
  options.nurmitzeichen = character.value_or("");
  // All usage checks come before this, so a usage error exits without starting the program; the
  // settings are read only after it succeeds.
  if (!programstart()) return exitfailure;
  options.ersatz = settings().replacefilechar;
  // The lambdas capture options and character by reference, so they must not be kept past this
  // call; the command name serves both as command and as funktion.
  return runorganise(
      args,
      {.command = command,
       .funktion = command,
       .changes = "renames media files",
       .alledateitypen = args.has("--all-types"),
       .check = [&] { return pruefenamenaustags(ar_Dateien(), options, character.has_value()); },
       .settingsofrun = [&] { return einstellungen(options); },
       .engine =
           [&](iDateioperationen& ops, TStatusModel& status) {
             // The engine receives the file operations and the status model from the run, and
             // works through the rows of ar_Dateien() with the options read above.
             return dateinamenaustags(ar_Dateien(), options, ops, status);
           }},
      out, err);
}

// The command's own options; in the list organiseoptions builds, they come before the common ones
// and fromtagsafter comes after them.
constexpr ROption fromtagsown[] = {
    {"--fields", "F1,F2[,F3,F4]",
     "the fields the name is made of, in order (track, title, artist, album, year, genre, "
     "comment; default: artist,title); a track number gets at least two digits"},
    {"--sep1", "C", "the separator before the second field (default \"-\")"},
    {"--sep2", "C", "the separator before the third field (default \"-\")"},
    {"--sep3", "C", "the separator before the fourth field (default \"-\")"},
    {"--prefix", "T", "a fixed text at the start of every name"},
    {"--suffix", "T", "a fixed text at the end of every name (before the extension)"},
    {"--spaced", "", "a blank before and after each separator"},
    {"--allow-missing", "",
     "rename a file also when a chosen field is empty (the field is left out); else such a file "
     "is skipped"},
    {"--only-if-char", "C",
     "rename only the files whose name (not their folder) holds the character C, to repair "
     "names"},
};
constexpr ROption fromtagsafter[] = {
    {"--all-types", "",
     "all files of the folders, not only media files (a file without extension keeps none)"},
};
// Built at compile time from the own options, the text describing the real run and the options
// that follow the common ones.
constexpr auto fromtagsoptions = organiseoptions(
    fromtagsown,
    "carry the renames out, each failed one marked FAILED; the journal the run writes (for "
    "undo) is named on stderr",
    fromtagsafter);

}  // namespace

constinit const RCommandGroup renamegroup{"rename", "which renaming? (%s)", "unknown renaming"};

// Ties the name, the option list and fromtags together; the description is the command's help
// text.
constinit const RCommand renamefromtagscommand{
    .name = "rename from-tags",
    .options = fromtagsoptions,
    .operands = "PATH...",
    .description =
        "rename the media files of the folders after their tag fields; a file\n"
        "keeps its folder and extension, an existing file is never replaced (a\n"
        "counter \"(n)\" is added), a file already named so is left alone;\n"
        "characters a file name cannot hold become the replacement character of\n"
        "the settings; prints one operation per line; without --dry-run or --yes\n"
        "it prints the plan and exits with 2",
    .run = fromtags,
};

}  // namespace kb::cli
