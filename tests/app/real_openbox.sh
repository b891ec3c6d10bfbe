#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The title bar shows the caption whole under a stacking window manager from
# Debian (openbox, its default theme): after New Game the caption, which
# carries the mine count, stands in the title bar to the pixel as openbox
# draws it in a window widened for it; so does each box's title, and the box
# stands centred on the screen. Screenshots
# of the title bars stay in the screenshots folder.
#   real_openbox.sh PROGRAM SCREENSHOTS
binary=$(realpath "$1")
shots=$(realpath "$2")
checker=$(dirname "$(realpath "$0")")/title_bar.py
source "$(dirname "$0")/desktop.sh"
start_xvfb
start_openbox

# Writes the title bar of a window (the frame's part above it) to a PPM file.
title_bar() {
    local window=$1 out=$2 x y width top
    x=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $4}')
    y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $4}')
    width=$(xwininfo -id "$window" | awk '/Width:/ {print $2}')
    top=$(xprop -id "$window" _NET_FRAME_EXTENTS | awk -F', ' '{print $3}')
    (( top > 4 )) || fail "window $window has no title bar"
    import -window root "$work/screen.png"
    convert "$work/screen.png" -crop "${width}x$(( top - 2 ))+$x+$(( y - top + 1 ))" +repage "$out"
    convert "$out" "$shots/${out##*/}.png" 2>/dev/null || true
}
widen() {
    xdotool windowsize --sync "$1" 800 "$(xwininfo -id "$1" | awk '/Height:/ {print $2}')"
    wait_until_drawn "$1"
}
start() {
    start_program
    xdotool windowactivate --sync "$window"
    wait_until_drawn "$window"
}

start
xdotool key alt+n
caption=$(wait_for_caption "$window")
wait_until_drawn "$window"
title_bar "$window" "$work/openbox-caption.ppm"
widen "$window"
title_bar "$window" "$work/openbox-caption-wide.ppm"
python3 "$checker" whole "$work/openbox-caption.ppm" "$work/openbox-caption-wide.ppm" \
    || fail "openbox cuts the caption '$caption'"
choose_exit "$window"
expect_exit_0

# The boxes are captioned "Pelmora", as the window is before New Game.
start
widen "$window"
title_bar "$window" "$work/openbox-pelmora-wide.ppm"
choose_about "$window"
about=$(wait_for_box "$PELMORA_CAPTION_NAME")
title_bar "$about" "$work/openbox-about.ppm"
# The box stands centred on the screen, as the program places it (not on the
# window, which the widening moved off the centre).
x=$(xwininfo -id "$about" | awk '/Absolute upper-left X/ {print $4}')
y=$(xwininfo -id "$about" | awk '/Absolute upper-left Y/ {print $4}')
width=$(xwininfo -id "$about" | awk '/Width:/ {print $2}')
height=$(xwininfo -id "$about" | awk '/Height:/ {print $2}')
middle_x=$(( x + width / 2 )) middle_y=$(( y + height / 2 ))
(( middle_x >= 510 && middle_x <= 514 && middle_y >= 382 && middle_y <= 386 )) \
    || fail "the About box is centred at $middle_x,$middle_y, not on the screen's centre"
python3 "$checker" whole "$work/openbox-about.ppm" "$work/openbox-pelmora-wide.ppm" \
    || fail "openbox cuts the About box's title"
echo "PASS: openbox shows the caption '$caption' and the About box's title whole"
