#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A leaderboard on a FAT file system, as on a USB stick: an image made with
# mkfs.vfat and mounted with fusefat. Start-up makes the file, a win lands in
# it, writes killed at random moments leave a whole leaderboard each time that
# keeps every win landed, and once a recording has run to its end nothing but
# bomb.ini stays.
#   fat_folder.sh RECORDER
set -euo pipefail
recorder=$(realpath "$1")
[[ -c /dev/fuse ]] || { echo "skipped: no /dev/fuse"; exit 77; }
work=$(mktemp -d)
mounted=""
cleanup() {
    cd /
    [[ -n $mounted ]] && { fusermount -u "$work/stick" 2>/dev/null || umount "$work/stick" 2>/dev/null || true; }
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

truncate -s 16M "$work/stick.img"
mkfs.vfat "$work/stick.img" >/dev/null
mkdir "$work/stick"
fusefat -o rw+ "$work/stick.img" "$work/stick" >"$work/fusefat.log" 2>&1 \
    || { echo "skipped: fusefat cannot mount here: $(cat "$work/fusefat.log")"; exit 77; }
mounted=1
cd "$work/stick"

default=$'[n1]\r\na=\xB5\x4C\r\nb=600\r\n[n2]\r\na=\xB5\x4C\r\nb=600\r\n[n3]\r\na=\xB5\x4C\r\nb=600\r\n[n4]\r\na=\xB5\x4C\r\nb=600\r\n[n5]\r\na=\xB5\x4C\r\nb=600\r\n'
# Whether bomb.ini holds exactly these bytes.
holds() { cmp -s bomb.ini <(printf '%s' "$1"); }
"$recorder" start || fail "start-up could not make bomb.ini"
holds "$default" || fail "start-up made: $(od -c bomb.ini | head)"
"$recorder" win 15 Stick 0 || fail "a win did not land"
holds "${default/$'a=\xB5\x4C\r\nb=600'/$'a=Stick\r\nb=15'}" || fail "after a win: $(od -c bomb.ini | head)"

# Five ranks in rising order, as the Leaderboard command shows them.
whole() {
    "$recorder" show | awk -v FS='   ' '
        NR == 1 { ok = ($0 == "排行榜"); next }
        { if ($2 !~ /^[0-9]+秒$/ || $1 !~ "^" NR - 1 "\\.") ok = 0; t = $2 + 0; if (t < last) ok = 0; last = t }
        END { exit !(ok && NR == 6) }'
}
# The best time, as the Leaderboard command shows it.
best_time() { "$recorder" show | sed -n '2s/^1\.[^ ]*   \([0-9]*\)秒$/\1/p'; }
# Killed writes, each from a leaderboard whose times lie far from 0 (where
# the recorder starts over at 600): after each, the game's next start finds a
# whole leaderboard that lost no win a write had landed.
printf '[n%d]\r\na=R\r\nb=1000000\r\n' 1 2 3 4 5 >bomb.ini
best=1000000
kills=30
for kill in $(seq "$kills"); do
    "$recorder" 0 &
    sleep "0.0$(( RANDOM % 90 + 10 ))"
    kill -9 $! 2>/dev/null || true
    wait $! 2>/dev/null || true
    "$recorder" start || fail "after kill $kill the game could not start"
    whole || fail "after kill $kill the leaderboard is not whole: $(od -c bomb.ini | head -20)"
    now=$(best_time)
    [[ -n $now ]] && (( now <= best )) || fail "after kill $kill the best time went from $best to '$now'"
    best=$now
done
"$recorder" 1 || fail "a recording after the kills failed"
others=$(ls -A | grep -vx bomb.ini || true)
[[ -z $others ]] || fail "left beside bomb.ini: $others"
echo "PASS: on FAT, start-up, a win and $kills killed writes kept a whole leaderboard; nothing else stayed"
