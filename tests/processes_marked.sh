# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that look for what the tests left running.
# marked NAME=VALUE: the processes that carry NAME=VALUE in their
# environment, "pid command line" a line; bash builtins alone, so that the
# search starts no process of its own.
marked() {
    local entry variables command
    for entry in /proc/[0-9]*; do
        { mapfile -d '' -t variables <"$entry/environ"; } 2>/dev/null || continue
        [[ " ${variables[*]} " == *" $1 "* ]] || continue
        { mapfile -d '' -t command <"$entry/cmdline"; } 2>/dev/null || continue
        echo "${entry#/proc/} ${command[*]}"
    done
}
