#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Leaderboard command and a win's file work with the largest and oddest
# files the game accepts (up to 1 MiB, names of any length) and with one it
# refuses: the median time of each, on Qt's offscreen platform. ROUNDS=n to
# change the 11 rounds. It prints figures and judges nothing.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD:-$root/build-play}
[[ -n ${BUILD:-} ]] || "$root/scripts/setup" >/dev/null
cmake --build "$build" --target pelmora_leaderboard_bench >/dev/null
"$build/bench/pelmora_leaderboard_bench" 2> >(grep -v propagateSizeHints >&2)
