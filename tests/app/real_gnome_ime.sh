#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A name typed through IBus with its Chewing engine under GNOME Shell on
# Wayland reaches bomb.ini as Big5, as a player there types it: the shell
# runs IBus itself, Chewing is the player's second input source, chosen in
# the shell, and the keys come from a keyboard of the shell's own. The game
# runs on the platform Qt picks there (Wayland), with the variables given
# (those Debian's im-config sets, or none).
#   real_gnome_ime.sh PROGRAM [NAME=VALUE...]
binary=$(realpath "$1")
shift
# Without the variables, Qt reaches the shell's input method through the
# Wayland protocol mutter offers (text-input-v3), which Qt has from 6.7 on;
# an older Qt needs QT_IM_MODULE (the README says so).
qt=$("$PELMORA_FACTS" qt-version)
if (( $# == 0 )) && [[ $(printf '%s\n' 6.7 "$qt" | sort -V | head -n 1) != 6.7 ]]; then
    echo "skipped: Qt $qt reaches GNOME's input method only through QT_IM_MODULE"
    exit 77
fi
here=$(dirname "$(realpath "$0")")
source "$here/desktop.sh"
source "$here/gnome_shell.sh"
export FAKETIME_DONT_FAKE_MONOTONIC=1
frozen='2026-03-01 10:00:00'

start_gnome_shell --x11
gsettings set org.gnome.desktop.input-sources sources "[('xkb', 'us'), ('ibus', 'chewing')]" \
    || fail "the input sources cannot be set"
sources() { shell_eval 'String(Main.panel.statusArea.keyboard._inputSourceManager.inputSources[1]?.id)'; }
chewing_listed() { [[ $(sources) == chewing ]]; }
wait_until 20 chewing_listed || fail "the shell does not list Chewing: $(sources)"
choose_chewing() { shell_eval 'Main.panel.statusArea.keyboard._inputSourceManager.inputSources[1].activate(true); ""' >/dev/null; }
choose_chewing
current() { shell_eval 'String(Main.panel.statusArea.keyboard._inputSourceManager.currentSource?.id)'; }
chewing_chosen() { [[ $(current) == chewing ]]; }
wait_until 20 chewing_chosen || fail "the shell did not choose Chewing: $(current)"
# The shell hands its choice to IBus, which takes it only once it is up: GNOME
# Shell 50 chooses before then, and IBus stays on the keyboard layout's
# engine, so that the keys arrive as letters (as in a GTK entry). The source
# is chosen again until IBus's engine is Chewing, as it is by the time a
# player chooses it.
engine() { ibus engine 2>&1; }
chewing_engine() { [[ $(engine) == chewing ]] || { choose_chewing; false; }; }
wait_until 20 chewing_engine || fail "IBus did not take Chewing: $(engine)"

shell_eval '
    global.pelmoraWindows = () => global.display.list_all_windows().filter(window =>
        window.get_wm_class() === "pelmora" || window.get_wm_class() === "org.pelmora.Pelmora");
    ""' >/dev/null
titles() { shell_eval 'global.pelmoraWindows().map(window => window.get_title()).sort().join("|")'; }
focused() { shell_eval 'String(global.display.focus_window?.get_title())'; }
focused_is() { [[ $(focused) == "$1" ]]; }

cd "$work"
start_frozen env -u QT_QPA_PLATFORM "$@" "$binary"
wait_until 30 focused_is "$PELMORA_CAPTION" || fail "the game's window did not take the focus: $(titles); $(cat "$work/game.log")"

# New Game, then the focus from the top left cell to each mine, and a flag.
# A key sent as the window first takes the focus can be lost on its way (seen
# under the sanitizers): Alt+N goes again when no game has begun. A first
# press that was only slow would lay a second board, on which the flags
# below would miss, so the test cannot pass wrongly by it.
caption() { [[ $(titles) == "$PELMORA_GAME_CAPTION_START"* ]]; }
shell_keys Alt_L n
if ! wait_until 15 caption; then
    shell_keys Alt_L n
    wait_until 30 caption || fail "no new game: $(titles)"
fi
IFS=, read -r -a mines < <("$PELMORA_FACTS" boards "$(date -u -d "$frozen" +%s)" 1)
(( ${#mines[@]} > 0 )) || fail "no board from the program's facts"
side=$("$PELMORA_FACTS" board-side)
column=0 row=0
for mine in "${mines[@]}"; do
    while (( column < mine / side )); do shell_keys Right; column=$(( column + 1 )); done
    while (( column > mine / side )); do shell_keys Left; column=$(( column - 1 )); done
    while (( row < mine % side )); do shell_keys Down; row=$(( row + 1 )); done
    while (( row > mine % side )); do shell_keys Up; row=$(( row - 1 )); done
    shell_keys f
done
two_windows() { [[ $(titles) == *\|* ]]; }
wait_until 10 two_windows || fail "no box after the last flag: $(titles)"
wait_until 10 focused_is "$PELMORA_CAPTION" || fail "the win's box did not take the focus: $(titles), focused: $(focused)"
shell_keys Return
wait_until 10 focused_is 排行榜 || fail "no name box took the focus: $(titles), focused: $(focused)"

# Zhuyin on the standard layout: s u 3 is ㄋㄧˇ (你), c l 3 is ㄏㄠˇ (好);
# Return commits the phrase, the next Return answers the box.
for key in s u 3 c l 3 Return Return; do
    shell_keys "$key"
done
expected=$(printf '你好' | iconv -f UTF-8 -t CP950)
named() { grep -q "^a=$expected"$'\r$' bomb.ini 2>/dev/null; }
wait_until 10 named || fail "bomb.ini does not hold 你好 in Big5: $(od -An -tx1 bomb.ini | head -n 3)"
# Ctrl+Q once the name box has gone and the window has the keyboard again,
# as a player sees it.
back_on_window() { [[ $(titles) != *\|* && $(focused) =~ $PELMORA_GAME_CAPTION ]]; }
wait_until 10 back_on_window || fail "the window did not get the keyboard back: $(titles), focused: $(focused)"
shell_keys Control_L q
window_gone() { local open; open=$(titles) && [[ -z $open ]]; }
expect_quit window_gone
echo "PASS: 你好 typed through IBus Chewing under GNOME Shell on Wayland reached bomb.ini as Big5"
