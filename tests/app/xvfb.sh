# Sourced by the tests of the real program: an X server of the test's own, a
# fresh directory to play in, and helpers to find and drive windows.
set -euo pipefail

work=$(mktemp -d)
game=""
xvfb=""
cleanup() {
    [[ -n $game ]] && kill "$game" 2>/dev/null || true
    [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Starts Xvfb on a free display (it writes the number it took) and points
# DISPLAY at it; the screen is 1024 x 768 unless given as WIDTHxHEIGHT.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 "${1:-1024x768}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb=$!
    for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
    [[ -s $work/display ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=:$(head -n1 "$work/display")
    unset QT_QPA_PLATFORM
    mkdir -p "$work/play"
    cd "$work/play"
}

# The first visible window whose name matches the pattern, waiting for it.
wait_for_window() {
    timeout "${2:-20}" xdotool search --sync --onlyvisible --name "$1" | head -n1
}

# Waits for the game to end and checks that it exited 0.
expect_exit_0() {
    timeout 10 tail --pid="$game" -f /dev/null || fail "the program did not end"
    local status=0
    wait "$game" || status=$?
    game=""
    (( status == 0 )) || fail "exit code $status: $(cat "$work/game.log")"
}

# Chooses About from the program menu of a window.
choose_about() {
    xdotool windowfocus --sync "$1"
    xdotool key alt+f
    sleep 0.3
    xdotool key i
}

# Chooses Exit from the program menu of a window.
choose_exit() {
    xdotool windowfocus --sync "$1"
    xdotool key alt+f
    sleep 0.3
    xdotool key e
}

# The caption once a game has started, "Pelmora(數量:N)".
wait_for_caption() {
    local caption=""
    for _ in $(seq 50); do
        caption=$(xdotool getwindowname "$1")
        [[ $caption =~ ^Pelmora\(數量:([1-9]|10)\)$ ]] && break
        sleep 0.1
    done
    [[ $caption =~ ^Pelmora\(數量:([1-9]|10)\)$ ]] || fail "caption after New Game: '$caption'"
    echo "$caption"
}
