#!/usr/bin/env bash
# Runs every shipped example with two built programs and compares every
# file each run leaves, byte for byte: a change that should not touch the
# results (a refactoring, a new build setting) must leave them identical.
#
#   tools/compare-examples.sh <talvex before> <talvex after>
#
# Each example runs through tools/run-example.sh (TALVEX_BIN selects the
# program) in its own scratch folder.  The print file's header page and the
# report's run heading carry the date, time, host, user, machine number and
# process id of the run: only those stamps are masked (the same rules on
# both sides), every other byte is compared.  Exit status 0 when every file
# of every example is identical, 1 otherwise (the differing files listed
# with their first differing lines).
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -ne 2 ] || [ ! -x "$1" ] || [ ! -x "$2" ]; then
    echo "usage: $0 <talvex before> <talvex after>" >&2
    exit 2
fi
before=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
after=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
work=$(mktemp -d "${TMPDIR:-/tmp}/talvex-compare-XXXXXX")
trap 'rm -rf "$work"' EXIT

# The run's own stamps: dates (dd-Mon-yy, dd/mm/yy, yyyy-mm-dd and the
# like), clock times, the host and user names, the process id.
host=$(hostname 2>/dev/null || echo localhost)
user=$(id -un 2>/dev/null || echo user)
mask() {
    sed -E \
        -e 's/[0-9]{1,2}[-./ ](Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec|JAN|FEB|MAR|APR|MAY|JUN|JUL|AUG|SEP|OCT|NOV|DEC)[a-zA-Z]*[-./ ][0-9]{2,4}/<date>/g' \
        -e 's/[0-9]{4}-[0-9]{2}-[0-9]{2}/<date>/g' \
        -e 's#[0-9]{1,2}/[0-9]{1,2}/[0-9]{2,4}#<date>#g' \
        -e 's/[0-9]{1,2}:[0-9]{2}(:[0-9]{2})?/<time>/g' \
        -e "s/$host/<host>/g" -e "s/\\b$user\\b/<user>/g" \
        -e 's/(Process id|PID|pid)[: =]+[0-9]+/\1 <pid>/g' \
        -e 's/(Machine number|machine no\.?)[: =]+[0-9]+/\1 <machine>/gI' "$1"
}

run() {
    local bin=$1 example=$2 out=$3
    mkdir -p "$out"
    TALVEX_BIN=$bin TMPDIR="$out" "$top/tools/run-example.sh" "$example" >"$out/.run.txt" 2>&1
    echo "exit $?" >"$out/.exit"
    # run-example.sh names its scratch folder on its "Print file:" line.
    local folder
    folder=$(sed -n 's/^Print file:  \(.*\)\/TALVEX.LIS$/\1/p' "$out/.run.txt")
    [ -n "$folder" ] && [ -d "$folder" ] && mv "$folder" "$out/run"
    sed -i "s#$out/[^/ ]*#<scratch>#g" "$out/.run.txt"
}

status=0
for example in semisub statics oc3 basic; do
    run "$before" "$example" "$work/before/$example"
    run "$after" "$example" "$work/after/$example"
    a=$work/before/$example
    b=$work/after/$example
    if ! cmp -s "$a/.exit" "$b/.exit"; then
        echo "$example: exit codes differ: $(cat "$a/.exit") / $(cat "$b/.exit")"
        status=1
    fi
    files=$( (cd "$a/run" 2>/dev/null && find . -type f; cd "$b/run" 2>/dev/null && find . -type f) | sort -u)
    count=0
    differing=0
    masked=0
    for f in $files; do
        count=$((count + 1))
        if [ ! -f "$a/run/$f" ] || [ ! -f "$b/run/$f" ]; then
            echo "$example: $f is written by one program only"
            differing=$((differing + 1))
            continue
        fi
        cmp -s "$a/run/$f" "$b/run/$f" && continue
        masked=$((masked + 1))
        if ! diff -q <(mask "$a/run/$f") <(mask "$b/run/$f") >/dev/null; then
            echo "$example: $f differs"
            diff <(mask "$a/run/$f") <(mask "$b/run/$f") | head -n 10
            differing=$((differing + 1))
        fi
    done
    if [ "$differing" -gt 0 ]; then
        status=1
    fi
    echo "$example: $count files, $differing differing, $masked identical only with the stamps masked ($(cat "$b/.exit"))"
done
[ "$status" -eq 0 ] && echo "Every output file of every example is identical"
exit $status
