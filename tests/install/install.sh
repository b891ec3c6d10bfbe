#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The install rules: `cmake --install` with DESTDIR and the prefix /usr lays
# out the program and its launcher in /usr/games (another prefix: in bin/),
# the desktop entry, the AppStream metadata, the icon in the hicolor theme,
# the manual page, the copyright file and the changelog; the desktop entry
# and the metadata validate, and a software centre under zh_TW shows the
# Chinese name; the desktop entry, run as the desktop runs it
# (dex), starts the game in the player's data folder; the DEB package that
# CPack builds from the same rules, with Debian's build flags, holds the same
# files, depends on Qt and a Chinese font, passes lintian without an error or
# a warning and without a hardening note, is the same to the byte from two
# builds of the source in two folders, and
# installs on this system (apt-get's simulation: nothing is changed).
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
id=org.pelmora.Pelmora

DESTDIR=$work/root cmake --install "$build" --prefix /usr >/dev/null
expected=(usr/games/pelmora usr/games/pelmora-launcher usr/share/applications/$id.desktop
          usr/share/metainfo/$id.metainfo.xml usr/share/icons/hicolor/scalable/apps/$id.svg
          usr/share/man/man6/pelmora.6.gz usr/share/man/man6/pelmora-launcher.6.gz
          usr/share/doc/pelmora/copyright usr/share/doc/pelmora/changelog.gz)
for size in $(cat "$source/data/icons/sizes"); do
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
# AppStream 1.0 warns of a missing home page; the game has none, and the
# metadata names none it does not have. That one warning is taken as a note.
no_home_page=()
[[ $(appstreamcli --version) == *" 0."* ]] || no_home_page=(--override=url-homepage-missing=info)
appstreamcli validate --no-net "${no_home_page[@]}" "$work/root/usr/share/metainfo/$id.metainfo.xml" \
    >"$work/appstream.log" || fail "metainfo: $(cat "$work/appstream.log")"

# A software centre under a Taiwanese locale shows the Chinese name and
# summary: appstreamcli reads the metadata as installed (a private mount in
# place of /usr/share/metainfo), under a zh_TW locale made for the test. A
# player who is not root makes that mount in a user namespace of its own.
mkdir -p "$work/locale"
localedef -i zh_TW -f UTF-8 "$work/locale/zh_TW.UTF-8" >/dev/null 2>&1 || true
[[ -d $work/locale/zh_TW.UTF-8 ]] || fail "could not make the zh_TW locale"
private_mount=(unshare --mount)
(( EUID == 0 )) || private_mount=(unshare --user --map-root-user --mount)
shown=$(LOCPATH=$work/locale LANG=zh_TW.UTF-8 LC_ALL=zh_TW.UTF-8 "${private_mount[@]}" sh -c \
    'mount --bind "$1" /usr/share/metainfo && exec appstreamcli get "$2" --cachepath "$3" --no-cache' \
    sh "$work/root/usr/share/metainfo" "$id" "$work/appstream-cache" 2>&1) || fail "appstreamcli get: $shown"
grep -q ' Pelmora 踩地雷$' <<<"$shown" || fail "the name under zh_TW: $shown"
grep -q ' 在小棋盤上找出埋藏的地雷$' <<<"$shown" || fail "the summary under zh_TW: $shown"

# The desktop entry as the menu starts it, from a home of its own: the game
# plays in the data folder, and nothing lands in the home folder.
home=$work/home
mkdir -p "$home"
# dex runs in a process group of its own, which the game it starts joins, and
# the group is ended.
(cd "$home" && exec env -i HOME="$home" PATH="$work/root/usr/games:/usr/bin:/bin" QT_QPA_PLATFORM=offscreen \
    XDG_DATA_DIRS="$work/root/usr/share" setsid sh -c 'echo $$ >"$1"; exec dex "$2"' sh "$work/dex.group" \
    "$work/root/usr/share/applications/$id.desktop") >"$work/dex.log" 2>&1 || fail "dex: $(cat "$work/dex.log")"
for _ in $(seq 100); do [[ -f $home/.local/share/pelmora/bomb.ini ]] && break; sleep 0.1; done
kill -- "-$(cat "$work/dex.group")" 2>/dev/null || true
[[ -f $home/.local/share/pelmora/bomb.ini ]] || fail "no bomb.ini in the data folder: $(cat "$work/dex.log")"
[[ ! -e $home/bomb.ini ]] || fail "bomb.ini landed in the home folder"

# The package as a packager builds it (the package preset: Debian's build
# flags), twice at once, from two copies of the source in two folders: the
# two .deb files are the same to the byte. A git checkout is cloned (its
# last commit dates the package); a source without its history is copied as
# it stands, dated as a packager would date it, by SOURCE_DATE_EPOCH (here
# its newest file's time).
if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    copy_source() { git clone --quiet "$source" "$1"; }
    echo "the package from the commit $(git -C "$source" rev-parse --short HEAD)"
else
    copy_source() {
        mkdir -p "$1" && tar -C "$source" --exclude='./build' --exclude='./build-*' -c . | tar -C "$1" -x
    }
    export SOURCE_DATE_EPOCH
    SOURCE_DATE_EPOCH=$(find "$source" -path "$source/build*" -prune -o -type f -printf '%T@\n' \
        | sort -n | tail -n1 | cut -d. -f1)
    echo "the package from a source without git history, dated $SOURCE_DATE_EPOCH"
fi
copies=(one two-elsewhere)
builds=()
for copy in "${copies[@]}"; do
    copy_source "$work/$copy/src" || fail "could not copy $source"
    (cd "$work/$copy/src" && cmake --preset package && cmake --build --preset package -j "$(nproc)" \
        && cpack --config build-package/CPackConfig.cmake -B "$work/$copy/package") >"$work/$copy.log" 2>&1 &
    builds+=($!)
done
failed=()
for i in "${!copies[@]}"; do
    wait "${builds[i]}" || failed+=("${copies[i]}")
done
(( ${#failed[@]} == 0 )) || fail "the package build in ${failed[0]}: $(tail -20 "$work/${failed[0]}.log")"
debs=()
for copy in "${copies[@]}"; do
    debs+=("$(ls "$work/$copy"/package/*.deb)")
done
sums=$(sha256sum "${debs[@]}")
echo "$sums"
[[ $(awk '{print $1}' <<<"$sums" | sort -u | wc -l) == 1 ]] || fail "two builds of one commit differ"
deb=${debs[0]}
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *"fonts-noto-cjk | fonts-arphic-uming"* ]] || fail "the package does not depend on a font: $depends"
[[ $depends == *libqt6widgets6* ]] || fail "the package does not depend on Qt: $depends"
listing=$(dpkg-deb -c "$deb")
for file in "${expected[@]}"; do
    grep -q " \./$file\$" <<<"$listing" || fail "the package lacks $file"
done
# Lintian reports the metadata's one warning under AppStream 1.0 as its own
# (the metadata was validated above, that warning aside).
no_home_page_tag=()
(( ${#no_home_page[@]} )) && no_home_page_tag=(--suppress-tags appstream-metadata-validation-failed)
# One run shows every tag down to the pedantic and informational ones; it
# fails on errors and warnings alone.
lintian --fail-on error,warning --pedantic -I "${no_home_page_tag[@]}" "$deb" >"$work/lintian.log" 2>&1 \
    || fail "lintian: $(cat "$work/lintian.log")"
cat "$work/lintian.log"
# Hardened as Debian's own packages are, and nothing left to strip.
if grep -E 'hardening-no-|binary-has-unneeded-section' "$work/lintian.log"; then
    fail "lintian -I: $(cat "$work/lintian.log")"
fi
apt-get install -s "$deb" >"$work/apt.log" 2>&1 || fail "apt-get cannot install it: $(cat "$work/apt.log")"
grep -q '^Inst pelmora' "$work/apt.log" || fail "apt-get would not install it: $(cat "$work/apt.log")"
echo "PASS: ${#expected[@]} files installed and packaged, the same bytes from two builds; Depends: $depends"
