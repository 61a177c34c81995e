/*
 * Generates the bash completion script of kestrelbox-cli from the command table. clicompletion
 * writes three bash case functions: the first words together with the tag fields and batch
 * operations, the subcommands of each first word, and each command's operand pattern with its
 * option names, argument patterns and forms. It then appends the fixed engine, which splits the
 * line, follows the options typed so far and offers what the tables allow. Placeholder text from
 * the table becomes patterns through placeholderkind, argumentpattern and optionpattern. A pattern
 * is a set of parts split by ",", ":" or "=", each a "|" list of literals and @kinds.
 */
#include <algorithm>
#include <cctype>
#include <string>

#include "clidoc.h"
#include "organisecommand.h"
#include "tagbatchcommand.h"

namespace kb::cli {

namespace {

// Every placeholder word of the table with what its value is; a new word must be added here
// (the table's test names it).
struct RPlaceholder {
  // Matched exactly against a placeholder word once its trailing digits and dots are removed.
  std::string_view word;
  RValueKind kind;
};
// placeholderkind searches this list in order; a word missing from it gives nullopt, which
// argumentpattern treats as a free value and operandpattern as files.
constexpr RPlaceholder placeholders[] = {
    {"DIR", RValueKind::folders},  {"TARGET", RValueKind::folders},
    {"NEW", RValueKind::folders},  // --map OLD=NEW: NEW is a folder of this system
    {"FILE", RValueKind::files},   {"PATH", RValueKind::files},
    {"IMG", RValueKind::files},    {"INV", RValueKind::files},
    {"LIST", RValueKind::files},   {"FIELD", RValueKind::fields},
    {"F", RValueKind::fields},     {"SRC", RValueKind::fields},
    {"DST", RValueKind::fields},   {"OP", RValueKind::operations},
    {"CMD", RValueKind::commands}, {"COMMAND", RValueKind::commands},
    {"OLD", RValueKind::nothing},  // a folder of the system the list was made on
    {"N", RValueKind::nothing},    {"C", RValueKind::nothing},
    {"T", RValueKind::nothing},    {"A", RValueKind::nothing},
    {"B", RValueKind::nothing},    {"X", RValueKind::nothing},
    {"Y", RValueKind::nothing},    {"G", RValueKind::nothing},
    {"E", RValueKind::nothing},    {"U", RValueKind::nothing},
    {"V", RValueKind::nothing},    {"ID", RValueKind::nothing},
    {"EXT", RValueKind::nothing},  {"NAME", RValueKind::nothing},
    {"TEXT", RValueKind::nothing}, {"WORD", RValueKind::nothing},
    {"TYPE", RValueKind::nothing},
};

// Capitals, digits and underscore continue a placeholder word; a small letter right after one
// turns the word into a literal.
bool upperword(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Always yields at least one part: an empty text gives one empty part, and adjacent separators
// give empty parts, so "a,,b" split at "," gives a, an empty part and b.
std::vector<std::string_view> split(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> parts;
  while (true) {
    const auto end = text.find_first_of(separators);
    parts.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return parts;
    text.remove_prefix(end + 1);
  }
}

// Maps a kind to the @word that _kestrelbox_cli_value in the engine switches on; a free value
// becomes @none, which offers nothing.
std::string kindpattern(RValueKind kind) {
  switch (kind) {
    case RValueKind::files:
      return "@files";
    case RValueKind::folders:
      return "@folders";
    case RValueKind::fields:
      return "@fields";
    case RValueKind::operations:
      return "@operations";
    case RValueKind::commands:
      return "@commands";
    case RValueKind::nothing:
      break;
  }
  return "@none";
}

// "0-5": the numbers of the range; empty for anything else.
std::vector<std::string> numberrange(std::string_view text) {
  // Both ends must be present and only digits and dashes are allowed, so "-5", "5-" and "a-b" are
  // refused.
  const auto dash = text.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == text.size() ||
      !std::all_of(text.begin(), text.end(),
                   [](char c) { return c == '-' || std::isdigit(static_cast<unsigned char>(c)); }))
    return {};
  const int low = std::stoi(std::string(text.substr(0, dash)));
  const int high = std::stoi(std::string(text.substr(dash + 1)));
  std::vector<std::string> numbers;
  // A reversed range such as "5-0" yields nothing and stays a literal; at most 100 numbers are
  // listed.
  for (int k = low; k <= high && numbers.size() < 100; ++k) numbers.push_back(std::to_string(k));
  return numbers;
}

// The completion of one argument: its parts as the placeholder separates them with ",", ":" or
// "=", each a "|" list of literals and @kinds.
std::string argumentpattern(std::string_view placeholder) {
  std::string plain;
  // Brackets of optional parts are dropped, so "F1,F2[,F3,F4]" becomes "F1,F2,F3,F4" and every
  // part can be completed.
  for (const char c : placeholder)
    if (c != '[' && c != ']') plain += c;
  std::string pattern;
  std::size_t at = 0;
  for (const auto segment : split(plain, ",:=")) {
    // at walks through plain to the separator that ended this segment, so the pattern keeps the
    // same ",", ":" or "=" in the same place; "OLD=NEW" gives "@none=@folders".
    at += segment.size();
    std::string alternatives;
    for (const auto alternative : split(segment, "|")) {
      std::string text;
      // An alternative starting with a capital is a placeholder, and an unknown one becomes @none;
      // a range such as "0-2" becomes the literals "0|1|2".
      if (!alternative.empty() && alternative.front() >= 'A' && alternative.front() <= 'Z') {
        text = kindpattern(placeholderkind(alternative).value_or(RValueKind::nothing));
      } else if (const auto numbers = numberrange(alternative); !numbers.empty()) {
        for (const auto& number : numbers) text += (text.empty() ? "" : "|") + number;
      } else {
        text = alternative;
      }
      // A free value next to literals offers the literals alone.
      if (text == "@none" && segment.find('|') != std::string_view::npos) continue;
      alternatives += (alternatives.empty() ? "" : "|") + text;
    }
    // Empty only when every alternative was dropped, as in "N|M"; the segment is still written,
    // because the engine finds a segment by counting the separators before the cursor.
    pattern += alternatives.empty() ? "@none" : alternatives;
    if (at < plain.size()) pattern += plain[at++];
  }
  return pattern;
}

// The patterns of an option's arguments, separated by blanks: one per word of its placeholder.
std::string optionpattern(const ROption& option) {
  std::string pattern;
  // Each blank-separated word is one argument, and the engine takes the option's argument count
  // from the number of patterns: "X Y" gives "@none @none", two arguments, while a flag gives an
  // empty pattern and none.
  for (const auto word : split(option.value, " ")) {
    if (word.empty()) continue;
    pattern += (pattern.empty() ? "" : " ") + argumentpattern(word);
  }
  return pattern;
}

// What the operands are: the kind of the first placeholder ("DIR..." folders, "FILE" files).
std::string operandpattern(const RCommand& command) {
  const auto words = placeholderwords(command.operands);
  if (words.empty()) return "";
  // An unknown first word falls back to files here, whereas in an option value it is a free value;
  // with no operands the pattern is empty and the engine offers options even without a typed dash.
  return kindpattern(placeholderkind(words.front()).value_or(RValueKind::files));
}

// An option's form: "r" given more than once, ">PARENT" only after its parent, "=N" one of the
// N-th group of alternatives, the way the usage line groups them.
std::vector<std::string> optionforms(const RCommand& command) {
  std::vector<std::string> forms(command.options.size());
  int group = 0;
  bool open = false;
  // orelse links an option to the next one: for A and B with orelse followed by C without it, all
  // three get "=1", and the next orelse run opens group 2.
  for (std::size_t k = 0; k < command.options.size(); ++k) {
    const ROption& option = command.options[k];
    std::string& form = forms[k];
    const auto add = [&](const std::string& part) { form += (form.empty() ? "" : " ") + part; };
    if (option.shown == RShown::repeated) add("r");
    if (!option.within.empty()) add(">" + std::string(option.within));
    // Options that belong to another option or are shown among the operands join no group and
    // leave an open group open, so they do not split a run of alternatives.
    if (!option.within.empty() || option.shown == RShown::inoperands) continue;
    if (option.orelse && !open) {
      ++group;
      open = true;
    }
    if (open) add("=" + std::to_string(group));
    if (!option.orelse) open = false;
  }
  return forms;
}

// A word for the script in single quotes.
std::string quoted(std::string_view text) {
  std::string result = "'";
  for (const char c : text) {
    // Inside single quotes only the quote itself needs care: it closes the quotes, adds an escaped
    // quote and reopens them, so it's becomes 'it'\''s'.
    if (c == '\'')
      result += "'\\''";
    else
      result += c;
  }
  return result + "'";
}

std::string words(const std::vector<std::string>& list) {
  std::string text;
  for (const auto& word : list) text += (text.empty() ? "" : " ") + quoted(word);
  return text;
}

// Marks the file for editors and shellcheck; clicompletion appends the banner and the tables after
// it, and the engine last.
constexpr std::string_view head =
    R"(# bash completion for kestrelbox-cli                      -*- shell-script -*-
# shellcheck shell=bash
)";

// The part that reads the command line; the tables follow it.
constexpr std::string_view engine = R"(
# The arguments as the program gets them. Bash splits COMP_WORDS also at the ":" and "=" of
# COMP_WORDBREAKS ("--field title:copy:artist" becomes five words); what stands without a blank
# between in COMP_LINE is glued back. Sets words, cword and cur (the current one up to the cursor,
# as typed, quotes included).
_kestrelbox_cli_words() {
  local line=$COMP_LINE at=0 i word blank start=0 glue=1
  words=()
  cword=0
  cur=
  for ((i = 0; i < ${#COMP_WORDS[@]}; i++)); do
    word=${COMP_WORDS[i]}
    blank=0
    while ((at < ${#line})) && [[ ${line:at:1} == [[:space:]] ]]; do
      ((at++))
      blank=1
    done
    if [[ ${line:at:${#word}} != "$word" ]]; then
      glue=0 # the line is not what the words say: take the words as they are
    fi
    if ((i == 0 || blank || !glue)); then
      words+=("$word")
      start=$at
    else
      words[${#words[@]} - 1]+=$word
    fi
    ((glue)) && ((at += ${#word}))
    if ((i == COMP_CWORD)); then
      cword=$((${#words[@]} - 1))
      cur=${words[cword]}
      if ((glue && COMP_POINT >= start && COMP_POINT - start < ${#cur})); then
        cur=${cur:0:COMP_POINT-start}
      fi
    fi
  done
}

# The text the shell makes of a typed word: quotes and backslashes removed. Sets text.
_kestrelbox_cli_dequote() {
  local in=$1 quote='' c i
  text=
  for ((i = 0; i < ${#in}; i++)); do
    c=${in:i:1}
    if [[ $quote == "'" ]]; then
      if [[ $c == "'" ]]; then quote=''; else text+=$c; fi
    elif [[ $c == "\\" ]]; then
      ((i++))
      if [[ $quote == '"' && ${in:i:1} != [\$\`\"\\] ]]; then text+=$c; fi
      text+=${in:i:1}
    elif [[ $quote == '"' ]]; then
      if [[ $c == '"' ]]; then quote=''; else text+=$c; fi
    elif [[ $c == "'" || $c == '"' ]]; then
      quote=$c
    else
      text+=$c
    fi
  done
}

# Adds to COMPREPLY the words after $1 that start with it.
_kestrelbox_cli_offer() {
  local part=$1 word
  shift
  for word; do
    [[ $word == "$part"* ]] && COMPREPLY+=("$word")
  done
}

# Adds to found the files and folders ($1 files) or the folders ($1 folders) whose path starts
# with $2. A glob on the text as the shell reads it: compgen -f would take away quotes and
# backslashes a second time inside a completion ("Don't Stop.mp3"), but not outside of one.
_kestrelbox_cli_paths() {
  local kind=$1 part=$2 path options=''
  # "~/" stands for the home folder; the completed path names it.
  # shellcheck disable=SC2088
  [[ $part == "~/"* ]] && part=$HOME${part:1}
  # Hidden files only for a name typed with its dot, unless the user's dotglob says otherwise.
  shopt -q nullglob && options+=n
  shopt -q failglob && options+=f
  shopt -s nullglob
  shopt -u failglob
  for path in "$part"*; do
    [[ $kind == folders && ! -d $path ]] && continue
    found+=("$path")
  done
  [[ $options == *n* ]] || shopt -u nullglob
  [[ $options == *f* ]] && shopt -s failglob
  return 0
}

# Completes the current argument as the value PATTERN: parts separated by ",", ":" or "=" (the part
# after the last one is completed, the ones before stay), each a "|" list of literal words and
# of @files, @folders, @fields, @operations, @commands, @none.
_kestrelbox_cli_value() {
  local pattern=$1 text part prefix='' index=0 alternative candidate
  _kestrelbox_cli_dequote "$cur"
  part=$text
  local separators=${pattern//[^,:=]/}
  local -a segments=("$pattern")
  if [[ -n $separators ]]; then
    IFS=',:=' read -ra segments <<<"$pattern"
    part=${text##*["$separators"]}
    prefix=${text:0:${#text}-${#part}}
    local before=${prefix//[^"$separators"]/}
    index=${#before}
  fi
  local -a found=() alternatives=() list=()
  IFS='|' read -ra alternatives <<<"${segments[index]:-@none}"
  for alternative in "${alternatives[@]}"; do
    case $alternative in
    @files | @folders)
      compopt -o filenames 2>/dev/null
      _kestrelbox_cli_paths "${alternative#@}" "$part"
      ;;
    @commands) mapfile -t -O ${#found[@]} found < <(compgen -c -- "$part") ;;
    @fields | @operations)
      _kestrelbox_cli_list "${alternative#@}"
      for candidate in "${list[@]}"; do
        [[ $candidate == "$part"* ]] && found+=("$candidate")
      done
      ;;
    @none) ;;
    *) [[ $alternative == "$part"* ]] && found+=("$alternative") ;;
    esac
  done
  # Readline replaces only what follows the last ":" or "=" of COMP_WORDBREAKS in the word.
  local breaks=${COMP_WORDBREAKS//[^:=]/} kept=''
  [[ -n $breaks ]] && kept=${text%"${text##*["$breaks"]}"}
  for candidate in "${found[@]}"; do
    candidate=$prefix$candidate
    COMPREPLY+=("${candidate#"$kept"}")
  done
}

# Sets n to the number of arguments of option $2 of command $1 (0: a flag or unknown); args to
# their patterns.
_kestrelbox_cli_arguments() {
  local operands k
  local -a names=() patterns=() forms=()
  args=()
  n=0
  _kestrelbox_cli_table "$1" || return 0
  for ((k = 0; k < ${#names[@]}; k++)); do
    if [[ ${names[k]} == "$2" ]]; then
      read -ra args <<<"${patterns[k]}"
      n=${#args[@]}
      return 0
    fi
  done
}

_kestrelbox_cli() {
  local -a words=() given=() subs=() args=() list=() names=() patterns=() forms=() open=()
  local cword cur first command='' word i n k sub operands onlypositional=0
  _kestrelbox_cli_words
  COMPREPLY=()
  if ((cword <= 1)); then
    _kestrelbox_cli_list commands
    _kestrelbox_cli_offer "$cur" "${list[@]}" --help --version
    return 0
  fi
  first=${words[1]}
  _kestrelbox_cli_subcommands "$first" || return 0
  ((${#subs[@]})) || command=$first
  for ((i = 2; i < cword; i++)); do
    word=${words[i]}
    if ((!onlypositional)) && [[ $word == -- ]]; then
      onlypositional=1
    elif ((!onlypositional)) && [[ $word == -?* ]]; then
      # Before the subcommand the options of the whole group count, as the program reads them.
      n=0
      if [[ -n $command ]]; then
        _kestrelbox_cli_arguments "$command" "$word"
      else
        for sub in "${subs[@]}"; do
          _kestrelbox_cli_arguments "$first $sub" "$word"
          ((n)) && break
        done
      fi
      if ((i + n >= cword)); then
        _kestrelbox_cli_value "${args[cword - i - 1]}"
        return 0
      fi
      given+=("$word")
      ((i += n))
    elif [[ -z $command ]]; then
      command="$first $word"
      _kestrelbox_cli_table "$command" || return 0
    fi
  done
  if [[ -z $command ]]; then
    if [[ $cur == -* ]]; then
      _kestrelbox_cli_offer "$cur" --help
    else
      _kestrelbox_cli_offer "$cur" "${subs[@]}"
    fi
    return 0
  fi
  _kestrelbox_cli_table "$command" || return 0
  if ((!onlypositional)) && [[ $cur == -* || -z $operands ]]; then
    # The options still open: one given is not offered again unless it may be repeated, one of
    # a group of alternatives only while no other of the group is given, one that belongs to
    # another only after that one.
    local form other g
    for ((k = 0; k < ${#names[@]}; k++)); do
      form=" ${forms[k]} "
      if [[ $form != *" r "* && " ${given[*]} " == *" ${names[k]} "* ]]; then continue; fi
      if [[ $form == *" >"* ]]; then
        other=${form#* >}
        other=${other%% *}
        [[ " ${given[*]} " == *" $other "* ]] || continue
      fi
      if [[ $form == *" ="* ]]; then
        g=${form#* =}
        g=${g%% *}
        for ((i = 0; i < ${#names[@]}; i++)); do
          if [[ " ${forms[i]} " == *" =$g "* && " ${given[*]} " == *" ${names[i]} "* ]]; then
            continue 2
          fi
        done
      fi
      open+=("${names[k]}")
    done
    _kestrelbox_cli_offer "$cur" "${open[@]}" --help
    return 0
  fi
  [[ -n $operands ]] && _kestrelbox_cli_value "$operands"
  return 0
}

complete -F _kestrelbox_cli kestrelbox-cli
)";

}  // namespace

std::optional<RValueKind> placeholderkind(std::string_view word) {
  // Strips trailing digits and dots, so "INV1" and "DIR..." are looked up as INV and DIR.
  while (!word.empty() && (word.back() == '.' || (word.back() >= '0' && word.back() <= '9')))
    word.remove_suffix(1);
  for (const auto& known : placeholders)
    if (known.word == word) return known.kind;
  return std::nullopt;
}

std::vector<std::string> placeholderwords(std::string_view placeholder) {
  std::vector<std::string> result;
  std::size_t at = 0;
  while (at < placeholder.size()) {
    // A word starts only at a capital not preceded by a letter or digit, so the capitals inside
    // "aBC" start none.
    const bool starts = placeholder[at] >= 'A' && placeholder[at] <= 'Z' &&
                        (at == 0 || !std::isalnum(static_cast<unsigned char>(placeholder[at - 1])));
    if (!starts) {
      ++at;
      continue;
    }
    // The word runs over capitals, digits and underscores; in "Kestrelbox" a small letter follows
    // and the word is dropped, while in "FILE|auto" FILE is kept and auto never starts a word.
    std::size_t end = at;
    while (end < placeholder.size() && upperword(placeholder[end])) ++end;
    // "Kestrelbox" or "FILE|auto" are no placeholder words; a word with a small letter is a
    // literal.
    if (end == placeholder.size() || !std::islower(static_cast<unsigned char>(placeholder[end])))
      result.emplace_back(placeholder.substr(at, end - at));
    // Continuing from end skips the rest of the word, whether it was kept or dropped.
    at = end;
  }
  return result;
}

std::string clicompletion(std::span<const RCommand* const> commands, std::string_view version) {
  std::string script(head);
  script += "# Written by kb_clidoc from the command table of kestrelbox-cli " +
            std::string(version) + ";\n# change the table (src/apps/cli), not this file.\n";

  // First words in table order without duplicates, so each group appears once in the commands list
  // and in the subcommand case.
  std::vector<std::string> first;
  for (const RCommand* command : commands)
    if (std::find(first.begin(), first.end(), command->word()) == first.end())
      first.emplace_back(command->word());
  std::vector<std::string> fields;
  // Leading blanks of each field are cut; a field of blanks only gives an empty name.
  for (const auto field : split(fieldlist, ",")) {
    const auto start = field.find_first_not_of(' ');
    fields.emplace_back(field.substr(start == std::string_view::npos ? field.size() : start));
  }
  std::vector<std::string> operations;
  for (const auto operation : fieldoperationnames()) operations.emplace_back(operation);
  script +=
      "\n# Sets list to the first words of the commands, the tag fields of the organising "
      "commands\n# or the operations of tag batch --field.\n_kestrelbox_cli_list() {\n"
      "  case $1 in\n";
  // _kestrelbox_cli_list fills the variable list in the caller's scope, which the engine's
  // functions declare local.
  script += "  commands) list=(" + words(first) + ") ;;\n";
  script += "  fields) list=(" + words(fields) + ") ;;\n";
  script += "  operations) list=(" + words(operations) + ") ;;\n";
  script += "  esac\n}\n";

  script +=
      "\n# Sets subs to the subcommands of a first word (none for a command of its own); "
      "1 for no command.\n_kestrelbox_cli_subcommands() {\n  case $1 in\n";
  // Every first word gets a case label; a standalone command gets an empty subs, which the engine
  // takes as a command of its own.
  for (const auto& word : first) {
    std::vector<std::string> subs;
    for (const RCommand* command : commands)
      if (command->word() == word && !command->subword().empty())
        subs.emplace_back(command->subword());
    script += "  " + quoted(word) + ") subs=(" + words(subs) + ") ;;\n";
  }
  // Any other word returns 1, on which the engine stops and offers nothing.
  script += "  *) return 1 ;;\n  esac\n}\n";

  script +=
      "\n# Sets operands, names, patterns (of their arguments) and forms of a command; 1 for "
      "no command.\n_kestrelbox_cli_table() {\n  case $1 in\n";
  // The engine queries this table with the first word alone or with the first word, a blank and
  // the subcommand, so the case labels are the commands' names.
  for (const RCommand* command : commands) {
    std::vector<std::string> names;
    std::vector<std::string> patterns;
    for (const ROption& option : command->options) {
      names.emplace_back(option.name);
      // names, patterns and forms are parallel arrays that the engine indexes with the same k.
      patterns.push_back(optionpattern(option));
    }
    script += "  " + quoted(command->name) + ")\n";
    script += "    operands=" + quoted(operandpattern(*command)) + "\n";
    script += "    names=(" + words(names) + ")\n";
    script += "    patterns=(" + words(patterns) + ")\n";
    // The forms carry the repeat, parent and group marks that the engine uses to decide which
    // options to offer again.
    script += "    forms=(" + words(optionforms(*command)) + ")\n";
    script += "    ;;\n";
  }
  script += "  *) return 1 ;;\n  esac\n}\n";
  // The engine comes after the tables it reads.
  script += engine;
  return script;
}

}  // namespace kb::cli
