/*
 * Builds the usage and help texts from the command table. usageparts turns a command's options and
 * operands into bracketed pieces; synopsis joins them on one line, and usagelines wraps them to
 * helpwidth before the description. optionlines lays each option out in a two-column block using
 * wrapped. The lookup helpers valueoptions, argumentcount and severalvalues let the parser know
 * which options take values, and how many, before it knows the subcommand; unknownoptions then
 * checks the parsed arguments against the chosen command.
 */
#include "commandtable.h"

#include <algorithm>

namespace kb::cli {

namespace {

constexpr std::size_t descriptionindent = 15;
constexpr std::size_t optionindent = 4;
// Caps the width of the name column: one very long option cannot push every help text far to the
// right.
constexpr std::size_t optioncolumn = 26;  // longer option texts put their help on the next line

std::string optiontext(const ROption& option) {
  std::string text(option.name);
  if (!option.value.empty()) (text += ' ') += option.value;
  return text;
}

// The option as the usage line shows it, with the options shown inside its brackets.
std::string shown(const RCommand& command, const ROption& option) {
  std::string text = optiontext(option);
  for (const auto& inner : command.options)
    if (inner.within == option.name) text += " [" + shown(command, inner) + "]";
  return text;
}

std::string bracketed(const std::string& text, RShown form) {
  switch (form) {
    case RShown::required:
    case RShown::inoperands:
      return text;
    case RShown::repeated:
      return "[" + text + "]...";
    case RShown::optional:
      break;
  }
  // RShown::optional falls through to the plain brackets; inoperands stays bare here, though
  // usageparts never passes it.
  return "[" + text + "]";
}

// The parts of the usage line after the name, each kept on one line when it is wrapped.
std::vector<std::string> usageparts(const RCommand& command) {
  std::vector<std::string> parts;
  if (command.operandsfirst && !command.operands.empty()) parts.emplace_back(command.operands);
  std::string alternatives;
  // The form of a group of alternatives is taken from its first member. A run of orelse options is
  // closed by the next option without orelse, which is its last member: a(orelse, required), b
  // gives "(a | b)".
  RShown groupform = RShown::optional;
  const auto closegroup = [&] {
    parts.push_back(groupform == RShown::required ? "(" + alternatives + ")"
                                                  : "[" + alternatives + "]");
    alternatives.clear();
  };
  for (const auto& option : command.options) {
    if (!option.within.empty() || option.shown == RShown::inoperands) continue;
    const std::string text = shown(command, option);
    if (alternatives.empty() && !option.orelse) {
      parts.push_back(bracketed(text, option.shown));
      continue;
    }
    if (alternatives.empty()) {
      groupform = option.shown;
      alternatives = text;
    } else {
      alternatives += " | " + text;
    }
    if (!option.orelse) closegroup();
  }
  // A table whose last option still has orelse set would leave a group open; it is closed here.
  if (!alternatives.empty()) closegroup();
  if (!command.operandsfirst && !command.operands.empty()) parts.emplace_back(command.operands);
  return parts;
}

// The words of `text` on lines of at most `width` characters after `indent` (a longer word gets
// a line of its own), each line ending with a line break.
std::string wrapped(std::string_view text, std::size_t indent, std::size_t width) {
  std::string result;
  std::string line;
  while (!text.empty()) {
    // A run of blanks yields empty words, which are skipped, so the output never holds doubled
    // spaces.
    const auto end = std::min(text.find(' '), text.size());
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (word.empty()) continue;
    // The check only breaks before a word once the line holds something, so a word longer than the
    // width still gets a line of its own.
    if (!line.empty() && indent + line.size() + 1 + word.size() > width) {
      result += std::string(indent, ' ') + line + "\n";
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) result += std::string(indent, ' ') + line + "\n";
  return result;
}

}  // namespace

const ROption* RCommand::option(std::string_view optionname) const {
  for (const auto& known : options)
    if (known.name == optionname) return &known;
  return nullptr;
}

std::vector<std::string_view> valueoptions(std::span<const RCommand* const> commands) {
  std::vector<std::string_view> names;
  for (const RCommand* command : commands)
    for (const auto& option : command->options)
      if (!option.value.empty() &&
          std::find(names.begin(), names.end(), option.name) == names.end())
        names.push_back(option.name);
  return names;
}

// Counts runs of non-blank characters: "first|last|every A B" gives 3, an empty placeholder (a
// flag) gives 0.
std::size_t argumentcount(const ROption& option) {
  std::size_t words = 0;
  bool inword = false;
  for (const char c : option.value) {
    if (c != ' ' && !inword) ++words;
    inword = c != ' ';
  }
  return words;
}

std::vector<std::pair<std::string_view, std::size_t>> severalvalues(
    std::span<const RCommand* const> commands) {
  std::vector<std::pair<std::string_view, std::size_t>> result;
  // Among commands sharing an option name, the count of the first one listed is kept.
  for (const RCommand* command : commands)
    for (const auto& option : command->options)
      if (argumentcount(option) > 1 &&
          std::none_of(result.begin(), result.end(),
                       [&](const auto& known) { return known.first == option.name; }))
        result.emplace_back(option.name, argumentcount(option));
  return result;
}

bool unknownoptions(const RArgs& args, const RCommand& command, std::FILE* err) {
  // An unknown option is reported before any missing value, and only the first problem of either
  // kind is printed.
  for (const auto& given : args.given) {
    if (command.option(given) == nullptr) {
      std::fprintf(err, "kestrelbox-cli: unknown option: %s\n", given.c_str());
      return true;
    }
  }
  for (const auto& option : args.missingvalue) {
    std::fprintf(err, "kestrelbox-cli: option '%s' needs a value\n", option.c_str());
    return true;
  }
  return false;
}

std::string synopsis(const RCommand& command) {
  std::string text(command.name);
  for (const auto& part : usageparts(command)) (text += ' ') += part;
  return text;
}

std::string usagelines(const RCommand& command) {
  const std::string start = "  " + std::string(command.name);
  // Continuation lines start one column past the name, so they line up under the first part that
  // follows it.
  const std::string indent(start.size() + 1, ' ');
  std::string text;
  std::string line = start;
  bool empty = true;  // nothing after the name or the indent yet
  for (const auto& part : usageparts(command)) {
    // The first part always stays on the name's line, even when it alone exceeds helpwidth.
    if (!empty && line.size() + 1 + part.size() > helpwidth) {
      text += line + "\n";
      line = indent;
    } else {
      line += ' ';
    }
    line += part;
    empty = false;
  }
  text += line + "\n";
  std::string_view rest = command.description;
  while (!rest.empty()) {
    const auto end = std::min(rest.find('\n'), rest.size());
    // An empty line in the description still gets the 15-blank indent.
    text += std::string(descriptionindent, ' ') + std::string(rest.substr(0, end)) + "\n";
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return text;
}

std::string optionlines(const RCommand& command) {
  std::size_t column = 0;
  for (const auto& option : command.options)
    column = std::max(column, std::min(optiontext(option).size(), optioncolumn));
  // With a 26-character column the help starts at column 32; "    --mode size|full|notags" is 26
  // wide and fits, with the two blanks before the help.
  const std::size_t helpindent = optionindent + column + 2;
  std::string text;
  for (const auto& option : command.options) {
    std::string help = wrapped(option.help, helpindent, helpwidth);
    const std::string name = std::string(optionindent, ' ') + optiontext(option);
    // An option without help is just its name on a line. Otherwise the name overwrites the leading
    // blanks of the first help line when it leaves at least two blanks before the help; a longer
    // name goes on a line of its own above the help.
    if (help.empty())
      help = name + "\n";
    else if (name.size() + 2 <= helpindent)
      help.replace(0, name.size(), name);
    else
      help.insert(0, name + "\n");
    text += help;
  }
  return text;
}

}  // namespace kb::cli
