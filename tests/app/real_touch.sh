#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A game played with a finger on a touchscreen of the X server's: Xorg with
# the dummy video driver and a touchscreen made by the inputtest input driver
# (man inputtestdrv), fed through its socket (touch_feed.py), so that the
# touches reach the game as XInput 2 touch events, as a real touchscreen's
# do; openbox manages the windows. The cells' states are read as a screen
# reader reads them (atspi_play.py). A table of touch sequences with the
# cells' states after each, then a whole game won by touch, up to the name
# box.
#   real_touch.sh PROGRAM
binary=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
# Xorg takes a configuration file of the test's own from root alone.
if (( EUID != 0 )); then
    echo "skipped: Xorg with a touchscreen of the test's own needs root"
    exit 77
fi
source "$here/desktop.sh"
source "$here/frozen_game.sh"
player=$here/atspi_play.py

# Xorg on a display of its own, a 1024 x 768 dummy screen, and the
# touchscreen alone as an input device of its own; xdotool's keys and mouse
# go through the server's XTEST devices.
cat >"$work/xorg.conf" <<CONF
Section "ServerFlags"
    Option "AutoAddDevices" "off"
    Option "AutoEnableDevices" "off"
    Option "AllowEmptyInput" "on"
EndSection
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 64000
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0 - 1000.0
    VertRefresh 5.0 - 200.0
    Modeline "1024x768" 63.50 1024 1072 1176 1328 768 771 775 798 -hsync +vsync
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Modes "1024x768"
    EndSubSection
EndSection
Section "InputDevice"
    Identifier "touchscreen"
    Driver "inputtest"
    Option "SocketPath" "$work/touch.sock"
    Option "DeviceType" "Touch"
    Option "TouchCount" "5"
EndSection
Section "ServerLayout"
    Identifier "layout"
    Screen "screen"
    InputDevice "touchscreen"
EndSection
CONF
mkdir "$work/xorg.conf.d"
# It shares the virtual terminal it finds and never switches to one of its
# own (-sharevts -novtswitch): on a player's desktop the screen stays theirs.
start_x_server "$work/xorg.out" Xorg -config "$work/xorg.conf" -configdir "$work/xorg.conf.d" -noreset -nolisten tcp \
    -sharevts -novtswitch -logfile "$work/xorg.log"
wait_until 10 test -S "$work/touch.sock" || fail "no touchscreen socket: $(grep -i inputtest "$work/xorg.log")"
unset QT_QPA_PLATFORM
mkdir -p "$work/play"
cd "$work/play"
start_openbox
start_session_bus
start_accessibility_bus

# The feeder of touches: it keeps the driver's one connection for the test.
coproc feeder { /usr/bin/python3 "$here/touch_feed.py" "$work/touch.sock" 1024 768 2>"$work/feeder.log"; }
helpers+=("$feeder_PID")
# One touch at a point of the screen: touch begin|update|end ID X Y; returns
# once the X server has handled it.
touch() {
    echo "$*" >&"${feeder[1]}"
    read -r -t 10 _ <&"${feeder[0]}" || fail "the touchscreen took no touch: $(cat "$work/feeder.log")"
}
# One touch on a cell: finger begin|update|end ID CELL [DX], at the cell's
# centre, DX pixels to the right.
finger() {
    local x y
    read -r x y < <(cell_point "$3" $(( cell_size / 2 )))
    touch "$1" "$2" $(( window_x + x + ${4:-0} )) $(( window_y + y ))
}
# Waits until a cell is described as beginning with TEXT: described CELL
# TEXT WHAT; fails with WHAT otherwise.
described() {
    /usr/bin/python3 "$player" wait "$1" "$2" || fail "$3"
}
# Records a row's failure for each cell given that is no longer covered.
unchanged() {
    local cell state
    for cell in "$@"; do
        state=$(/usr/bin/python3 "$player" describe "$cell")
        [[ $state == 未翻開 ]] || failed+=("$row: cell $cell is now '$state'")
    done
}

read -r hold drag < <("$PELMORA_FACTS" touch) || fail "no touch facts (PELMORA_FACTS=${PELMORA_FACTS:-})"
(( cell_size > drag )) || fail "a cell ($cell_size px) is no farther than the drag distance ($drag px)"
mapfile -t boards < <("$PELMORA_FACTS" boards "$(date -u -d "$frozen" +%s)" 2)
(( ${#boards[@]} == 2 )) || fail "no boards from the program"
IFS=, read -r -a second <<<"${boards[1]}"
is_mine() { [[ ",${boards[0]}," == *",$1,"* ]]; }
IFS=, read -r -a around < <("$PELMORA_FACTS" around "$(date -u -d "$frozen" +%s)")
(( ${#around[@]} == 100 )) || fail "no counts of the mines around the cells from the program"
# Cells of the first board next to a mine, which a tap opens alone: one for
# a tap, one for a mouse button held, one for a finger to slide off (to the
# cell on its right), one for a second finger, one to flag.
numbers=()
for index in $(seq 0 99); do
    is_mine "$index" || (( around[index] == 0 )) || numbers+=("$index")
done
(( ${#numbers[@]} >= 5 )) || fail "the first board has too few cells next to a mine"
tapped=${numbers[0]} clicked=${numbers[1]} slid=${numbers[2]} second_finger=${numbers[3]} flagged=${numbers[-1]}
(( slid < 90 && slid + 10 != flagged )) || fail "cell $slid has no covered cell to its right to slide onto"

start_game
# Where the window's inside lies on the screen (xdotool adds the frame's
# offset once more under a window manager).
window_x=$(xwininfo -id "$window" | sed -n 's/^ *Absolute upper-left X: *//p')
window_y=$(xwininfo -id "$window" | sed -n 's/^ *Absolute upper-left Y: *//p')
failed=()

row="a tap uncovers"
finger begin 1 "$tapped"
finger end 1 "$tapped"
described "$tapped" 已翻開 "$row: cell $tapped"

# A sequence that does nothing is checked once a later one has shown its
# effect, the touches being handled in order.
row="a finger that slides off does nothing"
finger begin 1 "$slid"
finger update 1 "$slid" $(( cell_size / 2 ))
finger update 1 "$slid" "$cell_size"
finger end 1 "$slid" "$cell_size"

row="a finger held flags, before it lifts"
finger begin 1 "$flagged"
described "$flagged" 旗子 "$row: cell $flagged"
finger end 1 "$flagged"
described "$flagged" 旗子 "$row: cell $flagged, once lifted"
row="a finger that slides off does nothing"
unchanged "$slid" $(( slid + 10 ))

row="a second finger does nothing"
finger begin 1 "$slid"
finger begin 2 "$second_finger"
finger end 2 "$second_finger"
finger end 1 "$slid"

row="a finger held on a flag takes it away"
finger begin 1 "$flagged"
described "$flagged" 未翻開 "$row: cell $flagged"
finger end 1 "$flagged"
row="a second finger does nothing"
unchanged "$slid" "$second_finger"

# The mouse through the server's XTEST pointer; held twice the desktop's
# press-and-hold interval, it flags nothing and uncovers as a click.
row="a mouse button held as long uncovers"
read -r x y < <(cell_point "$clicked" $(( cell_size / 2 )))
xdotool mousemove $(( window_x + x )) $(( window_y + y )) mousedown 1
sleep "$(( hold * 2 ))e-3"
xdotool mouseup 1
described "$clicked" 已翻開 "$row: cell $clicked"

# A whole game by touch: New Game tapped in the menu bar, each of the second
# board's mines flagged by a finger held on it, the win's box closed by a tap
# on its OK; the name box opens.
read -r x y < <(/usr/bin/python3 "$player" menu 新遊戲) || fail "the whole game: no New Game in the menu bar"
touch begin 1 "$x" "$y"
touch end 1 "$x" "$y"
described "$tapped" 未翻開 "the whole game: New Game tapped, the second game did not begin"
for mine in "${second[@]}"; do
    finger begin 1 "$mine"
    described "$mine" 旗子 "the whole game: cell $mine held"
    finger end 1 "$mine"
done
read -r x y < <(/usr/bin/python3 "$player" alert-ok 你贏了) || fail "the whole game: no box of the win"
touch begin 1 "$x" "$y"
touch end 1 "$x" "$y"
wait_for_box '^排行榜$' >/dev/null

(( ${#failed[@]} == 0 )) || fail "$(printf '\n  %s' "${failed[@]}")"
echo "PASS: by touch: a tap, a slide, a hold, two fingers, a hold on a flag, a mouse button held; a game begun and won up to the name box"
