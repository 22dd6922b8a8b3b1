#!/usr/bin/env bash
# The C++ sources in the house style of .clang-format.
#
#   tools/format.sh            formats every tracked C++ file in place
#   tools/format.sh --check    lists the files that are not formatted and
#                              fails when there is one (tools/test.sh)
#   tools/format.sh [--check] FILE...   the same for the files named
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
check=0
if [ "${1:-}" = --check ]; then
    check=1
    shift
fi
formatter=$(command -v clang-format || command -v clang-format-14 || true)
if [ -z "$formatter" ]; then
    echo "clang-format is not installed (tools/deps.sh installs it)" >&2
    exit 2
fi
if [ $# -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(git ls-files '*.cpp' '*.hpp' '*.h' '*.cc')
fi
if [ "$check" -eq 0 ]; then
    printf '%s\0' "${files[@]}" | xargs -0 -r -n 20 -P "${TALVEX_JOBS:-2}" "$formatter" -i --style=file
    exit 0
fi
checked=("${files[@]}")
# A dry run names each place that is not in the style; the files are taken
# from those reports, many files to one run of the formatter.  A run that
# fails without naming a file (a style file it cannot read) fails the check.
report=$(mktemp)
trap 'rm -f "$report"' EXIT
ran=0
printf '%s\0' "${checked[@]}" | xargs -0 -r -n 50 -P "${TALVEX_JOBS:-2}" "$formatter" --style=file \
    --dry-run --Werror >"$report" 2>&1 || ran=$?
bad=$(sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' "$report" | sort -u)
if [ "$ran" -ne 0 ] && [ -z "$bad" ]; then
    echo "The formatter failed:" >&2
    head -n 20 "$report" >&2
    exit 1
fi
if [ -n "$bad" ]; then
    echo "Not in the house style (tools/format.sh FILE formats them):"
    echo "$bad" | sed 's/^/  /'
    exit 1
fi
echo "Format check: ${#checked[@]} files in the house style"
