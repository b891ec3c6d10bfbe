#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game under KDE Plasma's compositor, KWin, on Wayland, installed (cmake
# --install into a folder of the test's own) and started from its desktop
# entry as a launcher starts it (gio launch), on the platform Qt picks there
# by itself. KWin knows the window for the desktop entry's, which is where
# Plasma's task manager takes its name and icon from, and frames it with its
# own decoration around Qt's whole inside, the caption "Pelmora". A box
# opened by a screen reader's action belongs to the window: KWin keeps it
# above the window and gives it the keyboard when the window is activated,
# and keeps it above the maximised window. The box's OK closes it, and the
# window closes as KWin's close button closes it.
#   real_kwin.sh BUILD_FOLDER
build=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/desktop.sh"
source "$here/kwin.sh"

root=$work/root
DESTDIR=$root cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 \
    || fail "the game does not install: $(cat "$work/install.log")"
# KWin reads the desktop entry, and the game starts, as under a system
# folder. Under the sanitizers no leak check: Qt's Wayland platform leaves
# objects of its own at exit (as in on_wayland.sh).
export XDG_DATA_DIRS="$root/usr/share:/usr/share" PATH="$root/usr/games:$PATH" \
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
start_kwin

kwin_prelude='
const game = () => windows().filter(w => w.desktopFileName === "org.pelmora.Pelmora" && (w.normalWindow || w.dialog));
const main = () => game().find(w => String(w.internalId) === mainId);
const box = () => game().find(w => w !== main());
const active = () => workspace.activeWindow !== undefined ? workspace.activeWindow : workspace.activeClient;
const activate = w => { if (workspace.activeWindow !== undefined) workspace.activeWindow = w; else workspace.activeClient = w; };
const size = r => [r.x, r.y, r.width, r.height].join(" ");'
windows_are() { [[ $(kwin_eval 'return String(game().length);') == "$1" ]]; }

# In a session of the test's own, which the game started keeps.
setsid gio launch "$root/usr/share/applications/org.pelmora.Pelmora.desktop" >"$work/launch.log" 2>&1 &
sessions+=($!)
wait_until 30 windows_are 1 || fail "no window of the game: $(tail -n 20 "$work/kwin.log")"
kwin_prelude+="
const mainId = \"$(kwin_eval 'return String(game()[0].internalId);')\";"
game=$(kwin_eval 'return String(main().pid);')

# The task manager finds the desktop entry by the name the window gives.
facts=$(kwin_eval 'return [main().desktopFileName, main().caption, main().noBorder].join(" ");')
[[ $facts == "org.pelmora.Pelmora Pelmora false" ]] \
    || fail "KWin has the window as '$facts', not as the desktop entry's, named Pelmora, with KWin's frame"
# KWin's frame lies around the inside Qt draws, and only that: AT-SPI tells
# the inside's size.
read -r inside_width inside_height < <(/usr/bin/python3 "$here/atspi_play.py" frame) \
    || fail "the window's size through AT-SPI"
read -r _ _ client_width client_height < <(kwin_eval 'return size(main().bufferGeometry);')
read -r _ _ frame_width frame_height < <(kwin_eval 'return size(main().frameGeometry);')
(( client_width == inside_width && client_height == inside_height )) \
    || fail "the window's inside is ${client_width}x$client_height, and Qt draws ${inside_width}x$inside_height"
(( frame_height > client_height )) || fail "KWin draws no title bar: the frame is ${frame_width}x$frame_height"

# The box: opened by the screen reader's action, which returns once it has
# closed.
/usr/bin/python3 "$here/atspi_play.py" press-menu 排行榜 >"$work/press.log" 2>&1 &
helpers+=($!)
wait_until 10 windows_are 2 || fail "no box opened: $(cat "$work/press.log")"
[[ $(kwin_eval 'return String(box().transientFor === main());') == true ]] \
    || fail "the box does not belong to the window: it is KWin's $(kwin_eval 'return String(box().transientFor);')"
above() { [[ $(kwin_eval 'return String(box().stackingOrder > main().stackingOrder);') == true ]]; }
box_active() { [[ $(kwin_eval 'return String(active() === box());') == true ]]; }
above || fail "the box is not above the window"

# The box asks for the keyboard back when the window is activated. KWin 6
# grants it to Qt 6.8; KWin 5.27 leaves Qt 6.4's window active, which takes
# no key, and the box above it.
qt=$("$PELMORA_FACTS" qt-version) || fail "no facts of the program"
kwin_eval 'activate(main()); return "";' >/dev/null
if [[ $qt != 6.4.* ]]; then
    wait_until 10 box_active || fail "the window was activated, and the keyboard did not go back to the box"
fi
above || fail "after the window was activated, the box is not above it"
kwin_eval 'main().setMaximize(true, true); return "";' >/dev/null
maximised() { [[ $(kwin_eval 'return String(main().frameGeometry.width);') == 1024 ]]; }
wait_until 10 maximised || fail "the window was not maximised: $(kwin_eval 'return size(main().frameGeometry);')"
above || fail "after the window was maximised, the box is not above it"

/usr/bin/python3 "$here/atspi_play.py" box-ok || fail "the box's OK"
wait_until 10 windows_are 1 || fail "the box's OK did not close it"
kwin_eval 'main().closeWindow(); return "";' >/dev/null
gone() { ! kill -0 "$game" 2>/dev/null; }
wait_until 10 gone || fail "the game did not end when KWin closed its window"
game=""
echo "PASS: under KWin on Wayland the window is the desktop entry's, in KWin's frame, and its box belongs to it"
