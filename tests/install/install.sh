#!/usr/bin/env bash
# The install rules: `cmake --install` with DESTDIR and a prefix lays out the
# program, its desktop entry, its AppStream metadata and its icon in the
# hicolor theme; both files validate; the DEB package that CPack builds from
# the same rules holds the same files, depends on Qt and the Chinese font, and
# installs on this system (apt-get's simulation: nothing is changed).
set -euo pipefail
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
id=org.pelmora.Pelmora

DESTDIR=$work/root cmake --install "$build" --prefix /usr >/dev/null
expected=(usr/bin/pelmora usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml
          usr/share/icons/hicolor/scalable/apps/$id.svg)
for size in 16 22 24 32 48 64 128 256; do
    png=usr/share/icons/hicolor/${size}x$size/apps/$id.png
    expected+=("$png")
    [[ -f $work/root/$png ]] || fail "missing $png"
    [[ $(identify -format '%wx%h' "$work/root/$png") == "${size}x$size" ]] || fail "$png is not ${size}x$size"
done
for file in "${expected[@]}"; do
    [[ -f $work/root/$file ]] || fail "missing $file"
done
[[ -x $work/root/usr/bin/pelmora ]] || fail "the program is not executable"
desktop-file-validate "$work/root/usr/share/applications/$id.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/$id.metainfo.xml" >"$work/appstream.log" \
    || fail "metainfo: $(cat "$work/appstream.log")"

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
apt-get install -s "$deb" >"$work/apt.log" 2>&1 || fail "apt-get cannot install it: $(cat "$work/apt.log")"
grep -q '^Inst pelmora' "$work/apt.log" || fail "apt-get would not install it: $(cat "$work/apt.log")"
echo "PASS: ${#expected[@]} files installed and packaged; Depends: $depends"
