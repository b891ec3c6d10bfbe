#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game runs on Wayland as on X11: Weston as the compositor (weston.sh),
# Qt's Wayland platform in the program, and Weston's screenshooter to see that
# the window is drawn.
binary=$(realpath "$1")
shots=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
source "$(dirname "$0")/desktop.sh"
source "$(dirname "$0")/weston.sh"
# No X display: Qt takes Wayland alone, and nothing can start a D-Bus session
# bus through X that would outlive the test. The test's own session bus and
# accessibility bus instead.
unset DISPLAY
start_session_bus
start_accessibility_bus

start_weston

# A screenshot from Weston into a file; false while Weston cannot give one.
shoot() {
    (cd "$work" && rm -f wayland-screenshot-*.png && timeout 10 weston-screenshooter >/dev/null 2>&1) \
        && mv "$work"/wayland-screenshot-*.png "$1"
}
# Whether the screen has settled: a screenshot alike to the one before it
# (kept in the file given). Each call takes one screenshot.
settled() {
    local previous=$1 current=$work/settling.png
    shoot "$current" || return 1
    if [[ -f $previous && $(differing_pixels "$previous" "$current") == 0 ]]; then
        return 0
    fi
    mv "$current" "$previous"
    return 1
}
# The desktop is drawn once it has settled showing more than one colour
# (Weston starts black, then draws its background).
desktop_drawn() {
    settled "$work/desktop.png" && (( $(convert "$work/desktop.png" -format %k info:) > 1 ))
}
wait_until 20 desktop_drawn || fail "Weston did not draw its desktop"

mkdir "$work/play"
cd "$work/play"
QT_QPA_PLATFORM=wayland "$binary" >"$work/game.log" 2>&1 &
game=$!
# The window shows once the screen changes by more than its grid.
grid_side=$(( $("$PELMORA_FACTS" cell-size) * $("$PELMORA_FACTS" board-side) )) || fail "no facts of the program"
changed=0
window_shows() {
    kill -0 "$game" 2>/dev/null || fail "the game ended on Wayland: $(cat "$work/game.log")"
    shoot "$shots/wayland.png" || return 1
    changed=$(differing_pixels "$work/desktop.png" "$shots/wayland.png") || return 1
    (( changed > grid_side * grid_side ))
}
wait_until 30 window_shows || fail "the window does not show: $changed pixels changed"
[[ -f bomb.ini ]] || fail "no bomb.ini"

# After New Game (chosen through AT-SPI: the headless compositor has no
# keyboard), Qt's own decorations show the caption whole: its text, as the
# same decorations draw it in a window far wider than the game's, stands in
# the game's title bar to the pixel (a caption cut short does not).
caption=$("$here/atspi_play.py" new-game 2>"$work/atspi.log") || fail "New Game: $(cat "$work/atspi.log")"
caption_drawn() {
    settled "$shots/wayland-caption.png" \
        && (( $(differing_pixels "$shots/wayland.png" "$shots/wayland-caption.png" || echo 0) > 0 ))
}
rm -f "$shots/wayland-caption.png"
wait_until 20 caption_drawn || fail "the window did not redraw after New Game"
# The window's place, and its top above the grid (the title bar and the menu
# bar; the checker takes the title bar's marks alone, the first band of them
# from the top).
window=$(convert "$work/desktop.png" "$shots/wayland-caption.png" -compose difference -composite -threshold 1% -trim \
    -format '%w %h %X %Y' info:)
read -r width height left top <<<"${window//+/}"
bar=$(( height - grid_side - 3 ))
convert "$shots/wayland-caption.png" -crop "${width}x$bar+$left+$(( top + 3 ))" +repage "$work/title.ppm"
convert "$work/title.ppm" "$shots/wayland-title.png"

# The same caption in a window three times as wide, alone on the desktop.
stop "$game"
game=""
wait_until 20 settled "$work/desktop-again.png" || fail "the desktop did not settle after the game ended"
"$PELMORA_FACTS" window $(( width * 3 )) "$caption" >"$work/wide.log" 2>&1 &
wide=$!
helpers+=("$wide")
wide_shows() {
    kill -0 "$wide" 2>/dev/null || fail "the wide window ended: $(cat "$work/wide.log")"
    settled "$shots/wayland-caption-wide.png" \
        && (( $(differing_pixels "$work/desktop-again.png" "$shots/wayland-caption-wide.png" || echo 0) > 0 ))
}
rm -f "$shots/wayland-caption-wide.png"
wait_until 20 wide_shows || fail "the wide window does not show"
window=$(convert "$work/desktop-again.png" "$shots/wayland-caption-wide.png" -compose difference -composite \
    -threshold 1% -trim -format '%w %h %X %Y' info:)
read -r wide_width _ wide_left wide_top <<<"${window//+/}"
convert "$shots/wayland-caption-wide.png" -crop "${wide_width}x$bar+$wide_left+$(( wide_top + 3 ))" +repage \
    "$work/title-wide.ppm"
convert "$work/title-wide.ppm" "$shots/wayland-title-wide.png"
stop "$wide"
python3 "$here/title_bar.py" whole "$work/title.ppm" "$work/title-wide.ppm" \
    || fail "Weston: the caption \"$caption\" is cut (see $shots/wayland-title.png and wayland-title-wide.png)"
echo "PASS: the game runs under Weston's headless Wayland compositor ($changed pixels drawn, $shots/wayland.png), its caption \"$caption\" whole"
