#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "args.h"

// The commands as a table. Each entry names its options with their help and its function; the
// parser, the check of the options given, the usage lines of the help and COMMAND --help are all
// made from it, so an option is named in one place.
namespace kb::cli {

// How the usage line shows an option.
enum class RShown {
  optional,  // [--json]
  repeated,  // [--ignore WORD]...
  required,  // --json
  // Named in the operands' text instead of on its own: "INV1 (INV2 | --empty)".
  inoperands,
};

struct ROption {
  std::string_view name = {};  // "--mode"
  // The placeholder of its value ("size|full|notags"); empty: a flag. Each word stands for one
  // argument: "first|last|every A B" takes three.
  std::string_view value = {};
  std::string_view help = {};  // one sentence for COMMAND --help, wrapped there
  RShown shown = RShown::optional;
  // Shown inside the brackets of that option, after it: "--move TARGET [--keep-structure]".
  std::string_view within = {};
  // This option or the next one shown beside it: "(a | b)" when this one is required, else
  // "[a | b]".
  bool orelse = false;
};

using PcbCommand = int (*)(const RArgs& args, std::FILE* out, std::FILE* err);

struct RCommand {
  std::string_view name = {};  // the words that choose it: "info", "dupes exact"
  std::span<const ROption> options = {};
  std::string_view operands = {};     // "DIR...", "FILE"
  bool operandsfirst = false;         // before the options: "tag set FILE [--title T] ..."
  std::string_view description = {};  // lines under the usage line, separated by '\n'
  // Runs with the options checked against the table; the operands are the positional arguments
  // (the words of the name removed).
  PcbCommand run = nullptr;

  // The first word of the name, and the second one ("" for a command without subcommands).
  std::string_view word() const { return name.substr(0, name.find(' ')); }
  std::string_view subword() const {
    const auto space = name.find(' ');
    return space == std::string_view::npos ? std::string_view() : name.substr(space + 1);
  }
  const ROption* option(std::string_view optionname) const;
};

// A first word that only chooses among subcommands ("dupes exact", "dupes similar", ...): what a
// missing or unknown subcommand is told.
struct RCommandGroup {
  std::string_view word;     // "dupes"
  std::string_view missing;  // "%s" stands for the subcommands, separated by commas
  std::string_view unknown;  // "unknown search", followed by the word given
};

// The width the help's lines are wrapped to.
inline constexpr std::size_t helpwidth = 88;

// The options that take a value among those of `commands`: the parser needs them before it knows
// which subcommand the positional arguments choose.
std::vector<std::string_view> valueoptions(std::span<const RCommand* const> commands);

// The arguments the option takes: the words of its placeholder.
std::size_t argumentcount(const ROption& option);

// The options among those of `commands` that take more than one argument, with their number.
std::vector<std::pair<std::string_view, std::size_t>> severalvalues(
    std::span<const RCommand* const> commands);

// Reports the first option `command` does not know, or an option given without its value; true
// then.
bool unknownoptions(const RArgs& args, const RCommand& command, std::FILE* err);

// The usage line of the entry on one line, without indent: "info --json FILE...".
std::string synopsis(const RCommand& command);
// The usage line of the entry (wrapped, continued under its first option) and its description.
std::string usagelines(const RCommand& command);
// Its options with their help, one block per option, for COMMAND --help.
std::string optionlines(const RCommand& command);

}  // namespace kb::cli
