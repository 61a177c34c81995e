#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "cli.h"
#include "commandtable.h"

// The command table's help lines and option checks on small tables built here, and the checks
// the program's own table must pass.
namespace kb::cli {
namespace {

// What a function writes to a FILE*.
class TCapture {
 public:
  TCapture() : file_(open_memstream(&buffer_, &size_)) {}
  ~TCapture() {
    if (file_ != nullptr) std::fclose(file_);
    std::free(buffer_);
  }
  TCapture(const TCapture&) = delete;
  TCapture& operator=(const TCapture&) = delete;
  std::FILE* file() { return file_; }
  std::string text() {
    std::fflush(file_);
    return std::string(buffer_, size_);
  }

 private:
  char* buffer_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* file_;
};

constexpr ROption flagonly[] = {{"--all", "", "all"}};
constexpr ROption forms[] = {
    {"--flag", "", "a flag"},
    {"--value", "V", "a value"},
    {"--many", "W", "a repeated value", RShown::repeated},
    {"--must", "", "required", RShown::required},
};
constexpr ROption requiredchoice[] = {
    {.name = "--delete", .help = "delete", .shown = RShown::required, .orelse = true},
    {"--move", "T", "move", RShown::required},
    {.name = "--keep", .help = "keep the folders", .within = "--move"},
    {"--yes", "", "confirm", RShown::required},
};
constexpr ROption inoperands[] = {
    {.name = "--empty", .help = "instead of B", .shown = RShown::inoperands},
    {"--json", "", "json"},
};
constexpr ROption optionalchoice[] = {
    {.name = "--cmd", .value = "CMD", .help = "command", .orelse = true},
    {.name = "--pipe", .help = "pipe", .within = "--cmd"},
    {"--preset", "", "preset"},
    {"--json", "", "json"},
};

// The usage line shows each option in its form, the alternatives and the options that go with
// another one inside its brackets, and the operands before or after the options.
TEST(CliCommandTable, TheUsageLineShowsEachFormOfOption) {
  struct RCase {
    RCommand command;
    const char* synopsis;
  } const cases[] = {
      {{.name = "a", .options = flagonly, .operands = "DIR..."}, "a [--all] DIR..."},
      {{.name = "a b", .options = flagonly, .operands = "FILE", .operandsfirst = true},
       "a b FILE [--all]"},
      {{.name = "a", .options = forms}, "a [--flag] [--value V] [--many W]... --must"},
      {{.name = "a", .options = requiredchoice}, "a (--delete | --move T [--keep]) --yes"},
      {{.name = "a", .options = optionalchoice, .operands = "DIR..."},
       "a [--cmd CMD [--pipe] | --preset] [--json] DIR..."},
      {{.name = "a", .operands = "FILE"}, "a FILE"},
      {{.name = "a", .options = inoperands, .operands = "A (B | --empty)", .operandsfirst = true},
       "a A (B | --empty) [--json]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.synopsis);
    EXPECT_EQ(synopsis(c.command), c.synopsis);
    EXPECT_EQ(usagelines(c.command), "  " + std::string(c.synopsis) + "\n");
  }
}

// A long usage line is wrapped at the help's width, never inside an option, and continues under
// the first word after the name; the description follows, each line indented.
TEST(CliCommandTable, ALongUsageLineIsWrappedUnderItsFirstOption) {
  static constexpr ROption many[] = {
      {"--first-option", "VALUE", ""}, {"--second-option", "VALUE", ""},
      {"--third-option", "VALUE", ""}, {"--fourth-option", "VALUE", ""},
      {"--fifth-option", "VALUE", ""}, {"--sixth-option", "VALUE", ""},
  };
  const RCommand command{.name = "long cmd",
                         .options = many,
                         .operands = "FOLDERS...",
                         .description = "what it does\nin two lines"};
  const std::string text = usagelines(command);
  EXPECT_EQ(text,
            "  long cmd [--first-option VALUE] [--second-option VALUE] [--third-option VALUE]\n"
            "           [--fourth-option VALUE] [--fifth-option VALUE] [--sixth-option VALUE]\n"
            "           FOLDERS...\n"
            "               what it does\n"
            "               in two lines\n");
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find('\n', start);
    EXPECT_LE(end - start, helpwidth);
    start = end + 1;
  }
}

// The option list puts each option's help in one column, wraps it at the help's width (a line
// may reach it), and
// starts the help of an option too long for the column on the next line.
TEST(CliCommandTable, TheOptionListAlignsAndWrapsTheHelp) {
  static constexpr ROption options[] = {
      {"--a", "", "short"},
      {"--bb", "N",
       "a help long enough to need a second line at the width of the help, which is eighty-eight"},
      {"--a-very-long-option-name", "PLACEHOLDER", "on its own line"},
  };
  const RCommand command{.name = "x", .options = options};
  EXPECT_EQ(
      optionlines(command),
      "    --a                         short\n"
      "    --bb N                      a help long enough to need a second line at the width of\n"
      "                                the help, which is eighty-eight\n"
      "    --a-very-long-option-name PLACEHOLDER\n"
      "                                on its own line\n");
}

// The parser takes a value after every option of the entries that has one, each named once.
TEST(CliCommandTable, TheValueOptionsAreThoseWithAPlaceholder) {
  const RCommand first{.name = "a x", .options = forms};
  const RCommand second{.name = "a y", .options = optionalchoice};
  const RCommand* both[] = {&first, &second};
  EXPECT_EQ(valueoptions(both), (std::vector<std::string_view>{"--value", "--many", "--cmd"}));
  const RCommand* twice[] = {&first, &first};
  EXPECT_EQ(valueoptions(twice), (std::vector<std::string_view>{"--value", "--many"}));

  const RArgs args = parseargs({"--flag", "--value", "--x", "DIR", "--many", "1", "--many", "2"},
                               valueoptions(both));
  EXPECT_EQ(args.value("--value"), "--x");
  EXPECT_EQ(args.all("--many"), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(args.positional, std::vector<std::string>{"DIR"});
  EXPECT_EQ(args.given, (std::vector<std::string>{"--flag", "--value", "--many", "--many"}));
}

// An option whose placeholder has several words takes that many arguments, whatever they look
// like; the arguments of its last occurrence count; too few at the end are missing.
TEST(CliCommandTable, AnOptionTakesOneArgumentPerWordOfItsPlaceholder) {
  static constexpr ROption options[] = {
      {"--pair", "first|last A B", "three"},
      {"--one", "V", "one"},
      {"--flag", "", "none"},
  };
  const RCommand command{.name = "a", .options = options};
  const RCommand* table[] = {&command};
  EXPECT_EQ(argumentcount(options[0]), 3u);
  EXPECT_EQ(argumentcount(options[1]), 1u);
  EXPECT_EQ(argumentcount(options[2]), 0u);
  EXPECT_EQ(severalvalues(table),
            (std::vector<std::pair<std::string_view, std::size_t>>{{"--pair", 3}}));

  const RArgs args = parseargs(
      {"--pair", "first", "--one", "", "DIR", "--one", "x", "--flag", "--pair", "last", "a", "b"},
      valueoptions(table), severalvalues(table));
  EXPECT_EQ(args.arguments("--pair"), (std::vector<std::string>{"last", "a", "b"}));
  EXPECT_EQ(args.value("--pair"), "last");
  EXPECT_EQ(args.arguments("--one"), std::vector<std::string>{"x"});
  EXPECT_EQ(args.arguments("--flag"), std::nullopt);
  EXPECT_TRUE(args.has("--flag"));
  EXPECT_EQ(args.positional, std::vector<std::string>{"DIR"});
  EXPECT_EQ(args.count("--pair"), 2u);
  EXPECT_EQ(args.count("--one"), 1u);
  EXPECT_TRUE(args.missingvalue.empty());

  for (const std::vector<std::string_view>& few :
       {std::vector<std::string_view>{"--pair", "first", "a"},
        std::vector<std::string_view>{"DIR", "--pair"}}) {
    const RArgs missing = parseargs(few, valueoptions(table), severalvalues(table));
    EXPECT_EQ(missing.missingvalue, std::vector<std::string>{"--pair"});
    EXPECT_EQ(missing.arguments("--pair"), std::nullopt);
    TCapture err;
    EXPECT_TRUE(unknownoptions(missing, command, err.file()));
    EXPECT_EQ(err.text(), "kestrelbox-cli: option '--pair' needs a value\n");
  }
}

// The check names the first option, in the order given, that the entry does not know, then an
// option whose value is missing; options it knows pass without a word.
TEST(CliCommandTable, TheCheckNamesTheFirstUnknownOptionInItsOrder) {
  const RCommand command{.name = "a", .options = forms};
  const RCommand other{.name = "b", .options = optionalchoice};
  const RCommand* all[] = {&command, &other};
  struct RCase {
    std::vector<std::string_view> args;
    const char* message;  // "" when the options pass
  } const cases[] = {
      {{"--flag", "--value", "1", "--many", "2", "--must", "X"}, ""},
      {{"--value", "1", "--other", "--flg"}, "kestrelbox-cli: unknown option: --other\n"},
      {{"--cmd", "C", "--flg"}, "kestrelbox-cli: unknown option: --cmd\n"},
      {{"--flag", "--value"}, "kestrelbox-cli: option '--value' needs a value\n"},
      {{"--flag", "--cmd"}, "kestrelbox-cli: unknown option: --cmd\n"},
      {{"--json", "X", "--cmd"}, "kestrelbox-cli: unknown option: --json\n"},
      {{"-", "--", "--no"}, ""},
  };
  for (const auto& c : cases) {
    TCapture err;
    const bool refused = unknownoptions(parseargs(c.args, valueoptions(all)), command, err.file());
    EXPECT_EQ(refused, *c.message != '\0') << c.message;
    EXPECT_EQ(err.text(), c.message);
  }
}

// The program's table: names and options once each, every option in its entry's usage line and
// option list, the parser takes the value of each option listed with one, the alternatives and
// the options inside another's brackets refer to options of the same entry, and every first
// word with subcommands has the texts for a missing or unknown one.
TEST(CliCommandTable, TheProgramsTableIsConsistent) {
  std::set<std::string_view> names;
  std::set<std::string_view> groupwords;
  for (const RCommandGroup* group : clicommandgroups()) groupwords.insert(group->word);
  ASSERT_FALSE(clicommands().empty());
  for (const RCommand* command : clicommands()) {
    SCOPED_TRACE(command->name);
    EXPECT_TRUE(names.insert(command->name).second);
    EXPECT_NE(command->run, nullptr);
    EXPECT_FALSE(command->description.empty());
    EXPECT_EQ(command->subword().empty(), groupwords.count(command->word()) == 0);
    const std::string usage = usagelines(*command);
    const std::string list = optionlines(*command);
    std::set<std::string_view> options;
    const ROption* lasttop = nullptr;
    for (const auto& option : command->options) {
      SCOPED_TRACE(option.name);
      EXPECT_TRUE(options.insert(option.name).second);
      EXPECT_EQ(option.name.substr(0, 2), "--");
      EXPECT_FALSE(option.help.empty());
      std::string shown(option.name);
      if (!option.value.empty()) (shown += ' ') += option.value;
      EXPECT_NE(usage.find(shown), std::string::npos) << usage;
      // Its help beside it, or on the next line when the option is too long for the column.
      EXPECT_TRUE(list.find("    " + shown + " ") != std::string::npos ||
                  list.find("    " + shown + "\n") != std::string::npos)
          << list;
      if (!option.within.empty()) {
        const ROption* outer = command->option(option.within);
        ASSERT_NE(outer, nullptr);
        EXPECT_TRUE(outer->within.empty());
        EXPECT_FALSE(option.orelse);
      } else {
        lasttop = &option;
      }
      // As many arguments as the placeholder has words, and not one more.
      const std::size_t count = argumentcount(option);
      std::vector<std::string_view> words{option.name};
      words.insert(words.end(), std::max<std::size_t>(count, 1), "VALUE");
      words.push_back("REST");
      const RArgs args =
          parseargs(words, valueoptions({&command, 1}), severalvalues({&command, 1}));
      EXPECT_EQ(args.value(option.name).has_value(), count > 0);
      EXPECT_EQ(args.arguments(option.name).value_or(std::vector<std::string>{}).size(), count);
      EXPECT_EQ(args.positional.size(), count == 0 ? 2u : 1u);
      EXPECT_TRUE(args.missingvalue.empty());
    }
    if (lasttop != nullptr) {
      EXPECT_FALSE(lasttop->orelse);
    }
  }
  for (const RCommandGroup* group : clicommandgroups()) {
    SCOPED_TRACE(group->word);
    EXPECT_FALSE(group->missing.empty());
    EXPECT_FALSE(group->unknown.empty());
    int subcommands = 0;
    for (const RCommand* command : clicommands())
      if (command->word() == group->word) ++subcommands;
    EXPECT_GE(subcommands, 2);
  }
}

}  // namespace
}  // namespace kb::cli
