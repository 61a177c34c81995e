#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "commandtable.h"

// The manual page and the bash completion of kestrelbox-cli, both written from the command
// table the CLI itself parses with, so neither can name an option the program does not have
// or miss one it has. The build runs kb_clidoc to write them.
namespace kb::cli {

// What the completion offers for a placeholder word of the table ("DIR", "FIELD", "N" ...).
enum class RValueKind {
  nothing,     // a free value: a number, a character, a text
  files,       // files and folders
  folders,     // folders only
  fields,      // the tag field names of the organising commands
  operations,  // the operations of `tag batch --field`
  commands,    // a program on PATH
};

// The kind of a placeholder word, without its trailing digits and dots ("INV1", "DIR...");
// nullopt for a word nobody decided yet (the table's test refuses that).
std::optional<RValueKind> placeholderkind(std::string_view word);

// The placeholder words of an option's value or of a command's operands: the upper-case words
// ("F1,F2[,F3,F4]" gives F1 F2 F3 F4, "INV1 (INV2 | --empty)" gives INV1 INV2).
std::vector<std::string> placeholderwords(std::string_view placeholder);

// `text` as roff input for the body of a line: backslashes as \e, the hyphens of a word that
// starts with one (an option) as \-, characters outside ASCII as \[uXXXX], \% before a word that
// must not be hyphenated (an option, a path), and \& before a leading "." or "'" so the line is
// never read as a request.
std::string roffline(std::string_view text);

// The manual page kestrelbox-cli(1), in the man macros.
std::string climanpage(std::span<const RCommand* const> commands, std::string_view version);

// The bash completion script of kestrelbox-cli.
std::string clicompletion(std::span<const RCommand* const> commands, std::string_view version);

}  // namespace kb::cli
