#!/usr/bin/env bash
# Builds talvex (Release) and runs it in line mode on a shipped example in a
# fresh scratch directory.  Usage: tools/run-example.sh [example-folder]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/deps.sh"
cmake -S "$top" -B "$top/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$top/build/release" --target talvex
example=${1:-semisub}
work=$(mktemp -d "${TMPDIR:-/tmp}/talvex-run-XXXXXX")
cp -r "$top/examples/$example/." "$work/"
cd "$work"
set +e
"$top/build/release/talvex" -L
code=$?
set -e
echo "talvex exit code: $code"
echo "Print file:  $work/TALVEX.LIS"
echo "Report file: $work/REPORT.DAT"
exit $code
