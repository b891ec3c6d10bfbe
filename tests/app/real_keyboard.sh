#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A whole game with the keyboard alone, through the real program on a real X
# server: Alt+N for New Game, the arrow keys to a cell, Space to uncover, F to
# flag. A first run steps on a mine and reads the mines off the lost board;
# a second run, on the same board (a frozen calendar clock), flags them all,
# wins, types the name into the name box and finds it in bomb.ini.
binary=$(realpath "$1")
source "$(dirname "$0")/xvfb.sh"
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

# Run 1: uncovers the cells in order with Space until one turns red.
start_game
first_caption=$caption
mines=${caption//[^0-9]/}
for index in $(seq 0 99); do
    focus_cell "$index"
    xdotool key space
    wait_until 10 cell_uncovered "$index" || fail "Space did not uncover cell $index"
    [[ $(cell_colour "$index") == "#FF0000" ]] && break
done
close_message_box
import -window "$window" "$work/lost.png"
convert "$work/lost.png" -depth 8 txt:- >"$work/lost.txt"
mine_cells=()
for index in $(seq 0 99); do
    x=$(( index / 10 * 20 + 5 )) y=$(( top + index % 10 * 20 + 5 ))
    grep -q "^$x,$y: .*#FF0000" "$work/lost.txt" && mine_cells+=("$index")
done
(( ${#mine_cells[@]} == mines )) || fail "found ${#mine_cells[@]} red cells for $mines mines"
choose_exit "$window"
expect_exit_0

# Run 2: the same board, every mine flagged with F.
start_game
[[ $caption == "$first_caption" ]] || fail "this run laid another board: '$caption'"
for index in "${mine_cells[@]}"; do
    focus_cell "$index"
    xdotool key f
done
close_message_box
name_box=$(wait_for_window '^排行榜$' 10) || fail "no name box came up"
xdotool windowfocus --sync "$name_box"
xdotool type --delay 20 Keyboard
xdotool key Return
named() { grep -q $'^a=Keyboard\r$' bomb.ini; }
wait_until 10 named || fail "the name is not in bomb.ini: $(od -An -c bomb.ini | head)"
choose_exit "$window"
expect_exit_0
echo "PASS: lost with Space, then flagged ${#mine_cells[@]} mines with F and won; the name reached bomb.ini"
