#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A shared sticky folder that everyone may write into, as /tmp, on a machine
# where the kernel's fs.protected_symlinks is off: another user's link
# bomb.ini -> one of the player's files is not followed; the game says it
# cannot read or write the leaderboard, and the file stays. A link the player
# or the folder's owner made is followed. The player is nobody. Where the
# kernel's protection is on, it refuses such links before the game could, so
# the game's own rule is not seen here (the test changes no machine-wide
# setting): skipped, with the reason; tst_filesystem checks the rule itself
# and tst_faults a link swapped in between a look and an open.
#   sticky_links.sh RECORDER
sysctl=/proc/sys/fs/protected_symlinks
if [[ $(cat "$sysctl" 2>/dev/null) != 0 ]]; then
    echo "skipped: the kernel's $sysctl is on here (or unknown), and the test changes no machine-wide setting"
    exit 77
fi
source "$(dirname "$0")/as_nobody.sh"

# The player's own settings, a file the leaderboard's reader would take.
mkdir "$work/home"
settings=$work/home/settings.conf
victim=$'[n1]\r\na=x\r\nb=100\r\n[n2]\r\na=x\r\nb=200\r\n[n3]\r\na=x\r\nb=300\r\n[n4]\r\na=x\r\nb=400\r\n[n5]\r\na=x\r\nb=500\r\n'
shared=$work/shared


# One case: who owns the link bomb.ini -> settings.conf in a sticky folder
# that daemon owns; whether the game follows it.
check() {
    local name=$1 owner=$2 followed=$3
    rm -rf "$shared"
    mkdir "$shared"
    chown daemon:daemon "$shared"
    chmod 1777 "$shared"
    printf '%s' "$victim" >"$settings"
    chown nobody:nogroup "$work/home" "$settings"
    ln -s "$settings" "$shared/bomb.ini"
    chown -h "$owner" "$shared/bomb.ini"
    local message status=0
    message=$(as_player "$shared" win 5 Player 0 2>&1) || status=$?
    if [[ $followed == yes ]]; then
        (( status == 0 )) || fail "$name: $message"
        grep -q $'^a=Player\r$' "$settings" || fail "$name: the win is not in the file the link names"
    else
        [[ $message == "Unable to read $shared/bomb.ini" ]] || fail "$name: a win said '$message'"
        message=$(as_player "$shared" show 2>&1) || true
        [[ $message == "Unable to read $shared/bomb.ini" ]] || fail "$name: the board said '$message'"
        message=$(as_player "$shared" start 2>&1) || true
        [[ $message == "Unable to write to $shared/bomb.ini" ]] || fail "$name: start-up said '$message'"
        cmp -s "$settings" <(printf '%s' "$victim") || fail "$name: the player's file changed"
        [[ -L $shared/bomb.ini ]] || fail "$name: the link was replaced"
    fi
    echo "ok: $name"
}

check "another user's link is not followed"  bin:bin          no
check "the player's own link is followed"     nobody:nogroup   yes
check "the folder owner's link is followed"   daemon:daemon    yes
echo "PASS: links in a shared sticky folder are followed as the kernel's protection would"
