#include "evaluatecommand.h"

#include "clicommon.h"

#include <exception>
#include "foundation/fileprimitives.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "functions/duplicates/autoselect.h"
#include "functions/duplicates/resultfile.h"
#include "functions/duplicates/searchsupport.h"
#include "processing/programstart.h"

namespace kb::cli {

namespace {

// Folders as the settings dialog's folder chooser gives them: absolute, with a separator.
std::vector<std::string> folders(const std::vector<std::string>& given) {
  std::vector<std::string> result;
  for (const auto& folder : given) result.push_back(includetrailingdelim(absolutefolder(folder)));
  return result;
}

}  // namespace

int autoselect(const RArgs& args, std::FILE* out, std::FILE* err) {
  if (unknownflags(args, {"--prefer-delete", "--avoid-delete", "--never-delete"}, err))
    return exitusage;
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
  if (!programstart()) return exitfailure;
  RAutowahlVerzeichnisse lists;
  lists.bevorzugt = folders(args.all("--prefer-delete"));
  lists.moeglichstnicht = folders(args.all("--avoid-delete"));
  lists.nicht = folders(args.all("--never-delete"));
  std::int32_t groups = 0;
  if (const RLadestatus status = ladeprozess(groups); status != RLadestatus::ok) {
    std::fprintf(err, "%s\n", ladestatustext(status).c_str());
    return exitfailure;
  }
  if (!autoauswahl(lists, groups)) return exitfailure;
  std::fprintf(out, "%s\n", dpautowahlfile().c_str());
  std::fprintf(out, "%lld\n", static_cast<long long>(logzeilen()));
  return exitok;
}

int applylog(const RArgs& args, std::FILE* out, std::FILE* err) {
  if (unknownflags(args, {"--delete", "--move", "--keep-structure", "--trust-size", "--yes"}, err))
    return exitusage;
  const bool remove = args.has("--delete");
  const auto target = args.value("--move");
  if (remove == target.has_value() || (args.has("--keep-structure") && !target)) {
    std::fputs("kestrelbox-cli apply-log: either --delete or --move TARGET [--keep-structure]\n",
               err);
    return exitusage;
  }
  if (!args.has("--yes")) {
    std::fputs("kestrelbox-cli apply-log: this deletes or moves media files; confirm with --yes\n",
               err);
    return exitusage;
  }
  if (!programstart()) return exitfailure;
  if (!fileexists(dpautowahlfile())) {
    std::fprintf(err, "%s\n", keinedatentext().c_str());
    return exitfailure;
  }
  const bool trustsize = args.has("--trust-size");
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
    std::fprintf(art == RLogmeldung::erledigt ? out : err, "%s\n", line.c_str());
    return true;
  };
  const RLogergebnis result = remove
                                  ? logloeschen(report, trustsize)
                                  : logverschieben(absolutefolder(*target),
                                                   args.has("--keep-structure"), report, trustsize);
  if (!result.verweigert.empty()) {
    std::fprintf(err, "%s\n", result.verweigert.c_str());
    return exitfailure;
  }
  return result.vollstaendig() ? exitok : exitfailure;
}

}  // namespace kb::cli
