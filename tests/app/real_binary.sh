#!/usr/bin/env bash
# The real program on a real X server: started in an empty directory, it maps
# a window named "Pelmora" centred on the screen, writes the default bomb.ini,
# takes Alt+N (the mine count shows in the caption) and exits 0 when Exit is
# chosen from its menu.
set -euo pipefail
binary=$(realpath "$1")
screenshot=${2:-}

work=$(mktemp -d)
cleanup() {
    [[ -n ${game:-} ]] && kill "$game" 2>/dev/null || true
    [[ -n ${xvfb:-} ]] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Xvfb picks a free display and writes its number.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$(head -n1 "$work/display")
unset QT_QPA_PLATFORM

mkdir "$work/play"
cd "$work/play"
"$binary" >"$work/game.log" 2>&1 &
game=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Pelmora$' | head -n1) \
    || fail "no window named Pelmora was mapped"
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
caption=""
for _ in $(seq 50); do
    caption=$(xdotool getwindowname "$window")
    [[ $caption =~ ^Pelmora\(數量:([1-9]|10)\)$ ]] && break
    sleep 0.1
done
[[ $caption =~ ^Pelmora\(數量:([1-9]|10)\)$ ]] || fail "caption after Alt+N: '$caption'"

if [[ -n $screenshot ]] && command -v import >/dev/null; then
    import -window root "$screenshot" || true
fi

xdotool key alt+f
sleep 0.3
xdotool key e
status=0
timeout 10 tail --pid="$game" -f /dev/null || fail "the program did not end after Exit"
wait "$game" || status=$?
game=""
(( status == 0 )) || fail "exit code $status: $(cat "$work/game.log")"
echo "PASS: window mapped and centred, caption '$caption', exit code 0"
