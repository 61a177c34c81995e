#pragma once

#include <array>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "args.h"
#include "commandtable.h"
#include "functions/organise/organiserun.h"
#include "functions/organise/sortfolders.h"
#include "processing/operations.h"
#include "processing/statusmodel.h"

// What the organising commands (sort, rename, tag from-names) share: the field names of the
// command line, the checks before a folder is read, and the run itself, for real with a journal,
// as a dry run, or as a plan that changes nothing.
namespace kb::cli {

// The field names of the command line in the order of the drop-down lists, for the messages.
inline constexpr std::string_view fieldlist = "track, title, artist, album, year, genre, comment";

// The field a name stands for; "none" only where `none` allows it (RSortFeld::keins).
std::optional<RSortFeld> fieldnamed(std::string_view name, bool none = false);

// The characters of a UTF-8 text (a separator is one character, not one byte).
std::size_t characters(std::string_view text);

// The field the option names (left as it is when the option is not given); false, after the
// message, for a name that is no field.
bool fieldoption(const RArgs& args, std::string_view command, std::string_view option,
                 RSortFeld& feld, std::FILE* err, bool none = false);

// A list "F1,F2[,F3,F4]" of one to four fields into `felder` (the rest set to none); false,
// after the message, for an empty, unknown or fifth field. `none`: a field may be "none".
bool fieldlistoption(const RArgs& args, std::string_view command, std::string_view option,
                     std::array<RSortFeld, 4>& felder, std::FILE* err, bool none = false);

// A separator option: one character, or "" for none (the start checks refuse a missing one
// that is needed); left as it is when not given. False, after the message, for a longer text.
bool separatoroption(const RArgs& args, std::string_view command, std::string_view option,
                     std::string& trenner, std::FILE* err);

// What every organising command checks before it reads a folder: not both of --dry-run and
// --yes, at least one folder, and every folder there (a mistyped one would leave the others to
// be changed alone).
bool commonusage(const RArgs& args, std::string_view command, std::FILE* err);

// One organising run as a command drives it.
struct ROrganiseRun {
  std::string_view command;     // "sort tags": the messages start with it
  std::string_view funktion;    // the run's name in the journal and in `undo --list`
  std::string_view changes;     // what a real run does, for the plan's note: "moves media files"
  bool alledateitypen = false;  // every file of the folders, not only media files
  // The start check of the page, on the file list read.
  std::function<std::optional<RStartfehler>()> check;
  std::function<std::vector<RLaufeinstellung>()> settingsofrun;
  std::function<bool(iDateioperationen& ops, TStatusModel& status)> engine;
};

// Reads the folders, checks the start as the page does, runs the engine (for real with --yes,
// else as a dry run) and prints its operations; the status log of the run goes to `err`. Without
// --dry-run or --yes the dry run's list is the plan: nothing is changed and the exit status is 2.
int runorganise(const RArgs& args, const ROrganiseRun& run, std::FILE* out, std::FILE* err);

// The options every organising command ends with: --dry-run or --yes (`yeshelp` says what --yes
// carries out), --json.
inline constexpr std::size_t commoncount = 3;
constexpr std::array<ROption, commoncount> commonoptions(std::string_view yeshelp) {
  return {{
      {.name = "--dry-run",
       .help = "print the operations the run would do and change nothing",
       .shown = RShown::required,
       .orelse = true},
      {"--yes", "", yeshelp, RShown::required},
      {"--json", "",
       "one {\"op\",\"from\",\"to\",\"reason\"} object per line (with --yes also \"ok\"); a name "
       "that is not UTF-8 adds its bytes in base64 as \"from_b64\" or \"to_b64\""},
  }};
}

// A command's own options, the common ones, then `after`.
template <std::size_t N, std::size_t M>
constexpr auto organiseoptions(const ROption (&own)[N], std::string_view yeshelp,
                               const ROption (&after)[M]) {
  std::array<ROption, N + commoncount + M> options{};
  std::size_t k = 0;
  for (const auto& option : own) options[k++] = option;
  for (const auto& option : commonoptions(yeshelp)) options[k++] = option;
  for (const auto& option : after) options[k++] = option;
  return options;
}
template <std::size_t N>
constexpr auto organiseoptions(const ROption (&own)[N], std::string_view yeshelp) {
  std::array<ROption, N + commoncount> options{};
  std::size_t k = 0;
  for (const auto& option : own) options[k++] = option;
  for (const auto& option : commonoptions(yeshelp)) options[k++] = option;
  return options;
}

}  // namespace kb::cli
