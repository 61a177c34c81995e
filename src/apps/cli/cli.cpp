/*
 * Dispatches the command line of kestrelbox-cli. The first argument picks the program help, the
 * version, or the table entries that share that first word; runcommand then parses the rest,
 * answers --help, resolves a group's subcommand, refuses unknown options and runs the entry. The
 * static commands and groups arrays are the one table that the help text is built from, and
 * clicommands and clicommandgroups hand the same table out. runcli installs a message sink and a
 * loop dispatcher for the run. After every branch it stops multicore work and puts the previous
 * dispatcher back before it returns the status.
 */
#include "cli.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "args.h"
#include "clicommon.h"
#include "convertcommand.h"
#include "dupescommand.h"
#include "evaluatecommand.h"
#include "fingerprintcommand.h"
#include "foundation/dispatcher.h"
#include "foundation/messages.h"
#include "foundation/stderrmessages.h"
#include "fromnamescommand.h"
#include "infocommand.h"
#include "platform/sysinfo.h"
#include "processing/executer.h"
#include "renamecommand.h"
#include "scancommand.h"
#include "schemecommand.h"
#include "sortcommand.h"
#include "synccommand.h"
#include "tagbatchcommand.h"
#include "tagcommand.h"
#include "undocommand.h"

namespace kb::cli {

namespace {

// The commands in the order of the help.
constexpr const RCommand* commands[] = {
    &dupesexactcommand,     &dupessimilarcommand,  &dupescontentcommand, &autoselectcommand,
    &applylogcommand,       &fingerprintcommand,   &infocommand,         &tagsetcommand,
    &tagkillcommand,        &scancommand,          &sorttagscommand,     &sortnamescommand,
    &renamefromtagscommand, &renameschemecommand,  &tagfromnamescommand, &tagbatchcommand,
    &convertcommand,        &syncinventorycommand, &syncmissingcommand,  &synclevelscommand,
    &synccopycommand,       &undocommand,
};

// groupof looks groups up by their first word; a word that chooses subcommands but has no entry
// here gets the plain fallback texts.
constexpr const RCommandGroup* groups[] = {&dupesgroup, &taggroup, &sortgroup, &renamegroup,
                                           &syncgroup};

constexpr std::string_view usageline = "Usage: kestrelbox-cli COMMAND [OPTIONS]\n";
constexpr std::string_view programoptions =
    "  --help       show this help (COMMAND --help: the help of one command)\n"
    "  --version    show the program version\n";
constexpr std::string_view closingnote =
    "Progress and messages go to stderr. Exit status: 0 success, 1 failure, 2 wrong usage.\n";

// Joins the usage line, every command's usage lines in table order, the program options and the
// closing note; runcli prints it to stdout when asked and to stderr on wrong usage.
std::string programhelp() {
  std::string text = std::string(usageline) + "\nCommands:\n";
  for (const RCommand* command : commands) text += usagelines(*command);
  return text + std::string(programoptions) + "\n" + std::string(closingnote);
}

// The entries a first word chooses: one command, or the subcommands of a group; none for a word
// that is no command.
std::vector<const RCommand*> chosen(std::string_view word) {
  std::vector<const RCommand*> entries;
  // Table order is kept, so a group's subcommands come in help order and entries.front() in
  // runcommand is the first of them listed.
  for (const RCommand* command : commands)
    if (command->word() == word) entries.push_back(command);
  return entries;
}

// The usage lines of the entries, each followed by its options.
std::string commandhelp(const std::vector<const RCommand*>& entries) {
  std::string text = std::string(usageline) + "\n";
  for (const RCommand* command : entries)
    text += usagelines(*command) + optionlines(*command) + "\n";
  return text + std::string(closingnote);
}

// The texts of the group of `word`; plain ones for a group the list lacks (the table's test
// refuses such a table).
const RCommandGroup& groupof(std::string_view word) {
  // Static, so the returned reference stays valid after the call; its missing text still holds
  // "%s", which missingtext fills in.
  static constexpr RCommandGroup unnamed{"", "which one? (%s)", "unknown subcommand"};
  for (const RCommandGroup* group : groups)
    if (group->word == word) return *group;
  return unnamed;
}

// The group's text for a missing subcommand, the subcommands in place of "%s".
std::string missingtext(const RCommandGroup& group, const std::vector<const RCommand*>& entries) {
  std::string names;
  for (const RCommand* command : entries) {
    if (!names.empty()) names += ", ";
    names += command->subword();
  }
  std::string text(group.missing);
  // Only the first "%s" is replaced, and a text without one is printed unchanged; subwords "a" and
  // "b" turn the fallback into "which one? (a, b)".
  if (const auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, names);
  return text;
}

// Parses the arguments after the first word for the entries it chose, answers --help, picks the
// subcommand, checks the options against its table entry and runs it.
int runcommand(std::string_view word, const std::vector<const RCommand*>& entries,
               const std::vector<std::string_view>& args, std::FILE* out, std::FILE* err) {
  // The subcommand is not known yet when options are parsed, so valueoptions and severalvalues are
  // taken over all chosen entries.
  RArgs rest = parseargs(args, valueoptions(entries), severalvalues(entries));
  if (rest.has("--help") || rest.has("-h")) {
    // "dupes exact --help" is about that search alone; "dupes --help" about the whole group.
    std::vector<const RCommand*> shown = entries;
    // A first positional that names no subcommand leaves the help of all entries in place.
    if (!rest.positional.empty()) {
      const auto chosen = std::find_if(entries.begin(), entries.end(), [&](const RCommand* e) {
        // The empty check keeps a standalone command, whose subword is empty, from matching an
        // empty positional.
        return !e->subword().empty() && e->subword() == rest.positional.front();
      });
      if (chosen != entries.end()) shown = {*chosen};
    }
    std::fputs(commandhelp(shown).c_str(), out);
    return exitok;
  }
  // An empty subword on the first entry means the word chose a standalone command, which runs as
  // is; otherwise the first positional must name a subcommand.
  const RCommand* command = entries.front();
  if (!command->subword().empty()) {
    const RCommandGroup& group = groupof(word);
    const std::string name(word);
    if (rest.positional.empty()) {
      std::fprintf(err, "kestrelbox-cli %s: %s\n", name.c_str(),
                   missingtext(group, entries).c_str());
      return exitusage;
    }
    const std::string sub = rest.positional.front();
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const RCommand* entry) { return entry->subword() == sub; });
    if (found == entries.end()) {
      std::fprintf(err, "kestrelbox-cli %s: %s '%s'\n", name.c_str(),
                   std::string(group.unknown).c_str(), sub.c_str());
      return exitusage;
    }
    command = *found;
    // The subcommand word is dropped so that unknownoptions and the command see only what follows
    // it.
    rest.positional.erase(rest.positional.begin());
  }
  // Options are checked only against the resolved entry, so an option of a sibling subcommand is
  // refused here even though it was parsed above.
  if (unknownoptions(rest, *command, err)) return exitusage;
  return command->run(rest, out, err);
}

}  // namespace

std::span<const RCommand* const> clicommands() {
  return commands;
}

std::span<const RCommandGroup* const> clicommandgroups() {
  return groups;
}

int runcli(int argc, char** argv, std::FILE* out, std::FILE* err) {
  // Skips the program name; the views point into argv, which outlives the run.
  std::vector<std::string_view> args(argv + 1, argv + argc);
  // --yes counts anywhere on the line, even after the command, and is handed to the stderr message
  // sink before any command runs.
  const bool yes = std::find(args.begin(), args.end(), "--yes") != args.end();
  TMessagesScope scope(std::make_shared<TStderrMessages>(yes, err));
  auto loop = std::make_shared<TLoopDispatcher>();
  // The previous dispatcher is kept so it can be put back when the run ends.
  auto previous = setuidispatcher(loop);

  // The status stays exitusage for no arguments, an unknown option or an unknown command.
  int status = exitusage;
  if (args.empty()) {
    // With no arguments the help goes to stderr and the run ends as wrong usage.
    std::fputs(programhelp().c_str(), err);
  } else {
    const std::string_view command = args.front();
    const std::vector<const RCommand*> entries = chosen(command);
    // These words are tested before the entries, so no table command can take over --help, -h,
    // help or --version.
    if (command == "--help" || command == "-h" || command == "help") {
      std::fputs(programhelp().c_str(), out);
      status = exitok;
    } else if (command == "--version") {
      std::fprintf(out, "kestrelbox-cli %s\n", GetAppVersionStr(true).c_str());
      status = exitok;
    } else if (!entries.empty()) {
      status = runcommand(command, entries, {args.begin() + 1, args.end()}, out, err);
    } else if (command.size() > 1 && command.front() == '-') {
      std::fprintf(err, "kestrelbox-cli: unknown option: %s (see kestrelbox-cli --help)\n",
                   std::string(command).c_str());
    } else {
      std::fprintf(err, "kestrelbox-cli: unknown command '%s'\n\n", std::string(command).c_str());
      std::fputs(programhelp().c_str(), err);
    }
  }
  // This runs after every branch, so multicore work is stopped and the dispatcher restored even
  // when a command fails.
  stopmulticore();
  setuidispatcher(previous);
  return status;
}

}  // namespace kb::cli
