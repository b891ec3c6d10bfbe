# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced after desktop.sh: GNOME Shell, Debian's default desktop, on Wayland
# with a virtual monitor (1024 x 768 unless told) and no screen, for the test
# alone: its socket in a runtime folder of the test's own, a session bus
# (start_compositor_session, desktop.sh) and a throwaway system bus of its
# own (the shell asks the system bus for logind, accounts and the like, and
# goes on without them). Its unsafe mode opens the shell's Eval, through
# which the test reads the windows as the shell sees them and types and
# clicks with a keyboard and a pointer of the shell's own, and its
# screenshots. Each bus and the shell run in a session of their own, so that
# whatever they start (IBus, the accessibility bus) ends with them.
# With --x11 the shell runs XWayland too, as a player's session does, for the
# programs that need X (IBus's Chewing engine is one); --monitor gives the
# virtual monitor another size.
#   start_gnome_shell [--x11] [--monitor WIDTHxHEIGHT] [NAME=VALUE...]    (the shell's environment besides)
start_gnome_shell() {
    local x11=--no-x11 monitor=1024x768
    if [[ ${1:-} == --x11 ]]; then
        x11=""
        shift
    fi
    if [[ ${1:-} == --monitor ]]; then
        monitor=$2
        shift 2
    fi
    start_compositor_session
    cat >"$work/system-bus.conf" <<EOT
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$work/system-bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOT
    setsid dbus-daemon --config-file="$work/system-bus.conf" --nofork >"$work/system-bus.log" 2>&1 &
    sessions+=($!)
    export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$work/system-bus
    system_bus() { [[ -S $work/system-bus ]]; }
    wait_until 10 system_bus || fail "the system bus did not start: $(cat "$work/system-bus.log")"
    export WAYLAND_DISPLAY=pelmora-test XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME
    gsettings set org.gnome.desktop.interface enable-hot-corners false
    env "$@" setsid gnome-shell --headless --wayland $x11 --virtual-monitor "$monitor" --unsafe-mode \
        --wayland-display "$WAYLAND_DISPLAY" >"$work/gnome-shell.log" 2>&1 &
    sessions+=($!)
    shell_answers() { [[ $(shell_eval '"ok"' 2>/dev/null) == ok ]]; }
    wait_until 60 shell_answers || fail "GNOME Shell did not start: $(tail -n 20 "$work/gnome-shell.log")"
    # The desktop as a player finds it once the overview is closed, without
    # notifications in front of the windows; and a keyboard and a pointer.
    shell_eval '
        Main.messageTray.bannerBlocked = true;
        const Clutter = imports.gi.Clutter;
        const seat = Clutter.get_default_backend().get_default_seat();
        global.pelmoraKeyboard = seat.create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);
        global.pelmoraPointer = seat.create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);
        ""' >/dev/null || fail "the shell's Eval failed: $(tail -n 20 "$work/gnome-shell.log")"
    # The shell opens its overview as the last step of starting up, and is
    # started up once that has opened (closed earlier, it never is).
    overview_closed() {
        [[ $(shell_eval 'const starting = Main.layoutManager._startingUp;
                         if (!starting) Main.overview.hide();
                         String(starting || Main.overview.visible)') == false ]]
    }
    wait_until 60 overview_closed || fail "the overview did not close: $(shell_eval \
        'JSON.stringify([Main.layoutManager._startingUp, Main.overview.visible, Main.overview.animationInProgress])' 2>&1)"
    # The pointer in the middle of the screen, where a session starts it.
    # Mutter 50 now and then starts it in the top left corner instead, and
    # the hot corner's barriers there held its first move to the top edge: a
    # click meant for the window went to the top bar, and the overview and
    # the calendar opened and kept the keyboard. The test's pointer jumps
    # from place to place, as no hand moves one: hot corners are off.
    local middle="$(( ${monitor%x*} / 2 )),$(( ${monitor#*x} / 2 ))"
    shell_eval "imports.gi.Clutter.get_default_backend().get_default_seat().warp_pointer($middle); ''" >/dev/null
    pointer_in_middle() { [[ $(shell_eval 'String(global.get_pointer().slice(0, 2))') == "$middle" ]]; }
    wait_until 10 pointer_in_middle || fail "the pointer is not in the middle of the screen: $(shell_eval 'String(global.get_pointer())')"
}

# Runs JavaScript in the shell and prints its value (a string).
shell_eval() {
    # gdbus reads its arguments as GVariant's text: the code as one string.
    local code=${1//$'\n'/ } answer
    code=${code//\\/\\\\}
    code=${code//\'/\\\'}
    answer=$(gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
        --method org.gnome.Shell.Eval "'$code'") || return 1
    # (true, '"text"'): the value as JSON, in a GVariant string.
    /usr/bin/python3 -c '
import ast, json, sys
text = sys.argv[1]
ok, _, value = text[1:-1].partition(", ")
value = ast.literal_eval(value)
if ok != "true":
    sys.exit("the shell says: " + value)
value = json.loads(value) if value else ""
print(value)' "$answer"
}

# Presses and lets go keys on the shell's keyboard, as Clutter names them
# ("Alt_L f" presses Alt, then F, and lets go of both).
shell_keys() {
    shell_key_state PRESSED "$@"
    shell_key_state RELEASED "$@"
}

# As a person presses keys: each down, 50 ms, each up (a program that opens
# a menu as a key goes down asks the compositor for it with that press, which
# must be the keyboard's last event then).
shell_keys_held() {
    shell_key_state PRESSED "$@"
    sleep 0.05
    shell_key_state RELEASED "$@"
}

# Each key down (PRESSED, in order) or up (RELEASED, in reverse order).
shell_key_state() {
    local state=$1 names
    shift
    names=$(printf '"%s",' "$@")
    shell_eval "
        const Clutter = imports.gi.Clutter, GLib = imports.gi.GLib;
        const keys = [${names%,}].map(name => Clutter['KEY_' + name]);
        if ('$state' === 'RELEASED')
            keys.reverse();
        const now = GLib.get_monotonic_time();
        keys.forEach(key => global.pelmoraKeyboard.notify_keyval(now, key, Clutter.KeyState.$state));
        ''" >/dev/null
}

# Clicks the left button at X Y on the screen.
shell_click() {
    shell_eval "
        const Clutter = imports.gi.Clutter, GLib = imports.gi.GLib;
        const now = GLib.get_monotonic_time();
        global.pelmoraPointer.notify_absolute_motion(now, $1, $2);
        global.pelmoraPointer.notify_button(now, Clutter.BUTTON_PRIMARY, Clutter.ButtonState.PRESSED);
        global.pelmoraPointer.notify_button(now, Clutter.BUTTON_PRIMARY, Clutter.ButtonState.RELEASED);
        ''" >/dev/null
}

# Takes a screenshot of the screen, or of an area of it: shell_screenshot FILE [X Y WIDTH HEIGHT]
shell_screenshot() {
    local file=$1
    shift
    if (( $# == 4 )); then
        gdbus call --session --dest org.gnome.Shell.Screenshot --object-path /org/gnome/Shell/Screenshot \
            --method org.gnome.Shell.Screenshot.ScreenshotArea "$@" false "$file" >/dev/null
    else
        gdbus call --session --dest org.gnome.Shell.Screenshot --object-path /org/gnome/Shell/Screenshot \
            --method org.gnome.Shell.Screenshot.Screenshot false false "$file" >/dev/null
    fi
}
