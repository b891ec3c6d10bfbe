#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a widget test on Wayland, under a Weston of its own, instead of Qt's
# offscreen platform: on_wayland.sh TEST [ARGUMENTS...]
source "$(dirname "$0")/desktop.sh"
source "$(dirname "$0")/weston.sh"
start_weston
# Under the sanitizers no leak check here: Qt's Wayland platform leaves
# objects of its own at exit (the platform's services object on Qt 6.8,
# libwayland-client's on Qt 6.4). The same test on the offscreen platform
# checks for leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
status=0
QT_QPA_PLATFORM=wayland "$@" 2>&1 | tee "$work/test.log" || status=${PIPESTATUS[0]}
(( status == 0 )) && exit 0
# Qt 6.4's Wayland client can crash as the application is torn down, after
# the last test function (its event thread posts an event to the main
# thread's event dispatcher while that is being deleted; later Qt does not):
# the test functions' verdict stands, and the crash is said.
if (( status > 128 )) && grep -q 'Using QtTest library 6\.4\.' "$work/test.log" \
    && grep -qE '^Totals: [0-9]+ passed, 0 failed' "$work/test.log" \
    && grep -q '^\*\*\*\*\*\*\*\*\* Finished testing' "$work/test.log"; then
    echo "note: every test function passed; Qt 6.4's Wayland client then crashed in its teardown (status $status)"
    exit 0
fi
fail "$* failed on Wayland (status $status)"
