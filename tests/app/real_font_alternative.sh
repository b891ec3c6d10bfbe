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
source "$(dirname "$0")/desktop.sh"
font=/usr/share/fonts/truetype/arphic/uming.ttc
[[ -f $font ]] || fail "$font is missing (fonts-arphic-uming)"

# Every character of the program's own texts has its glyph.
texts=$(grep -rohP --include='*.cpp' --include='*.h' '"[^"\\]*[^\x00-\x7F][^"]*"' \
    "$sources"/app "$sources"/game "$sources"/leaderboard | tr -d '"' | tr '\n' ' ')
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
start_program
xdotool key alt+n
wait_for_caption "$window" >/dev/null
wait_until_drawn "$window"
import -window "$window" "$shots/font-uming-window.png"

xdotool key alt+w
box=$(wait_for_box "$PELMORA_CAPTION_NAME")
import -window "$box" "$shots/font-uming-leaderboard.png"
xdotool windowfocus --sync "$box"
xdotool key Return
wait_until_drawn "$window"

open_program_menu "$window"
import -window root "$shots/font-uming-menu.png"
xdotool key i
box=$(wait_for_box "$PELMORA_CAPTION_NAME")
import -window "$box" "$shots/font-uming-about.png"
echo "PASS: AR PL UMing alone draws every text; screenshots in $shots/font-uming-*.png"
