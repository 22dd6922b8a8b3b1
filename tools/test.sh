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
# The record library's data handling folder and its tests once more, in a
# small separate build with g++'s address and undefined-behaviour sanitizers.
cmake -S "$top/tests/records/dhs/sanitized" -B "$top/build/sanitized" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_COMPILER=g++ >/dev/null
cmake --build "$top/build/sanitized" -j "$jobs"
(cd "$top/build/sanitized" && ctest --output-on-failure -j "$jobs" -L records_dhs)
cd "$top/build/test"
ctest --output-on-failure -j "$jobs" "$@" 2>&1 | tee "$top/build/test/ctest-summary.txt"

# Fuzz stage, only when TALVEX_FUZZ_SECONDS is set: a clang build of the fuzz
# targets, each run that many seconds on a fresh scratch corpus with its seed
# and regression folders behind it.  A finding fails the run and its input
# is kept under tests/fuzz/regressions/<target>/.
if [ -n "${TALVEX_FUZZ_SECONDS:-}" ]; then
  fuzz_build="$top/build/fuzz"
  CC=clang CXX=clang++ cmake -S "$top" -B "$fuzz_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTALVEX_FUZZ=ON >/dev/null
  cmake --build "$fuzz_build" -j "$jobs" --target fuzz_targets
  failed=0
  while read -r target seeds; do
    [ -n "$target" ] || continue
    regressions="$top/tests/fuzz/regressions/$target"
    scratch=$(mktemp -d)
    artifacts=$(mktemp -d)
    corpora=()
    for d in $seeds "$regressions"; do [ -d "$d" ] && corpora+=("$d"); done
    dict="$top/tests/fuzz/dicts/$target.dict"
    [ -f "$dict" ] && corpora+=("-dict=$dict")
    echo "Fuzzing $target for ${TALVEX_FUZZ_SECONDS} s"
    if ! (cd "$artifacts" && "$fuzz_build/tests/fuzz/$target" "$scratch" "${corpora[@]}" \
          -max_total_time="$TALVEX_FUZZ_SECONDS" -timeout=10 -rss_limit_mb=2048 \
          -artifact_prefix="$artifacts/" -print_final_stats=1 >"$artifacts/log.txt" 2>&1); then
      tail -n 60 "$artifacts/log.txt"
      mkdir -p "$regressions"
      find "$artifacts" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
        -o -name 'oom-*' \) -exec cp {} "$regressions/" \;
      echo "Fuzz target $target failed; its input is kept in $regressions"
      failed=1
    else
      grep -aE '^(Done|stat::number_of_executed_units)' "$artifacts/log.txt" || true
    fi
    rm -rf "$scratch" "$artifacts"
  done <"$fuzz_build/fuzz_targets.txt"
  [ "$failed" -eq 0 ]
  # The test run's own closing line, once more at the very end.
  grep -E 'tests passed|tests failed' "$top/build/test/ctest-summary.txt" | tail -n 1
fi
