#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The command line, with no display at all: --help and --version answer on
# standard output and exit 0; anything else would open the window, and
# without a display the program says so in one line and exits 1.
#   command_line.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cd "$work"
# Runs the program with no display but what `with` names (VARIABLE=value).
with=()
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${with[@]}" "$program" "$@" >out 2>err; }

run --help || fail "--help: exit $?: $(cat err)"
grep -q '^Usage: pelmora' out || fail "--help printed: $(cat out)"
grep -q 'bomb.ini' out || fail "--help does not say where bomb.ini is kept"
grep -q 'Ctrl+Q' out || fail "--help does not list the keys"
grep -q 'and A the cells' out || fail "--help does not name the neighbourhood key"
# The board's keys come from the cells' own table, wrapped into the paragraph.
tr '\n' ' ' <out | grep -q 'move, Space or Enter uncovers a cell, F or Ctrl+Space puts or takes away a flag, S tells' \
    || fail "--help does not name the board's keys: $(cat out)"
(( $(awk '{ if (length($0) > longest) longest = length($0) } END { print longest }' out) <= 76 )) \
    || fail "--help has a line longer than 76 characters: $(cat out)"
[[ ! -s err ]] || fail "--help wrote to standard error: $(cat err)"

run --version || fail "--version: exit $?: $(cat err)"
[[ $(cat out) =~ ^pelmora\ [0-9]+\.[0-9]+$ ]] || fail "--version printed: $(cat out)"

for arguments in "" "--bogus"; do
    status=0
    run $arguments || status=$?
    (( status == 1 )) || fail "'$arguments' without a display: exit $status: $(cat err)"
    [[ $(wc -l <err) == 1 ]] || fail "'$arguments' without a display said: $(cat err)"
    grep -q 'no display' err || fail "'$arguments' without a display said: $(cat err)"
done
# A display that is named but cannot be reached is no display either; a
# platform plugin that is not there is another failure, said in Qt's words.
status=0
with=(DISPLAY=:77)
run || status=$?
(( status == 1 )) && grep -q 'no display' err || fail "an unreachable display: exit $status: $(cat err)"
status=0
with=(QT_QPA_PLATFORM=nowhere)
run || status=$?
(( status == 1 )) || fail "a missing platform plugin: exit $status: $(cat err)"
grep -q 'nowhere' err && ! grep -q 'no display' err || fail "a missing platform plugin said: $(cat err)"
[[ ! -e bomb.ini ]] || fail "bomb.ini was made without a window"
echo "PASS: --help, --version, and one line without a display"
