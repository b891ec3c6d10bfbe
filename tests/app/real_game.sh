#!/usr/bin/env bash
# A whole game through the real program on a real X server, with no way into
# the program but its window. The calendar clock is frozen, so both runs seed
# the generator alike and lay the same first board; the monotonic clock stays
# real, so the game clock ticks. Run 1 uncovers cells until it hits a mine and
# reads the mines off the lost board (pure red cells); run 2 flags those mines,
# wins, types a name into the name box and finds it in bomb.ini.
binary=$(realpath "$1")
source "$(dirname "$0")/xvfb.sh"
start_xvfb
export FAKETIME_DONT_FAKE_MONOTONIC=1
frozen='2026-03-01 10:00:00'

start_game() {
    faketime -f "$frozen" "$binary" >"$work/game.log" 2>&1 &
    game=$!
    window=$(wait_for_window '^Pelmora$') || fail "no window named Pelmora was mapped"
    xdotool windowfocus --sync "$window"
    xdotool key alt+n
    caption=$(wait_for_caption "$window")
    eval "$(xdotool getwindowgeometry --shell "$window")"
    top=$(( HEIGHT - 200 ))  # the grid fills the client area below the menu bar
}

# Presses a mouse button over a cell (column, row).
press_cell() {
    xdotool mousemove --window "$window" $(( $1 * 20 + 10 )) $(( top + $2 * 20 + 10 )) click "$3"
}

# A message box is a window named "Pelmora" other than the main window,
# whose caption holds the mine count by now.
close_message_box() {
    local box
    box=$(wait_for_window '^Pelmora$' 10) || fail "no message box came up"
    [[ $box != "$window" ]] || fail "the main window lost its caption"
    xdotool windowfocus --sync "$box"
    xdotool key Return
    sleep 0.3
}

# Run 1: lose, and read where the mines are.
start_game
first_caption=$caption
mines=${caption//[^0-9]/}
# Uncovers cells in order until the loss message comes up (a click on the box,
# which may open over the grid, would close it).
for index in $(seq 0 99); do
    press_cell $(( index / 10 )) $(( index % 10 )) 1
    sleep 0.05
    xdotool search --onlyvisible --name '^Pelmora$' >/dev/null && break
done
close_message_box
import -window "$window" "$work/lost.png"
convert "$work/lost.png" -depth 8 txt:- >"$work/lost.txt"
mine_cells=()
for index in $(seq 0 99); do
    x=$(( index / 10 * 20 + 3 ))
    y=$(( top + index % 10 * 20 + 3 ))
    grep -q "^$x,$y: .*#FF0000" "$work/lost.txt" && mine_cells+=("$index")
done
(( ${#mine_cells[@]} == mines )) || fail "found ${#mine_cells[@]} red cells for $mines mines"
choose_exit "$window"
expect_exit_0

# Run 2: the same board, won by flagging every mine.
start_game
[[ $caption == "$first_caption" ]] || fail "the second run laid another board: '$caption'"
sleep 1.2  # a tick or so on the game clock
for index in "${mine_cells[@]}"; do
    press_cell $(( index / 10 )) $(( index % 10 )) 3
    sleep 0.05
done
close_message_box
name_box=$(wait_for_window '^排行榜$' 10) || fail "no name box came up"
xdotool windowfocus --sync "$name_box"
xdotool type --delay 20 Tester
xdotool key Return
sleep 0.5

grep -q $'^a=Tester\r$' bomb.ini || fail "the name is not in bomb.ini: $(od -An -c bomb.ini | head)"
seconds=$(sed -n '3p' bomb.ini | tr -d '\r')
[[ $seconds =~ ^b=[0-9]+$ ]] || fail "rank 1 holds no time: '$seconds'"
(( $(grep -c $'^b=600\r$' bomb.ini) == 4 )) || fail "the other ranks changed"
choose_exit "$window"
expect_exit_0
echo "PASS: lost on $mines mines, won the same board in ${seconds#b=} s, the name reached bomb.ini"
