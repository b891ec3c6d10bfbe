#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A name typed through fcitx5 with its Chewing engine under KWin on Wayland
# reaches bomb.ini as Big5, as a player of Plasma types it: KWin runs fcitx5
# as its input method (Plasma's Virtual Keyboard setting), and the keys come
# from a keyboard of KWin's own (kwin_input.py). The game runs on the
# platform Qt picks there (Wayland), with the variables given (those
# Debian's im-config sets for fcitx5, or none).
#   real_kwin_ime.sh PROGRAM [NAME=VALUE...]
binary=$(realpath "$1")
shift
here=$(dirname "$(realpath "$0")")
source "$here/desktop.sh"
source "$here/kwin.sh"
source "$here/fcitx5.sh"
export FAKETIME_DONT_FAKE_MONOTONIC=1
frozen='2026-03-01 10:00:00'

write_fcitx5_profile
cat >"$work/fcitx5" <<EOT
#!/bin/sh
exec fcitx5 --disable=notificationitem,clipboard >"$work/fcitx5.log" 2>&1
EOT
chmod +x "$work/fcitx5"
# The test's keyboard is a client of KWin's fake input, which KWin keeps for
# programs that Plasma lists as allowed to use it.
start_kwin --inputmethod "$work/fcitx5" KWIN_WAYLAND_NO_PERMISSION_CHECKS=1
keys() { /usr/bin/python3 "$here/kwin_input.py" "$@" || fail "the keys $*"; }

cd "$work"
start_frozen env -u QT_QPA_PLATFORM "$@" "$binary"
kwin_prelude='
const game = () => windows().filter(w => w.pid === '"$game"' && (w.normalWindow || w.dialog));
const active = () => workspace.activeWindow !== undefined ? workspace.activeWindow : workspace.activeClient;'
titles() { kwin_eval 'return game().map(w => w.caption).sort().join("|");'; }
focused() { kwin_eval 'return active() && game().includes(active()) ? active().caption : "";'; }
focused_is() { [[ $(focused) == "$1" ]]; }
wait_until 30 focused_is "$PELMORA_CAPTION" || fail "the game's window did not take the focus: $(titles); $(cat "$work/game.log")"

# New Game, then the focus from the top left cell to each mine, and a flag.
keys alt+n
caption() { [[ $(titles) == "$PELMORA_GAME_CAPTION_START"* ]]; }
wait_until 30 caption || fail "no new game: $(titles)"
IFS=, read -r -a mines < <("$PELMORA_FACTS" boards "$(date -u -d "$frozen" +%s)" 1)
(( ${#mines[@]} > 0 )) || fail "no board from the program's facts"
side=$("$PELMORA_FACTS" board-side)
column=0 row=0 moves=()
for mine in "${mines[@]}"; do
    while (( column < mine / side )); do moves+=(right); column=$(( column + 1 )); done
    while (( column > mine / side )); do moves+=(left); column=$(( column - 1 )); done
    while (( row < mine % side )); do moves+=(down); row=$(( row + 1 )); done
    while (( row > mine % side )); do moves+=(up); row=$(( row - 1 )); done
    moves+=(f)
done
keys "${moves[@]}"
two_windows() { [[ $(titles) == *\|* ]]; }
wait_until 10 two_windows || fail "no box after the last flag: $(titles)"
wait_until 10 focused_is "$PELMORA_CAPTION" || fail "the win's box did not take the focus: $(titles), focused: $(focused)"
keys return
wait_until 10 focused_is 排行榜 || fail "no name box took the focus: $(titles), focused: $(focused)"

# Zhuyin on the standard layout: s u 3 is ㄋㄧˇ (你), c l 3 is ㄏㄠˇ (好);
# Return commits the phrase, the next Return answers the box.
wait_until 10 fcitx5_has_the_field || fail "fcitx5 did not take the name box's field: $(gdbus call --session \
    --dest org.fcitx.Fcitx5 --object-path /controller --method org.fcitx.Fcitx.Controller1.DebugInfo 2>&1)"
keys s u 3 c l 3 return
expected=$(printf '你好' | iconv -f UTF-8 -t CP950)
keys return
named() { grep -q "^a=$expected"$'\r$' bomb.ini 2>/dev/null; }
wait_until 10 named || fail "bomb.ini does not hold 你好 in Big5: $(od -An -tx1 bomb.ini | head -n 3)"
# Ctrl+Q once the name box has gone and the window has the keyboard again,
# as a player sees it.
back_on_window() { [[ $(titles) != *\|* && $(focused) =~ $PELMORA_GAME_CAPTION ]]; }
wait_until 10 back_on_window || fail "the window did not get the keyboard back: $(titles), focused: $(focused)"
keys ctrl+q
window_gone() { local open; open=$(titles) && [[ -z $open ]]; }
expect_quit window_gone
echo "PASS: 你好 typed through fcitx5's Chewing under KWin on Wayland reached bomb.ini as Big5"
