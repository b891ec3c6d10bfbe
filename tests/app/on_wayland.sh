#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a widget test on Wayland, under a Weston of its own, instead of Qt's
# offscreen platform: on_wayland.sh TEST [ARGUMENTS...]
source "$(dirname "$0")/xvfb.sh"
source "$(dirname "$0")/weston.sh"
start_weston
QT_QPA_PLATFORM=wayland "$@" || fail "$* failed on Wayland"
