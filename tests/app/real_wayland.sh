#!/usr/bin/env bash
# The game runs on Wayland as on X11: Weston's headless back end (with its
# software renderer) as the compositor, Qt's Wayland platform in the program,
# and Weston's screenshooter to see that the window is drawn.
binary=$(realpath "$1")
shots=$(realpath "$2")
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
compositor=""
game=""
trap '[[ -n $game ]] && kill $game 2>/dev/null; [[ -n $compositor ]] && kill $compositor 2>/dev/null; rm -rf "$work"' EXIT
set -euo pipefail

export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export WAYLAND_DISPLAY=pelmora-test
weston --backend=headless-backend.so --use-pixman --width=1024 --height=768 --socket="$WAYLAND_DISPLAY" \
    --debug --idle-time=0 >"$work/weston.log" 2>&1 &
compositor=$!
for _ in $(seq 100); do [[ -S $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY ]] && break; sleep 0.1; done
[[ -S $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY ]] || fail "Weston did not start: $(cat "$work/weston.log")"

shoot() {
    (cd "$work" && rm -f wayland-screenshot-*.png && timeout 10 weston-screenshooter >/dev/null 2>&1) \
        || fail "no screenshot from Weston"
    mv "$work"/wayland-screenshot-*.png "$1"
}
sleep 1
shoot "$work/desktop.png"

mkdir "$work/play"
cd "$work/play"
QT_QPA_PLATFORM=wayland "$binary" >"$work/game.log" 2>&1 &
game=$!
sleep 3
kill -0 "$game" 2>/dev/null || fail "the game ended on Wayland: $(cat "$work/game.log")"
[[ -f bomb.ini ]] || fail "no bomb.ini"
shoot "$shots/wayland.png"
changed=$(compare -metric AE "$work/desktop.png" "$shots/wayland.png" null: 2>&1 || true)
(( changed > 40000 )) || fail "the window does not show: $changed pixels changed"
if grep -qiE 'failed|could not|error' "$work/game.log"; then
    fail "the game complained: $(cat "$work/game.log")"
fi
echo "PASS: the game runs under Weston's headless Wayland compositor ($changed pixels drawn, $shots/wayland.png)"
