#!/usr/bin/env bash
# Drives the bash completion of kestrelbox-cli the way bash does: each command line of the table
# is split into COMP_WORDS as bash splits it (at blanks outside quotes, and a run of the ":" and
# "=" of COMP_WORDBREAKS as a word of its own), COMP_CWORD, COMP_LINE and COMP_POINT are set
# with the cursor at the end, the completion function is called, and COMPREPLY is compared with
# the expected words. The lines run in a fresh folder holding "my file.mp3", "my folder/",
# "other.flac", "Don't Stop.mp3", "back\slash.ogg" and ".hidden/", so file completions are known.
# Usage: completion-test.sh COMPLETION-SCRIPT
set -uo pipefail
script=$1
# shellcheck source=/dev/null
source "$script" || exit 1
declare -F _kestrelbox_cli >/dev/null || {
  echo "no function _kestrelbox_cli in $script"
  exit 1
}
[[ $(complete -p kestrelbox-cli 2>/dev/null) == "complete -F _kestrelbox_cli kestrelbox-cli" ]] || {
  echo "kestrelbox-cli is not bound to _kestrelbox_cli"
  exit 1
}

work=$(mktemp -d "${TMPDIR:-/tmp}/kb-completion.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/my folder" "$work/.hidden"
touch "$work/my file.mp3" "$work/other.flac" "$work/Don't Stop.mp3" "$work/back\\slash.ogg"
cd "$work" || exit 1
HOME=$work
COMP_WORDBREAKS=$' \t\n"\'><=;|&(:'

# compopt works only inside a completion bash started; here it records what was asked for.
compoptions=''
# shellcheck disable=SC2317
compopt() { compoptions+=" $*"; }

# Splits $1 into COMP_WORDS as bash does for the cursor at its end.
splitline() {
  local line=$1 word='' quote='' c i
  COMP_WORDS=()
  for ((i = 0; i < ${#line}; i++)); do
    c=${line:i:1}
    if [[ -n $quote ]]; then
      word+=$c
      [[ $c == "$quote" ]] && quote=''
      continue
    fi
    case $c in
    "\\")
      word+=$c${line:i+1:1}
      ((i++))
      ;;
    \' | \")
      quote=$c
      word+=$c
      ;;
    ' ')
      [[ -n $word ]] && COMP_WORDS+=("$word")
      word=''
      ;;
    : | =)
      if [[ $COMP_WORDBREAKS != *"$c"* ]]; then
        word+=$c
        continue
      fi
      if [[ -n $word && $word == *[^:=]* ]]; then
        COMP_WORDS+=("$word")
        word=''
      fi
      word+=$c
      ;;
    *)
      if [[ -n $word && $word != *[^:=]* ]]; then
        COMP_WORDS+=("$word")
        word=''
      fi
      word+=$c
      ;;
    esac
  done
  if [[ -n $word ]]; then
    COMP_WORDS+=("$word")
  else
    COMP_WORDS+=("")
  fi
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$line
  COMP_POINT=${#line}
}

# The completion of a command line: the words of COMPREPLY, sorted, joined by "|".
complete_line() {
  splitline "kestrelbox-cli $1"
  COMPREPLY=()
  compoptions=''
  local previous=''
  ((COMP_CWORD > 0)) && previous=${COMP_WORDS[COMP_CWORD - 1]}
  _kestrelbox_cli kestrelbox-cli "${COMP_WORDS[COMP_CWORD]}" "$previous"
  local IFS='|'
  local -a sorted=()
  if ((${#COMPREPLY[@]})); then
    mapfile -t sorted < <(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort)
  fi
  echo "${sorted[*]}"
}

fields='album|artist|comment|genre|title|track|year'
# The command line after "kestrelbox-cli" (the cursor at its end), and the expected completion.
# Decided: an option already given is not offered again, unless it may be given more than once;
# of a group of alternatives ("--dry-run | --yes") none once one is given; an option that goes
# with another ("--pipe" with "--decoder-cmd") only after that one.
cases=(
  '' '--help|--version|apply-log|autoselect|convert|dupes|fingerprint|info|rename|scan|sort|sync|tag|undo'
  'du' 'dupes'
  '--v' '--version'
  'dupes ' 'content|exact|similar'
  'dupes ex' 'exact'
  'dupes -' '--help'
  'dupes --threads 4 ex' 'exact'
  'dupes --threads ' ''
  'dupes exact --mo' '--mode'
  'dupes exact --mode ' 'full|notags|size'
  'dupes exact --mode n' 'notags'
  'dupes exact --' '--all-types|--help|--json|--mode|--threads'
  'dupes exact --json --' '--all-types|--help|--mode|--threads'
  'dupes exact --threads 4 --' '--all-types|--help|--json|--mode'
  'dupes exact ' 'my folder'
  'dupes similar --ignore live --ig' '--ignore'
  'dupes content --p' '--preset-ffmpeg'
  'dupes content --decoder-cmd x --p' '--pipe'
  'dupes content --preset-ffmpeg --decoder-c' ''
  'sort tags --by ' "$fields"
  'sort tags --by al' 'album'
  'sort tags --by title --and a' 'album|artist'
  'sort tags --y' '--yes'
  'sort tags --dry-run --y' ''
  'sort tags --into my' 'my folder'
  'sort names --sep - --s' '--sep|--single|--spaced'
  'rename from-tags --fields title,ar' 'title,artist'
  'rename from-tags --fields ' "$fields"
  'rename from-tags --fields title,artist,y' 'title,artist,year'
  'rename from-tags --fields a,b,c,d,' ''
  'rename scheme --target ' 'album|artist|comment|name|title'
  'rename scheme --target name --te' ''
  'rename scheme --replace-char ' 'every|first|last'
  'rename scheme --replace-char every ' ''
  'rename scheme --replace-char every A ' ''
  'rename scheme --replace-char every A -' ''
  'rename scheme --replace-char every A B --replace-char-c' '--replace-char-case'
  'rename scheme --replace-char-c' ''
  'rename scheme --replace-text a:b ' ''
  'rename scheme --unbracket all ' 'anywhere|front'
  'rename scheme --case e' 'every-word'
  'rename scheme --add front ' ''
  'tag ' 'batch|from-names|kill|set'
  'tag set other.flac --rating ' '0|1|2|3|4|5'
  'tag set --cover ' "Don't Stop.mp3|back\\slash.ogg|my file.mp3|my folder|other.flac"
  'tag from-names --cover ' "Don't Stop.mp3|auto|back\\slash.ogg|my file.mp3|my folder|other.flac"
  'tag from-names --cover a' 'auto'
  'tag from-names --split none,t' 'none,title|none,track'
  'tag batch --field ti' 'title'
  'tag batch --field title:' 'copy|delete|move|swap'
  'tag batch --field title:co' 'copy'
  'tag batch --field title:copy:ar' 'artist'
  'tag batch --field title:copy:artist --dr' '--dry-run'
  'tag batch --v1-to-adv --ad' ''
  'info --json my\ fi' 'my file.mp3'
  "info --json 'my f" 'my file.mp3|my folder'
  'info --json "my fo' 'my folder'
  'info --json ot' 'other.flac'
  "info --json Don\\'t" "Don't Stop.mp3"
  "info --json \"Don't S" "Don't Stop.mp3"
  "info --json back\\\\" "back\\slash.ogg"
  'info --json .h' '.hidden'
  'info --json ~/my' "$work/my file.mp3|$work/my folder"
  "info --json $work/my\\ f" "$work/my file.mp3|$work/my folder"
  'apply-log ' '--delete|--help|--move|--trust-size|--yes'
  'apply-log --move my' 'my folder'
  'apply-log --move x --' '--help|--keep-structure|--trust-size|--yes'
  'apply-log --delete --' '--help|--trash|--trust-size|--yes'
  'sync missing a.Bestand --direction ' '1|2'
  'sync missing a.Bestand --e' '--empty'
  'sync copy list --to my' 'my folder'
  'sync copy list --map /old=my' 'my folder'
  'sync copy list --map /old=x --select a --select b --' '--dry-run|--help|--json|--keep-structure|--level|--map|--select|--to'
  'undo --run 3 --' '--dry-run|--help|--json|--list|--yes'
  'scan -- -' ''
  'scan -- m' 'my folder'
  'info --json -- o' 'other.flac'
  'frobnicate ' ''
  'frobnicate --' ''
  'dupes frobnicate --' ''
  '--version ' ''
  '--help ' ''
)

failures=0
for ((k = 0; k < ${#cases[@]}; k += 2)); do
  line=${cases[k]}
  expected=${cases[k + 1]}
  got=$(complete_line "$line")
  if [[ $got == "$expected" ]]; then
    echo "ok   kestrelbox-cli $line"
  else
    echo "FAIL kestrelbox-cli $line"$'\n'"     expected: $expected"$'\n'"     got:      $got"
    ((failures++))
  fi
done

# Without ":" in COMP_WORDBREAKS (as some users set it) bash leaves "title:co" one word, and
# the whole word is completed.
COMP_WORDBREAKS=${COMP_WORDBREAKS//:/}
for pair in 'tag batch --field title:co|title:copy' 'tag batch --field title:copy:ar|title:copy:artist' \
  'rename scheme --replace-text a:b |'; do
  line=${pair%|*}
  expected=${pair##*|}
  got=$(complete_line "$line")
  if [[ $got != "$expected" ]]; then
    echo "FAIL kestrelbox-cli $line (no \":\" in COMP_WORDBREAKS): expected '$expected', got '$got'"
    ((failures++))
  fi
done
COMP_WORDBREAKS=$' \t\n"\'><=;|&(:'

# File names are handed to readline as file names (it quotes the blank and marks folders), and
# values that are no file names are not.
for line in 'info --json my\ fi' 'dupes exact my' 'sort tags --by t' 'dupes exact --mode '; do
  complete_line "$line" >/dev/null
  case $line in
  info* | 'dupes exact my') want=' -o filenames' ;;
  *) want='' ;;
  esac
  if [[ $compoptions != "$want" ]]; then
    echo "FAIL kestrelbox-cli $line: compopt '$compoptions', expected '$want'"
    ((failures++))
  fi
done

echo "$((${#cases[@]} / 2)) lines of the table and the checks after it: $failures failed"
exit $((failures > 0))
