#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game under KDE Plasma's compositor, KWin, on Wayland, installed (cmake
# --install into a folder of the test's own) and started from its desktop
# entry as a launcher starts it (gio launch), on the platform Qt picks there
# by itself. KWin knows the window for the desktop entry's, which is where
# Plasma's task manager takes its name and icon from, and frames it with its
# own decoration around Qt's whole inside, the caption "Pelmora". A game is
# begun from the keyboard; a box opened by a screen reader's action belongs
# to the window: KWin keeps it above the window while the window is clicked
# (KWin 6), activated and maximised, the box takes the keyboard back where
# KWin grants it, a click behind the box reaches nothing, and Return (or the
# screen reader's OK) closes it. The window closes as KWin's close button
# closes it, and the game ends.
#   real_kwin.sh BUILD_FOLDER
build=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/desktop.sh"
source "$here/kwin.sh"

install_game "$build"
# KWin reads the desktop entry, and the game starts, as under a system
# folder. Under the sanitizers no leak check: Qt's Wayland platform leaves
# objects of its own at exit (as in on_wayland.sh).
export XDG_DATA_DIRS="$root/usr/share:/usr/share" PATH="$root/usr/games:$PATH" \
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# The test's keyboard and pointer are a client of KWin's fake input, which
# KWin keeps for programs that Plasma lists as allowed to use it.
start_kwin KWIN_WAYLAND_NO_PERMISSION_CHECKS=1
input() { /usr/bin/python3 "$here/kwin_input.py" "$@" || fail "KWin's fake input: $*"; }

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

# A game, begun from the keyboard, and where the fifth cell of the fifth row
# lies on the screen: the grid fills the bottom left of Qt's inside.
input alt+n
begun() { [[ $(kwin_eval 'return main().caption;') == "$PELMORA_GAME_CAPTION_START"* ]]; }
wait_until 10 begun || fail "no game began: the caption is '$(kwin_eval 'return main().caption;')'"
cell=$("$PELMORA_FACTS" cell-size) && qt=$("$PELMORA_FACTS" qt-version) || fail "no facts of the program"
read -r client_x client_y _ _ < <(kwin_eval 'return size(main().bufferGeometry);')
cell_x=$(( client_x + 4 * cell + cell / 2 )) cell_y=$(( client_y + client_height - 6 * cell + cell / 2 ))
describe() { /usr/bin/python3 "$here/atspi_play.py" describe 44; }
[[ $(describe) == 未翻開 ]] || fail "the cell is not covered at the start: $(describe)"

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

# A click on the window's cell: the box stays above, and asks for the
# keyboard back, which KWin grants after a click. KWin 5.27's fake input
# moves the pointer, but its clicks reach no window here: KWin 6 alone.
kwin6=$(kwin_eval 'return String(workspace.windowList !== undefined);')
if [[ $kwin6 == true ]]; then
    input "click@$cell_x,$cell_y"
    above || fail "after a click on the window, the box is not above it"
    wait_until 10 box_active || fail "after a click on the window, the keyboard did not go back to the box"
fi
# Activated by KWin alone (as from the task manager), the window gets the
# box's request too. KWin 6 grants it to Qt 6.8; KWin 5.27 leaves Qt 6.4's
# window active, which takes no key, and the box above it.
kwin_eval 'activate(main()); return "";' >/dev/null
if [[ $qt != 6.4.* ]]; then
    wait_until 10 box_active || fail "the window was activated, and the keyboard did not go back to the box"
fi
above || fail "after the window was activated, the box is not above it"
kwin_eval 'main().setMaximize(true, true); return "";' >/dev/null
maximised() { [[ $(kwin_eval 'return String(main().frameGeometry.width);') == 1024 ]]; }
wait_until 10 maximised || fail "the window was not maximised: $(kwin_eval 'return size(main().frameGeometry);')"
above || fail "after the window was maximised, the box is not above it"

# Return answers the box where it has the keyboard; the screen reader's OK
# otherwise.
if [[ $qt != 6.4.* ]]; then
    wait_until 10 box_active || fail "the box does not have the keyboard on the maximised window"
    input return
else
    /usr/bin/python3 "$here/atspi_play.py" box-ok || fail "the box's OK"
fi
wait_until 10 windows_are 1 || fail "the box did not close"
[[ $(describe) == 未翻開 ]] || fail "the click behind the box reached the window: the cell is '$(describe)'"
kwin_eval 'main().closeWindow(); return "";' >/dev/null
wait_until 10 windows_are 0 || fail "KWin's close did not close the window"
started=$(date +%s%N)
gone() { ! kill -0 "$game" 2>/dev/null; }
wait_until 60 gone || fail "the window closed, and the game did not end in a minute"
echo "the game ended $(( ($(date +%s%N) - started) / 1000000 )) ms after its window closed"
game=""
echo "PASS: under KWin on Wayland the window is the desktop entry's, in KWin's frame; its box belongs to it, and a click behind it reaches nothing"
