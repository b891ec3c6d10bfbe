#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up of the game against a bare Qt window with the same menu bar and 100
# plain cells (bench/reference.cpp): both start alternately on one Xvfb, ROUNDS
# times (default 21). For each it prints the median time from exec to the
# window being mapped (the X server's MapNotify, read as it comes from
# `xev -root`) and the proportional set size (PSS) one second later, then the
# ratios game/reference. It installs what it lacks and builds like
# scripts/setup; it prints figures and judges nothing.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
rounds=${ROUNDS:-21}
build=${BUILD:-$root/build-play}
[[ -n ${BUILD:-} ]] || "$root/scripts/setup" xvfb x11-utils bc >/dev/null
cmake --build "$build" --target pelmora pelmora_reference >/dev/null
game=$build/app/pelmora
reference=$build/bench/pelmora_reference

work=$(mktemp -d)
xvfb=""
trap '[[ -n $xvfb ]] && kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
export DISPLAY=:$(head -n1 "$work/display")
unset QT_QPA_PLATFORM
mkdir -p "$work/game" "$work/reference"

# One start: prints "milliseconds-to-map pss-kB".
measure() {
    local program=$1 place=$2 line start mapped pid pss
    coproc WATCH { exec stdbuf -oL xev -root -event substructure; }
    sleep 0.3  # xev is listening
    start=$EPOCHREALTIME
    (cd "$place" && exec "$program" >/dev/null 2>&1) &
    pid=$!
    mapped=""
    while IFS= read -r -t 10 line <&"${WATCH[0]}"; do
        if [[ $line == MapNotify* ]]; then
            mapped=$EPOCHREALTIME
            break
        fi
    done
    kill "$WATCH_PID" 2>/dev/null || true
    wait "$WATCH_PID" 2>/dev/null || true
    [[ -n $mapped ]] || { echo "no window mapped for $program" >&2; exit 1; }
    sleep 1
    pss=$(awk '/^Pss:/ { print $2 }' "/proc/$pid/smaps_rollup")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$(( (${mapped/./} - ${start/./}) / 1000 )) $pss"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >"$work/game.txt"
: >"$work/reference.txt"
measure "$game" "$work/game" >/dev/null  # bomb.ini made, caches warm
measure "$reference" "$work/reference" >/dev/null
for round in $(seq "$rounds"); do
    if (( round % 2 )); then
        measure "$game" "$work/game" >>"$work/game.txt"
        measure "$reference" "$work/reference" >>"$work/reference.txt"
    else
        measure "$reference" "$work/reference" >>"$work/reference.txt"
        measure "$game" "$work/game" >>"$work/game.txt"
    fi
done

game_ms=$(cut -d' ' -f1 "$work/game.txt" | median)
reference_ms=$(cut -d' ' -f1 "$work/reference.txt" | median)
game_pss=$(cut -d' ' -f2 "$work/game.txt" | median)
reference_pss=$(cut -d' ' -f2 "$work/reference.txt" | median)
printf 'rounds: %d\n' "$rounds"
printf 'time to a mapped window, median: game %s ms, reference %s ms, ratio %.3f\n' \
    "$game_ms" "$reference_ms" "$(echo "$game_ms / $reference_ms" | bc -l)"
printf 'PSS one second later, median:    game %.1f MB, reference %.1f MB, difference %+.1f MB\n' \
    "$(echo "$game_pss / 1024" | bc -l)" "$(echo "$reference_pss / 1024" | bc -l)" \
    "$(echo "($game_pss - $reference_pss) / 1024" | bc -l)"
