# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests of the real program: a desktop of the test's own. A
# fresh directory, every process it starts stopped and waited for at the
# end, and what a desktop brings: an X server (Xvfb, or Xorg with a
# configuration of the test's), openbox, a session bus and the accessibility
# bus, a frozen calendar clock (faketime) for the game, and helpers to find
# and drive windows.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/expected.sh"

work=$(mktemp -d)
game=""
xvfb=""
helpers=()  # processes of the test's own session, stopped at the end
groups=()   # process groups of its own (a helper with what it starts)
sessions=() # sessions of its own (a helper with all it starts, also in groups of their own)
# Ends a process (or, as -PGID, a process group) the test started: asked
# first, then killed if it is still there after five seconds; waited for in
# either case.
stop() {
    kill -TERM -- "$1" 2>/dev/null || return 0
    for _ in $(seq 100); do kill -0 -- "$1" 2>/dev/null || return 0; sleep 0.05; done
    kill -KILL -- "$1" 2>/dev/null || return 0
    for _ in $(seq 100); do kill -0 -- "$1" 2>/dev/null || return 0; sleep 0.05; done
}
# Ends every process of a session the test started (setsid), as stop does.
stop_session() {
    pkill -TERM -s "$1" 2>/dev/null || return 0
    for _ in $(seq 100); do pgrep -s "$1" >/dev/null || return 0; sleep 0.05; done
    pkill -KILL -s "$1" 2>/dev/null || return 0
    for _ in $(seq 100); do pgrep -s "$1" >/dev/null || return 0; sleep 0.05; done
}
cleanup() {
    [[ $(type -t before_cleanup) == function ]] && before_cleanup
    # Each is waited for: an X server still going down would remove the
    # socket of the next test's server on the same display.
    local process
    for process in $game "${helpers[@]}"; do stop "$process"; done
    for process in "${groups[@]}"; do stop "-$process"; done
    local i
    for (( i = ${#sessions[@]} - 1; i >= 0; i-- )); do stop_session "${sessions[i]}"; done
    [[ -n $xvfb ]] && stop "$xvfb"
    for process in "${frozen_ids[@]}"; do
        rm -f "/dev/shm/faketime_shm_$process" "/dev/shm/sem.faketime_sem_$process"
    done
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    [[ -s $work/game.log ]] && { echo "--- the game's output:"; tail -n 20 "$work/game.log"; } >&2
    exit 1
}

# Waits up to SECONDS for a command to succeed: wait_until SECONDS COMMAND...
# Fails when it never does.
wait_until() {
    local seconds=$1
    shift
    local deadline=$(( $(date +%s%N) + seconds * 1000000000 ))
    until "$@"; do
        (( $(date +%s%N) < deadline )) || return 1
        sleep 0.05
    done
}

# How many windows of the program are mapped (the main window, its boxes
# and an open menu, which is a window of its own).
mapped_windows() {
    { xdotool search --onlyvisible --class pelmora 2>/dev/null || true; } | wc -l
}
more_windows_than() { (( $(mapped_windows) > $1 )); }
no_window_named() { ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }

# Starts an X server (the command, its output to the file LOG) on a display
# of its own and points DISPLAY at it: start_x_server LOG COMMAND...
# The number is drawn at random from a wide range, and drawn again while the
# server finds it taken. Left to choose (-displayfd alone), a server takes
# the lowest free number, which a test running beside this one may have
# just given up while its server, still going down, takes that display's
# socket with it.
start_x_server() {
    local log=$1
    shift
    for _ in $(seq 20); do
        "$@" ":$(( 1000 + RANDOM % 30000 ))" -displayfd 3 3>"$work/display" >"$log" 2>&1 &
        xvfb=$!
        started() { [[ -s $work/display ]] || ! kill -0 "$xvfb" 2>/dev/null; }
        wait_until 20 started || break
        [[ -s $work/display ]] && break
        wait "$xvfb" || true
        xvfb=""
    done
    [[ -s $work/display ]] || fail "the X server did not start: $(tail -n 20 "$log")"
    export DISPLAY=:$(head -n1 "$work/display")
    x_answers() { xdotool getdisplaygeometry >/dev/null 2>&1; }
    wait_until 10 x_answers || fail "the X server does not answer on $DISPLAY: $(tail -n 20 "$log")"
}

# Starts Xvfb on a display of its own; the screen is 1024 x 768 unless given
# as WIDTHxHEIGHT. With -noreset: by default the server resets whenever its
# last client goes, and a program connecting meanwhile finds no display.
start_xvfb() {
    start_x_server "$work/xvfb.log" Xvfb -screen 0 "${1:-1024x768}x24" -nolisten tcp -noreset
    unset QT_QPA_PLATFORM
    mkdir -p "$work/play"
    cd "$work/play"
}

# Starts openbox (its default settings and theme) and waits until it manages
# windows. It names itself the window manager on the root window before it
# has read its theme and taken the windows already there, and a window
# mapped in that time is never managed: it stays unmapped. The command that
# openbox runs once it has started (--startup) marks the moment.
start_openbox() {
    local ready=$work/openbox-ready
    # openbox splits the command as a shell would: the path in single quotes.
    openbox --sm-disable --startup "touch '${ready//\'/\'\\\'\'}'" >"$work/openbox.log" 2>&1 &
    helpers+=($!)
    wait_until 20 test -e "$ready" || fail "openbox did not start: $(cat "$work/openbox.log")"
}

# A home folder and a D-Bus session bus of the test's own.
start_session_bus() {
    export HOME=$work/home
    mkdir -p "$HOME"
    eval "$(dbus-launch --sh-syntax)"
    helpers+=("$DBUS_SESSION_BUS_PID")
}

# What a compositor of the test's own starts in: no X display, a runtime
# folder and a home of the test's own, and a session bus in a session of its
# own, so that whatever the bus starts (the accessibility bus, an input
# method) ends with it.
start_compositor_session() {
    unset DISPLAY
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    export HOME=$work/home
    mkdir -p "$HOME"
    setsid dbus-daemon --session --nofork --address="unix:path=$work/session-bus" >"$work/session-bus.log" 2>&1 &
    sessions+=($!)
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/session-bus
    session_bus() { [[ -S $work/session-bus ]]; }
    wait_until 10 session_bus || fail "the session bus did not start: $(cat "$work/session-bus.log")"
}

# Installs the game from a build folder (cmake --install) into a folder of
# the test's own, $root, as its package lays it out under /usr.
install_game() {
    root=$work/root
    DESTDIR=$root cmake --install "$1" --prefix /usr >"$work/install.log" 2>&1 \
        || fail "the game does not install: $(cat "$work/install.log")"
}

# The accessibility bus on the session bus, and Qt's bridge to it always on.
start_accessibility_bus() {
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/launcher.log" 2>&1 &
    helpers+=($!)
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# The first visible window whose name matches the pattern, waiting for it
# (and through a moment when the X server takes no new client).
wait_for_window() {
    local deadline=$(( $(date +%s) + ${2:-60} )) found
    while (( $(date +%s) < deadline )); do
        found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
        [[ -n $found ]] && { echo "$found"; return 0; }
        sleep 0.05
    done
    return 1
}

# Starts a program in the background with its calendar clock frozen at
# $frozen, its output in game.log, and sets game: libfaketime preloaded, as
# the faketime wrapper does, without the wrapper, which leaves its shared
# memory behind in /dev/shm when it is ended. The library keeps some of its
# own there, named by the process's id, which the process removes as it
# exits, and the test once it has ended the process (frozen_ids).
frozen_ids=()
start_frozen() {
    local library
    library=$(compgen -G '/usr/lib/*/faketime/libfaketime.so.1' | head -n1)
    [[ -n $library ]] || fail "libfaketime is not installed"
    env LD_PRELOAD="$library" FAKETIME="$frozen" "$@" >"$work/game.log" 2>&1 &
    game=$!
    frozen_ids+=("$game")
}

# Starts the program ($binary; NAME=VALUE arguments are its environment) and
# waits for its window, focused: sets game and window.
start_program() {
    env "$@" "$binary" >"$work/game.log" 2>&1 &
    game=$!
    window=$(wait_for_window "$PELMORA_CAPTION_NAME") || fail "no window: $(cat "$work/game.log")"
    xdotool windowfocus --sync "$window"
}

# A box of the program's, other than its main window, whose name matches the
# pattern: waits until it is drawn.
wait_for_box() {
    local box=""
    for _ in $(seq 200); do
        box=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -vx "$window" | head -n1 || true)
        [[ -n $box ]] && break
        sleep 0.05
    done
    [[ -n $box ]] || fail "no box named $1"
    wait_until_drawn "$box"
    echo "$box"
}

# After the key that quits the game: its window goes within ten seconds (the
# command GONE, with its arguments, says when it has), and the process ends
# within a minute of that: the program gives its own end ten seconds, a
# loaded machine more.
#   expect_quit GONE [ARGUMENT...]
expect_quit() {
    wait_until 10 "$@" || fail "the window did not close at Ctrl+Q; $(cat "$work/game.log" 2>/dev/null)"
    quit_ended() { ! kill -0 "$game" 2>/dev/null; }
    wait_until 60 quit_ended \
        || fail "the window closed at Ctrl+Q, and the game did not end in a minute: $(cat "$work/game.log" 2>/dev/null)"
}

# Waits for the game to end and checks that it exited 0.
expect_exit_0() {
    timeout 10 tail --pid="$game" -f /dev/null || fail "the program did not end"
    local status=0
    wait "$game" || status=$?
    game=""
    (( status == 0 )) || fail "exit code $status: $(cat "$work/game.log")"
}

# Opens the program menu of a window with Alt+F and waits until it shows.
# A box the test has just answered may still be on the screen: the menu is
# counted once the window is the program's only one. Alt+F goes once more
# if the menu has not shown after ten seconds: on a loaded machine a key
# sent just as a window takes the focus can go nowhere.
open_program_menu() {
    wait_until 10 only_window || fail "a box of the program's is still open: $(mapped_windows) windows"
    xdotool windowfocus --sync "$1"
    xdotool key alt+f
    wait_until 10 more_windows_than 1 && return 0
    xdotool windowfocus --sync "$1"
    xdotool key alt+f
    wait_until 10 more_windows_than 1 || fail "the program menu did not open"
}
only_window() { (( $(mapped_windows) == 1 )); }

# Chooses About from the program menu of a window.
choose_about() {
    open_program_menu "$1"
    xdotool key i
}

# Chooses Exit from the program menu of a window.
choose_exit() {
    open_program_menu "$1"
    xdotool key e
}

# Runs an action on a window and waits until the window shows its effect: it
# looks otherwise than before, then the same in two screenshots in a row.
redraw_after() {
    local window=$1
    shift
    local before="$work/redraw-before.rgb" now="$work/redraw-now.rgb"
    import -window "$window" "$before" 2>/dev/null || true
    "$@"
    for _ in $(seq 100); do
        sleep 0.05
        import -window "$window" "$now" 2>/dev/null || true
        [[ -s $now ]] && ! cmp -s "$before" "$now" && break
    done
    wait_until_drawn "$window"
}

# How many pixels differ between two pictures of the same size, by any
# amount in any colour. Counted from the pictures' difference, not by
# compare's AE: ImageMagick 7 (Debian testing) prints AE as a weighted sum
# with its fraction after it ("32457.2 (0.0413)" where 75776 pixels
# differ, "0 (0)" where two differ by one step), ImageMagick 6 as the count.
# Pictures missing or of other sizes print why, which is no number.
differing_pixels() {
    local sizes
    sizes=$(identify -format '%wx%h\n' "$1" "$2" 2>&1) || { echo "no pictures: $sizes"; return 1; }
    [[ $(sort -u <<<"$sizes" | wc -l) == 1 ]] || { echo "pictures of other sizes: ${sizes//$'\n'/ }"; return 1; }
    convert "$1" "$2" -alpha off -compose difference -composite -colorspace gray -threshold 0 \
        -format '%[fx:round(mean*w*h)]\n' info: 2>/dev/null
}

# Waits until a window looks the same in two screenshots a moment apart, so
# that what a test captures or checks has been drawn.
wait_until_drawn() {
    local previous="$work/drawn-previous.rgb" current="$work/drawn-current.rgb"
    import -window "$1" "$previous" 2>/dev/null || true
    for _ in $(seq 40); do
        sleep 0.1
        import -window "$1" "$current" 2>/dev/null || true
        [[ -s $current ]] && cmp -s "$previous" "$current" && return 0
        mv "$current" "$previous"
    done
    fail "window $1 did not settle"
}

# The caption once a game has started, "Pelmora(數量:N)".
wait_for_caption() {
    local caption=""
    for _ in $(seq 200); do
        caption=$(xdotool getwindowname "$1")
        [[ $caption =~ $PELMORA_GAME_CAPTION ]] && break
        sleep 0.05
    done
    [[ $caption =~ $PELMORA_GAME_CAPTION ]] || fail "caption after New Game: '$caption'"
    echo "$caption"
}
