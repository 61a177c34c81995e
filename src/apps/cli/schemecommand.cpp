/*
 * Implements `rename scheme`, which turns command-line options into an RSchema of numbered steps.
 * The scheme is either applied to a single text (--test) or passed with a target to the shared
 * organise run. readscheme checks each step option with the helpers choice, number, onecharacter
 * and nonempty. Each helper prints one message through refuse and returns false, so the first
 * wrong value ends parsing with exitusage. scheme picks the target and checks the option
 * combinations, then calls programstart and reads the replacement character and the unicode
 * setting before runorganise. Options are read in a fixed order, so their order on the command
 * line does not matter.
 */
#include "schemecommand.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "clicommon.h"
#include "foundation/settings.h"
#include "foundation/texts.h"
#include "functions/organise/schemarun.h"
#include "organisecommand.h"
#include "processing/programstart.h"
#include "tables/workinglists.h"

namespace kb::cli {

namespace {

// The run's name in the journal and in `undo --list`, the same as the page's.
constexpr std::string_view command = "rename scheme";

// Always returns false, so a bool check can end with `return refuse(...)`.
bool refuse(const std::string& text, std::FILE* err) {
  std::fprintf(err, "kestrelbox-cli rename scheme: %s\n", text.c_str());
  return false;
}

// A choice among named values; false, after the message, for another word.
template <typename T, std::size_t N>
bool choice(std::string_view option, const std::string& word,
            const std::array<std::pair<std::string_view, T>, N>& names, T& value, std::FILE* err) {
  // Collects the accepted names as the loop passes them, so after a miss it holds all of them.
  std::string known;
  for (const auto& [name, v] : names) {
    if (word == name) {
      value = v;
      return true;
    }
    // On a miss the message lists every name, e.g. for welchenames: "--remove-number takes first,
    // last, every, not 'all'".
    known += (known.empty() ? "" : ", ") + std::string(name);
  }
  return refuse(std::string(option) + " takes " + known + ", not '" + word + "'", err);
}

// The positions a number or character step can act on: the first, the last or every match.
constexpr std::array<std::pair<std::string_view, RWelche>, 3> welchenames{{
    {"first", RWelche::erste},
    {"last", RWelche::letzte},
    {"every", RWelche::jede},
}};

// A whole number from `low` to `high` in decimal digits (no sign, no blank), as the page's
// number boxes take it; false, after the message, for anything else.
bool number(std::string_view option, const std::string& text, std::int32_t low, std::int32_t high,
            std::int32_t& value, std::FILE* err) {
  // parsed is 64-bit and the text has at most 10 digits, so even 9999999999 fits before the range
  // check. "065000" parses to 65000 and passes for 1 to 65000; "+5" and " 5" fail at their first
  // character.
  std::int64_t parsed = 0;
  bool ok = !text.empty() && text.size() <= 10;
  for (const char c : text) {
    if (c < '0' || c > '9') ok = false;
    if (ok) parsed = parsed * 10 + (c - '0');
  }
  if (!ok || parsed < low || parsed > high)
    return refuse(std::string(option) + " takes a number from " + std::to_string(low) + " to " +
                      std::to_string(high) + ", not '" + text + "'",
                  err);
  value = static_cast<std::int32_t>(parsed);
  return true;
}

// One character (of any length in bytes); with `none` also no character at all.
bool onecharacter(std::string_view option, const std::string& text, bool none, std::FILE* err) {
  // An empty text passes only when none is set; two characters, such as "ab", always fail.
  const std::size_t n = characters(text);
  if (n == 1 || (none && n == 0)) return true;
  return refuse(std::string(option) + " takes one character" + (none ? " or \"\"" : "") +
                    ", not '" + text + "'",
                err);
}

bool nonempty(std::string_view option, const std::string& text, std::string_view what,
              std::FILE* err) {
  // Only the empty text fails; a text of blanks counts as given.
  if (!text.empty()) return true;
  return refuse(std::string(option) + ": " + std::string(what) + " must not be empty", err);
}

// The options that each stand for a step (or a step's variant), in the order of the help.
constexpr std::string_view stepoptions[] = {
    "--replace-char",
    "--replace-text",
    "--separators-to",
    "--remove-between",
    "--remove-before-number",
    "--remove-from-number",
    "--number-add",
    "--number-sub",
    "--number-digits",
    "--remove-number",
    "--unbracket",
    "--single-spaces",
    "--before-capitals",
    "--case",
    "--add",
    "--insert-after",
    "--delete-char",
    "--swap-first-last",
    "--remove-links",
};

// The steps given into `s`; false, after the message, for wrong usage.
bool readscheme(const RArgs& args, RSchema& s, std::FILE* err) {
  // True once any step option appears. The case flags are not step options, so --replace-char-case
  // alone still leaves it false.
  bool any = false;
  for (const std::string_view option : stepoptions) {
    const std::size_t n = args.count(option);
    // A repeated step option is refused before any of its values is read.
    if (n > 1) return refuse(std::string(option) + " given twice: each step is applied once", err);
    any = any || n == 1;
  }
  // A case flag only changes its own step, so it is refused unless that step was given.
  for (const auto& [flag, with] : {std::pair{"--replace-char-case", "--replace-char"},
                                   std::pair{"--replace-text-case", "--replace-text"}})
    if (args.has(flag) && !args.arguments(with))
      return refuse(std::string(flag) + " goes with " + with, err);
  // Fails, for example, for a command line holding only --replace-text-case, which the check above
  // already refuses without --replace-text.
  if (!any) return refuse("no step given: at least one step option is needed (see --help)", err);
  // Each pair writes one field (nummerteil, rechnen), where the later write would silently win, so
  // giving both is refused here.
  if (args.has("--remove-before-number") && args.has("--remove-from-number"))
    return refuse("--remove-before-number or --remove-from-number, not both", err);
  if (args.arguments("--number-add") && args.arguments("--number-sub"))
    return refuse("--number-add or --number-sub, not both", err);

  // (*a)[0] is the position word, (*a)[1] the character A and (*a)[2] its replacement B.
  if (const auto a = args.arguments("--replace-char")) {
    RSchema::RZeichenersetzen p;
    if (!choice("--replace-char", (*a)[0], welchenames, p.welche, err) ||
        !onecharacter("--replace-char", (*a)[1], false, err) ||
        !onecharacter("--replace-char", (*a)[2], false, err))
      return false;
    p.was = (*a)[1];
    p.durch = (*a)[2];
    // grossklein stays true, meaning letter case is ignored, unless the case flag asks for an
    // exact match.
    p.grossklein = !args.has("--replace-char-case");
    s.zeichenersetzen = p;
  }
  if (const auto a = args.arguments("--replace-text")) {
    // Only the text to replace must be non-empty; an empty replacement removes every occurrence.
    if (!nonempty("--replace-text", (*a)[0], "the text to replace", err)) return false;
    s.textersetzen = RSchema::RTextersetzen{
        .was = (*a)[0], .durch = (*a)[1], .grossklein = !args.has("--replace-text-case")};
  }
  if (const auto c = args.value("--separators-to")) {
    // An empty value is allowed here: it removes the separators instead of replacing them.
    if (!onecharacter("--separators-to", *c, true, err)) return false;
    s.trennerersetzen = *c;
  }
  if (const auto a = args.arguments("--remove-between")) {
    if (!nonempty("--remove-between", (*a)[0], "the start text", err) ||
        !nonempty("--remove-between", (*a)[1], "the end text", err))
      return false;
    s.vonbis = RSchema::RVonbis{.von = (*a)[0], .bis = (*a)[1]};
  }
  // Step 5 records on which side of the first digit text is removed; the clash of both variants
  // was refused above.
  if (args.has("--remove-before-number")) s.nummerteil = RSchema::RNummerteil::bis;
  if (args.has("--remove-from-number")) s.nummerteil = RSchema::RNummerteil::ab;
  // One loop serves both directions: abziehen marks subtraction, and both take a position and a
  // value from 1 to 65000. At most one of the two reaches the end, because both were refused
  // together above.
  for (const std::string_view option : {"--number-add", "--number-sub"}) {
    const auto a = args.arguments(option);
    if (!a) continue;
    RSchema::RRechnen p;
    p.abziehen = option == "--number-sub";
    if (!choice(option, (*a)[0], welchenames, p.welche, err) ||
        !number(option, (*a)[1], 1, 65000, p.wert, err))
      return false;
    s.rechnen = p;
  }
  if (const auto a = args.arguments("--number-digits")) {
    RSchema::RStellen p;
    if (!choice("--number-digits", (*a)[0], welchenames, p.welche, err) ||
        !number("--number-digits", (*a)[1], 1, 9, p.stellen, err))
      return false;
    s.stellen = p;
  }
  if (const auto w = args.value("--remove-number")) {
    // Initialised only to hold a value; choice either overwrites it or fails.
    RWelche welche = RWelche::erste;
    if (!choice("--remove-number", *w, welchenames, welche, err)) return false;
    s.nummerweg = welche;
  }
  // Two words: which contents a bracket pair must hold, and whether the pair must open at the
  // front ("front" sets nurvorn).
  if (const auto a = args.arguments("--unbracket")) {
    static constexpr std::array<std::pair<std::string_view, RSchema::RKlammerart>, 3> arten{{
        {"numbers", RSchema::RKlammerart::nummern},
        {"empty", RSchema::RKlammerart::leer},
        {"all", RSchema::RKlammerart::alles},
    }};
    static constexpr std::array<std::pair<std::string_view, bool>, 2> wo{{
        {"front", true},
        {"anywhere", false},
    }};
    RSchema::RKlammern p;
    if (!choice("--unbracket", (*a)[0], arten, p.art, err) ||
        !choice("--unbracket", (*a)[1], wo, p.nurvorn, err))
      return false;
    s.klammern = p;
  }
  // Flag steps are set whether given or not, so an absent flag stores false.
  s.leerzeichen = args.has("--single-spaces");
  if (const auto c = args.value("--before-capitals")) {
    if (!onecharacter("--before-capitals", *c, false, err)) return false;
    s.vorgrossbuchstaben = *c;
  }
  if (const auto c = args.value("--case")) {
    static constexpr std::array<std::pair<std::string_view, RSchema::RSchreibung>, 4> names{{
        {"first-word", RSchema::RSchreibung::ersteswort},
        {"every-word", RSchema::RSchreibung::jedeswort},
        {"upper", RSchema::RSchreibung::gross},
        {"lower", RSchema::RSchreibung::klein},
    }};
    // Value-initialised only to hold a value; choice overwrites it on success.
    RSchema::RSchreibung schreibung{};
    if (!choice("--case", *c, names, schreibung, err)) return false;
    s.schreibung = schreibung;
  }
  // "end" sets hinten to true and "front" sets it to false.
  if (const auto a = args.arguments("--add")) {
    static constexpr std::array<std::pair<std::string_view, bool>, 2> wo{{
        {"front", false},
        {"end", true},
    }};
    RSchema::RHinzu p;
    if (!choice("--add", (*a)[0], wo, p.hinten, err) ||
        !nonempty("--add", (*a)[1], "the text", err))
      return false;
    p.text = (*a)[1];
    s.hinzu = p;
  }
  if (const auto a = args.arguments("--insert-after")) {
    RSchema::REinfuegen p;
    // N runs from 0 to 99, where 0 inserts in front; --delete-char below starts at 1 because it
    // names an existing character.
    if (!number("--insert-after", (*a)[0], 0, 99, p.nach, err) ||
        !nonempty("--insert-after", (*a)[1], "the text", err))
      return false;
    p.text = (*a)[1];
    s.einfuegen = p;
  }
  if (const auto a = args.arguments("--delete-char")) {
    RSchema::RLoeschen p;
    if (!number("--delete-char", (*a)[0], 1, 99, p.nummer, err) ||
        !onecharacter("--delete-char", (*a)[1], true, err))
      return false;
    // An empty wenn means the character is deleted whatever it is.
    p.wenn = (*a)[1];
    s.loeschen = p;
  }
  s.tauschen = args.has("--swap-first-last");
  s.werbung = args.has("--remove-links");
  // True only when every given option passed; the fields of steps not given keep the values s
  // already had.
  return true;
}

// `--test TEXT`: the scheme's result on the text, which names no file.
int testscheme(const RArgs& args, const std::string& text, std::FILE* out, std::FILE* err) {
  // Options about files, targets or the run make no sense without files; count() > 0 also catches
  // flags that take no value.
  for (const std::string_view option :
       {"--target", "--always-write", "--dry-run", "--yes", "--json", "--all-types"})
    if (args.count(option) > 0) {
      refuse("--test reads and changes no file: no " + std::string(option) + " with it", err);
      return exitusage;
    }
  if (!args.positional.empty()) {
    refuse("--test reads and changes no file: no PATH with it", err);
    return exitusage;
  }
  // A fresh schema, so only the steps of this command line apply.
  RSchema schema;
  if (!readscheme(args, schema, err)) return exitusage;
  // No value means the scheme failed on the text, e.g. a --number-add result beyond 2147483647, as
  // that option's help states.
  const std::optional<std::string> result = schemaanwenden(text, schema);
  if (!result) {
    // The page's warning, its placeholder filled with the (empty) result.
    std::fprintf(err, "%s\n",
                 formattext(tr("Fehler beim Ändern des Dateinamens! (%s)"), {""}).c_str());
    return exitfailure;
  }
  // On success only the result and one line break go to out.
  std::fprintf(out, "%s\n", result->c_str());
  return exitok;
}

int scheme(const RArgs& args, std::FILE* out, std::FILE* err) {
  // --test branches off before anything else; testscheme itself refuses --target and the run
  // options.
  if (const auto text = args.value("--test")) return testscheme(args, *text, out, err);
  RSchemaOptionen options;
  const auto target = args.value("--target");
  if (!target) {
    refuse("--target or --test is needed", err);
    return exitusage;
  }
  static constexpr std::array<std::pair<std::string_view, RSchemaziel>, 5> targets{{
      {"name", RSchemaziel::dateiname},
      {"title", RSchemaziel::titel},
      {"artist", RSchemaziel::artist},
      {"album", RSchemaziel::album},
      {"comment", RSchemaziel::kommentar},
  }};
  // Sets options.ziel; an unknown word ends with exitusage after listing the five targets.
  if (!choice("--target", *target, targets, options.ziel, err)) return exitusage;
  options.immerschreiben = args.has("--always-write");
  // The page offers the choice for the tag fields alone: a name that stays is never moved.
  if (options.immerschreiben && options.ziel == RSchemaziel::dateiname) {
    refuse("--always-write goes with a tag field as --target, not name", err);
    return exitusage;
  }
  // Short-circuits: step errors are reported first, and commonusage runs only after a valid
  // scheme; both happen before programstart.
  if (!readscheme(args, options.schema, err) || !commonusage(args, command, err)) return exitusage;
  if (!programstart()) return exitfailure;
  // Both settings are read only after programstart has succeeded.
  options.ersatz = settings().replacefilechar;
  options.unicode = settings().unicodetagserzeugen;
  // Chooses only the text that says what the run changes: renames or tag rewrites.
  const bool name = options.ziel == RSchemaziel::dateiname;
  // The start check captures nothing and looks only at the files; the other two capture options by
  // reference, so they must not outlive this call.
  return runorganise(args,
                     {.command = command,
                      .funktion = command,
                      .changes = name ? "renames media files" : "rewrites the tags of media files",
                      .alledateitypen = args.has("--all-types"),
                      .check = [] { return pruefeschema(ar_Dateien()); },
                      .settingsofrun = [&] { return einstellungen(options); },
                      .engine =
                          [&](iDateioperationen& ops, TStatusModel& status) {
                            return schemabearbeiten(ar_Dateien(), options, ops, status);
                          }},
                     out, err);
}

// The steps are listed in their number order, which is also the order they are applied in,
// whatever the order on the command line.
constexpr ROption schemeown[] = {
    {.name = "--target",
     .value = "name|title|artist|album|comment",
     .help = "what the scheme edits: the file name (without folder and extension; the file is "
             "renamed, never replacing another) or that field in the simple and the advanced tag",
     .shown = RShown::required,
     .orelse = true},
    {"--test", "TEXT",
     "print the scheme's result on TEXT (a file name with its extension, or a tag value) and "
     "change nothing; no folders then",
     RShown::required},
    {"--always-write", "",
     "with a tag field as --target: write the tag back also when the field stays as it was"},
    {"--replace-char", "first|last|every A B",
     "step 1: put the character B in place of the first, the last or every character A "
     "(letter case ignored)"},
    {.name = "--replace-char-case",
     .help = "with --replace-char: A matches only in its own letter case",
     .within = "--replace-char"},
    {"--replace-text", "A B",
     "step 2: replace every occurrence of the text A by the text B (\"\" removes A; letter case "
     "ignored)"},
    {.name = "--replace-text-case",
     .help = "with --replace-text: A matches only in its own letter case",
     .within = "--replace-text"},
    {"--separators-to", "C",
     "step 3: every \"-\", \"_\" and \"~\" becomes the character C (\"\" removes them)"},
    {"--remove-between", "A B",
     "step 4: remove from the first A to the end of the first B (case-sensitive); nothing when "
     "the text begins with A or B ends before A starts"},
    {.name = "--remove-before-number",
     .help = "step 5: remove everything before the first digit",
     .orelse = true},
    {"--remove-from-number", "", "step 5: remove everything from the first digit on"},
    {.name = "--number-add",
     .value = "first|last|every N",
     .help = "step 6: add N (1 to 65000) to the first, the last or every run of digits; a "
             "number beyond 2147483647 fails the scheme",
     .orelse = true},
    {"--number-sub", "first|last|every N",
     "step 6: subtract N (1 to 65000) likewise; a result below 0 gets a \"-\""},
    {"--number-digits", "first|last|every N",
     "step 7: give the first, the last or every run of digits N digits (1 to 9): leading zeros "
     "are added, or removed while the run is longer (other digits are never cut)"},
    {"--remove-number", "first|last|every",
     "step 8: remove the first, the last or every run of digits"},
    {"--unbracket", "numbers|empty|all front|anywhere",
     "step 9: remove the brackets (, [, { and the closing ), ], } of each pair around digits "
     "alone, around nothing or around anything, of a pair that opens at one of the first three "
     "characters (front) or anywhere; the content stays"},
    {"--single-spaces", "", "step 10: every run of blanks becomes one blank"},
    {"--before-capitals", "C",
     "step 11: insert the character C before each capital A to Z that does not follow C (the "
     "character after a capital is skipped)"},
    {"--case", "first-word|every-word|upper|lower",
     "step 12: lower case with the first letter, or the first letter of every word, in upper "
     "case; or all upper case; or all lower case"},
    {"--add", "front|end TEXT", "step 13: put TEXT in front or at the end"},
    {"--insert-after", "N TEXT",
     "step 14: insert TEXT after character N (0 to 99; 0: in front), when the text has that "
     "many characters"},
    {"--delete-char", "N C",
     "step 15: delete character N (1 to 99) when it is C (\"\": whatever it is)"},
    {"--swap-first-last", "",
     "step 16: cut the text at \"-\", \"_\" and \"~\", swap the first and the last part and "
     "join the parts with \" - \""},
    {"--remove-links", "",
     "step 17: remove each web link: from \"www.\" or \"http\" (any letter case) up to and "
     "including the next blank"},
};
constexpr ROption schemeafter[] = {
    {"--all-types", "",
     "all files of the folders, not only media files (a file without extension keeps none)"},
};
// The middle text describes the real run; schemeafter follows the common options.
constexpr auto schemeoptions = organiseoptions(
    schemeown,
    "carry the renames or tag writes out, each failed one marked FAILED; the journal the run "
    "writes (for undo, with the old tags) is named on stderr",
    schemeafter);

}  // namespace

// Ties the name, the option list and scheme together; the description is the command's help text.
constinit const RCommand renameschemecommand{
    .name = "rename scheme",
    .options = schemeoptions,
    .operands = "PATH...",
    .description =
        "edit the file names, or one tag field, of the media files of the folders\n"
        "by the steps given; the steps are applied in the order of their numbers\n"
        "whatever their order on the command line, and the text is trimmed at the\n"
        "end; a file keeps its folder and extension, an existing file is never\n"
        "replaced, characters a file name cannot hold become the replacement\n"
        "character of the settings; a tag field the scheme fails on keeps its value\n"
        "(told on stderr); prints one operation per line; without --dry-run or\n"
        "--yes it prints the plan and exits with 2. --test TEXT prints the result\n"
        "on TEXT alone",
    .run = scheme,
};

}  // namespace kb::cli
