/*
 * Holds what the organising commands share. Parsers turn the field, field-list and separator
 * options into the engine's values, and commonusage holds the usage checks they all make.
 * runorganise drives one run. It scans the folders and lets the command's check refuse the start.
 * It then routes the status frame to a progress view on stderr, runs the engine through
 * organisieren (as a dry run unless --yes is given) and prints the operations. The view is a
 * local, and it is detached again before the function returns.
 */
#include "organisecommand.h"

#include <unistd.h>

#include "clicommon.h"
#include "foundation/fileprimitives.h"
#include "operationlines.h"
#include "processing/cliprogress.h"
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

// Uses %.*s because a string_view need not end in a NUL. The list of valid names ends with ",
// none" where none is allowed.
void unknownfield(std::string_view command, std::string_view option, std::string_view name,
                  bool none, std::FILE* err) {
  std::fprintf(err, "kestrelbox-cli %.*s: %.*s: unknown field '%.*s' (%.*s%s)\n",
               static_cast<int>(command.size()), command.data(), static_cast<int>(option.size()),
               option.data(), static_cast<int>(name.size()), name.data(),
               static_cast<int>(fieldlist.size()), fieldlist.data(), none ? ", none" : "");
}

}  // namespace

std::optional<RSortFeld> fieldnamed(std::string_view name, bool none) {
  // "none" is accepted only when the caller allows it; otherwise it falls through as an unknown
  // field.
  if (none && name == "none") return RSortFeld::keins;
  for (const auto& [known, value] : fieldnames)
    if (name == known) return value;
  return std::nullopt;
}

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so "é" (2 bytes) counts as
// 1. The text is not checked for validity.
std::size_t characters(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

bool fieldoption(const RArgs& args, std::string_view command, std::string_view option,
                 RSortFeld& feld, std::FILE* err, bool none) {
  const auto name = args.value(option);
  if (!name) return true;
  const auto found = fieldnamed(*name, none);
  if (!found) {
    unknownfield(command, option, *name, none, err);
    return false;
  }
  feld = *found;
  return true;
}

bool fieldlistoption(const RArgs& args, std::string_view command, std::string_view option,
                     std::array<RSortFeld, 4>& felder, std::FILE* err, bool none) {
  const auto list = args.value(option);
  if (!list) return true;
  // Parses into a local copy so that a failure leaves felder unchanged; unused slots stay keins.
  std::array<RSortFeld, 4> parsed{RSortFeld::keins, RSortFeld::keins, RSortFeld::keins,
                                  RSortFeld::keins};
  std::size_t k = 0;
  std::string_view rest = *list;
  while (true) {
    const auto comma = rest.find(',');
    // substr(0, npos) takes the whole rest for the last name. An empty name, as in "title,,artist"
    // or after a trailing comma, matches no field and is refused.
    const std::string_view name = rest.substr(0, comma);
    // The count is checked before the name, so a fifth name fails with the count message even if
    // it is also unknown.
    if (k == parsed.size()) {
      std::fprintf(err, "kestrelbox-cli %.*s: %.*s takes at most 4 fields\n",
                   static_cast<int>(command.size()), command.data(),
                   static_cast<int>(option.size()), option.data());
      return false;
    }
    const auto found = fieldnamed(name, none);
    if (!found) {
      unknownfield(command, option, name, none, err);
      return false;
    }
    parsed[k++] = *found;
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  felder = parsed;
  return true;
}

bool separatoroption(const RArgs& args, std::string_view command, std::string_view option,
                     std::string& trenner, std::FILE* err) {
  const auto value = args.value(option);
  if (!value) return true;
  // An empty value passes and means no separator.
  if (characters(*value) > 1) {
    std::fprintf(err, "kestrelbox-cli %.*s: %.*s takes one character, not '%s'\n",
                 static_cast<int>(command.size()), command.data(), static_cast<int>(option.size()),
                 option.data(), value->c_str());
    return false;
  }
  trenner = *value;
  return true;
}

bool commonusage(const RArgs& args, std::string_view command, std::FILE* err) {
  const std::string name(command);
  if (args.has("--dry-run") && args.has("--yes")) {
    std::fprintf(err, "kestrelbox-cli %s: --dry-run or --yes, not both\n", name.c_str());
    return false;
  }
  if (args.positional.empty()) {
    std::fprintf(err, "kestrelbox-cli %s: at least one folder is needed\n", name.c_str());
    return false;
  }
  // Every folder is checked before any is read.
  for (const auto& folder : args.positional)
    if (!directoryexists(absolutefolder(folder))) {
      std::fprintf(err, "kestrelbox-cli %s: not a folder: %s\n", name.c_str(), folder.c_str());
      return false;
    }
  return true;
}

int runorganise(const RArgs& args, const ROrganiseRun& run, std::FILE* out, std::FILE* err) {
  const std::string command(run.command);
  // The scan's status is kept as the base exit status of dry and real runs. The scan comes before
  // the check because the check works on the file list.
  int status = scanfolders(args.positional, true, run.alledateitypen, err);
  if (const auto refused = run.check()) {
    std::fprintf(err, "%s\n", refused->text.c_str());
    return exitusage;
  }
  const bool yes = args.has("--yes");
  const bool json = args.has("--json");
  // Progress is shown as interactive only when stderr is a terminal.
  TCliProgressView view(err, ::isatty(::fileno(err)) != 0);
  statusframe().setview(&view);
  // `!yes` asks organisieren for a dry run unless --yes was given; the engine gets the status
  // frame, not the view.
  const RLaufergebnis result =
      organisieren(run.funktion, run.settingsofrun(), !yes,
                   [&](iDateioperationen& ops) { return run.engine(ops, statusframe()); });
  // What the status frame would leave open for the user to read (a tag that could not be read,
  // a picture that could not be used) reaches stderr also when the engine did not end the frame.
  if (result.gestartet() && !view.finished()) statusframe().closeframe();
  statusframe().setview(nullptr);
  if (!result.gestartet()) {
    std::fprintf(err, "%s\n", result.fehlertext.c_str());
    return exitfailure;
  }
  // withstate is `yes`, so a plan or dry run prints no "ok" member.
  for (const auto& op : result.operationen) printoperation(op, json, yes, out);
  if (yes) {
    if (!result.journal.empty())
      std::fprintf(err, "kestrelbox-cli %s: journal %s\n", command.c_str(), result.journal.c_str());
    if (result.fehler > 0) {
      std::fprintf(err, "kestrelbox-cli %s: operations failed: %d\n", command.c_str(),
                   result.fehler);
      status = exitfailure;
    }
    // An aborted run fails even when no single operation failed.
    if (result.abgebrochen) status = exitfailure;
    return status;
  }
  // Without either flag the dry run was only a plan, and exitusage (2) tells the caller that
  // nothing was changed.
  if (!args.has("--dry-run")) {
    std::fprintf(err,
                 "kestrelbox-cli %s: this %.*s; nothing was changed. Carry the plan out with "
                 "--yes\n",
                 command.c_str(), static_cast<int>(run.changes.size()), run.changes.data());
    return exitusage;
  }
  return status;
}

}  // namespace kb::cli
