#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli.h"
#include "clidoc.h"
#include "commandtable.h"
#include "platform/process.h"
#include "platform/sysinfo.h"
#include "support/testsupport.h"

// The manual page and the bash completion written from the command table: the files the build
// wrote are those of this table, every command and option is on the page with its help as the
// reader sees it, every placeholder has a decided completion, and roff's special characters
// come through.
namespace kb::cli {
namespace {

std::string readfile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The page as the reader sees it, as plain text on lines long enough that no option is broken;
// groff's warnings are collected in `warnings`.
std::string rendered(const std::string& page, std::string& warnings) {
  test::TTempDir dir;
  const std::string file = dir.file("page.1");
  std::ofstream(file, std::ios::binary) << page;
  std::string out;
  const bool ok =
      runprocesscaptured({"groff", "-man", "-ww", "-Tascii", "-P-cbou", "-rLL=400n", file}, out,
                         warnings, 60000, 1 << 24);
  if (!ok) warnings += "groff failed";
  return out;
}

std::string collapsed(std::string_view text) {
  std::string result;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\t';
    if (blank && (result.empty() || result.back() == ' ')) continue;
    result += blank ? ' ' : c;
  }
  return result;
}

// The text of the section or subsection whose heading line is `heading`, up to the next heading
// of the same or a higher level.
std::string section(const std::string& text, const std::string& heading) {
  const auto at = text.find("\n" + heading + "\n");
  if (at == std::string::npos) return "";
  const std::size_t indent = heading.find_first_not_of(' ');
  std::size_t end = at + heading.size() + 2;
  while (end < text.size()) {
    const std::size_t next = text.find('\n', end);
    const std::string line = text.substr(end, next - end);
    const std::size_t first = line.find_first_not_of(' ');
    if (first != std::string::npos && first <= indent) break;
    if (next == std::string::npos) return text.substr(at);
    end = next + 1;
  }
  return text.substr(at, end - at);
}

std::string optiontext(const ROption& option) {
  std::string text(option.name);
  if (!option.value.empty()) (text += ' ') += option.value;
  return text;
}

// The build wrote the files of this very table: a table changed without the files rebuilt
// fails here.
TEST(CliDoc, TheBuiltFilesAreThoseOfTheTable) {
  const std::string version = GetAppVersionStr(true);
  EXPECT_EQ(readfile(KB_CLI_MANPAGE), climanpage(clicommands(), version));
  EXPECT_EQ(readfile(KB_CLI_COMPLETION), clicompletion(clicommands(), version));
}

// Every command has its subsection with its usage line and description, and every option its
// entry there with placeholder and help, as the reader sees them; the synopsis holds every
// usage line. groff warns of nothing.
TEST(CliDoc, ThePageNamesEveryCommandAndOptionWithItsHelp) {
  std::string warnings;
  const std::string text = rendered(readfile(KB_CLI_MANPAGE), warnings);
  EXPECT_EQ(warnings, "");
  const std::string synopsis = collapsed(section(text, "SYNOPSIS"));
  const std::string commands = section(text, "COMMANDS");
  ASSERT_FALSE(commands.empty());
  for (const RCommand* command : clicommands()) {
    SCOPED_TRACE(std::string(command->name));
    EXPECT_NE(synopsis.find("kestrelbox-cli " + kb::cli::synopsis(*command)), std::string::npos);
    const std::string own = section(commands, "   " + std::string(command->name));
    ASSERT_FALSE(own.empty());
    const std::string flat = collapsed(own);
    EXPECT_NE(flat.find(collapsed(command->description)), std::string::npos);
    for (const ROption& option : command->options) {
      SCOPED_TRACE(std::string(option.name));
      // The entry's tag starts a line, followed by its help on the same line or the next.
      const std::string tag = "\n       " + optiontext(option);
      const auto at = own.find(tag);
      ASSERT_NE(at, std::string::npos);
      const char after = own[at + tag.size()];
      EXPECT_TRUE(after == ' ' || after == '\n');
      EXPECT_NE(flat.find(optiontext(option) + " " + collapsed(option.help)), std::string::npos);
    }
  }
}

// The characters roff reads as requests or escapes reach the reader as they were written.
TEST(CliDoc, RoffSpecialsComeThroughAsWritten) {
  const std::string tricky[] = {
      ".starts with a dot, as a request would",
      "'starts with a quote, as a request would",
      "a backslash \\fB and \\\\ two, and \\- one",
      "D:\\Musik=/media/musik and \"\\\" read as \"/\"",
      "options --all-types and (--ignore) and \"-\" alone",
      "case-sensitive words keep their hyphen",
      "\\.\\\" not a comment",
      "a.\n.b on the next line of the description",
  };
  const ROption options[] = {
      {"--first", "A B", tricky[0]}, {"--second", "", tricky[1]}, {"--third", "N", tricky[2]},
      {"--fourth", "", tricky[3]},   {"--fifth", "", tricky[4]},  {"--sixth", "", tricky[5]},
      {"--seventh", "", tricky[6]},
  };
  const RCommand command{.name = "odd one", .options = options, .description = tricky[7]};
  const RCommand* const table[] = {&command};
  std::string warnings;
  const std::string text = rendered(climanpage(table, "1.2"), warnings);
  EXPECT_EQ(warnings, "");
  const std::string flat = collapsed(section(text, "   odd one"));
  for (const std::string& help : tricky)
    EXPECT_NE(flat.find(collapsed(help)), std::string::npos) << help;

  struct RCase {
    const char* text;
    const char* roff;
  } const cases[] = {
      {". x", "\\&. x"},
      {"'x", "\\&'x"},
      {".x", "\\%.x"},
      {"a\\b", "a\\eb"},
      {"use --all-types", "use \\%\\-\\-all\\-types"},
      {"(--ignore)", "\\%(\\-\\-ignore)"},
      {"in ~/.config/x.ini.", "in \\%~/.config/x.ini."},
      {"the end.", "the end."},
      {"case-sensitive", "case-sensitive"},
      {"\xC3\xBC"
       "ber",
       "\\[u00FC]ber"},
      {"\xFF", "\\[uFFFD]"},
  };
  for (const auto& c : cases) EXPECT_EQ(roffline(c.text), c.roff) << c.text;
}

// Every placeholder word of the table, of the options and of the operands, has a decided
// completion: a new one must be given its kind before it ships.
TEST(CliDoc, EveryPlaceholderHasADecidedCompletion) {
  for (const RCommand* command : clicommands()) {
    for (const auto& word : placeholderwords(command->operands))
      EXPECT_TRUE(placeholderkind(word).has_value()) << command->name << " " << word;
    for (const ROption& option : command->options)
      for (const auto& word : placeholderwords(option.value))
        EXPECT_TRUE(placeholderkind(word).has_value()) << option.name << " " << word;
  }
  // And the reading of placeholders the table uses.
  struct RCase {
    const char* placeholder;
    std::vector<std::string> words;
  } const cases[] = {
      {"F1,F2[,F3,F4]", {"F1", "F2", "F3", "F4"}},
      {"INV1 (INV2 | --empty)", {"INV1", "INV2"}},
      {"FILE|auto", {"FILE"}},
      {"first|last|every A B", {"A", "B"}},
      {"DIR...", {"DIR"}},
      {"SRC:OP[:DST]", {"SRC", "OP", "DST"}},
      {"0-5", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(placeholderwords(c.placeholder), c.words) << c.placeholder;
  EXPECT_EQ(placeholderkind("INV2"), RValueKind::files);
  EXPECT_EQ(placeholderkind("DIR..."), RValueKind::folders);
  EXPECT_EQ(placeholderkind("F3"), RValueKind::fields);
  EXPECT_EQ(placeholderkind("N"), RValueKind::nothing);
  EXPECT_FALSE(placeholderkind("SOMETHING").has_value());
}

// The completion's table holds every command with every option of the table.
TEST(CliDoc, TheCompletionKnowsEveryCommandAndOption) {
  const std::string script = readfile(KB_CLI_COMPLETION);
  for (const RCommand* command : clicommands()) {
    SCOPED_TRACE(std::string(command->name));
    const auto at = script.find("\n  '" + std::string(command->name) + "')\n");
    ASSERT_NE(at, std::string::npos);
    const auto names = script.find("names=(", at);
    const std::string list = script.substr(names, script.find('\n', names) - names);
    for (const ROption& option : command->options)
      EXPECT_NE(list.find("'" + std::string(option.name) + "'"), std::string::npos) << option.name;
  }
}

}  // namespace
}  // namespace kb::cli
