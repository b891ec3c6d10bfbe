#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A whole game with the keyboard alone, through the real program on a real X
# server: Alt+N for New Game, the arrow keys to a cell, Space to uncover, F to
# flag. A first run steps on a mine and reads the mines off the lost board;
# a second run, on the same board (a frozen calendar clock), flags them all,
# wins, types the name into the name box and finds it in bomb.ini.
binary=$(realpath "$1")
source "$(dirname "$0")/desktop.sh"
source "$(dirname "$0")/frozen_game.sh"
start_xvfb

# Moves the keyboard's focus to a cell: Ctrl+Home to the top left, then right
# to its column and down to its row.
focus_cell() {
    local keys=(ctrl+Home)
    for (( c = 0; c < $1 / 10; ++c )); do keys+=(Right); done
    for (( r = 0; r < $1 % 10; ++r )); do keys+=(Down); done
    xdotool key --delay 10 "${keys[@]}"
}

uncover_with_space() {
    focus_cell "$1"
    xdotool key space
}
flag_with_f() {
    focus_cell "$1"
    xdotool key f
}

lose_and_find_the_mines uncover_with_space
win_up_to_the_name_box flag_with_f
xdotool type --delay 20 Keyboard
xdotool key Return
named() { grep -q $'^a=Keyboard\r$' bomb.ini; }
wait_until 10 named || fail "the name is not in bomb.ini: $(od -An -c bomb.ini | head)"
choose_exit "$window"
expect_exit_0
echo "PASS: lost with Space, then flagged ${#mine_cells[@]} mines with F and won; the name reached bomb.ini"
