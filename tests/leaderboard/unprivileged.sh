#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a player who is not root meets: as the user nobody, in a directory of
# its own, a bomb.ini the player may not write (by its mode, or another
# user's) or may not read is left byte for byte, owner and all, and the game
# says so: "Unable to write to <path>" or "Unable to read <path>". Run as
# root, which can become another user; skipped otherwise.
#   unprivileged.sh RECORDER
source "$(dirname "$0")/as_nobody.sh"
play=$work/play
default=$'[n1]\r\na=\xB5\x4C\r\nb=600\r\n[n2]\r\na=\xB5\x4C\r\nb=600\r\n[n3]\r\na=\xB5\x4C\r\nb=600\r\n[n4]\r\na=\xB5\x4C\r\nb=600\r\n[n5]\r\na=\xB5\x4C\r\nb=600\r\n'


# One case: how bomb.ini is laid out (owner, mode), what the player does, and
# the message expected ("" for none).
check() {
    local name=$1 owner=$2 mode=$3 command=$4 expected=$5
    rm -rf "$play"
    mkdir "$play"
    chown nobody:nogroup "$play"
    printf '%s' "$default" >"$play/bomb.ini"
    chown "$owner" "$play/bomb.ini"
    chmod "$mode" "$play/bomb.ini"
    local before
    before=$(stat -c '%i %U %G %a' "$play/bomb.ini")
    local status=0 message
    case $command in
        win) message=$(as_player "$play" win 5 Player 0 2>&1) || status=$? ;;
        show) message=$(as_player "$play" show 2>&1) || status=$? ;;
    esac
    if [[ -z $expected ]]; then
        (( status == 0 )) || fail "$name: $message"
        grep -q $'^a=Player\r$' "$play/bomb.ini" || fail "$name: the win is not in bomb.ini"
    else
        [[ $message == "${expected//<path>/$play/bomb.ini}" ]] || fail "$name: said '$message'"
        (( status == 1 )) || fail "$name: exit code $status"
        [[ $(stat -c '%i %U %G %a' "$play/bomb.ini") == "$before" ]] || fail "$name: the file was replaced"
        cmp -s "$play/bomb.ini" <(printf '%s' "$default") || fail "$name: the file changed"
    fi
    [[ $(ls -A "$play") == bomb.ini ]] || fail "$name: left $(ls -A "$play")"
    echo "ok: $name"
}

check "the player's own file: the win lands"     nobody:nogroup 644 win  ""
check "a read-only file"                         nobody:nogroup 444 win  "Unable to write to <path>"
check "another user's file"                      root:root      644 win  "Unable to write to <path>"
check "a file the player may not read: a win"    nobody:nogroup 200 win  "Unable to read <path>"
check "a file the player may not read: the board" nobody:nogroup 000 show "Unable to read <path>"
echo "PASS: the player's rights on bomb.ini are kept"
