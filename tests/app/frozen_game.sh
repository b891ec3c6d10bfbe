# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced after desktop.sh: plays the real program with the calendar clock frozen,
# so every run seeds the generator alike and lays the same first board; the
# monotonic clock stays real, so the game clock ticks. There is no way into the
# program but its window: a first run loses and reads the mines off the lost
# board (pure red cells), later runs can then win the same board.
export FAKETIME_DONT_FAKE_MONOTONIC=1
frozen='2026-03-01 10:00:00'
# A cell's side and the cells in a row, as the program has them.
cell_size=$("$PELMORA_FACTS" cell-size) && board_side=$("$PELMORA_FACTS" board-side) \
    || fail "no facts of the program (PELMORA_FACTS=${PELMORA_FACTS:-})"

# Starts the program, chooses New Game, and learns where the grid is.
start_game() {
    start_frozen "$binary"
    window=$(wait_for_window "$PELMORA_CAPTION_NAME") || fail "no window named Pelmora was mapped"
    xdotool windowfocus --sync "$window"
    xdotool key alt+n
    caption=$(wait_for_caption "$window")
    eval "$(xdotool getwindowgeometry --shell "$window")"
    top=$(( HEIGHT - board_side * cell_size ))  # the grid fills the client area below the menu bar
    wait_until_drawn "$window"
    covered=$(cell_colour 0)
}

# Where in the window a point of the cell with an index is: cell_point INDEX
# OFFSET gives "x y", OFFSET pixels right of and below the cell's corner.
# Cells are numbered down the columns (see CellIndex).
cell_point() {
    echo "$(( $1 / board_side * cell_size + $2 )) $(( top + $1 % board_side * cell_size + $2 ))"
}

# The colour of a cell's face on the screen, as #RRGGBB: a pixel inside the
# focus ring and away from the text.
cell_colour() {
    local x y
    read -r x y < <(cell_point "$1" 5)
    import -window "$window" "$work/cell.png" 2>/dev/null || true
    convert "$work/cell.png" -crop "1x1+$x+$y" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n1
}
cell_uncovered() { [[ $(cell_colour "$1") != "$covered" ]]; }

# Presses a mouse button over the cell with an index.
press_cell() {
    xdotool mousemove --window "$window" $(cell_point "$1" 10) click "$2"
}
# Uncovers a cell, and flags one, with the mouse.
click_cell() { press_cell "$1" 1; }
right_click_cell() { press_cell "$1" 3; }

# A message box is a window named "Pelmora" other than the main window,
# whose caption holds the mine count by now.
close_message_box() {
    local box
    box=$(wait_for_window "$PELMORA_CAPTION_NAME" 10) || fail "no message box came up"
    [[ $box != "$window" ]] || fail "the main window lost its caption"
    xdotool windowfocus --sync "$box"
    xdotool key Return
    wait_until 10 no_window_named "$PELMORA_CAPTION_NAME" || fail "the message box did not close"
}

# Run 1: uncovers cells in order until a mine is hit (a red cell: the loss
# message follows, and a click on the box, which may open over the grid,
# would close it), then reads the mines into mine_cells and the caption into
# first_caption. Uncovers with the function named (click_cell by default).
lose_and_find_the_mines() {
    local uncover=${1:-click_cell}
    start_game
    first_caption=$caption
    local mines=${caption//[^0-9]/}
    for index in $(seq 0 99); do
        "$uncover" "$index"
        wait_until 10 cell_uncovered "$index" || fail "cell $index did not change"
        [[ $(cell_colour "$index") == "#FF0000" ]] && break
    done
    close_message_box
    import -window "$window" "$work/lost.png"
    convert "$work/lost.png" -depth 8 txt:- >"$work/lost.txt"
    mine_cells=()
    for index in $(seq 0 99); do
        local x y
        read -r x y < <(cell_point "$index" 5)
        grep -q "^$x,$y: .*#FF0000" "$work/lost.txt" && mine_cells+=("$index")
    done
    (( ${#mine_cells[@]} == mines )) || fail "found ${#mine_cells[@]} red cells for $mines mines"
    choose_exit "$window"
    expect_exit_0
}

# A later run: the same board, won by flagging every mine with the function
# named (right_click_cell by default); leaves the name box open and its
# window in name_box.
win_up_to_the_name_box() {
    local flag=${1:-right_click_cell}
    start_game
    [[ $caption == "$first_caption" ]] || fail "this run laid another board: '$caption'"
    for index in "${mine_cells[@]}"; do
        "$flag" "$index"
    done
    close_message_box
    name_box=$(wait_for_window '^排行榜$' 10) || fail "no name box came up"
    xdotool windowfocus --sync "$name_box"
}
