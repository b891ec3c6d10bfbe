# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced after desktop.sh: Weston, the Wayland compositor, on its headless back
# end with its software renderer, for the test alone (its socket in a runtime
# folder of the test's own). No X display: Qt takes Wayland alone.
start_weston() {
    unset DISPLAY
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    export WAYLAND_DISPLAY=pelmora-test
    # No fade at start: the desktop is drawn at once, and stays as drawn. No
    # panel: its clock would change the screen under the test.
    printf '[shell]\nstartup-animation=none\nanimation=none\npanel-position=none\n' >"$work/weston.ini"
    weston --config="$work/weston.ini" --backend=headless-backend.so --use-pixman --width=1024 --height=768 \
        --socket="$WAYLAND_DISPLAY" --debug --idle-time=0 >"$work/weston.log" 2>&1 &
    helpers+=($!)
    wait_until 10 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" || fail "Weston did not start: $(cat "$work/weston.log")"
}
