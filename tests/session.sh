#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test in a session of its own, whatever desktop the contributor runs
# the suite from: a HOME, XDG folders, a runtime folder and a folder for
# temporary files (TMPDIR) made for it (and removed after), no session bus (a test that wants one starts its own), the
# C.UTF-8 locale, and none of the desktop's variables (the display, Wayland,
# Qt's platform and scale, the locale's). What the test itself depends on it
# names as NAME=VALUE before its command, as env takes them.
#
# Every process of the test carries PELMORA_SESSION=<the session's folder> in
# its environment. A reaper outlives this script, also when a timeout kills
# it and every process beneath it: once the script has gone, it gives the
# test's processes five seconds to end, ends those still there (naming them
# in the file PELMORA_REAPED, where the run gives one) and removes the
# session's folders.
#   session.sh [NAME=VALUE...] COMMAND [ARGUMENT...]
set -u

# The reaper: session.sh --reap SCRIPT_PID FOLDER
if [[ ${1:-} == --reap ]]; then
    script=$2 own=$3
    while kill -0 "$script" 2>/dev/null; do sleep 0.2; done
    source "$(dirname "$0")/processes_marked.sh"
    for _ in $(seq 25); do
        left=$(marked "PELMORA_SESSION=$own")
        [[ -z $left ]] && break
        sleep 0.2
    done
    if [[ -n $left ]]; then
        kill -KILL $(cut -d' ' -f1 <<<"$left") 2>/dev/null
        [[ -n ${PELMORA_REAPED:-} ]] && printf '%s\n' "$left" >>"$PELMORA_REAPED"
    fi
    rm -rf --one-file-system "$own" 2>/dev/null || { chmod -R u+rwx "$own"; rm -rf --one-file-system "$own"; }
    exit 0
fi

own=$(mktemp -d "${TMPDIR:-/tmp}/pelmora-session.XXXXXX") || exit 1
mkdir -p "$own/home" "$own/config" "$own/data" "$own/cache" "$own/state"
mkdir -m 700 "$own/runtime"
# The test's temporary files, a timed-out test's too, go with the session.
# Like /tmp, anyone may pass through to it and write there: the tests that
# play as the user nobody make their folders in it.
chmod 711 "$own"
mkdir -m 1777 "$own/tmp"

# Passed on: the command search path (with the system's sbin folders, where
# mkfs.vfat lives, which a normal user's lacks), the user, the run's own
# settings (PELMORA_*, the sanitizers', CI's, a fixed date for the package).
variables=(PATH="$PATH:/usr/local/sbin:/usr/sbin:/sbin")
while IFS='=' read -r -d '' name value; do
    case $name in
        TERM | USER | LOGNAME | CI | SOURCE_DATE_EPOCH | PELMORA_* | ASAN_OPTIONS | LSAN_OPTIONS | UBSAN_OPTIONS)
            variables+=("$name=$value") ;;
    esac
done < <(env -0)
while [[ ${1:-} == *=* ]]; do
    variables+=("$1")
    shift
done

# Started from a subshell that ends at once, the reaper is no process of the
# test's, which a timeout ends with the test.
(setsid "$0" --reap $$ "$own" </dev/null >/dev/null 2>&1 &)

exec env -i "${variables[@]}" PELMORA_SESSION="$own" HOME="$own/home" XDG_CONFIG_HOME="$own/config" XDG_DATA_HOME="$own/data" \
    XDG_CACHE_HOME="$own/cache" XDG_STATE_HOME="$own/state" XDG_RUNTIME_DIR="$own/runtime" TMPDIR="$own/tmp" LANG=C.UTF-8 \
    DBUS_SESSION_BUS_ADDRESS="unix:path=$own/runtime/no-bus" "$@"
