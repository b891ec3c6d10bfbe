#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# At a scale of 1.5 under GNOME Shell on Wayland (a fractional scale, as
# mutter's scale-monitor-framebuffer gives it), Qt draws the window in the
# screen's own pixels, as it does from 6.5 on: each cell is 30 pixels, a
# bevel and a face of whole pixels, with no colour blended between them, on
# the shell's screenshot, which is in the screen's pixels. Before Qt 6.5, Qt
# draws at 2 and the shell shrinks the picture: the test tells what a player
# sees and reports itself skipped.
#   real_gnome_scale.sh PROGRAM [SCREENSHOTS]
binary=$(realpath "$1")
screenshots=${2:-}
here=$(dirname "$(realpath "$0")")
source "$here/desktop.sh"
source "$here/gnome_shell.sh"

# mutter offers a fractional scale where it divides the monitor into whole
# logical pixels: 1920 x 1080 at 1.5 is 1280 x 720.
start_gnome_shell --monitor 1920x1080
gsettings set org.gnome.mutter experimental-features "['scale-monitor-framebuffer']"
/usr/bin/python3 - <<'EOT' || fail "the monitor's scale cannot be set to 1.5"
from gi.repository import Gio, GLib
bus = Gio.bus_get_sync(Gio.BusType.SESSION)
def call(method, arguments=None):
    return bus.call_sync("org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig",
                         "org.gnome.Mutter.DisplayConfig", method, arguments, None, 0, 10000, None)
serial, monitors, _, _ = call("GetCurrentState").unpack()
(connector, *_), modes, _ = monitors[0]
mode = next(mode for mode in modes if mode[6].get("is-current"))
if not any(abs(scale - 1.5) < 0.01 for scale in mode[5]):
    raise SystemExit("1.5 is not among the monitor's scales: %s" % mode[5])
# Method 1: for this session alone.
call("ApplyMonitorsConfig", GLib.Variant("(uua(iiduba(ssa{sv}))a{sv})",
                                         (serial, 1, [(0, 0, 1.5, 0, True, [(connector, mode[0], {})])], {})))
EOT
scaled() { [[ $(shell_eval 'String(global.display.get_monitor_scale(0))') == 1.5 ]]; }
wait_until 10 scaled || fail "the monitor's scale is $(shell_eval 'String(global.display.get_monitor_scale(0))')"

mkdir -p "$work/play"
cd "$work/play"
# Under the sanitizers no leak check: Qt's Wayland platform leaves objects of
# its own at exit (as in on_wayland.sh).
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$binary" >"$work/game.log" 2>&1 &
game=$!
shell_eval "global.pelmoraMain = () => global.display.list_all_windows().find(window => window.get_pid() === $game); ''" >/dev/null
shown() { [[ $(shell_eval 'String(global.pelmoraMain() !== undefined)') == true ]]; }
wait_until 30 shown || fail "no window of the game: $(tail -n 20 "$work/gnome-shell.log")"

# The window draws a moment after it shows: two screenshots alike.
shot=$work/scale.png
settled() {
    shell_screenshot "$shot" || return 1
    [[ -s $work/previous.png && $(differing_pixels "$work/previous.png" "$shot") == 0 ]] && return 0
    cp "$shot" "$work/previous.png"
    return 1
}
wait_until 20 settled || fail "the screen did not settle"
[[ -n $screenshots ]] && cp "$shot" "$screenshots/gnome-scale-1.5.png"

# The grid lies at the bottom left of the window's frame, inside a border
# of a few pixels (Qt draws the frame): its top left corner is looked for
# about there, in the screen's pixels.
read -r x y width height < <(shell_eval 'const r = global.pelmoraMain().get_frame_rect(); [r.x, r.y, r.width, r.height].join(" ")')
left=$(( x * 3 / 2 - 4 )) top=$(( (y + height) * 3 / 2 - 300 - 24 ))
verdict=$(/usr/bin/python3 "$here/crisp_grid.py" "$shot" "$left" "$top" 28 28 30 2>&1) && crisp=yes || crisp=no
qt=$("$PELMORA_FACTS" qt-version) || fail "no facts of the program"
if [[ $qt == 6.[0-4].* ]]; then
    echo "skipped: Qt $qt draws at 2 and the shell shrinks it: $verdict"
    exit 77
fi
[[ $crisp == yes ]] || fail "at scale 1.5: $verdict"
echo "PASS: at scale 1.5 under GNOME Shell the grid is 30-pixel cells of whole pixels, from ($verdict) on the screen"
