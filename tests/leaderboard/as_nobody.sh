# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests that play as the user nobody, with the recorder given
# as their first argument: skipped unless run as root with setpriv; a fresh
# directory of the test's own, removed at the end (after `before_cleanup`,
# where the test defines one); the recorder copied where nobody may run it.
#   as_player DIRECTORY ARGUMENTS...   runs the recorder there as nobody
set -euo pipefail
(( EUID == 0 )) || { echo "skipped: only root can become another user here"; exit 77; }
command -v setpriv >/dev/null || { echo "skipped: setpriv is not installed"; exit 77; }
work=$(mktemp -d)
cleanup() {
    [[ $(type -t before_cleanup) == function ]] && before_cleanup
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
chmod 755 "$work"
cp "$1" "$work/recorder"
chmod 755 "$work/recorder"

as_player() {
    local directory=$1
    shift
    (cd "$directory" && setpriv --reuid=nobody --regid=nogroup --clear-groups "$work/recorder" "$@")
}
