#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A whole game through the real program on a real X server: it loses, reads
# the mines off the screen, wins the same board in a second run, types a name
# into the name box and finds it in bomb.ini.
binary=$(realpath "$1")
source "$(dirname "$0")/desktop.sh"
source "$(dirname "$0")/frozen_game.sh"
start_xvfb

lose_and_find_the_mines
win_up_to_the_name_box
xdotool type --delay 20 Tester
xdotool key Return

named() { grep -q $'^a=Tester\r$' bomb.ini; }
wait_until 10 named || fail "the name is not in bomb.ini: $(od -An -c bomb.ini | head)"
seconds=$(sed -n '3p' bomb.ini | tr -d '\r')
[[ $seconds =~ ^b=[0-9]+$ ]] || fail "rank 1 holds no time: '$seconds'"
(( $(grep -c $'^b=600\r$' bomb.ini) == 4 )) || fail "the other ranks changed"
choose_exit "$window"
expect_exit_0
echo "PASS: lost on ${#mine_cells[@]} mines, won the same board in ${seconds#b=} s, the name reached bomb.ini"
