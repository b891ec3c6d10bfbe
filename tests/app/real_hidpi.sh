#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# At a scale factor of 2 on a large screen the window, the grid, the bevels
# and the texts scale together and stay crisp, and the message boxes stay
# centred. Leaves a screenshot for a person to look at.
binary=$(realpath "$1")
shots=$(realpath "$2")
source "$(dirname "$0")/desktop.sh"
start_xvfb 2048x1536

# The window's width at scale 1: the grid's 200 pixels, or more where the
# menu or the caption need it.
start_program
eval "$(xdotool getwindowgeometry --shell "$window")"
single=$WIDTH
(( single >= 200 )) || fail "the window is $single pixels wide at scale 1"
choose_exit "$window"
expect_exit_0

export QT_SCALE_FACTOR=2
start_program
xdotool key alt+n
wait_for_caption "$window" >/dev/null
eval "$(xdotool getwindowgeometry --shell "$window")"
double=$WIDTH
(( double >= 2 * single - 2 && double <= 2 * single + 2 )) || fail "the window is $double pixels wide, not twice $single"
top=$(( HEIGHT - 400 ))
(( top >= 30 )) || fail "no room for a menu bar twice as tall: ${WIDTH}x$HEIGHT"

import -window "$window" "$shots/scale2-window.png"
# A covered cell is 40 x 40 pixels: a 2-pixel bevel around one flat colour,
# three colours in all; a blurred, scaled-up picture would have more.
# Cell 0 has the keyboard focus and its ring: the others show the bare cell.
for cell in 11 55 99; do
    x=$(( cell / 10 * 40 )) y=$(( top + cell % 10 * 40 ))
    colours=$(convert "$shots/scale2-window.png" -crop "40x40+$x+$y" +repage -format %k info:)
    (( colours == 3 )) || fail "cell $cell shows $colours colours, not a crisp bevel and face"
    inner=$(convert "$shots/scale2-window.png" -crop "36x36+$(( x + 2 ))+$(( y + 2 ))" +repage -format %k info:)
    (( inner == 1 )) || fail "cell $cell's face is not one flat colour inside a 2-pixel bevel"
done
# The menu's text is drawn larger: more than a few rows of ink.
ink_rows=$(convert "$shots/scale2-window.png" -crop "400x${top}+0+0" +repage -colorspace gray -threshold 50% \
           -negate -trim -format %h info:)
(( ink_rows >= 20 )) || fail "the menu text is only $ink_rows pixels tall"

choose_about "$window"
box=$(wait_for_window "$PELMORA_CAPTION_NAME" 10) || fail "no About box"
wait_until_drawn "$box"
import -window root "$shots/scale2-screen.png"
eval "$(xdotool getwindowgeometry --shell "$box")"
(( X >= (2048 - WIDTH) / 2 - 2 && X <= (2048 - WIDTH) / 2 + 2 )) || fail "the box is not centred across: $X"
(( Y >= (1536 - HEIGHT) / 2 - 2 && Y <= (1536 - HEIGHT) / 2 + 2 )) || fail "the box is not centred down: $Y"
xdotool windowfocus --sync "$box"
xdotool key Return
choose_exit "$window"
expect_exit_0
echo "PASS: scale 2: a window twice as wide ($double pixels), crisp 40-pixel cells, the box centred (screenshots in $shots)"
