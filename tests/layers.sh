#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# An include across the layers fails the build however it is written: in a
# copy of the source, each case adds one include to one file of a layer and
# builds that layer, which must fail with the layer check's message; the
# copy as it is builds. Each with the Makefile and the Ninja generator. Then
# the same for the rooms inside app/, with one generator.
#   layers.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A contributor's clone may lie in a folder with blanks and letters beyond
# ASCII; IDEs and Debian build with Ninja.
copy="$work/my games/踩地雷"
mkdir -p "$copy"
tar -C "$source_dir" -cf - CMakeLists.txt cmake common game leaderboard app data bench | tar -C "$copy" -xf -

failed=0
for generator in "Unix Makefiles" Ninja; do
    if [[ $generator == Ninja ]] && ! command -v ninja >/dev/null; then
        echo "skipped with Ninja: ninja is not installed"
        continue
    fi
    build_dir="$copy/build ${generator// /-}"
    # The layers below the window alone (no Qt to find), unoptimized, the
    # quickest to build: what a file includes is the same.
    cmake -G "$generator" -S "$copy" -B "$build_dir" -DPELMORA_LOWER_LAYERS=ON -DCMAKE_BUILD_TYPE=Debug \
        >"$work/configure.log" 2>&1 || {
        cat "$work/configure.log"; exit 1; }

    build() { cmake --build "$build_dir" --target "$1" -j "$(nproc)" >"$work/build.log" 2>&1; }
    failure_said() { grep -q "includes what it may not see" "$work/build.log"; }
    build pelmora_leaderboard_layer && build pelmora_game_layer || {
        tail -n 20 "$work/build.log"; echo "FAIL: the copy as it is does not build with $generator"; exit 1; }

    # A file of a layer, the include added to it, the layer's check target,
    # and what must fail: "check" the layer check, "build" anything (a header
    # of the window's needs Qt, which the lower layers do not see).
    check() {
        local file=$1 include=$2 target=$3 failure=$4
        cp "$copy/$file" "$work/saved"
        sed -i "1a #include $include" "$copy/$file"
        if build "$target"; then
            echo "FAIL ($generator): $file built with #include $include"
            failed=1
        elif [[ $failure == check ]] && ! failure_said; then
            echo "FAIL ($generator): $file with #include $include failed otherwise:"
            tail -n 5 "$work/build.log"
            failed=1
        else
            echo "ok ($generator): $file refuses #include $include"
        fi
        cp "$work/saved" "$copy/$file"
    }
    check game/Game.cpp '"../leaderboard/LeaderboardEntry.h"' pelmora_game_layer check
    check game/Game.cpp "\"$copy/leaderboard/LeaderboardEntry.h\"" pelmora_game_layer check
    check game/Game.cpp '"../common/TextQuestion.h"' pelmora_game_layer check
    check game/Game.cpp "\"$build_dir/include-roots/leaderboard/leaderboard/Big5.h\"" pelmora_game_layer check
    check leaderboard/Big5.cpp '"../game/Cell.h"' pelmora_leaderboard_layer check
    check leaderboard/ProfileFile.h "\"$copy/game/Cell.h\"" pelmora_leaderboard_layer check
    check leaderboard/Big5.cpp '"../app/window/FocusMove.h"' pelmora_leaderboard_layer build
done

# The rooms of app/ lean one way (cmake/Layers.cmake): a room that includes
# one before it fails, however the include is written. The window's library
# needs Qt; unoptimized and without the tests, it is the quickest build.
generator="Unix Makefiles"
command -v ninja >/dev/null && generator=Ninja
build_dir="$copy/build rooms"
cmake -G "$generator" -S "$copy" -B "$build_dir" -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=OFF \
    >"$work/configure.log" 2>&1 || {
    cat "$work/configure.log"; exit 1; }
build pelmora_app_layer || {
    tail -n 20 "$work/build.log"; echo "FAIL: the copy as it is does not build the window with $generator"; exit 1; }
check app/boxes/BoxOwner.cpp '"../window/CellKeys.h"' pelmora_app_layer check
check app/accessibility/AtSpiEvents.cpp "\"$copy/app/window/CellPanel.h\"" pelmora_app_layer check
(( failed == 0 )) || exit 1
echo "PASS: every include across the layers and the rooms of app/ fails the build, in a folder with a blank"
