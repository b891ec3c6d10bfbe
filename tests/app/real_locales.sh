#!/usr/bin/env bash
# Every text renders in Traditional Chinese glyph shapes whatever the desktop's
# language: the window with its menu and the About box, on a real X server,
# under LANG=C, en_US.UTF-8, ja_JP.UTF-8 and zh_TW.UTF-8, make the same
# picture to the pixel. (Qt's fallback would give Japanese shapes under
# ja_JP and Simplified ones elsewhere, were the Traditional family not first.)
binary=$(realpath "$1")
shots=$(realpath "$2")
source "$(dirname "$0")/xvfb.sh"
start_xvfb

for lang in zh_TW.UTF-8 C en_US.UTF-8 ja_JP.UTF-8; do
    mkdir -p "$work/$lang"
    cd "$work/$lang"
    env -u LC_ALL -u LANGUAGE -u LC_MESSAGES -u LC_CTYPE LANG=$lang "$binary" >"$work/game.log" 2>&1 &
    game=$!
    window=$(wait_for_window '^Pelmora$') || fail "no window under LANG=$lang"
    xdotool windowfocus --sync "$window"
    xdotool key alt+n
    wait_for_caption "$window" >/dev/null
    choose_about "$window"
    box=$(wait_for_window '^Pelmora$' 10) || fail "no About box under LANG=$lang"
    wait_until_drawn "$box"
    import -window root "$shots/locale-$lang.png"
    xdotool windowfocus --sync "$box"
    xdotool key Return
    choose_exit "$window"
    expect_exit_0
    if [[ $lang != zh_TW.UTF-8 ]]; then
        differing=$(compare -metric AE "$shots/locale-zh_TW.UTF-8.png" "$shots/locale-$lang.png" null: 2>&1 || true)
        [[ $differing == 0 ]] || fail "LANG=$lang draws $differing pixels otherwise than zh_TW.UTF-8"
    fi
done
echo "PASS: the same picture under zh_TW.UTF-8, C, en_US.UTF-8 and ja_JP.UTF-8 (screenshots in $shots)"
