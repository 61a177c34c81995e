#!/usr/bin/env bash
# The manual pages render without a warning (groff and man-db, 80 columns), man-db's whatis
# parser reads their NAME line, and the installed form beside them in MAN1 is the page gzip'ed
# without name or time stamp. The checks must also catch a planted fault.
# Usage: manpages-test.sh MAN1 PAGE...
set -uo pipefail
man1=$1
shift
work=$(mktemp -d "${TMPDIR:-/tmp}/kb-manpages.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

# Prints what is wrong with the page; nothing for a good one.
problems() {
  local page=$1 out
  out=$(groff -man -ww -z "$page" 2>&1) || echo "groff failed"
  [[ -z $out ]] || echo "groff: $out"
  out=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || echo "man failed"
  [[ -z $out ]] || echo "man: $out"
  out=$(lexgrog "$page" 2>&1)
  [[ $out == *": \""*" - "*'"' ]] || echo "lexgrog: $out"
}

# Prints what is wrong with the compressed form of the page.
gzipproblems() {
  local page=$1 gz=$2 header
  [[ -f $gz ]] || { echo "missing: $gz"; return; }
  cmp -s <(gzip -dc "$gz") "$page" || echo "$gz is not the page compressed"
  # RFC 1952: byte 3 the flags (0x08: a file name follows), bytes 4-7 the time stamp.
  header=$(od -An -tx1 -N8 "$gz" | tr -d ' \n')
  [[ ${header:6:2} == 00 ]] || echo "$gz holds a file name (flags ${header:6:2})"
  [[ ${header:8:8} == 00000000 ]] || echo "$gz holds a time stamp"
}

for page in "$@"; do
  found=$(problems "$page")
  found+=$(gzipproblems "$page" "$man1/$(basename "$page").gz")
  if [[ -n $found ]]; then
    echo "FAIL $page:"$'\n'"$found"
    ((failures++))
  else
    echo "ok   $page"
  fi
done

# The checks themselves: a request roff does not know, a line too long to break, a NAME line
# whatis cannot read, a compressed page with a time stamp.
printf '.TH BAD 1\n.SH NAME\nbad \\- planted\n.SH DESCRIPTION\n.unknownrequest\n' >"$work/request.1"
printf '.TH BAD 1\n.SH NAME\nbad \\- planted\n.SH DESCRIPTION\n%s\n' "$(printf 'x%.0s' {1..120})" \
  >"$work/long.1"
printf '.TH BAD 1\n.SH NAME\nbad planted without dash\n' >"$work/name.1"
printf '.TH GOOD 1\n.SH NAME\ngood \\- planted\n' >"$work/stamp.1"
gzip -9 -c <"$work/stamp.1" >"$work/stamp.1.gz" # no name, a time stamp
for planted in request long name; do
  if [[ -z $(problems "$work/$planted.1") ]]; then
    echo "FAIL the check passes a planted fault: $planted"
    ((failures++))
  fi
done
if [[ -z $(gzipproblems "$work/stamp.1" "$work/stamp.1.gz") ]]; then
  echo "FAIL the check passes a compressed page with a time stamp"
  ((failures++))
fi
exit $((failures > 0))
