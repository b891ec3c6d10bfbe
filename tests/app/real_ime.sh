#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A name typed through a Chinese input method reaches bomb.ini as Big5, with
# its Chewing (Zhuyin) engine on the test's own X server and D-Bus, keys sent
# with xdotool: IBus through Qt's IBus input context, or fcitx5 (what
# Debian's Traditional Chinese desktop installs) through its Qt 6 frontend.
#   real_ime.sh PROGRAM ibus|fcitx5
binary=$(realpath "$1")
method=$2
source "$(dirname "$0")/desktop.sh"
source "$(dirname "$0")/frozen_game.sh"
source "$(dirname "$0")/fcitx5.sh"
start_xvfb

start_session_bus
start_ibus() {
    before_cleanup() { ibus exit >/dev/null 2>&1 || true; }
    ibus-daemon --daemonize --replace --panel=disable --config=disable
    local address=""
    for _ in $(seq 100); do
        address=$(ibus address 2>/dev/null || true)
        [[ $address == unix:* ]] && break
        sleep 0.1
    done
    [[ $address == unix:* ]] || fail "IBus did not start: '$address'"
    export IBUS_ADDRESS=$address
    for _ in $(seq 50); do
        ibus engine chewing 2>/dev/null && [[ $(ibus engine 2>/dev/null) == chewing ]] && break
        sleep 0.2
    done
    [[ $(ibus engine) == chewing ]] || fail "IBus did not take the Chewing engine"
    export QT_IM_MODULE=ibus
    field_ready() { true; }
}
# fcitx5 with a profile of its own (fcitx5.sh).
start_fcitx5() {
    write_fcitx5_profile
    before_cleanup() { fcitx5-remote -e >/dev/null 2>&1 || true; }
    fcitx5 --disable=notificationitem,classicui,clipboard -d -r >"$TMPDIR/fcitx5.log" 2>&1
    running() { [[ $(fcitx5-remote 2>/dev/null) == [12] ]]; }
    wait_until 20 running || fail "fcitx5 did not start: $(tail -n 5 "$TMPDIR/fcitx5.log")"
    export QT_IM_MODULE=fcitx
    field_ready() { fcitx5_has_the_field; }
}
case $method in
ibus) start_ibus ;;
fcitx5) start_fcitx5 ;;
*) fail "no such input method: $method" ;;
esac

lose_and_find_the_mines
win_up_to_the_name_box
# Zhuyin on the standard layout: s u 3 is ㄋㄧˇ (你), c l 3 is ㄏㄠˇ (好);
# Return commits the phrase, the next Return answers the box.
wait_until 30 field_ready || fail "$method did not take the name box's field: $(gdbus call --session \
    --dest org.fcitx.Fcitx5 --object-path /controller --method org.fcitx.Fcitx.Controller1.DebugInfo 2>&1)"
redraw_after "$name_box" xdotool type --delay 80 su3cl3
redraw_after "$name_box" xdotool key Return
xdotool key Return

expected=$(printf '你好' | iconv -f UTF-8 -t CP950)
named() { grep -q "^a=$expected"$'\r$' bomb.ini; }
wait_until 10 named || fail "bomb.ini does not hold 你好 in Big5: $(od -An -tx1 bomb.ini | head -n 3)"
choose_exit "$window"
expect_exit_0
echo "PASS: 你好 typed through $method's Chewing reached bomb.ini as Big5 $(printf '%s' "$expected" | od -An -tx1)"
