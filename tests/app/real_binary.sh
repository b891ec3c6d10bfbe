#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on a real X server: started in an empty directory, it maps
# a window named "Pelmora" centred on the screen, writes the default bomb.ini,
# takes Alt+N (the mine count shows in the caption) and exits 0 when Exit is
# chosen from its menu.
binary=$(realpath "$1")
screenshot=${2:-}
source "$(dirname "$0")/desktop.sh"
start_xvfb

"$binary" >"$work/game.log" 2>&1 &
game=$!
window=$(wait_for_window "$PELMORA_CAPTION_NAME") || fail "no window named Pelmora was mapped"
eval "$(xdotool getwindowgeometry --shell "$window")"
expected_x=$(( (1024 - WIDTH) / 2 ))
expected_y=$(( (768 - HEIGHT) / 2 ))
(( X >= expected_x - 1 && X <= expected_x + 1 && Y >= expected_y - 1 && Y <= expected_y + 1 )) \
    || fail "window at $X,$Y, size ${WIDTH}x$HEIGHT: not centred"
(( WIDTH >= 200 && HEIGHT >= 200 )) || fail "window ${WIDTH}x$HEIGHT is smaller than the grid"

default_entry=$'a=\xB5\x4C\r\nb=600\r\n'
printf "[n1]\r\n%s[n2]\r\n%s[n3]\r\n%s[n4]\r\n%s[n5]\r\n%s" "$default_entry" "$default_entry" \
    "$default_entry" "$default_entry" "$default_entry" >"$work/expected.ini"
cmp -s bomb.ini "$work/expected.ini" || fail "bomb.ini is not the default file: $(od -An -c bomb.ini | head)"

xdotool windowfocus --sync "$window"
xdotool key alt+n
caption=$(wait_for_caption "$window")

if [[ -n $screenshot ]] && command -v import >/dev/null; then
    import -window root "$screenshot" || true
fi

choose_exit "$window"
expect_exit_0
echo "PASS: window mapped and centred, caption '$caption', exit code 0"
