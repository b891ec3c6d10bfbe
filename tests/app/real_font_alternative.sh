#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game with AR PL UMing as the only font, as where the package's font
# alternative, fonts-arphic-uming, is installed in place of Noto CJK: the
# font holds a glyph for every character of every text in the program's
# sources, and the window, its menu and its boxes draw with it (screenshots
# kept for a look).
#   real_font_alternative.sh PROGRAM SOURCE_DIR SCREENSHOTS
binary=$(realpath "$1")
sources=$(realpath "$2")
shots=$(realpath "$3")
source "$(dirname "$0")/xvfb.sh"
font=/usr/share/fonts/truetype/arphic/uming.ttc
[[ -f $font ]] || fail "$font is missing (fonts-arphic-uming)"

# Every character of the program's own texts has its glyph.
texts=$(grep -ohP '"[^"\\]*[^\x00-\x7F][^"]*"' "$sources"/app/*.cpp "$sources"/game/*.cpp "$sources"/leaderboard/*.cpp \
    | tr -d '"' | tr '\n' ' ')
[[ -n $texts ]] || fail "no texts found in the sources"
shaped=$(hb-shape --no-positions --no-clusters "$font" "$texts")
[[ $shaped != *.notdef* ]] || fail "UMing lacks characters of: $texts ($shaped)"

# Fontconfig that knows UMing alone.
cat >"$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig><dir>/usr/share/fonts/truetype/arphic</dir><cachedir>$work/fontcache</cachedir></fontconfig>
CONF
export FONTCONFIG_FILE=$work/fonts.conf
[[ $(fc-list : family | sort -u | tr '\n' ';') == *"AR PL UMing"* ]] || fail "fontconfig sees: $(fc-list)"
[[ $(fc-list | wc -l) -le 4 ]] || fail "fontconfig sees more than UMing: $(fc-list)"

start_xvfb
"$binary" >"$work/game.log" 2>&1 &
game=$!
window=$(wait_for_window '^Pelmora$') || fail "no window"
xdotool windowfocus --sync "$window"
xdotool key alt+n
wait_for_caption "$window" >/dev/null
wait_until_drawn "$window"
import -window "$window" "$shots/font-uming-window.png"
box_shot() {  # KEYS NAME: opens a box with the keys and keeps a screenshot of it
    xdotool windowfocus --sync "$window"
    xdotool key "$1"
    local box
    for _ in $(seq 100); do
        box=$(xdotool search --onlyvisible --name '^Pelmora$' | grep -vx "$window" | head -n1 || true)
        [[ -n $box ]] && break
        sleep 0.05
    done
    [[ -n $box ]] || fail "no box for $1"
    wait_until_drawn "$box"
    import -window "$box" "$shots/font-uming-$2.png"
    xdotool windowfocus --sync "$box"
    xdotool key Return
    wait_until 10 no_box_but "$window" || fail "the box for $1 did not close"
}
no_box_but() { [[ $(xdotool search --onlyvisible --name '^Pelmora' | grep -vxc "$1" || true) == 0 ]]; }
box_shot alt+w leaderboard
open_program_menu "$window"
import -window root "$shots/font-uming-menu.png"
xdotool key i
for _ in $(seq 100); do
    box=$(xdotool search --onlyvisible --name '^Pelmora$' | grep -vx "$window" | head -n1 || true)
    [[ -n $box ]] && break
    sleep 0.05
done
[[ -n $box ]] || fail "no About box"
wait_until_drawn "$box"
import -window "$box" "$shots/font-uming-about.png"
echo "PASS: AR PL UMing alone draws every text; screenshots in $shots/font-uming-*.png"
