#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The install rules: `cmake --install` with DESTDIR and the prefix /usr lays
# out the program and its launcher in /usr/games (another prefix: in bin/),
# the desktop entry, the AppStream metadata, the icon in the hicolor theme,
# the manual page, the copyright file and the changelog; the desktop entry
# and the metadata validate, and a software centre under zh_TW shows the
# Chinese name; the desktop entry, run as the desktop runs it
# (dex), starts the game in the player's data folder; the DEB package that
# CPack builds from the same rules holds the same files, depends on Qt and
# the Chinese font, passes lintian without an error or a warning, and
# installs on this system (apt-get's simulation: nothing is changed).
set -euo pipefail
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
id=org.pelmora.Pelmora

DESTDIR=$work/root cmake --install "$build" --prefix /usr >/dev/null
expected=(usr/games/pelmora usr/games/pelmora-launcher usr/share/applications/$id.desktop
          usr/share/metainfo/$id.metainfo.xml usr/share/icons/hicolor/scalable/apps/$id.svg
          usr/share/man/man6/pelmora.6.gz usr/share/man/man6/pelmora-launcher.6.gz
          usr/share/doc/pelmora/copyright usr/share/doc/pelmora/changelog.gz)
for size in 16 22 24 32 48 64 128 256; do
    png=usr/share/icons/hicolor/${size}x$size/apps/$id.png
    expected+=("$png")
    [[ -f $work/root/$png ]] || fail "missing $png"
    [[ $(identify -format '%wx%h' "$work/root/$png") == "${size}x$size" ]] || fail "$png is not ${size}x$size"
done
for file in "${expected[@]}"; do
    [[ -f $work/root/$file ]] || fail "missing $file"
done
[[ -x $work/root/usr/games/pelmora ]] || fail "the program is not executable"
[[ -x $work/root/usr/games/pelmora-launcher ]] || fail "the launcher is not executable"
DESTDIR=$work/local cmake --install "$build" --prefix /usr/local >/dev/null
[[ -x $work/local/usr/local/bin/pelmora && -x $work/local/usr/local/bin/pelmora-launcher ]] \
    || fail "under /usr/local the program is not in bin/"
man --warnings -l "$work/root/usr/share/man/man6/pelmora.6.gz" >/dev/null 2>"$work/man.log" \
    || fail "the manual page: $(cat "$work/man.log")"
[[ ! -s $work/man.log ]] || fail "the manual page: $(cat "$work/man.log")"
desktop-file-validate "$work/root/usr/share/applications/$id.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/$id.metainfo.xml" >"$work/appstream.log" \
    || fail "metainfo: $(cat "$work/appstream.log")"

# A software centre under a Taiwanese locale shows the Chinese name and
# summary: appstreamcli reads the metadata as installed (a private mount in
# place of /usr/share/metainfo), under a zh_TW locale made for the test.
mkdir -p "$work/locale"
localedef -i zh_TW -f UTF-8 "$work/locale/zh_TW.UTF-8" >/dev/null 2>&1 || true
[[ -d $work/locale/zh_TW.UTF-8 ]] || fail "could not make the zh_TW locale"
shown=$(LOCPATH=$work/locale LANG=zh_TW.UTF-8 LC_ALL=zh_TW.UTF-8 unshare --mount sh -c \
    'mount --bind "$1" /usr/share/metainfo && exec appstreamcli get "$2" --cachepath "$3" --no-cache' \
    sh "$work/root/usr/share/metainfo" "$id" "$work/appstream-cache" 2>&1) || fail "appstreamcli get: $shown"
grep -q ' Pelmora 踩地雷$' <<<"$shown" || fail "the name under zh_TW: $shown"
grep -q ' 在小棋盤上找出埋藏的地雷$' <<<"$shown" || fail "the summary under zh_TW: $shown"

# The desktop entry as the menu starts it, from a home of its own: the game
# plays in the data folder, and nothing lands in the home folder.
home=$work/home
mkdir -p "$home"
(cd "$home" && env -i HOME="$home" PATH="$work/root/usr/games:/usr/bin:/bin" QT_QPA_PLATFORM=offscreen \
    XDG_DATA_DIRS="$work/root/usr/share" dex "$work/root/usr/share/applications/$id.desktop") \
    >"$work/dex.log" 2>&1 || fail "dex: $(cat "$work/dex.log")"
for _ in $(seq 100); do [[ -f $home/.local/share/pelmora/bomb.ini ]] && break; sleep 0.1; done
pkill -f "^$work/root/usr/games/pelmora" || true
[[ -f $home/.local/share/pelmora/bomb.ini ]] || fail "no bomb.ini in the data folder: $(cat "$work/dex.log")"
[[ ! -e $home/bomb.ini ]] || fail "bomb.ini landed in the home folder"

cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 \
    || fail "cpack: $(cat "$work/cpack.log")"
deb=$(ls "$work"/package/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *fonts-noto-cjk* ]] || fail "the package does not depend on the font: $depends"
[[ $depends == *libqt6widgets6* ]] || fail "the package does not depend on Qt: $depends"
listing=$(dpkg-deb -c "$deb")
for file in "${expected[@]}"; do
    grep -q " \./$file\$" <<<"$listing" || fail "the package lacks $file"
done
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || fail "lintian: $(cat "$work/lintian.log")"
apt-get install -s "$deb" >"$work/apt.log" 2>&1 || fail "apt-get cannot install it: $(cat "$work/apt.log")"
grep -q '^Inst pelmora' "$work/apt.log" || fail "apt-get would not install it: $(cat "$work/apt.log")"
echo "PASS: ${#expected[@]} files installed and packaged; Depends: $depends"
