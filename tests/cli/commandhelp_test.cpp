#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cli/clirun.h"
#include "support/testsupport.h"

// Every command and subcommand of the program, run as a user runs it: its help, its refusal of
// an option it does not know, and the agreement of the help with what the command accepts.
namespace kb {
namespace {

using RRun = test::RCliRun;

struct RCommandCase {
  std::vector<std::string> words;    // the words that choose the command
  std::vector<std::string> options;  // every option it takes
};

// The options of each command as the command line contract has them.
const std::vector<RCommandCase>& commandcases() {
  static const std::vector<RCommandCase> cases = {
      {{"dupes", "exact"}, {"--mode", "--threads", "--json", "--all-types"}},
      {{"dupes", "similar"},
       {"--percent", "--no-tags", "--min-kb", "--ignore", "--threads", "--json", "--all-types"}},
      {{"dupes", "content"},
       {"--audio-percent", "--image-percent", "--no-store", "--decoder-cmd", "--pipe",
        "--preset-ffmpeg", "--threads", "--json", "--all-types"}},
      {{"autoselect"}, {"--prefer-delete", "--avoid-delete", "--never-delete"}},
      {{"apply-log"},
       {"--delete", "--trash", "--move", "--keep-structure", "--trust-size", "--yes"}},
      {{"fingerprint"}, {"--json", "--decoder", "--cmd"}},
      {{"info"}, {"--json"}},
      {{"tag", "set"},
       {"--title", "--artist", "--album", "--year", "--genre", "--comment", "--track", "--composer",
        "--orgartist", "--url", "--copyright", "--encoder", "--bpm", "--rating", "--groups",
        "--cover", "--clear-covers", "--no-unicode"}},
      {{"tag", "kill"}, {}},
      {{"scan"}, {"--flat", "--all-types", "--json"}},
      {{"sort", "tags"},
       {"--by", "--and", "--sub", "--single", "--into", "--dry-run", "--yes", "--json",
        "--all-types"}},
      {{"sort", "names"},
       {"--sep", "--min-chars", "--spaced", "--single", "--into", "--dry-run", "--yes", "--json",
        "--all-types"}},
      {{"rename", "from-tags"},
       {"--fields", "--sep1", "--sep2", "--sep3", "--prefix", "--suffix", "--spaced",
        "--allow-missing", "--only-if-char", "--dry-run", "--yes", "--json", "--all-types"}},
      {{"rename", "scheme"},
       {"--target",
        "--test",
        "--always-write",
        "--replace-char",
        "--replace-char-case",
        "--replace-text",
        "--replace-text-case",
        "--separators-to",
        "--remove-between",
        "--remove-before-number",
        "--remove-from-number",
        "--number-add",
        "--number-sub",
        "--number-digits",
        "--remove-number",
        "--unbracket",
        "--single-spaces",
        "--before-capitals",
        "--case",
        "--add",
        "--insert-after",
        "--delete-char",
        "--swap-first-last",
        "--remove-links",
        "--dry-run",
        "--yes",
        "--json",
        "--all-types"}},
      {{"tag", "from-names"},
       {"--split", "--sep1", "--sep2", "--sep3", "--spaced", "--fallback", "--album-from-folder",
        "--album", "--year", "--genre", "--rating", "--groups", "--cover", "--no-merge",
        "--no-advanced", "--kill-advanced", "--dry-run", "--yes", "--json"}},
      {{"tag", "batch"},
       {"--v1-to-adv", "--adv-to-v1", "--kill-v1", "--kill-adv", "--export-covers",
        "--clear-covers", "--field", "--dry-run", "--yes", "--json"}},
      {{"convert"},
       {"--format", "--out", "--bitrate", "--samplerate", "--channels", "--offset",
        "--preset-ffmpeg", "--threads", "--dry-run", "--json"}},
      {{"sync", "inventory"}, {"--name", "--no-tags", "--min-kb", "--threads", "--yes"}},
      {{"sync", "missing"},
       {"--empty", "--direction", "--simple", "--percent", "--min-kb", "--no-tags", "--name",
        "--yes", "--json"}},
      {{"sync", "levels"}, {"--level", "--map", "--json"}},
      {{"sync", "copy"},
       {"--to", "--level", "--select", "--keep-structure", "--map", "--dry-run", "--json"}},
      {{"undo"}, {"--list", "--run", "--dry-run", "--yes", "--json"}},
  };
  return cases;
}

std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (const auto& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// The part of COMMAND --help about one command: from its usage line to the blank line after it.
std::string section(const std::string& help, const std::vector<std::string>& words) {
  const std::string start = "\n  " + joined(words) + " ";
  const auto begin = help.find(start);
  if (begin == std::string::npos) return "";
  const auto end = help.find("\n\n", begin + 1);
  return help.substr(begin + 1, end == std::string::npos ? std::string::npos : end - begin);
}

// The options the help's option list names, each with the placeholder of its value ("" for a
// flag): lines "    --name VALUE  help".
std::vector<std::pair<std::string, std::string>> listedoptions(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> options;
  std::size_t at = 0;
  while ((at = text.find("\n    --", at)) != std::string::npos) {
    at += 5;
    const auto lineend = text.find('\n', at);
    std::string entry = text.substr(at, lineend - at);
    entry = entry.substr(0, entry.find("  "));
    const auto space = entry.find(' ');
    options.emplace_back(entry.substr(0, space),
                         space == std::string::npos ? "" : entry.substr(space + 1));
  }
  return options;
}

// Every "--word" the text names anywhere (usage line, description, option help).
std::set<std::string> namedoptions(const std::string& text) {
  std::set<std::string> names;
  std::size_t at = 0;
  while ((at = text.find("--", at)) != std::string::npos) {
    auto end = at + 2;
    while (end < text.size() &&
           (std::isalnum(static_cast<unsigned char>(text[end])) != 0 || text[end] == '-'))
      ++end;
    if (end > at + 2 && (at == 0 || text[at - 1] == ' ' || text[at - 1] == '[' ||
                         text[at - 1] == '(' || text[at - 1] == '\n'))
      names.insert(text.substr(at, end - at));
    at = end;
  }
  return names;
}

// The usage line of a section: the lines before the description, which is indented by 15. A
// usage line continued under a name of 13 characters ("sync missing") is indented by 15 too; it
// goes on with an option in brackets.
std::string usagepart(const std::string& part) {
  std::size_t at = 0;
  while ((at = part.find('\n', at)) != std::string::npos) {
    ++at;
    if (part.find_first_not_of(' ', at) == at + 15 && part[at + 15] != '[')
      return part.substr(0, at);
  }
  return part;
}

// COMMAND --help, wherever it stands and also as -h, shows the command's usage line with every
// option it takes and lists each option with its help, on stdout with exit status 0.
TEST(CliCommandHelp, EveryCommandAndSubcommandListsItsOptions) {
  for (const auto& c : commandcases()) {
    for (const auto& args : {with(c.words, {"--help"}), with(c.words, {"FILE", "-h"})}) {
      SCOPED_TRACE(joined(args));
      const RRun run = test::runkbcli(args);
      ASSERT_TRUE(run.ok) << run.err;
      EXPECT_TRUE(run.err.empty()) << run.err;
      EXPECT_EQ(run.out.rfind("Usage: kestrelbox-cli", 0), 0u) << run.out;
      const std::string part = section(run.out, c.words);
      ASSERT_FALSE(part.empty()) << run.out;
      std::vector<std::string> listed;
      for (const auto& [name, value] : listedoptions(part)) listed.push_back(name);
      EXPECT_EQ(listed, c.options) << part;
      for (const auto& option : c.options)
        EXPECT_NE(usagepart(part).find(option), std::string::npos) << option << "\n" << part;
      // A subcommand's help is about it alone, not its siblings.
      for (const auto& other : commandcases()) {
        if (other.words != c.words && other.words.front() == c.words.front()) {
          EXPECT_TRUE(section(run.out, other.words).empty()) << joined(other.words);
        }
      }
    }
  }
}

// The program's help names every command and subcommand with its usage line.
TEST(CliCommandHelp, TheProgramsHelpNamesEveryCommand) {
  const RRun run = test::runkbcli({"--help"});
  ASSERT_TRUE(run.ok) << run.err;
  for (const auto& c : commandcases()) {
    const std::string part = section(run.out, c.words);
    EXPECT_FALSE(part.empty()) << joined(c.words) << "\n" << run.out;
    for (const auto& option : c.options)
      EXPECT_NE(part.find(option), std::string::npos) << joined(c.words) << " " << option;
  }
}

// An option a command does not know is named and refused with exit status 2, for every command
// and subcommand, and nothing is printed on stdout.
TEST(CliCommandHelp, EveryCommandRefusesAnUnknownOption) {
  test::TTempDir data;
  test::TEnvVar appdata("APPDATA", data.path().c_str());
  for (const auto& c : commandcases()) {
    SCOPED_TRACE(joined(c.words));
    const RRun run = test::runkbcli(with(c.words, {"--no-such-option", "FILE"}));
    EXPECT_EQ(run.code, 2) << run.err;
    EXPECT_NE(run.err.find("unknown option: --no-such-option"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
}

// The help and the parser come from one table: every option a command's help names (in the
// usage line, the description or the option list) is accepted by that command, an option listed
// with a value needs one, and one listed without a value does not take the next argument.
// Each run ends in an unknown option after the one checked, so nothing is carried out.
TEST(CliCommandHelp, EveryOptionTheHelpNamesIsAcceptedByItsCommand) {
  test::TTempDir data;
  test::TEnvVar appdata("APPDATA", data.path().c_str());
  const std::string stop = "--zz-stop";
  for (const auto& c : commandcases()) {
    const RRun help = test::runkbcli(with(c.words, {"--help"}));
    ASSERT_TRUE(help.ok) << help.err;
    const std::string part = section(help.out, c.words);
    std::set<std::string> named = namedoptions(part);
    named.erase("--help");
    EXPECT_EQ(named.size(), c.options.size()) << joined(c.words) << "\n" << part;
    // An option takes one argument per word of its placeholder ("--add front|end TEXT": two).
    std::map<std::string, std::size_t> arguments;
    for (const auto& [option, value] : listedoptions(part)) {
      std::size_t words = 0;
      for (std::size_t at = 0; at < value.size(); at = value.find(' ', at + 1)) ++words;
      arguments[option] = words;
    }
    for (const auto& option : named) {
      SCOPED_TRACE(joined(c.words) + " " + option);
      std::vector<std::string> args = c.words;
      args.push_back(option);
      args.insert(args.end(), std::max<std::size_t>(arguments[option], 1), "1");
      args.push_back(stop);
      const RRun run = test::runkbcli(args);
      EXPECT_EQ(run.code, 2) << run.err;
      EXPECT_NE(run.err.find("unknown option: " + stop), std::string::npos) << run.err;
    }
    for (const auto& [option, value] : listedoptions(part)) {
      SCOPED_TRACE(joined(c.words) + " " + option);
      if (value.empty()) {
        const RRun run = test::runkbcli(with(c.words, {option, stop}));
        EXPECT_EQ(run.code, 2) << run.err;
        EXPECT_NE(run.err.find("unknown option: " + stop), std::string::npos) << run.err;
      } else {
        const RRun run = test::runkbcli(with(c.words, {option}));
        EXPECT_EQ(run.code, 2) << run.err;
        EXPECT_NE(run.err.find("option '" + option + "' needs a value"), std::string::npos)
            << run.err;
      }
    }
  }
}

// An option of another command is unknown to this one, also when the other one takes a value
// and its value is missing.
TEST(CliCommandHelp, AnOptionOfAnotherSubcommandIsUnknown) {
  test::TTempDir data;
  test::TEnvVar appdata("APPDATA", data.path().c_str());
  struct RCase {
    std::vector<std::string> args;
    const char* option;
  } const cases[] = {
      {{"dupes", "exact", "--percent", "80", "DIR"}, "--percent"},
      {{"dupes", "exact", "DIR", "--percent"}, "--percent"},
      {{"dupes", "similar", "--pipe", "DIR"}, "--pipe"},
      {{"tag", "kill", "FILE", "--title", "T"}, "--title"},
      {{"info", "--threads", "2", "FILE"}, "--threads"},
      {{"scan", "--mode", "size", "DIR"}, "--mode"},
      {{"sync", "levels", "LIST", "--to", "DIR"}, "--to"},
      {{"sync", "inventory", "--name", "N", "--direction", "1", "DIR"}, "--direction"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(joined(c.args));
    const RRun run = test::runkbcli(c.args);
    EXPECT_EQ(run.code, 2) << run.err;
    EXPECT_NE(run.err.find(std::string("unknown option: ") + c.option), std::string::npos)
        << run.err;
  }
}

// A command with subcommands names them when none is given and refuses an unknown one, with
// exit status 2.
TEST(CliCommandHelp, AMissingOrUnknownSubcommandIsWrongUsage) {
  struct RCase {
    std::vector<std::string> args;
    const char* message;
  } const cases[] = {
      {{"dupes"}, "kestrelbox-cli dupes: which search? (exact, similar, content)"},
      {{"dupes", "--json"}, "kestrelbox-cli dupes: which search? (exact, similar, content)"},
      {{"dupes", "same", "DIR"}, "kestrelbox-cli dupes: unknown search 'same'"},
      {{"tag"},
       "kestrelbox-cli tag: usage: tag set FILE [fields...] | tag kill FILE | tag from-names "
       "[options] PATH... | tag batch [options] PATH..."},
      {{"tag", "set"},
       "kestrelbox-cli tag: usage: tag set FILE [fields...] | tag kill FILE | tag from-names "
       "[options] PATH... | tag batch [options] PATH..."},
      {{"tag", "kill", "A", "B"},
       "kestrelbox-cli tag: usage: tag set FILE [fields...] | tag kill FILE | tag from-names "
       "[options] PATH... | tag batch [options] PATH..."},
      {{"tag", "remove", "FILE"}, "kestrelbox-cli tag: unknown action 'remove'"},
      {{"sort"}, "kestrelbox-cli sort: which sort? (tags, names)"},
      {{"sort", "--dry-run", "DIR"}, "kestrelbox-cli sort: unknown sort 'DIR'"},
      {{"rename"}, "kestrelbox-cli rename: which renaming? (from-tags, scheme)"},
      {{"rename", "tags", "DIR"}, "kestrelbox-cli rename: unknown renaming 'tags'"},
      {{"sync"}, "kestrelbox-cli sync: which stage? (inventory, missing, levels, copy)"},
      {{"sync", "compare", "A"}, "kestrelbox-cli sync: unknown stage 'compare'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(joined(c.args));
    const RRun run = test::runkbcli(c.args);
    EXPECT_EQ(run.code, 2) << run.err;
    EXPECT_EQ(run.err.rfind(std::string(c.message) + "\n", 0), 0u) << run.err;
  }
}

}  // namespace
}  // namespace kb
