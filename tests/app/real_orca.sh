#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A whole game by ear: Orca, the screen reader, runs with the game on an X
# server of the test's own (openbox for the focus), speaking through
# speech-dispatcher, and an output module of the test's own writes each
# utterance to a file instead of a sound card. Keys go in as a person presses them (down, 50 ms,
# up). Each step of the table checks the words Orca speaks for it, and that
# it speaks nothing twice. The calendar clock is frozen, so the boards are
# known: the generator is seeded with it.
# With "gnome", the same game runs under GNOME Shell on Wayland instead (on
# the platform Qt picks there), Orca beside it, and the keys come from a
# keyboard of the shell's own; with "kwin", under KWin on Wayland, the keys
# from KWin's fake input. Orca hears the keys there through the compositor's
# keyboard monitor (org.freedesktop.a11y.KeyboardMonitor), which KWin has from
# 6.3 on: with an older KWin the test says so and skips.
#   real_orca.sh PROGRAM [gnome|kwin]
binary=$(realpath "$1")
desktop=${2:-x11}
# Orca speaks for one user at a time, and the test replaces no screen reader
# it did not start: where the player's own Orca runs, the test waits for
# another day.
if pgrep -u "$(id -u)" -x orca >/dev/null; then
    echo "skipped: an Orca of this user is running, and the test does not replace it"
    exit 77
fi
here=$(dirname "$(realpath "$0")")
source "$here/desktop.sh"
export FAKETIME_DONT_FAKE_MONOTONIC=1
frozen='2026-03-01 10:00:00'

if [[ $desktop == gnome ]]; then
    source "$here/gnome_shell.sh"
    # Under the sanitizers no leak check: Qt's Wayland platform leaves
    # objects of its own at exit (as in on_wayland.sh).
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
    # Orca reads its modifier keys with xkbcomp, from the X display that
    # XWayland gives a player's session.
    start_gnome_shell --x11
    DISPLAY=$(shell_eval 'imports.gi.GLib.getenv("DISPLAY")') && [[ -n $DISPLAY ]] \
        || fail "the shell has no X display: $(tail -n 20 "$work/gnome-shell.log")"
    XAUTHORITY=$(shell_eval 'String(imports.gi.GLib.getenv("XAUTHORITY") ?? "")')
    [[ -n $XAUTHORITY ]] && export XAUTHORITY
    export DISPLAY QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    # The game keeps its leaderboard in the folder it starts in.
    mkdir -p "$work/play"
    cd "$work/play"
elif [[ $desktop == kwin ]]; then
    kwin_version=$(dpkg-query -W -f '${Version}' kwin-wayland 2>/dev/null) || true
    kwin_version=${kwin_version#*:}
    kwin_version=${kwin_version%%-*}
    if [[ $(printf '%s\n' 6.3 "$kwin_version" | sort -V | head -n 1) != 6.3 ]]; then
        echo "skipped: KWin ${kwin_version:-?} has no keyboard monitor for a screen reader (org.freedesktop.a11y.KeyboardMonitor, KWin 6.3 on)"
        exit 77
    fi
    source "$here/kwin.sh"
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
    start_kwin KWIN_WAYLAND_NO_PERMISSION_CHECKS=1
    start_accessibility_bus
    # Orca reads its modifier keys with xkbcomp from an X display: one of
    # the test's own, as a player's Plasma session has XWayland's.
    start_xvfb
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
else
    start_xvfb
    start_openbox
    start_session_bus
    start_accessibility_bus
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
fi

# speech-dispatcher: every utterance appended to a file by an output module
# of the test's own (speech_recorder.py), no sound card. Debian's
# speech-dispatcher 0.12 starts its eSpeak NG module beside it in any case,
# as a fallback.
spoken=$work/spoken.txt
: >"$spoken"
export PELMORA_SPOKEN=$spoken
mkdir -p "$HOME/.config/speech-dispatcher"
cat >"$HOME/.config/speech-dispatcher/speechd.conf" <<CONF
AudioOutputMethod "alsa"
AudioALSADevice "null"
DefaultModule recorder
AddModule "recorder" "$here/speech_recorder.py" ""
DefaultLanguage "zh"
CONF
# Its socket lies in the test's own XDG_RUNTIME_DIR. It runs in a process
# group of its own, with the speech modules it starts, and the group is ended
# at the end.
setsid speech-dispatcher -s -t 0 -C "$HOME/.config/speech-dispatcher" >"$work/speechd.log" 2>&1 &
groups+=($!)
wait_until 10 test -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" \
    || fail "speech-dispatcher did not start: $(cat "$work/speechd.log")"
gsettings set org.gnome.desktop.a11y.applications screen-reader-enabled true 2>/dev/null || true
orca >"$work/orca.log" 2>&1 &
orca=$!
helpers+=("$orca")
wait_until 30 test -s "$spoken" || fail "Orca did not start: $(cat "$work/orca.log")"
# Orca says that it is on before it listens to the programs' events (Orca 48
# registers its listeners after its first words), and a window that comes
# before then is never read: the game starts once AT-SPI's registry holds
# Orca's listener of the focus.
orca_listens() { /usr/bin/python3 "$here/orca_listens.py" "$orca" 2>>"$work/listens.log"; }
wait_until 30 orca_listens || fail "Orca does not listen to the focus: $(cat "$work/listens.log" "$work/orca.log")"

# The boards, from the frozen clock: the generator as the game has it.
mapfile -t boards < <("$PELMORA_FACTS" boards "$(date -u -d "$frozen" +%s)" 2)
(( ${#boards[@]} == 2 )) || fail "no boards from the program (PELMORA_FACTS=${PELMORA_FACTS:-})"
IFS=, read -r -a first <<<"${boards[0]}"
IFS=, read -r -a second <<<"${boards[1]}"
# The mines next to each cell of the first board, by the game's own count.
IFS=, read -r -a around < <("$PELMORA_FACTS" around "$(date -u -d "$frozen" +%s)")
(( ${#around[@]} == 100 )) || fail "no counts of the mines around the cells from the program"
neighbours() { echo "${around[$1]}"; }
is_mine() { [[ " ${first[*]} " == *" $1 "* ]]; }
number=""
plain=""
for index in $(seq 0 99); do
    is_mine "$index" && continue
    if [[ -z $number ]] && (( $(neighbours "$index") > 0 )); then number=$index; continue; fi
    [[ -z $plain && $index != "$number" ]] && plain=$index
done

# A key as a person presses it: each key down, 50 ms, each key up (under
# GNOME Shell, by the shell's keyboard, which takes Clutter's names).
press() {
    local key
    if [[ $desktop == gnome ]]; then
        local names=()
        for key in "$@"; do
            case $key in
            alt) names+=(Alt_L) ;;
            ctrl) names+=(Control_L) ;;
            *) names+=("$key") ;;
            esac
        done
        shell_keys_held "${names[@]}"
        return
    fi
    if [[ $desktop == kwin ]]; then
        local IFS=+
        /usr/bin/python3 "$here/kwin_input.py" "${*,,}" || fail "KWin's fake input: $*"
        return
    fi
    for key in "$@"; do xdotool keydown "$key"; done
    sleep 0.05
    for key in $(printf '%s\n' "$@" | tac); do xdotool keyup "$key"; done
}
# What Orca has spoken since a mark (a count of lines), on one line, each
# utterance ended by "|".
spoken_since() { tail -n +"$(( $1 + 1 ))" "$spoken" | tr '\n' '|'; }
# Waits up to 15 s until what Orca has spoken since a mark matches a pattern
# (which may span utterances with ".*"; a comma may be full-width or not).
heard() {
    local mark=$1 pattern=${2//,/[,，]}
    for _ in $(seq 300); do
        spoken_since "$mark" | grep -aqE -- "$pattern" && return 0
        sleep 0.05
    done
    return 1
}
# The words of a cell's place, "第 C 欄,第 R 列".
place() { echo "第 $(( $1 / 10 + 1 )) 欄,第 $(( $1 % 10 + 1 )) 列"; }
# What A has Orca say around a cell of the first board, while the number
# cell alone is uncovered and the cells named in $flags bear flags: the
# board's edges the cell lies on, then its neighbours in reading order.
flags=""
around() {
    local column=$(( $1 / 10 )) row=$(( $1 % 10 )) words=() step c r name neighbour state
    (( row == 0 )) && words+=("上緣")
    (( column == 0 )) && words+=("左緣")
    (( column == 9 )) && words+=("右緣")
    (( row == 9 )) && words+=("下緣")
    for step in "-1 -1 左上" "0 -1 上" "1 -1 右上" "-1 0 左" "1 0 右" "-1 1 左下" "0 1 下" "1 1 右下"; do
        read -r c r name <<<"$step"
        c=$(( column + c ))
        r=$(( row + r ))
        (( c < 0 || c > 9 || r < 0 || r > 9 )) && continue
        neighbour=$(( c * 10 + r ))
        if (( neighbour == number )); then
            state=$(neighbours "$number")
        elif [[ " $flags " == *" $neighbour "* ]]; then
            state="旗子"
        else
            state="未翻開"
        fi
        words+=("$name $state")
    done
    local IFS=,
    echo "${words[*]}"
}

# Orca 48 keeps what it has read of each object for a while (its speech
# generator's cache, emptied by a timer, not by a change of the object), so
# landing on a cell whose words changed since Orca last read it, within
# that time, it would speak the old words. Where the installed Orca has such
# a timer, a step that lands on a cell first lets the timer's period pass
# since that cell's words last changed.
generator=$(/usr/bin/python3 -c 'import orca, os; print(os.path.dirname(orca.__file__))' 2>/dev/null || true)/generator.py
forget_period=$(grep -A8 'def _clear_stored_data' "$generator" 2>/dev/null \
    | sed -n 's/.*time\.sleep(\([0-9.]*\)).*/\1/p' | head -n1 || true)
forget_us=$(awk -v period="${forget_period:-0}" 'BEGIN { printf "%d", period * 1000000 }')
# When the words of the cells last changed, in microseconds: of every cell
# (a step whose keys may change more than the cell with the focus:
# uncovering, a new game, a box's keys), and of each cell on its own (its
# flag, a flag next to it, which changes what A says around it, or a key or
# the focus leaving it, which takes a new game's news from its name).
board_changed=${EPOCHREALTIME/./}
declare -A cell_changed=()
# changed CELL...: those cells' words change now; with no cell, every cell's.
changed() {
    local now=${EPOCHREALTIME/./} cell
    (( $# > 0 )) || { board_changed=$now; return 0; }
    for cell in "$@"; do cell_changed[$cell]=$now; done
}
# A cell and its neighbours.
near() {
    local column=$(( $1 / 10 )) row=$(( $1 % 10 )) c r
    for c in $(( column - 1 )) "$column" $(( column + 1 )); do
        for r in $(( row - 1 )) "$row" $(( row + 1 )); do
            (( c >= 0 && c <= 9 && r >= 0 && r <= 9 )) && echo $(( c * 10 + r ))
        done
    done
}
since=0
forgotten() { (( ${EPOCHREALTIME/./} >= since + forget_us )); }
# land CELL: waits until Orca has forgotten the cell's old words.
land() {
    since=$board_changed
    (( ${cell_changed[$1]:-0} > since )) && since=${cell_changed[$1]}
    wait_until 10 forgotten || fail "Orca's generator cache: its period ($forget_period s) did not pass"
}

# Moves the focus to a cell, from the top left corner, and waits until Orca
# has spoken the cell's place and state.
at=0  # the cell with the focus
go_to() {
    (( $1 == at )) && return 0
    close_step
    land "$1"
    local mark step
    mark=$(wc -l <"$spoken")
    changed "$at" 0
    press ctrl Home
    for step in $(seq $(( $1 / 10 ))); do press Right; done
    for step in $(seq $(( $1 % 10 ))); do press Down; done
    heard "$mark" "$(place "$1").*(未翻開|旗子|已翻開)" \
        || fail "going to cell $1, Orca did not speak its place: $(spoken_since "$mark")"
    at=$1
}

# A step is heard from its keys to the next keys pressed, and then checked
# for anything spoken twice: its expected words, and any utterance of the
# game's (its texts hold Chinese, its window's name and its boxes' titles
# "Pelmora", its buttons "button"; Orca's echo of a key, said in English, is
# left out). A step that opens a box says "box": then nothing of the window
# (its caption, a cell) may be heard between its keys and the box's words.
# grep reads all of it as text (-a), whatever bytes may come.
passed=0
failed=()
step_name=""
step_expected=""
step_mark=0
step_box=""
# The window as Orca reads it: its caption once a game has begun, or a cell.
window_words='^Pelmora\(|第 [0-9]+ 欄'
close_step() {
    [[ -n $step_name ]] || return 0
    local twice times before=""
    twice=$(tail -n +"$(( step_mark + 1 ))" "$spoken" \
        | { LC_ALL=C.UTF-8 grep -aP '[\x{4e00}-\x{9fff}]|Pelmora|button' || true; } | sort | uniq -c \
        | awk '$1 > 1 && !found { sub(/^ *[0-9]+ /, ""); print; found = 1 }')
    times=$(spoken_since "$step_mark" | grep -aoE -- "${step_expected//,/[,，]}" | wc -l)
    (( times > 1 )) && twice="${step_expected} ($times times)"
    if [[ -n $step_box ]]; then
        # What was said before the box's words, an utterance a line.
        before=$(spoken_since "$step_mark" | grep -aoE -- "^.*${step_expected//,/[,，]}" | head -n 1 | tr '|' '\n' \
            | { grep -aE -- "$window_words" || true; } | head -n 1)
    fi
    if [[ -n $twice ]]; then
        failed+=("$step_name: spoken twice: '$twice' in $(spoken_since "$step_mark")")
        echo "not ok: ${failed[-1]}"
    elif [[ -n $before ]]; then
        failed+=("$step_name: the window ('$before') heard before the box in $(spoken_since "$step_mark")")
        echo "not ok: ${failed[-1]}"
    else
        passed=$(( passed + 1 ))
        echo "ok: $step_name: $(spoken_since "$step_mark")"
    fi
    step_name=""
}
# One step: what it is, the keys, and a pattern of the words Orca must speak.
# Waits until it has. A step that lands back on a cell says "lands", one that
# opens a box "box".
step() {
    local name=$1 keys=$2 expected=$3
    close_step
    [[ ${4:-} == lands ]] && land "$at"
    step_box=""
    [[ ${4:-} == box ]] && step_box=yes
    step_mark=$(wc -l <"$spoken")
    case $keys in
    f) changed $(near "$at") ;;
    s | a) changed "$at" ;;
    *) changed ;;
    esac
    press $keys
    if heard "$step_mark" "$expected"; then
        step_name=$name
        step_expected=$expected
    else
        failed+=("$name: expected '$expected', heard: $(spoken_since "$step_mark")")
        echo "not ok: ${failed[-1]}"
    fi
}

if [[ $desktop == gnome ]]; then
    start_frozen env -u QT_QPA_PLATFORM "$binary"
    focused() { shell_eval 'String(global.display.focus_window?.get_title())'; }
    focused_is_game() { [[ $(focused) == "$PELMORA_CAPTION" ]]; }
    wait_until 60 focused_is_game || fail "the game's window did not take the focus: $(focused)"
elif [[ $desktop == kwin ]]; then
    start_frozen env -u QT_QPA_PLATFORM "$binary"
    active() { kwin_eval 'const w = workspace.activeWindow ?? workspace.activeClient; return w ? w.caption : "";'; }
    active_is_game() { [[ $(active) == "$PELMORA_CAPTION" ]]; }
    wait_until 60 active_is_game || fail "the game's window did not take the focus: $(active)"
else
    start_frozen "$binary"
    window=$(wait_for_window "$PELMORA_CAPTION_NAME") || fail "no window"
    xdotool windowactivate --sync "$window"
fi
wait_until 20 grep -aq '尚未開始遊戲' "$spoken" || fail "the first cell was not spoken: $(tr '\n' '|' <"$spoken")"

step "New Game: the game began, its mines, the focused cell" "alt n" \
    "新遊戲,數量 ${#first[@]},$(place 0),未翻開"
step "an arrow: the next cell" "Right" "$(place 10).*未翻開"
at=10
go_to "$number"
step "Space on a number cell: its state at once" "space" "已翻開,周圍地雷 $(neighbours "$number")"
go_to "$plain"
step "F: a flag" "f" "旗子"
step "F again: the flag taken away" "f" "未翻開"
step "S: how the game stands" "s" "數量 ${#first[@]},旗子 0,時間 [0-9]+ 秒"
# A: the neighbourhood at a corner, an edge and the middle, and in the middle
# again after a flag next to it.
go_to 0
step "A at the top left corner" "a" "$(around 0)"
go_to 50
step "A on the top edge" "a" "$(around 50)"
below=56  # a covered neighbour of the middle cell, to flag
(( below == number )) && below=54
go_to "$below"
step "a flag next to the middle" "f" "旗子"
flags=$below
go_to 55
step "A in the middle, by the flag" "a" "$(around 55)"
go_to "$below"
step "the flag next to the middle taken away" "f" "未翻開"
flags=""
go_to 55
step "A in the middle again" "a" "$(around 55)"
go_to "${first[0]}"
step "Space on a mine: the loss read" "space" "你踩到地雷了" box
step "the box closed: back on the cell" "Return" "$(place "${first[0]}").*踩到的地雷" lands

step "a second game" "alt n" "新遊戲,數量 ${#second[@]},$(place 0)"
at=0
for index in "${second[@]:0:${#second[@]}-1}"; do
    go_to "$index"
    step "a flag on $index" "f" "旗子"
done
go_to "${second[-1]}"
step "the last flag: the win read" "f" "你贏了.總共費時[0-9]+秒" box
step "the win closed: the name box read" "Return" "請輸入你的大名" box
for letter in O r c a; do
    case $desktop in
    gnome) shell_keys "$letter" ;;
    kwin) press $([[ $letter == [A-Z] ]] && echo shift) "${letter,,}" ;;
    *) xdotool type "$letter" ;;
    esac
    sleep 0.08
done
step "the name given: back on the cell" "Return" "$(place "${second[-1]}").*旗子" lands
wait_until 10 grep -q $'^a=Orca\r$' bomb.ini || failed+=("the name is not in bomb.ini: $(cat bomb.ini)")
step "the leaderboard read" "alt w" "[|]1\.Orca +[0-9]+秒" box
step "the leaderboard closed: back on the cell" "Return" "$(place "${second[-1]}")" lands
# About, from the program menu: nothing of the window between the menu's
# item and the box.
step "the program menu: its first item" "alt f" "關於[(]I[)]"
step "About read" "i" "Pelmora 踩地雷,Pelmora 開發團隊製作" box
step "About closed: back on the cell" "Return" "$(place "${second[-1]}")" lands
close_step
(( ${#failed[@]} == 0 )) || fail "${#failed[@]} steps went unheard or were heard wrong: $(printf '\n  %s' "${failed[@]}")"
echo "PASS: $passed steps heard through Orca ($desktop)"
