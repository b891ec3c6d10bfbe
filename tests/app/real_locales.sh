#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every text keeps its Traditional Chinese glyph shapes whatever the desktop's
# language: the window with its menu, the About box and the Leaderboard box,
# on a real X server, under LANG=C and under real zh_TW, ja_JP, zh_CN, ko_KR
# and en_US UTF-8 locales, make the same pictures to the pixel as under
# zh_TW. The locales are generated into a folder of the test's own (LOCPATH),
# and each must load: a locale that falls back to C would prove nothing.
binary=$(realpath "$1")
shots=$(realpath "$2")
source "$(dirname "$0")/desktop.sh"

export LOCPATH=$work/locales
mkdir -p "$LOCPATH"
locales=(zh_TW.UTF-8 C ja_JP.UTF-8 zh_CN.UTF-8 ko_KR.UTF-8 en_US.UTF-8)
for lang in "${locales[@]}"; do
    [[ $lang == C ]] && continue
    localedef -i "${lang%.UTF-8}" -f UTF-8 "$LOCPATH/$lang" 2>"$work/localedef.log" \
        || fail "localedef $lang: $(cat "$work/localedef.log")"
    loaded=$(env -u LC_ALL -u LANGUAGE LANG=$lang locale 2>&1 >/dev/null)
    [[ -z $loaded ]] || fail "the locale $lang does not load: $loaded"
    [[ $(env -u LC_ALL LANG=$lang locale charmap) == UTF-8 ]] || fail "the locale $lang is not UTF-8"
done
start_xvfb

# Shows a box through the window's menu and takes a screenshot of the screen.
shoot_box() {
    local keys=$1 shot=$2
    if [[ $keys == about ]]; then
        choose_about "$window"
    else
        xdotool windowfocus --sync "$window"
        xdotool key "$keys"
    fi
    box=$(wait_for_window "$PELMORA_CAPTION_NAME" 10) || fail "no box under LANG=$lang"
    wait_until_drawn "$box"
    import -window root "$shot"
    xdotool windowfocus --sync "$box"
    xdotool key Return
    wait_until 10 no_window_named "$PELMORA_CAPTION_NAME" || fail "the box did not close"
}

for lang in "${locales[@]}"; do
    mkdir -p "$work/$lang"
    cd "$work/$lang"
    env -u LC_ALL -u LANGUAGE -u LC_MESSAGES -u LC_CTYPE LANG=$lang "$binary" >"$work/game.log" 2>&1 &
    game=$!
    window=$(wait_for_window "$PELMORA_CAPTION_NAME") || fail "no window under LANG=$lang"
    xdotool windowfocus --sync "$window"
    xdotool key alt+n
    wait_for_caption "$window" >/dev/null
    shoot_box about "$shots/locale-$lang-about.png"
    shoot_box alt+w "$shots/locale-$lang-leaderboard.png"
    choose_exit "$window"
    expect_exit_0
    if [[ $lang != zh_TW.UTF-8 ]]; then
        for shot in about leaderboard; do
            differing=$(differing_pixels "$shots/locale-zh_TW.UTF-8-$shot.png" "$shots/locale-$lang-$shot.png" || true)
            [[ $differing == 0 ]] || fail "LANG=$lang draws the $shot screen with $differing pixels otherwise than zh_TW.UTF-8"
        done
    fi
done
echo "PASS: the same pictures under ${locales[*]}, each locale loaded (screenshots in $shots)"
