#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# At a scale of 1.5 under KWin on Wayland, Qt draws the window in the
# screen's own pixels, as it does from 6.5 on: it takes KWin's fractional
# scale and hands KWin pictures of 1.5 times the window's size, which KWin
# lays on the screen's pixels one for one (Qt's own words to KWin, through
# WAYLAND_DEBUG); and on the screen each cell is 30 pixels, a bevel and a
# face of whole pixels, with no colour blended between them. KWin's screen
# is a window on an X server of the test's own, whose pixels the test reads;
# the scale is set as Plasma's display settings keep it (KWin 6 reads them
# from kwinoutputconfig.json; KWin 5 takes it from its command line here).
# The caption of a game reads whole in KWin's title bar. Before Qt 6.5, Qt
# draws at 2 and KWin shrinks the picture: the test tells what it sees and
# reports itself skipped.
#   real_kwin_scale.sh PROGRAM [SCREENSHOTS]
binary=$(realpath "$1")
screenshots=${2:-}
here=$(dirname "$(realpath "$0")")
source "$here/desktop.sh"
source "$here/kwin.sh"

start_xvfb 1920x1080
x_display=$DISPLAY
export XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_CONFIG_HOME"
cat >"$XDG_CONFIG_HOME/kwinoutputconfig.json" <<'EOT'
[
    {"name": "outputs", "data": [{"connectorName": "X11-0", "scale": 1.5}]},
    {"name": "setups", "data": [
        {"lidClosed": false, "outputs": [{"enabled": true, "outputIndex": 0, "position": {"x": 0, "y": 0}, "priority": 0}]}
    ]}
]
EOT
# The test's keyboard is a client of KWin's fake input, which KWin keeps for
# programs that Plasma lists as allowed to use it.
if [[ $(dpkg-query -W -f '${Version}' kwin-wayland 2>/dev/null) == 4:5.* ]]; then
    start_kwin --x11-display "$x_display" --scale 1.5 KWIN_WAYLAND_NO_PERMISSION_CHECKS=1
else
    start_kwin --x11-display "$x_display" KWIN_WAYLAND_NO_PERMISSION_CHECKS=1
    scale=$(kwin_eval 'return String(workspace.screens[0].devicePixelRatio);')
    [[ $scale == 1.5 ]] || fail "KWin took no scale from kwinoutputconfig.json: the screen's scale is '$scale'"
fi

# Under the sanitizers no leak check: Qt's Wayland platform leaves objects of
# its own at exit (as in on_wayland.sh).
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" WAYLAND_DEBUG=client "$binary" >"$work/game.log" 2>&1 &
game=$!
kwin_prelude="const main = () => windows().find(w => w.pid === $game && w.normalWindow);"
shown() { [[ $(kwin_eval 'return String(main() !== undefined && !main().hidden);') == true ]]; }
wait_until 30 shown || fail "no window of the game: $(tail -n 20 "$work/kwin.log")"

# The window draws a moment after it shows: two screenshots alike.
shot=$work/scale.png
settled() {
    DISPLAY=$x_display import -window root "$shot" 2>/dev/null || return 1
    [[ -s $work/previous.png && $(differing_pixels "$work/previous.png" "$shot") == 0 ]] && return 0
    cp "$shot" "$work/previous.png"
    return 1
}
wait_until 20 settled || fail "the screen did not settle"
[[ -n $screenshots ]] && cp "$shot" "$screenshots/kwin-scale-1.5.png"

# What Qt told KWin: the window's size on the screen, in logical pixels
# (wp_viewport.set_destination), and the size of its pictures
# (wl_shm_pool.create_buffer), in pixels: 1.5 times as large, to a pixel.
pictures=$(/usr/bin/python3 - "$work/game.log" <<'EOT'
import re, sys
text = open(sys.argv[1], errors="replace").read()
sizes = [tuple(map(int, size)) for size in re.findall(r"set_destination\((\d+), (\d+)\)", text)]
buffers = [tuple(map(int, size)) for size in re.findall(r"create_buffer\(new id [^,]+, \d+, (\d+), (\d+),", text)]
if not buffers:
    sys.exit("Qt gave KWin no picture")
picture = max(buffers, key=lambda size: size[0] * size[1])
if not sizes:
    scales = re.findall(r"set_buffer_scale\((\d+)\)", text)
    print("%dx%d pixels at a scale of %s" % (*picture, scales[0] if scales else 1))
    sys.exit(1)
width, height = max(sizes, key=lambda size: size[0] * size[1])
print("%dx%d pixels for %dx%d" % (*picture, width, height))
sys.exit(0 if abs(picture[0] - width * 1.5) < 1 and abs(picture[1] - height * 1.5) < 1 else 1)
EOT
) && whole=yes || whole=no

# The grid lies at the bottom left of Qt's inside, in KWin's frame: its top
# left corner is looked for about there, in the screen's pixels (KWin places
# windows at fractions of a logical pixel).
read -r left top < <(kwin_eval 'const r = main().bufferGeometry;
    return [Math.round(r.x * 1.5) - 4, Math.round((r.y + r.height) * 1.5) - 300 - 24].join(" ");')
verdict=$(/usr/bin/python3 "$here/crisp_grid.py" "$shot" "$left" "$top" 28 28 30 2>&1) && crisp=yes || crisp=no

# KWin's frame, at this scale too: the caption of a game stands whole in its
# title bar, as it does in the maximised window's. The title bars are taken
# without their ends, where the corners are round.
input() { /usr/bin/python3 "$here/kwin_input.py" "$@" || fail "KWin's fake input: $*"; }
input alt+n
begun() { [[ $(kwin_eval 'return main().caption;') == "$PELMORA_GAME_CAPTION_START"* ]]; }
wait_until 10 begun || fail "no game began: the caption is '$(kwin_eval 'return main().caption;')'"
title_bar_shot() {
    local area
    area=$(kwin_eval 'const frame = main().frameGeometry, inside = main().bufferGeometry;
        const x = Math.round(frame.x * 1.5) + 8, y = Math.round(frame.y * 1.5);
        return [Math.round((frame.x + frame.width) * 1.5) - 8 - x, Math.round(inside.y * 1.5) - y, x, y].join(" ");')
    read -r width height x y <<<"$area"
    wait_until 20 settled || fail "the screen did not settle"
    convert "$shot" -crop "${width}x$height+$x+$y" +repage "$1"
}
title_bar_shot "$work/title.ppm"
kwin_eval 'main().setMaximize(true, true); return "";' >/dev/null
maximised() { [[ $(kwin_eval 'return String(Math.round(main().frameGeometry.width));') == 1280 ]]; }
wait_until 10 maximised || fail "the window was not maximised"
title_bar_shot "$work/title-wide.ppm"
[[ -n $screenshots ]] && convert "$work/title.ppm" "$screenshots/kwin-title.png" && convert "$work/title-wide.ppm" "$screenshots/kwin-title-wide.png"
/usr/bin/python3 "$here/title_bar.py" same-span "$work/title.ppm" "$work/title-wide.ppm" \
    || fail "the caption is cut in KWin's title bar"

qt=$("$PELMORA_FACTS" qt-version) || fail "no facts of the program"
if [[ $qt == 6.[0-4].* ]]; then
    echo "skipped: Qt $qt draws at 2 and KWin shrinks it: $pictures (the grid on the screen: $verdict)"
    exit 77
fi
[[ $whole == yes ]] || fail "at scale 1.5 Qt does not draw in the screen's pixels: $pictures"
[[ $crisp == yes ]] || fail "at scale 1.5: $verdict"
echo "PASS: at scale 1.5 under KWin, Qt draws $pictures, and the grid is 30-pixel cells of whole pixels, from ($verdict) on the screen"
