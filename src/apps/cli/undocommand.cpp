/*
 * Implements the `undo` command, which lists the journaled runs or takes one back. undo() first
 * checks the option combinations and starts the program. It then picks the run: the id given with
 * --run, but only if laeufe() names it, or else the run letzterlauf() returns. The run is either
 * carried out (rueckgaengig, with --yes) or only planned (rueckplan), and each step is printed as
 * text by steptext or as JSON by stepjson. Without --dry-run or --yes, the plan is printed and the
 * exit is a usage error, so nothing changes unless --yes is given.
 */
#include "undocommand.h"

#include <algorithm>

#include "clicommon.h"
#include "functions/organise/undo.h"
#include "json.h"
#include "operationlines.h"
#include "processing/programstart.h"

namespace kb::cli {

namespace {

// "undo move FROM -> TO" for a step that is (or was) taken back, "skip ..." and "FAILED ..."
// with the reason for one that is not: the run's operation as the journal has it.
// The step as undo does it, in its own direction ("move back NEW -> OLD"), so that a line is
// never read as the run's change.
std::string steptext(const RRueckSchritt& step) {
  const ROperation& op = step.op;
  std::string text = "undo ";
  // The prefix follows the step's state: "skip " for uebersprungen, "FAILED " for fehlgeschlagen,
  // and "undo " for any other state.
  if (step.stand == RRueckStand::uebersprungen) text = "skip ";
  if (step.stand == RRueckStand::fehlgeschlagen) text = "FAILED ";
  switch (op.art) {
    case ROpArt::move:
    case ROpArt::rename:
      // The paths are swapped so the line reads in undo's direction: with von "a/x.mp3" and nach
      // "b/x.mp3", the line ends "back b/x.mp3 -> a/x.mp3".
      text += std::string(opname(op.art)) + " back " + op.nach + " -> " + op.von;
      break;
    case ROpArt::mkdir:
      // A created folder is undone by removing that folder.
      text += "rmdir " + op.von;
      break;
    case ROpArt::copy:
      // A copy is undone by removing the copy at the target; the source stays.
      text += "remove copy " + op.nach;
      break;
    case ROpArt::tags:
      text += "restore tags " + op.von;
      break;
    default:
      // Other kinds show their operation name and their source path.
      text += std::string(opname(op.art)) + " " + op.von;
      break;
  }
  // The reason, when there is one, is appended in parentheses, e.g. "skip delete FILE (reason)".
  if (!step.grund.empty()) text += " (" + step.grund + ")";
  return text;
}

std::string stepjson(const RRueckSchritt& step) {
  // The JSON state is lower case, "failed", unlike the text form "FAILED". The from, to and reason
  // members are written even when empty.
  const char* state = "undo";
  if (step.stand == RRueckStand::uebersprungen) state = "skip";
  if (step.stand == RRueckStand::fehlgeschlagen) state = "failed";
  TJson json;
  json.begin()
      .member("step", state)
      .member("op", opname(step.op.art))
      .pathmember("from", step.op.von)
      .pathmember("to", step.op.nach)
      .member("reason", step.grund);
  return json.end().text();
}

void printlist(bool json, std::FILE* out) {
  // One line per run, in the order laeufe() returns.
  for (const RJournalInfo& run : laeufe()) {
    if (json) {
      TJson line;
      line.begin()
          .member("id", run.id)
          .member("time", run.zeit)
          .member("function", run.funktion)
          .member("operations", run.operationen)
          .member("undone", run.rueckgaengig)
          .member("interrupted", run.unterbrochen)
          .end();
      std::fprintf(out, "%s\n", line.text().c_str());
    } else {
      // The columns are separated by two spaces, and the undone and interrupted marks are appended
      // only when set.
      std::fprintf(out, "%s  %s  %s  %d operations%s%s\n", run.id.c_str(), run.zeit.c_str(),
                   run.funktion.c_str(), run.operationen, run.rueckgaengig ? "  undone" : "",
                   run.unterbrochen ? "  interrupted" : "");
    }
  }
}

int undo(const RArgs& args, std::FILE* out, std::FILE* err) {
  if (!args.positional.empty()) {
    std::fprintf(err, "kestrelbox-cli undo: takes no operands ('%s')\n",
                 args.positional.front().c_str());
    return exitusage;
  }
  const bool yes = args.has("--yes");
  const bool json = args.has("--json");
  // The option conflicts are checked before programstart(), so a usage error needs no startup.
  if (args.has("--dry-run") && yes) {
    std::fputs("kestrelbox-cli undo: --dry-run or --yes, not both\n", err);
    return exitusage;
  }
  if (args.has("--list") && (yes || args.has("--dry-run") || args.value("--run"))) {
    std::fputs("kestrelbox-cli undo: --list takes no other option but --json\n", err);
    return exitusage;
  }
  if (!programstart()) return exitfailure;
  if (args.has("--list")) {
    printlist(json, out);
    return exitok;
  }
  std::string id;
  if (const auto given = args.value("--run")) {
    // Only a run the list names: an id is part of a path and must not lead out of the journals.
    const std::vector<RJournalInfo> runs = laeufe();
    // The id must match exactly, which keeps a crafted id from naming a path outside the journals.
    if (std::none_of(runs.begin(), runs.end(),
                     [&](const RJournalInfo& run) { return run.id == *given; })) {
      std::fprintf(err, "kestrelbox-cli undo: no run '%s' (see --list)\n", given->c_str());
      return exitfailure;
    }
    id = *given;
  } else if (const auto newest = letzterlauf()) {
    id = newest->id;
  } else {
    std::fputs("kestrelbox-cli undo: no run to take back\n", err);
    return exitfailure;
  }
  RRueckplan plan;
  std::string error;
  // Both calls fill the same plan, so the printing below serves both the dry run and the real run.
  if (!(yes ? rueckgaengig(id, plan, error) : rueckplan(id, plan, error))) {
    std::fprintf(err, "kestrelbox-cli undo: %s: %s\n", id.c_str(), error.c_str());
    return exitfailure;
  }
  // The run header goes to err, so out holds only the step lines, one per line, which can be read
  // as JSON with --json.
  std::fprintf(err, "kestrelbox-cli undo: %s  %s  %s\n", plan.lauf.id.c_str(),
               plan.lauf.zeit.c_str(), plan.lauf.funktion.c_str());
  std::int32_t notdone = 0;
  for (const auto& step : plan.schritte) {
    // Any step whose state is not offen is counted; the count only decides the exit code of a
    // --yes run.
    if (step.stand != RRueckStand::offen) ++notdone;
    std::fprintf(out, "%s\n", (json ? stepjson(step) : steptext(step)).c_str());
  }
  if (yes) {
    if (notdone > 0) {
      std::fprintf(err, "kestrelbox-cli undo: steps not taken back: %d\n", notdone);
      return exitfailure;
    }
    return exitok;
  }
  // Neither flag: the plan has been printed, and exitusage signals that nothing was changed.
  if (!args.has("--dry-run")) {
    std::fputs(
        "kestrelbox-cli undo: this changes media files back (names, places, tags); nothing was "
        "changed. Carry the plan out with --yes\n",
        err);
    return exitusage;
  }
  return exitok;
}

constexpr ROption undooptions[] = {
    {"--list", "",
     "list the runs, newest first (id, time, function, operations, undone, and "
     "interrupted for a run that ended without its end)"},
    {"--run", "ID", "the run to take back (default: the newest one not taken back)"},
    {.name = "--dry-run",
     .help = "print the steps undoing would do, each as it is done (\"undo move back NEW -> "
             "OLD\", \"undo rmdir FOLDER\", \"undo trash FILE\"; \"skip ...\" with the reason, "
             "e.g. \"skip delete FILE\" for a file deleted for good), and change nothing",
     .shown = RShown::required,
     .orelse = true},
    {"--yes", "", "take the run back", RShown::required},
    {"--json", "",
     "one object per line: {\"id\",\"time\",\"function\",\"operations\",\"undone\","
     "\"interrupted\"} for the "
     "list, {\"step\":\"undo|skip|failed\",\"op\",\"from\",\"to\",\"reason\"} for the steps"},
};

}  // namespace

constinit const RCommand undocommand{
    .name = "undo",
    .options = undooptions,
    .description =
        "take back a run of the organising commands (sort, rename, tag from-names,\n"
        "tag batch) or of the evaluation (apply-log, the browser's actions): its steps\n"
        "in reverse order, each only when the disk still shows what the run left\n"
        "(else it is skipped and listed); a file is never replaced, old tags are\n"
        "written back byte for byte, trashed files come back out of the trash, files\n"
        "deleted for good cannot; exit 1 when a step was skipped or failed;\n"
        "without --dry-run or --yes it prints the plan and exits with 2",
    .run = undo,
};

}  // namespace kb::cli
