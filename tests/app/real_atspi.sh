#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A whole game through AT-SPI alone, as a screen reader plays it: the game on
# a real X server with Qt's accessibility bridge on a private session bus and
# accessibility bus; atspi_play.py reads the cells' names and descriptions,
# presses cells and toggles flags through their actions, and closes the boxes.
# Run 1 steps on a mine and learns the mines from the descriptions; run 2, on
# the same board (a frozen calendar clock), loses by a wrong flag; run 3 wins
# and gives a name, which must reach bomb.ini. While the win box and the name
# box are open, every action of a covered cell and of the menu's items fails
# and changes nothing; once they have closed, New Game and a flag work again.
# Then Alt+W opens the leaderboard with no item of the menu bar told as
# focused on the way.
binary=$(realpath "$1")
player=$(dirname "$(realpath "$0")")/atspi_play.py
source "$(dirname "$0")/desktop.sh"
source "$(dirname "$0")/frozen_game.sh"
start_xvfb

start_session_bus
start_accessibility_bus

# Starts the game on the frozen clock and runs the player against it; what
# the player prints goes to $work/played.
play() {
    start_frozen "$binary"
    window=$(wait_for_window "^$PELMORA_CAPTION") || fail "no window"
    xdotool windowfocus --sync "$window"  # as the desktop gives a new window
    timeout 60 /usr/bin/python3 "$player" "$@" >"$work/played"
}

play lose-by-press || fail "run 1"
mines=$(cat "$work/played")
[[ -n $mines ]] || fail "no mines found"
choose_exit "$window"
expect_exit_0
play lose-by-flag "${mines// /,}" || fail "run 2"
choose_exit "$window"
expect_exit_0
play win "${mines// /,}" Reader || fail "run 3"
named() { grep -q $'^a=Reader\r$' bomb.ini; }
wait_until 10 named || fail "the name is not in bomb.ini: $(od -An -c bomb.ini | head)"
# Alt+W, the leaderboard's key: only its box is told as focused.
timeout 60 /usr/bin/python3 "$player" shortcut-news alt+w || fail "the leaderboard by its key"
choose_exit "$window"
expect_exit_0
echo "PASS: through AT-SPI alone: lost on a mine, lost by a wrong flag, won on mines $mines; the name reached bomb.ini; nothing acted behind the boxes"
