#!/usr/bin/env bash
# Builds everything (tests and benchmarks) and runs the whole test suite.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/deps.sh"
# The folders keep their floors: no include runs up or sideways undeclared.
python3 "$top/tools/check_layers.py" "$top"
jobs=$(nproc)
cmake -S "$top" -B "$top/build/test" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build/test" -j "$jobs"
cd "$top/build/test"
ctest --output-on-failure -j "$jobs" "$@"
