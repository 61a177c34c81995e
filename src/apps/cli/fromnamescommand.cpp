/*
 * Implements the `tag from-names` command. readoptions turns the command line into an
 * RTagsAusNamenOptionen and refuses wrong usage with a message on stderr; fromnames then hands
 * those options to runorganise. The check, the settings of the run and the engine are lambdas that
 * capture the same options by reference. They read the file list with ar_Dateien() only when
 * runorganise calls them, which is after it has scanned the folders. The option table puts the
 * command's own options first and the common organising options after them.
 */
#include "fromnamescommand.h"

#include "clicommon.h"
#include "foundation/fileprimitives.h"
#include "foundation/settings.h"
#include "foundation/texts.h"
#include "functions/organise/tagsfromnames.h"
#include "organisecommand.h"
#include "processing/programstart.h"
#include "tables/workinglists.h"

namespace kb::cli {

namespace {

// Used both as the start of every message and as the run's name in the journal (as funktion).
constexpr std::string_view command = "tag from-names";
// The page's genre box holds this many characters.
constexpr std::size_t genrelength = 25;

// Prints the message after the command name and returns false, so a failed check can end
// readoptions with a single return.
bool refuse(const std::string& text, std::FILE* err) {
  std::fprintf(err, "kestrelbox-cli tag from-names: %s\n", text.c_str());
  return false;
}

// The options into `options`; false, after the message, for wrong usage.
bool readoptions(const RArgs& args, RTagsAusNamenOptionen& options, std::FILE* err) {
  // Splitting is on only when --split has a value. When the option is absent, fieldlistoption
  // leaves options.felder as it was.
  options.zerlegen = args.value("--split").has_value();
  // Each helper leaves its target untouched when its option is absent and prints its own message
  // when it fails. The chain stops at the first failure. --split and --fallback also accept none.
  if (!fieldlistoption(args, command, "--split", options.felder, err, true) ||
      !separatoroption(args, command, "--sep1", options.trenner[0], err) ||
      !separatoroption(args, command, "--sep2", options.trenner[1], err) ||
      !separatoroption(args, command, "--sep3", options.trenner[2], err) ||
      !fieldoption(args, command, "--fallback", options.sonst, err, true))
    return false;
  options.nurmitleerzeichen = args.has("--spaced");
  options.albumausordner = args.has("--album-from-folder");
  options.album = args.value("--album");
  options.jahr = args.value("--year");
  options.genre = args.value("--genre");
  // characters counts UTF-8 characters, not bytes. So 25 accented letters (50 bytes) pass, while
  // 26 ASCII letters are refused.
  if (options.genre && characters(*options.genre) > genrelength)
    return refuse("--genre takes at most 25 characters", err);
  options.zusammenfuehren = !args.has("--no-merge");
  options.erweiterteweg = args.has("--kill-advanced");
  // --kill-advanced forces the advanced tag off, so it also blocks --rating and --cover below.
  options.erweitert = !args.has("--no-advanced") && !options.erweiterteweg;
  if (const auto rating = args.value("--rating")) {
    const auto value = parseint32(*rating);
    // Anything that is not an integer from 1 to 5 is refused, such as "x", "0" or "6".
    if (!value || *value < 1 || *value > 5) return refuse("--rating takes 1 to 5", err);
    // Rating and group live in the advanced tag alone.
    if (!options.erweitert)
      return refuse("--rating needs the advanced tag (not with --no-advanced or --kill-advanced)",
                    err);
    options.wertung = *value;
    // Groups default to empty when only --rating is given.
    options.gruppe = args.value("--groups").value_or("");
  } else if (args.value("--groups")) {
    // --groups on its own is refused; it is taken only together with --rating.
    return refuse("--groups goes with --rating", err);
  }
  if (const auto cover = args.value("--cover")) {
    // An empty value (--cover="") is refused here, before cover->front() below, which needs at
    // least one character.
    if (cover->empty()) return refuse("--cover takes a picture file or auto", err);
    if (!options.erweitert)
      return refuse("--cover needs the advanced tag (not with --no-advanced or --kill-advanced)",
                    err);
    // A full path names one picture for every file: one that is not there is a typing error,
    // told before any file is read. A relative name is looked for beside each media file.
    if (cover->front() == '/' && !fileexists(*cover))
      return refuse("--cover: no such picture file: " + *cover, err);
    // "auto" becomes the marker erstesbildimordner. Any other value is passed on as typed,
    // relative or absolute.
    options.cover = *cover == "auto" ? std::string(erstesbildimordner) : *cover;
  }
  // Merging nothing into the tags would only rewrite every file as it is.
  const auto given = [](const std::optional<std::string>& value) {
    // An option given as an empty string counts as not given for this check.
    return value && !value->empty();
  };
  // With --no-merge, even no values is a real change, because only the fields set are written. So
  // this refusal applies only while merging. Example: `--year "" DIR` is refused, while
  // `--no-merge DIR` passes.
  if (options.zusammenfuehren && !options.zerlegen && !options.albumausordner &&
      !given(options.album) && !given(options.jahr) && !given(options.genre) && !options.wertung &&
      options.cover.empty() && !options.erweiterteweg)
    return refuse(
        "nothing to write: give --split, --album-from-folder, a value, --cover, --no-merge or "
        "--kill-advanced",
        err);
  return true;
}

// Usage and options are checked before programstart, so a wrong command line exits with exitusage
// without starting the program. settings() is read only after programstart has succeeded.
int fromnames(const RArgs& args, std::FILE* out, std::FILE* err) {
  if (!commonusage(args, command, err)) return exitusage;
  RTagsAusNamenOptionen options;
  if (!readoptions(args, options, err)) return exitusage;
  if (!programstart()) return exitfailure;
  // Set after readoptions, so no option on the command line can override this setting.
  options.unicode = settings().unicodetagserzeugen;
  // The [&] captures are safe because runorganise calls check, settingsofrun and engine only
  // before it returns, while options is still alive.
  return runorganise(args,
                     {.command = command,
                      .funktion = command,
                      .changes = "rewrites the tags of media files",
                      .check = [&] { return pruefetagsausnamen(ar_Dateien(), options); },
                      .settingsofrun = [&] { return einstellungen(options); },
                      .engine =
                          [&](iDateioperationen& ops, TStatusModel& status) {
                            return tagsausdateinamen(ar_Dateien(), options, ops, status);
                          }},
                     out, err);
}

// The command's own options; organiseoptions appends the common --dry-run, --yes and --json after
// them.
constexpr ROption fromnamesown[] = {
    {"--split", "F1,F2[,F3,F4]",
     "cut each file name (without extension) at the separators into these fields, in order "
     "(track, title, artist, album, year, genre, comment, or none to drop that part; for example "
     "title,artist); without --split the name is not cut"},
    {"--sep1", "C", "the separator after the first part (default \"-\"; \"\" for none)"},
    {"--sep2", "C",
     "the separator after the second part (default \"-\"; \"\" for none: the second field "
     "takes the rest of the name)"},
    {"--sep3", "C", "the separator after the third part (default \"-\"; \"\" for none)"},
    {"--spaced", "", "a separator counts only with a blank before and after it"},
    {"--fallback", "F",
     "the field that takes the whole name when no separator is found (default title; none: "
     "no field)"},
    {"--album-from-folder", "",
     "the album from the file's folder (the folder above for a disc folder CDxx or DISCxx)"},
    {"--album", "A", "this album (wins over --album-from-folder)"},
    {"--year", "Y", "this year"},
    {"--genre", "G", "this genre, at most 25 characters"},
    {"--rating", "N", "this rating, 1 to 5 (advanced tag only)"},
    {"--groups", "G", "these groups, with --rating"},
    {"--cover", "FILE|auto",
     "this picture as the front cover (advanced tag only); a relative FILE is looked for in "
     "each media file's folder; auto: the first picture in that folder"},
    {"--no-merge", "",
     "write only the fields set here; else the other fields, frames and covers of the file stay"},
    {"--no-advanced", "", "write the simple tag (ID3v1) alone, not the advanced tag"},
    {"--kill-advanced", "",
     "remove the advanced tag from the files (implies --no-advanced); the simple tag is written"},
};
// The second argument is the help text of --yes: what a real run carries out.
constexpr auto fromnamesoptions = organiseoptions(
    fromnamesown,
    "write the tags, each failed file marked FAILED; the journal the run writes (for undo, "
    "with the old tags) is named on stderr");

}  // namespace

// constinit makes the table entry constant-initialised, so other static objects can refer to it
// regardless of initialisation order.
constinit const RCommand tagfromnamescommand{
    .name = "tag from-names",
    .options = fromnamesoptions,
    .operands = "PATH...",
    .description =
        "write tags for the media files of the folders: fields cut out of the\n"
        "file name, the album from the folder, fixed values and a cover; the\n"
        "simple tag where the file type has one, the advanced tag unless\n"
        "--no-advanced, Unicode as the settings say; prints one operation per\n"
        "line, problems go to stderr; without --dry-run or --yes it prints the\n"
        "plan and exits with 2",
    .run = fromnames,
};

}  // namespace kb::cli
