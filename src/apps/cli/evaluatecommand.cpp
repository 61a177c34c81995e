/*
 * Carries out the automatic evaluation of a saved duplicate search in two commands. autoselect
 * checks and absolutises three folder lists, loads the saved result, lets autoauswahl write the
 * selection log, and prints that log's path and line count. apply-log checks its flag combination
 * and the --yes confirmation, and stops when groessenrisiko reports a risk unless --trust-size is
 * given. It then runs logloeschen or logverschieben inside one journaled organisieren run, with
 * done lines on stdout and everything else on stderr. Both commands call programstart only after
 * their own argument checks have passed.
 */
#include "evaluatecommand.h"

#include "clicommon.h"

#include <exception>
#include "foundation/fileprimitives.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "functions/duplicates/autoselect.h"
#include "functions/duplicates/resultfile.h"
#include "functions/duplicates/searchsupport.h"
#include "functions/organise/organiserun.h"
#include "processing/programstart.h"

namespace kb::cli {

namespace {

// Folders as the settings dialog's folder chooser gives them: absolute, with a separator.
std::vector<std::string> folders(const std::vector<std::string>& given) {
  // Example: `music` becomes its absolute folder with a trailing separator, so that it matches the
  // form the folder chooser gives.
  std::vector<std::string> result;
  for (const auto& folder : given) result.push_back(includetrailingdelim(absolutefolder(folder)));
  return result;
}

}  // namespace

int autoselect(const RArgs& args, std::FILE* out, std::FILE* err) {
  // Folders come only through the three options, so a bare operand is a usage error.
  if (!args.positional.empty()) {
    std::fputs("kestrelbox-cli autoselect: takes no folders; use --prefer-delete DIR ...\n", err);
    return exitusage;
  }
  // A misspelt folder would silently protect nothing: every given folder must exist.
  for (const char* option : {"--prefer-delete", "--avoid-delete", "--never-delete"})
    for (const auto& folder : args.all(option))
      if (!directoryexists(absolutefolder(folder))) {
        std::fprintf(err, "kestrelbox-cli autoselect: %s: not a folder: %s\n", option,
                     folder.c_str());
        return exitusage;
      }
  // Started only after every given folder has been found.
  if (!programstart()) return exitfailure;
  RAutowahlVerzeichnisse lists;
  lists.bevorzugt = folders(args.all("--prefer-delete"));
  lists.moeglichstnicht = folders(args.all("--avoid-delete"));
  lists.nicht = folders(args.all("--never-delete"));
  std::int32_t groups = 0;
  // ladeprozess loads the saved result and sets `groups` to the count that autoauswahl needs.
  if (const RLadestatus status = ladeprozess(groups); status != RLadestatus::ok) {
    std::fprintf(err, "%s\n", ladestatustext(status).c_str());
    return exitfailure;
  }
  if (!autoauswahl(lists, groups)) return exitfailure;
  std::fprintf(out, "%s\n", dpautowahlfile().c_str());
  // The second output line is the number of lines in the selection log.
  std::fprintf(out, "%lld\n", static_cast<long long>(logzeilen()));
  return exitok;
}

int applylog(const RArgs& args, std::FILE* out, std::FILE* err) {
  const bool remove = args.has("--delete");
  const auto target = args.value("--move");
  const bool trash = args.has("--trash");
  // Exactly one of --delete and --move is required, --keep-structure needs --move, and --trash
  // needs --delete. Example: `--delete --move X` makes both sides true, so it is refused.
  if (remove == target.has_value() || (args.has("--keep-structure") && !target) ||
      (trash && !remove)) {
    std::fputs(
        "kestrelbox-cli apply-log: either --delete [--trash] or --move TARGET "
        "[--keep-structure]\n",
        err);
    return exitusage;
  }
  if (!args.has("--yes")) {
    std::fputs("kestrelbox-cli apply-log: this deletes or moves media files; confirm with --yes\n",
               err);
    return exitusage;
  }
  if (!programstart()) return exitfailure;
  // Without a selection log there is nothing to carry out.
  if (!fileexists(dpautowahlfile())) {
    std::fprintf(err, "%s\n", keinedatentext().c_str());
    return exitfailure;
  }
  const bool trustsize = args.has("--trust-size");
  // An empty risk text means nothing stands in the way.
  if (const std::string risk = groessenrisiko(); !risk.empty() && !trustsize) {
    std::fprintf(err,
                 "%s\nkestrelbox-cli apply-log: nothing was done; carry the log out anyway with "
                 "--trust-size\n",
                 risk.c_str());
    return exitusage;
  }
  // Only the files carried out go to standard output; the course of the run and every line
  // not carried out go to standard error.
  const PcbLogzeile report = [out, err](RLogmeldung art, const std::string& line) {
    // Only lines of kind `erledigt` go to stdout, so stdout lists exactly the files that were
    // done.
    std::fprintf(art == RLogmeldung::erledigt ? out : err, "%s\n", line.c_str());
    return true;
  };
  // One run of the journal: `undo` takes the whole clean-up back (what went to the trash or was
  // moved; a file deleted for good stays gone).
  std::vector<RLaufeinstellung> einstellungen{{"aktion", remove ? "delete" : "move"}};
  // These settings are recorded with the run, so the journal knows whether the files went to the
  // trash and where they were moved.
  if (trash) einstellungen.emplace_back("papierkorb", "1");
  if (target) einstellungen.emplace_back("ziel", absolutefolder(*target));
  RLogergebnis result;
  // The callback's return value tells organisieren whether the log run finished without being
  // aborted.
  const RLaufergebnis lauf =
      organisieren(auswahllogfunktion, einstellungen, false, [&](iDateioperationen& ops) {
        result = remove ? logloeschen(ops, trash, report, trustsize)
                        : logverschieben(ops, absolutefolder(*target), args.has("--keep-structure"),
                                         report, trustsize);
        return !result.abgebrochen;
      });
  // When the run did not start, its error text explains why, and no line has been carried out.
  if (!lauf.gestartet()) {
    std::fprintf(err, "%s\n", lauf.fehlertext.c_str());
    return exitfailure;
  }
  // A refusal text from the log run makes the command fail even when some lines were done.
  if (!result.verweigert.empty()) {
    std::fprintf(err, "%s\n", result.verweigert.c_str());
    return exitfailure;
  }
  // Any line left undone gives exit 1, in line with the command's help text.
  return result.vollstaendig() ? exitok : exitfailure;
}

namespace {

constexpr ROption autoselectoptions[] = {
    {"--prefer-delete", "DIR",
     "files in this folder are the ones to delete first (the folder given first most)",
     RShown::repeated},
    {"--avoid-delete", "DIR", "files in this folder are deleted only when no other file can be",
     RShown::repeated},
    {"--never-delete", "DIR", "files in this folder are never chosen for deletion",
     RShown::repeated},
};

constexpr ROption applylogoptions[] = {
    {.name = "--delete",
     .help = "delete the files (for good, unless --trash)",
     .shown = RShown::required,
     .orelse = true},
    {.name = "--trash",
     .help = "move the files into the desktop trash of their file system instead of deleting "
             "them; a file whose trash cannot be used is not deleted",
     .within = "--delete"},
    {"--move", "TARGET", "move the files into the folder TARGET", RShown::required},
    {.name = "--keep-structure",
     .help = "move each file with its folders below TARGET",
     .within = "--move"},
    {"--trust-size", "", "carry out a result grouped by equal size only"},
    {"--yes", "", "confirm that media files are deleted or moved", RShown::required},
};

}  // namespace

constinit const RCommand autoselectcommand{
    .name = "autoselect",
    .options = autoselectoptions,
    .description =
        "keep the better file of each group of the saved search and list the\n"
        "others in the selection log (prints its path and the number of files)",
    .run = autoselect,
};

constinit const RCommand applylogcommand{
    .name = "apply-log",
    .options = applylogoptions,
    .description =
        "delete or move the files the selection log lists: each line only when\n"
        "it names a file of the saved result's group of the kept file, unchanged\n"
        "(for a search by content: with the kept file's content); prints the\n"
        "files done; exit 1 when any line was not carried out (it stays in the\n"
        "log); --trust-size: carry out a result grouped by equal size only;\n"
        "the run is journaled: `undo` brings back what was moved or trashed",
    .run = applylog,
};

}  // namespace kb::cli
