#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>

#include "clidoc.h"
#include "fingerprint/afpmemory.h"
#include "foundation/constants.h"
#include "functions/organise/journal.h"

namespace kb::cli {

namespace {

// Decodes one UTF-8 character at `at` (advancing it); U+FFFD for a broken sequence, so a bad byte
// in a help text shows up on the page instead of breaking the roff input.
char32_t nextcharacter(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char first = byte(at++);
  if (first < 0x80) return first;
  std::size_t more = 0;
  char32_t value = 0;
  if ((first & 0xE0) == 0xC0) {
    more = 1;
    value = first & 0x1F;
  } else if ((first & 0xF0) == 0xE0) {
    more = 2;
    value = first & 0x0F;
  } else if ((first & 0xF8) == 0xF0) {
    more = 3;
    value = first & 0x07;
  } else {
    return 0xFFFD;
  }
  for (std::size_t k = 0; k < more; ++k) {
    if (at >= text.size() || (byte(at) & 0xC0) != 0x80) return 0xFFFD;
    value = (value << 6) | (byte(at++) & 0x3F);
  }
  return value;
}

// The characters of `text` escaped for roff; `minus`: every hyphen is a minus sign (an option
// name or a literal the reader types), else a hyphen stays a hyphen.
std::string escaped(std::string_view text, bool minus) {
  std::string result;
  std::size_t at = 0;
  while (at < text.size()) {
    const char32_t c = nextcharacter(text, at);
    if (c == '\\') {
      result += "\\e";
    } else if (c == '-' && minus) {
      result += "\\-";
    } else if (c >= 0x80) {
      char buffer[16];
      std::snprintf(buffer, sizeof buffer, "\\[u%04X]", static_cast<unsigned>(c));
      result += buffer;
    } else {
      result += static_cast<char>(c);
    }
  }
  return result;
}

// A line never starts with a control character: ". " or "'" there would make it a request.
std::string guarded(std::string line) {
  if (!line.empty() && (line.front() == '.' || line.front() == '\'')) line.insert(0, "\\&");
  return line;
}

bool wordcharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
}

// A word of a usage line: options and literals in bold, placeholders in italics.
std::string usageword(std::string_view word) {
  bool lower = false;
  bool digitsonly = true;
  for (const char c : word) {
    lower = lower || std::islower(static_cast<unsigned char>(c)) != 0;
    digitsonly = digitsonly && std::isdigit(static_cast<unsigned char>(c)) != 0;
  }
  // An upper-case word, or a range such as 0-5, stands for a value.
  const bool literal = word.front() == '-' || lower || digitsonly;
  return (literal ? "\\fB" : "\\fI") + escaped(word, true) + "\\fR";
}

// A usage text ("--mode size|full|notags", "INV1 (INV2 | --empty)") with its fonts. A line is
// not broken between an option and its value.
std::string usagetext(std::string_view text) {
  // \% at the start of each blank-separated part keeps roff from hyphenating it: the reader
  // types it as it stands.
  std::string result = "\\%";
  bool afteroption = false;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = at;
    while (end < text.size() && wordcharacter(text[end])) ++end;
    if (end > at) {
      result += usageword(text.substr(at, end - at));
      afteroption = text[at] == '-';
      at = end;
      continue;
    }
    const bool value =
        at + 1 < text.size() && std::isalnum(static_cast<unsigned char>(text[at + 1]));
    if (text[at] == ' ' && afteroption && value)
      result += "\\~";
    else if (text[at] == ' ')
      result += " \\%";
    else
      result += escaped(text.substr(at, 1), false);
    afteroption = false;
    ++at;
  }
  return result;
}

std::string optionusage(const ROption& option) {
  std::string text = usagetext(option.name);
  if (!option.value.empty()) text += " " + usagetext(option.value);
  return text;
}

// The description of a command: its lines are one paragraph wrapped for the help.
std::string paragraph(std::string_view text) {
  std::string result;
  while (!text.empty()) {
    const auto end = std::min(text.find('\n'), text.size());
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    const auto first = line.find_first_not_of(' ');
    if (first == std::string_view::npos) continue;
    result += roffline(line.substr(first)) + "\n";
  }
  return result;
}

// What the table says of an option besides its help (the help of an option that goes with
// another already names that one).
std::string optionnote(const ROption& option) {
  return option.shown == RShown::repeated ? " (may be given more than once)" : "";
}

std::string usagelinesof(const RCommand& command) {
  return ".SY kestrelbox\\-cli\n" + guarded(usagetext(synopsis(command))) + "\n.YS\n";
}

// The parts written by hand: what holds for every command.
constexpr std::string_view description = R"(.B kestrelbox\-cli
is the command line of Kestrelbox, a manager for collections of music, videos and pictures.
It drives the same engines as the main program
.BR kestrelbox (1)
and never asks a question: duplicate searches (exact copies, similar file information, content
fingerprints), the automatic selection and carrying out its log, media information, tag editing,
sorting files into folders, renaming them by their tags or by a scheme, tags from file names,
whole-tag work, conversion through an external encoder, synchronising two collections, and
taking an organising run back.
.PP
Data goes to standard output; progress and messages go to standard error.
The usage texts are English; the messages of the engines and the texts in the JSON output come
in the language chosen as described under
.BR ENVIRONMENT .
.PP
A search saves its result in the data folder as the main program does, so the program's result
browser,
.B autoselect
and
.B apply\-log
work on it.
.PP
Commands that delete, move or rename the user's files, or rewrite the tags of the files of
whole folders, do so only when given
.BR \-\-yes ;
.B "tag set"
and
.B "tag kill"
change the one file they name.
The organising commands
.RB ( sort ,
.BR rename ,
.BR "tag from\-names" ,
.BR "tag batch" ,
.BR undo )
print with
.B \-\-dry\-run
the operations the run would do, one per line (with
.B \-\-json
one object per line), change nothing and exit with status 0; given neither option they print
the same plan, change nothing and exit with status 2.
A real run writes a journal in the data folder, which
.B undo
takes back, each step only while the disk still shows what the run left.
Commands that only create new files
.RB ( convert ,
.BR "sync copy" )
need no
.BR \-\-yes .
)";

constexpr std::string_view exitstatus = R"(.SH "EXIT STATUS"
.TP
.B 0
Success; also a dry run.
.TP
.B 1
Failure: a file or folder could not be read or written, or some of the work was not done (the
command's description says which).
.TP
.B 2
Wrong usage: an unknown command or option, a missing or wrong value; also a command that would
change the user's files given neither
.B \-\-dry\-run
nor
.BR \-\-yes ,
which prints its plan and changes nothing.
)";

constexpr std::string_view environment = R"(.SH ENVIRONMENT
.TP
.B APPDATA
When set and not empty, the data folder is
.IR \%$APPDATA/Kestrelbox ,
created when missing.
.TP
.B XDG_DATA_HOME
Otherwise the data folder is
.I \%$XDG_DATA_HOME/Kestrelbox
when the variable holds an absolute path, else
.IR \%~/.local/share/Kestrelbox .
.TP
.B ALLUSERSPROFILE
When set to an existing folder,
.I \%$ALLUSERSPROFILE/Anwendungsdaten/Kestrelbox
is taken when the first data folder cannot be written.
.TP
.B XDG_CONFIG_HOME
The language chosen in the menu \[lq]Sprache\[rq] of
.BR kestrelbox (1)
is stored in
.I \%$XDG_CONFIG_HOME/Kestrelbox/sprache.ini
(default
.IR \%~/.config/Kestrelbox/sprache.ini );
.B kestrelbox\-cli
speaks the language stored for
.BR kestrelbox .
.TP
.BR LC_ALL ", " LC_MESSAGES ", " LANG
Without a stored language, the first of these that is set and not empty gives it: English for an
English locale, German for any other (also for
.B C
and
.BR POSIX ).
.TP
.B PATH
.B ffmpeg
for
.B \-\-preset\-ffmpeg
and the decoder and encoder programs of the settings are looked up here.
)";

constexpr std::string_view seealso = R"(.SH "SEE ALSO"
.BR kestrelbox (1),
.BR kestrelbox\-tageditor (1)
)";

std::string files() {
  const auto entry = [](std::string_view name, std::string_view text) {
    return ".TP\n.I \\%" + escaped(name, false) + "\n" + roffline(text) + "\n";
  };
  std::string text = ".SH FILES\n";
  text += ".TP\n.IR \\%$APPDATA/Kestrelbox/ \", \" \\%~/.local/share/Kestrelbox/\n";
  text += roffline(
              "The data folder (see ENVIRONMENT). Its files are written to a temporary file and "
              "renamed into place.") +
          "\n.RS\n";
  text += entry(std::string(konst::produktname) + std::string(konst::settingsext),
                "The settings of the main program, which the commands read: the decoder and "
                "encoder settings, the replacement character for file names, the choice of "
                "Unicode tags.");
  text += entry(konst::dpworkdatei, "The result of the last search.");
  text += entry(konst::dpautowahllog,
                "The selection log: the files autoselect chose, which apply-log deletes or "
                "moves.");
  text += entry(std::string(TAFPmemory::storename) + ".db",
                "The fingerprint store of the search by content (see --no-store).");
  text += entry(std::string(organise::journalordnername) + "/",
                "The journals of the last " + std::to_string(organise::journalebehalten) +
                    " organising runs, which undo reads.");
  text += entry("NAME" + std::string(konst::bestandext), "An inventory written by sync inventory.");
  text +=
      entry("NAME" + std::string(konst::fehlbestandext), "A missing list written by sync missing.");
  text += ".RE\n";
  text += entry("~/.config/Kestrelbox/sprache.ini",
                "The language stored for each program (see XDG_CONFIG_HOME).");
  return text;
}

}  // namespace

std::string roffline(std::string_view text) {
  std::string result;
  std::size_t at = 0;
  // Word by word: a hyphen that starts a word, after any opening bracket or quote, begins an
  // option such as "--ignore", and all hyphens of that word are minus signs.
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(at, end - at);
    const auto start = word.find_first_not_of("([{\"'");
    const bool option = start != std::string_view::npos && word[start] == '-';
    // Options, paths and names such as NAME.Bestand or XDG_DATA_HOME are not hyphenated.
    if (option || word.find_first_of("/_.") < word.size() - 1) result += "\\%";
    result += escaped(word, option);
    if (end < text.size()) result += ' ';
    at = end + 1;
  }
  return guarded(result);
}

std::string climanpage(std::span<const RCommand* const> commands, std::string_view version) {
  std::string page;
  page += ".\\\" Written by kb_clidoc from the command table of kestrelbox-cli; change the table\n";
  page += ".\\\" (src/apps/cli), not this file.\n";
  page +=
      ".TH KESTRELBOX\\-CLI 1 \"\" \"Kestrelbox " + escaped(version, false) + "\" \"Kestrelbox\"\n";
  // No hyphenation: the help texts hold option names, paths and words a reader searches for whole.
  page += ".nr HY 0\n";
  page += ".SH NAME\n";
  page +=
      "kestrelbox\\-cli \\- find duplicates, edit tags, sort, rename, convert and synchronise "
      "media collections from the command line\n";
  page += ".SH SYNOPSIS\n";
  for (const RCommand* command : commands) page += usagelinesof(*command);
  page += ".SY kestrelbox\\-cli\n\\fICOMMAND\\fR \\fB\\-\\-help\\fR\n.YS\n";
  page += ".SY kestrelbox\\-cli\n\\fB\\-\\-help\\fR | \\fB\\-\\-version\\fR\n.YS\n";
  page += ".SH DESCRIPTION\n" + std::string(description);
  page += ".SH COMMANDS\n";
  for (const RCommand* command : commands) {
    page += ".SS \"" + escaped(command->name, true) + "\"\n";
    page += usagelinesof(*command);
    page += ".PP\n" + paragraph(command->description);
    for (const ROption& option : command->options) {
      page += ".TP\n" + guarded(optionusage(option)) + "\n";
      page += roffline(std::string(option.help) + optionnote(option)) + "\n";
    }
    page += ".TP\n\\fB\\-\\-help\\fR\n" + roffline("show the help of this command") + "\n";
  }
  page += ".SH OPTIONS\n";
  page +=
      ".TP\n\\fB\\-\\-help\\fR\nList every command with its description; \\fICOMMAND\\fR "
      "\\fB\\-\\-help\\fR describes the options of one command (of a group such as "
      "\\fBdupes\\fR: of all its subcommands).\n";
  page += ".TP\n\\fB\\-\\-version\\fR\nPrint the program version.\n";
  page += exitstatus;
  page += environment;
  page += files();
  page += seealso;
  return page;
}

}  // namespace kb::cli
