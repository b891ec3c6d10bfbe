#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test in a session of its own, whatever desktop the contributor runs
# the suite from: a HOME, XDG folders and a runtime folder made for it (and
# removed after), no session bus (a test that wants one starts its own), the
# C.UTF-8 locale, and none of the desktop's variables (the display, Wayland,
# Qt's platform and scale, the locale's). What the test itself depends on it
# names as NAME=VALUE before its command, as env takes them.
#   session.sh [NAME=VALUE...] COMMAND [ARGUMENT...]
set -u
own=$(mktemp -d "${TMPDIR:-/tmp}/pelmora-session.XXXXXX") || exit 1
mkdir -p "$own/home" "$own/config" "$own/data" "$own/cache" "$own/state"
mkdir -m 700 "$own/runtime"

# Passed on: the command search path (with the system's sbin folders, where
# mkfs.vfat lives, which a normal user's lacks), the folder for temporary
# files, the user, the run's own settings (PELMORA_*, the sanitizers', CI's,
# a fixed date for the package).
variables=(PATH="$PATH:/usr/local/sbin:/usr/sbin:/sbin")
while IFS='=' read -r -d '' name value; do
    case $name in
        TMPDIR | TERM | USER | LOGNAME | CI | SOURCE_DATE_EPOCH | PELMORA_* | ASAN_OPTIONS | LSAN_OPTIONS | UBSAN_OPTIONS)
            variables+=("$name=$value") ;;
    esac
done < <(env -0)
while [[ ${1:-} == *=* ]]; do
    variables+=("$1")
    shift
done

env -i "${variables[@]}" HOME="$own/home" XDG_CONFIG_HOME="$own/config" XDG_DATA_HOME="$own/data" \
    XDG_CACHE_HOME="$own/cache" XDG_STATE_HOME="$own/state" XDG_RUNTIME_DIR="$own/runtime" LANG=C.UTF-8 \
    DBUS_SESSION_BUS_ADDRESS="unix:path=$own/runtime/no-bus" "$@"
status=$?
rm -rf --one-file-system "$own" 2>/dev/null || { chmod -R u+rwx "$own" 2>/dev/null; rm -rf --one-file-system "$own"; }
exit "$status"
