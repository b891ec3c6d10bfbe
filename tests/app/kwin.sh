# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced after desktop.sh: KDE Plasma's compositor, KWin, on Wayland with a
# virtual screen of 1024 x 768, for the test alone: its socket in a runtime
# folder of the test's own, a session bus of its own
# (start_compositor_session, desktop.sh), and KWin in a session of its own.
# The installed kwin_wayland carries a file capability that some machines
# refuse to run; a copy, which has none, runs the same. The test reads and
# moves the windows through KWin's scripting.
# With --inputmethod KWin starts the command as its input method, as Plasma
# does with the one chosen in its settings. With --x11-display its screen is
# a window of 1920 x 1080 on that X display instead, drawn by KWin's software
# painter: the test's own pixels of what KWin shows (KWin's screenshots need
# OpenGL, which a machine without a graphics device lacks); --scale gives
# that screen a scale, as KWin 5 takes it (KWin 6 takes it from its
# settings, kwinoutputconfig.json).
#   start_kwin [--inputmethod COMMAND] [--x11-display DISPLAY [--scale SCALE]] [NAME=VALUE...]
#   (NAME=VALUE: KWin's environment besides)
start_kwin() {
    local method=() screen=(--virtual --width 1024 --height 768)
    if [[ ${1:-} == --inputmethod ]]; then
        method=(--inputmethod "$2")
        shift 2
    fi
    if [[ ${1:-} == --x11-display ]]; then
        screen=(--x11-display "$2" --width 1920 --height 1080)
        shift 2
        if [[ ${1:-} == --scale ]]; then
            # The logical size, which KWin makes a window of SCALE times its size.
            screen=("${screen[@]:0:2}" $(awk -v scale="$2" 'BEGIN { printf "--width %d --height %d", 1920 / scale, 1080 / scale }')
                    --scale "$2")
            shift 2
        fi
        set -- KWIN_COMPOSE=Q "$@"
    fi
    start_compositor_session
    cp /usr/bin/kwin_wayland "$work/kwin_wayland"
    export WAYLAND_DISPLAY=pelmora-test XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE
    # What a script prints reaches KWin's output through this category.
    env QT_LOGGING_RULES="kwin_scripting=true" "$@" setsid "$work/kwin_wayland" "${screen[@]}" \
        --socket "$WAYLAND_DISPLAY" --no-lockscreen --no-global-shortcuts --no-kactivities "${method[@]}" \
        >"$work/kwin.log" 2>&1 &
    sessions+=($!)
    kwin_answers() { [[ $(kwin_eval 'return "ok";' 2>/dev/null) == ok ]]; }
    wait_until 60 kwin_answers || fail "KWin did not start: $(tail -n 20 "$work/kwin.log")"
}

# Runs JavaScript in KWin as the body of a function, and prints the value it
# returns: a string as it is, anything else as JSON. $kwin_prelude comes
# first; windows() lists the windows, in KWin 5 and 6 alike.
kwin_prelude=""
kwin_eval() {
    local name file line=""
    name=pelmora-$(date +%s%N)
    file=$work/$name.js
    cat >"$file" <<EOT
const windows = () => workspace.windowList ? workspace.windowList() : workspace.clientList();
$kwin_prelude
try {
    print("$name=" + JSON.stringify((() => { $1 })()));
} catch (error) {
    print("$name!" + String(error));
}
EOT
    gdbus call --session --dest org.kde.KWin --object-path /Scripting \
        --method org.kde.kwin.Scripting.loadScript "$file" "$name" >/dev/null || return 1
    gdbus call --session --dest org.kde.KWin --object-path /Scripting \
        --method org.kde.kwin.Scripting.start >/dev/null || return 1
    answered() { line=$(grep -a -m1 -E "js: $name[=!]" "$work/kwin.log"); }
    wait_until 10 answered || { echo "KWin's script gave no answer" >&2; return 1; }
    gdbus call --session --dest org.kde.KWin --object-path /Scripting \
        --method org.kde.kwin.Scripting.unloadScript "$name" >/dev/null
    [[ $line == *"js: $name="* ]] || { echo "KWin's script failed: ${line#*js: $name!}" >&2; return 1; }
    /usr/bin/python3 -c '
import json, sys
value = json.loads(sys.argv[1])
print(value if isinstance(value, str) else json.dumps(value))' "${line#*js: $name=}"
}
