#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole menu bar shows on desktops set up as users have them: under
# Qt's GTK platform theme (as Debian's GNOME has it) with GTK's default font
# and with a larger one, and at a font DPI of 144. Each time the three menu
# titles lie inside the window, whole, with no overflow button, as AT-SPI
# reports them; a screenshot of each stays in the screenshots folder.
binary=$(realpath "$1")
shots=$(realpath "$2")
checker=$(dirname "$(realpath "$0")")/atspi_menu.py
source "$(dirname "$0")/desktop.sh"
# Without the theme's plugin Qt falls back to its own quietly: no test then.
compgen -G "/usr/lib/*/qt6/plugins/platformthemes/libqgtk3.so" >/dev/null \
    || fail "Qt's GTK platform theme (qt6-gtk-platformtheme) is not installed"
start_xvfb

start_session_bus
start_accessibility_bus
mkdir -p "$HOME/.config/gtk-3.0"

# One desktop: the environment to start the game with, and a name.
check() {
    local name=$1
    shift
    env "$@" "$binary" >"$work/game.log" 2>&1 &
    game=$!
    # Under the sanitizers on a loaded machine a start has taken over 20 s.
    window=$(wait_for_window "$PELMORA_CAPTION_NAME" 60) \
        || fail "$name: no window after a minute; the program is $(kill -0 "$game" 2>/dev/null && echo running || echo gone)"
    wait_until_drawn "$window"
    import -window "$window" "$shots/theme-$name.png"
    timeout 60 /usr/bin/python3 "$checker" >"$work/menu.txt" || fail "$name: $(cat "$work/menu.txt")"
    choose_exit "$window"
    expect_exit_0
    echo "ok: $name: $(head -n1 "$work/menu.txt")"
}

check gtk3 QT_QPA_PLATFORMTHEME=gtk3
printf '[Settings]\ngtk-font-name=Noto Sans 16\n' >"$HOME/.config/gtk-3.0/settings.ini"
check gtk3-large-font QT_QPA_PLATFORMTHEME=gtk3
rm "$HOME/.config/gtk-3.0/settings.ini"
check font-dpi-144 QT_FONT_DPI=144
echo "PASS: the whole menu bar shows under GTK's theme, a large GTK font and 144 DPI (screenshots in $shots)"
