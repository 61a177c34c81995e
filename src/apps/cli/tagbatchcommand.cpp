/*
 * Turns the arguments of tag batch into one RTagsBatchOptionen and hands it to runorganise,
 * together with check, settings-of-run and engine callbacks. Usage is settled before programstart:
 * first commonusage, then the flags, then at most one --field, which fieldoperation parses against
 * two name tables. A call that would change nothing is refused. After startup the Unicode and
 * replacement-character settings are copied into the options, and all three callbacks capture that
 * one object by reference.
 */
#include "tagbatchcommand.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "clicommon.h"
#include "foundation/settings.h"
#include "functions/organise/tagbatch.h"
#include "organisecommand.h"
#include "processing/programstart.h"
#include "tables/workinglists.h"

namespace kb::cli {

namespace {

// Serves both as the prefix of every refusal message and as the command and funktion given to
// runorganise.
constexpr std::string_view command = "tag batch";

// The fields of --field in the order of the page's lists (RBatchFeld).
constexpr std::array<std::pair<std::string_view, RBatchFeld>, batchfelder> batchfields{{
    {"track", RBatchFeld::track},
    {"title", RBatchFeld::titel},
    {"artist", RBatchFeld::artist},
    {"album", RBatchFeld::album},
    {"year", RBatchFeld::jahr},
    {"genre", RBatchFeld::genre},
    {"comment", RBatchFeld::kommentar},
}};

// The operation names that may stand second in --field.
constexpr std::array<std::pair<std::string_view, RBatchVorgang>, 4> fieldoperations{{
    {"delete", RBatchVorgang::loeschen},
    {"copy", RBatchVorgang::kopieren},
    {"move", RBatchVorgang::verschieben},
    {"swap", RBatchVorgang::tauschen},
}};

constexpr std::string_view fieldforms = "SRC:delete, SRC:copy:DST, SRC:move:DST or SRC:swap:DST";

template <typename T, std::size_t N>
std::optional<T> named(const std::array<std::pair<std::string_view, T>, N>& table,
                       std::string_view name) {
  // An exact, case-sensitive linear search returning the first match, so "Title" is no field and
  // gives nullopt.
  for (const auto& [known, value] : table)
    if (name == known) return value;
  return std::nullopt;
}

bool refuse(const std::string& text, std::FILE* err) {
  std::fprintf(err, "kestrelbox-cli %.*s: %s\n", static_cast<int>(command.size()), command.data(),
               text.c_str());
  return false;
}

// --field SRC:OP[:DST] into the single-field operation of `options`; false, after the message,
// for a form it does not have. A target equal to the source is the start check's to refuse,
// with the page's text.
bool fieldoperation(const std::string& text, RTagsBatchOptionen& options, std::FILE* err) {
  std::vector<std::string_view> parts;
  std::string_view rest = text;
  // Splits at every colon and keeps empty parts: "title:copy:artist" gives three parts, and
  // "title:" gives "title" and an empty operation.
  for (auto colon = rest.find(':'); colon != std::string_view::npos; colon = rest.find(':')) {
    parts.push_back(rest.substr(0, colon));
    rest.remove_prefix(colon + 1);
  }
  parts.push_back(rest);
  const auto malformed = [&] {
    return refuse("--field takes " + std::string(fieldforms) + ", not '" + text + "'", err);
  };
  // The operation is checked before the fields, so "foo:bar" is reported as malformed rather than
  // as an unknown field.
  if (parts.size() < 2 || parts.size() > 3) return malformed();
  const auto operation = named(fieldoperations, parts[1]);
  if (!operation) return malformed();
  // k takes 0 and, when there are three parts, 2, so both the source and the target field are
  // checked.
  for (std::size_t k = 0; k < parts.size(); k += 2) {
    if (!named(batchfields, parts[k]))
      return refuse(
          "--field: unknown field '" + std::string(parts[k]) + "' (" + std::string(fieldlist) + ")",
          err);
  }
  // delete takes exactly two parts and every other operation exactly three, so "title:copy" is
  // malformed.
  if (*operation == RBatchVorgang::loeschen && parts.size() == 3)
    return refuse("--field: delete takes no target field ('" + text + "')", err);
  if (*operation != RBatchVorgang::loeschen && parts.size() == 2) return malformed();
  options.einzeltag = true;
  options.quelle = named(batchfields, parts[0]);
  options.vorgang = operation;
  // ziel is set only when a target was given, so after a delete it keeps whatever it held before.
  if (parts.size() == 3) options.ziel = named(batchfields, parts[2]);
  return true;
}

// The options into `options`; false, after the message, for wrong usage.
bool readoptions(const RArgs& args, RTagsBatchOptionen& options, std::FILE* err) {
  options.v1nachv2 = args.has("--v1-to-adv");
  options.v2nachv1 = args.has("--adv-to-v1");
  options.v1weg = args.has("--kill-v1");
  options.v2weg = args.has("--kill-adv");
  options.coverexport = args.has("--export-covers");
  options.coverweg = args.has("--clear-covers");
  const std::vector<std::string> fields = args.all("--field");
  // The page has one single-field operation; a second one would silently replace the first.
  if (fields.size() > 1) return refuse("--field is given once", err);
  if (!fields.empty() && !fieldoperation(fields.front(), options, err)) return false;
  // Refused when no flag was given and --field did not set einzeltag.
  if (!options.v1nachv2 && !options.v2nachv1 && !options.v1weg && !options.v2weg &&
      !options.coverexport && !options.coverweg && !options.einzeltag)
    return refuse(
        "nothing to do: give --v1-to-adv, --adv-to-v1, --kill-v1, --kill-adv, --export-covers, "
        "--clear-covers or --field",
        err);
  return true;
}

int tagbatch(const RArgs& args, std::FILE* out, std::FILE* err) {
  // Usage errors exit with exitusage before programstart, so a wrong call starts nothing.
  if (!commonusage(args, command, err)) return exitusage;
  RTagsBatchOptionen options;
  if (!readoptions(args, options, err)) return exitusage;
  if (!programstart()) return exitfailure;
  options.unicode = settings().unicodetagserzeugen;
  options.ersatz = settings().replacefilechar;
  // The lambdas capture options by reference, which holds because runorganise returns before
  // options goes out of scope.
  return runorganise(
      args,
      {.command = command,
       .funktion = command,
       .changes = options.coverexport ? "rewrites the tags of media files and saves their covers "
                                        "as picture files"
                                      : "rewrites the tags of media files",
       .check = [&] { return pruefetagsbatch(ar_Dateien(), options); },
       .settingsofrun = [&] { return einstellungen(options); },
       .engine =
           [&](iDateioperationen& ops, TStatusModel& status) {
             return tagsbatch(ar_Dateien(), options, ops, status);
           }},
      out, err);
}

constexpr ROption batchown[] = {
    {.name = "--v1-to-adv",
     .help = "copy the whole ID3v1 tag (title, artist, album, year, comment, track, genre) into "
             "the advanced tag, where its title, artist or album has a value",
     .orelse = true},
    {"--adv-to-v1", "",
     "copy those seven fields of the advanced tag into the ID3v1 tag, where its title, artist "
     "or album has a value"},
    {"--kill-v1", "",
     "remove the ID3v1 tag (with --v1-to-adv: after its fields were copied into the advanced "
     "tag)"},
    {"--kill-adv", "",
     "remove the advanced tag (with --adv-to-v1: after its fields were copied into the ID3v1 "
     "tag; with --export-covers: after its covers were saved)"},
    {"--export-covers", "",
     "save each cover of the advanced tag beside the file, as its bytes are stored, as "
     "NAME_Cover<type>[ k].<ext> (the k-th cover after the first; a type above 20 is \"Other\"); "
     "a name that is taken gets \" (n)\", no file is replaced"},
    {"--clear-covers", "", "remove the covers of the advanced tag"},
    {"--field", "SRC:OP[:DST]",
     "one field in both tags, each tag on its own: SRC:delete empties SRC, SRC:copy:DST copies "
     "SRC into DST, SRC:move:DST moves it there (SRC emptied), SRC:swap:DST swaps the two; SRC "
     "and DST are track, title, artist, album, year, genre or comment"},
};
// The full option list, built at compile time from batchown and the help text for the run.
constexpr auto batchoptions = organiseoptions(
    batchown,
    "write the tags and the covers, each failed file marked FAILED; the journal the run writes "
    "(for undo, with the old tags) is named on stderr");

}  // namespace

// The operation names in table order: delete, copy, move, swap.
std::vector<std::string_view> fieldoperationnames() {
  std::vector<std::string_view> names;
  for (const auto& entry : fieldoperations) names.push_back(entry.first);
  return names;
}

constinit const RCommand tagbatchcommand{
    .name = "tag batch",
    .options = batchoptions,
    .operands = "PATH...",
    .description =
        "copy the ID3v1 tag and the advanced tag into each other, remove either\n"
        "of them, export or remove the covers, and delete, copy, move or swap\n"
        "one field, for the media files of the folders; each file is read once\n"
        "and written once, Unicode as the settings say; with --export-covers,\n"
        "--clear-covers or --field the ID3v1 tag is written back where the file\n"
        "type has one (a file without gains an empty one); prints one operation\n"
        "per line, problems go to stderr; without --dry-run or --yes it prints\n"
        "the plan and exits with 2",
    .run = tagbatch,
};

}  // namespace kb::cli
