#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game on GNOME Shell on Wayland, installed (cmake --install into a
# folder of the test's own, which the shell takes for a system folder) and
# started by the shell from its desktop entry, on the platform Qt picks there
# by itself. The shell knows the window for the desktop entry's, with its
# name and icon. Qt draws the frame, GNOME's own from Qt 6.5 on, and the
# caption reads whole in it. Each box belongs to the window, whether the
# keyboard, the mouse or a screen reader's action opened it: the shell keeps
# it above the window while the window is clicked, activated and maximised,
# the window takes no click meanwhile, the keyboard comes back to the box
# when the window is activated (as from the task bar) or the box clicked,
# and Return closes the box.
#   real_gnome.sh BUILD_FOLDER [SCREENSHOTS]
build=$(realpath "$1")
screenshots=${2:-}
here=$(dirname "$(realpath "$0")")
source "$here/desktop.sh"
source "$here/gnome_shell.sh"

install_game "$build"
# Under the sanitizers no leak check: Qt's Wayland platform leaves objects of
# its own at exit (as in on_wayland.sh).
start_gnome_shell XDG_DATA_DIRS="$root/usr/share:/usr/share" PATH="$root/usr/games:$PATH" \
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# Mutter 49 and later maximise a window whole, without flags, and say
# whether it is with is_maximized().
shell_eval '
    const Meta = imports.gi.Meta;
    global.pelmoraWindows = () => global.display.list_all_windows().filter(window =>
        window.get_wm_class() === "org.pelmora.Pelmora" && !window.is_override_redirect()
        && [Meta.WindowType.NORMAL, Meta.WindowType.DIALOG, Meta.WindowType.MODAL_DIALOG]
            .includes(window.get_window_type()));
    const whole = Meta.MaximizeFlags.BOTH;
    global.pelmoraMaximize = window =>
        window.get_maximized ? window.maximize(whole) : window.maximize();
    global.pelmoraUnmaximize = window =>
        window.get_maximized ? window.unmaximize(whole) : window.unmaximize();
    global.pelmoraMaximized = window =>
        window.get_maximized ? window.get_maximized() !== 0 : window.is_maximized();
    imports.gi.Shell.AppSystem.get_default().lookup_app("org.pelmora.Pelmora.desktop").activate();
    ""' >/dev/null || fail "the shell does not know the desktop entry"
windows() { shell_eval 'String(global.pelmoraWindows().length)'; }
windows_are() { [[ $(windows) == "$1" ]]; }
wait_until 30 windows_are 1 || fail "no window of the game: $(tail -n 20 "$work/gnome-shell.log")"
shell_eval 'global.pelmoraMain = global.pelmoraWindows()[0]; ""' >/dev/null
game=$(shell_eval 'String(global.pelmoraMain.get_pid())')

# The shell shows the desktop entry's name and icon for the window.
app=$(shell_eval '
    const app = imports.gi.Shell.WindowTracker.get_default().get_window_app(global.pelmoraMain);
    [app.get_id(), app.get_name(), app.get_icon().to_string()].join(" ")')
[[ $app == "org.pelmora.Pelmora.desktop Pelmora org.pelmora.Pelmora" ]] \
    || fail "the shell takes the window for '$app', not for the desktop entry's"

# Where the window's inside and a cell lie on the screen: the window's frame
# as the shell has it, around the inside whose size AT-SPI tells (Qt draws
# the frame, as wide at the sides as at the bottom).
read -r inside_width inside_height < <(/usr/bin/python3 "$here/atspi_play.py" frame) \
    || fail "the window's size through AT-SPI"
place() {
    local frame
    frame=$(shell_eval 'const r = global.pelmoraMain.get_frame_rect(); [r.x, r.y, r.width, r.height].join(" ")')
    read -r frame_x frame_y frame_width frame_height <<<"$frame"
    side=$(( (frame_width - inside_width) / 2 ))
    inside_x=$(( frame_x + side ))
    inside_y=$(( frame_y + frame_height - inside_height - side ))
}
place
read -r menu_x menu_y < <(/usr/bin/python3 "$here/atspi_play.py" menu 排行榜) || fail "the menu through AT-SPI"
cell=$("$PELMORA_FACTS" cell-size) && qt=$("$PELMORA_FACTS" qt-version) || fail "no facts of the program"
# The middle of the fifth cell of the fifth row, below the menu bar.
cell_place() {
    cell_x=$(( inside_x + 4 * cell + cell / 2 )) cell_y=$(( inside_y + 2 * menu_y + 4 * cell + cell / 2 ))
}
cell_place
# A screenshot of an area once the window has drawn it: the same in two
# screenshots in a row (a window just made small again draws a moment
# later): settled_shot FILE X Y WIDTH HEIGHT
settled_shot() {
    local file=$1 previous=$work/previous.png
    shift
    shell_screenshot "$previous" "$@"
    for _ in $(seq 50); do
        sleep 0.1
        shell_screenshot "$file" "$@"
        [[ $(differing_pixels "$previous" "$file") == 0 ]] && return 0
        mv "$file" "$previous"
    done
    fail "the window did not settle"
}
settled_cell_shot() { settled_shot "$1" "$cell_x" "$cell_y" 10 10; }

shell_eval 'global.pelmoraMain.activate(global.get_current_time()); ""' >/dev/null
main_focused() { [[ $(shell_eval 'String(global.display.focus_window === global.pelmoraMain)') == true ]]; }
wait_until 10 main_focused || fail "the window does not take the focus"
shell_keys Alt_L n
wait_for_caption() { [[ $(shell_eval 'global.pelmoraMain.get_title()') =~ $PELMORA_GAME_CAPTION ]]; }
wait_until 10 wait_for_caption || fail "no game began: the caption is '$(shell_eval 'global.pelmoraMain.get_title()')'"

# The frame is Qt's (the shell draws none): from Qt 6.5 on, the one it draws
# for GNOME (Adwaita's), with round top corners, where the desktop shows
# through (Qt's other frame is square). The caption stands in it whole, as
# it does in the maximised window's title bar. The title bars are taken
# without their ends, for those corners.
title_bar_shot() {
    place
    settled_shot "$work/bar.png" $(( frame_x + 16 )) "$frame_y" $(( frame_width - 32 )) $(( inside_y - frame_y ))
    convert "$work/bar.png" "$1"
    [[ -n $screenshots ]] && cp "$work/bar.png" "$screenshots/gnome-$(basename "$1" .ppm).png"
    return 0
}
title_bar_shot "$work/title.ppm"
shell_screenshot "$work/top.png" "$frame_x" "$frame_y" "$frame_width" 4
corners=$(convert "$work/top.png" \
    -format "%[pixel:p{2,2}] %[pixel:p{$(( frame_width - 3 )),2}] %[pixel:p{$(( frame_width / 2 )),3}]" info:)
read -r round _ < <(/usr/bin/python3 -c '
import re, sys
left, right, bar = ([float(value) for value in re.findall(r"[0-9.]+", pixel)[:3]] for pixel in sys.argv[1:4])
apart = lambda a, b: sum(abs(x - y) for x, y in zip(a, b)) > 100
print("round" if apart(left, bar) and apart(right, bar) else "square")' $corners)
if [[ $(printf '%s\n' 6.5 "$qt" | sort -V | head -n 1) == 6.5 && $round != round ]]; then
    fail "the frame's top corners are square (corners and title bar: $corners): Qt did not draw GNOME's frame"
fi
shell_eval 'global.pelmoraMaximize(global.pelmoraMain); ""' >/dev/null
maximised() { [[ $(shell_eval 'String(global.pelmoraMaximized(global.pelmoraMain))') == true ]]; }
wait_until 10 maximised || fail "the window was not maximised"
title_bar_shot "$work/title-wide.ppm"
/usr/bin/python3 "$here/title_bar.py" whole "$work/title.ppm" "$work/title-wide.ppm" \
    || fail "the caption is cut in the title bar"
shell_eval 'global.pelmoraUnmaximize(global.pelmoraMain); ""' >/dev/null
not_maximised() { [[ $(shell_eval 'String(global.pelmoraMaximized(global.pelmoraMain))') == false ]]; }
wait_until 10 not_maximised || fail "the window was not made small again"
echo "the frame: $round top corners (corners and title bar: $corners), the caption whole in it"
place
cell_place
settled_cell_shot "$work/cell-before.png"

# Opens the Leaderboard box in the way the row says.
open_box() {
    case $1 in
    keyboard)
        shell_keys Alt_L w ;;
    mouse)
        shell_click $(( inside_x + menu_x )) $(( inside_y + menu_y )) ;;
    "a screen reader")
        # Press returns once the box has closed.
        /usr/bin/python3 "$here/atspi_play.py" press-menu 排行榜 >"$work/press.log" 2>&1 &
        helpers+=($!) ;;
    esac
}

for way in keyboard mouse "a screen reader"; do
    open_box "$way"
    wait_until 10 windows_are 2 || fail "$way: no box opened"
    shell_eval 'global.pelmoraBox = global.pelmoraWindows().find(window => window !== global.pelmoraMain); ""' >/dev/null
    [[ $(shell_eval 'String(global.pelmoraBox.get_transient_for() === global.pelmoraMain)') == true ]] \
        || fail "$way: the box does not belong to the window"
    above() {
        [[ $(shell_eval 'const order = global.display.sort_windows_by_stacking([global.pelmoraMain, global.pelmoraBox]);
                          String(order[1] === global.pelmoraBox && global.pelmoraBox.showing_on_its_workspace())') == true ]]
    }
    above || fail "$way: the box is not above the window"

    shell_eval 'global.pelmoraMain.activate(global.get_current_time()); ""' >/dev/null
    box_focused() { [[ $(shell_eval 'String(global.display.focus_window === global.pelmoraBox)') == true ]]; }
    # The box asks for the keyboard back, which GNOME Shell grants to Qt 6.8.
    # With Qt 6.4 it mostly keeps the keyboard on the window, which takes no
    # key, until the box is clicked.
    if [[ $qt != 6.4.* ]]; then
        wait_until 10 box_focused || fail "$way: the window was activated, and the keyboard did not come back to the box"
    fi
    above || fail "$way: after the window was activated, the box is not above it"
    shell_click "$cell_x" "$cell_y"
    above || fail "$way: after a click on the window, the box is not above it"
    # The box takes a click of its own.
    shell_click $(shell_eval 'const r = global.pelmoraBox.get_frame_rect(); [r.x + r.width / 2, r.y + r.height / 2].join(" ")')
    wait_until 10 box_focused || fail "$way: a click on the box did not give it the keyboard"
    shell_eval 'global.pelmoraMaximize(global.pelmoraMain); ""' >/dev/null
    wait_until 10 maximised || fail "$way: the window was not maximised"
    above || fail "$way: after the window was maximised, the box is not above it"
    [[ $way == keyboard && -n $screenshots ]] && shell_screenshot "$screenshots/gnome-box-above-maximised.png"
    wait_until 10 box_focused || fail "$way: once the window was maximised, the keyboard is not on the box"
    # The shell hands the box the keyboard before the game has it: Mutter 49
    # and later (GNOME Shell 50) say so first, and a key pressed at once
    # could reach the window, which takes none while a box is open.
    /usr/bin/python3 "$here/atspi_play.py" box-active >"$work/active.log" 2>&1 \
        || fail "$way: once the window was maximised, the game does not have the box active: $(cat "$work/active.log")"

    shell_keys Return
    wait_until 10 windows_are 1 || fail "$way: Return did not close the box"
    shell_eval 'global.pelmoraUnmaximize(global.pelmoraMain); ""' >/dev/null
    wait_until 10 not_maximised || fail "$way: the window was not made small again"
    wait_until 10 main_focused || fail "$way: the window did not get the focus back"
    place
    cell_place
    settled_cell_shot "$work/cell-after.png"
    if [[ $(differing_pixels "$work/cell-before.png" "$work/cell-after.png") != 0 ]]; then
        [[ -n $screenshots ]] && cp "$work/cell-before.png" "$work/cell-after.png" "$screenshots/"
        fail "$way: the click behind the box reached the window: the cell changed"
    fi
    echo "$way: the box belongs to the window; above it while it was clicked, activated and maximised"
done

shell_keys Control_L q
expect_quit windows_are 0
game=""
echo "PASS: under GNOME Shell on Wayland the window is the desktop entry's ($app), and every box belongs to it"
