#!/usr/bin/env bash
# Builds the program and its tests and runs the whole test suite.  The
# benchmark programs are not run here and so not built either; set
# TALVEX_TEST_BENCHMARKS=ON to build them as well.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/deps.sh"
# The folders keep their floors: no include runs up or sideways undeclared.
python3 "$top/tools/check_layers.py" "$top"
# TALVEX_JOBS caps the parallel jobs (default: every core).
jobs=${TALVEX_JOBS:-$(nproc)}
# The sources are in the house style, and each folder's files compile as
# one unit (no file-local name defined twice in a folder, so the unity
# batches may fall as they will).
TALVEX_JOBS=$jobs "$top/tools/format.sh" --check
python3 "$top/tools/check_unity.py" --top "$top" --jobs "$jobs"
# No routine is declared for the whole program and called by nothing (the
# unused file-local functions, variables, parameters and typedefs are the
# compiler's: -Wall -Wextra, errors in the build below).
python3 "$top/tools/check_unused.py" "$top"
# Warnings are errors here: no build prints one, and none may creep in
# (-Wall -Wextra, unused functions, variables and parameters among them).
# The builds here carry line tables only (-g1): a failure's backtrace still
# names file and line, and the libraries compile in a third less time.
debug_lines=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG")
cmake -S "$top" -B "$top/build/test" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVEX_WERROR=ON \
  -DTALVEX_BENCHMARKS="${TALVEX_TEST_BENCHMARKS:-OFF}" "${debug_lines[@]}" >/dev/null
cmake --build "$top/build/test" -j "$jobs"
# The record library's data handling folder and its tests once more, in a
# small separate build with g++'s address and undefined-behaviour sanitizers.
cmake -S "$top/tests/records/dhs/sanitized" -B "$top/build/sanitized" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_COMPILER=g++ >/dev/null
cmake --build "$top/build/sanitized" -j "$jobs"
(cd "$top/build/sanitized" && ctest --output-on-failure -j "$jobs" -L records_dhs)
# Every library once more, in the clang build of the fuzz targets
# (address and undefined-behaviour sanitizers, libFuzzer) in build/fuzz:
# its tests run every target once on each of its seeds, corpus files and
# regressions, so that a finding that was a sanitizer report fails again,
# and make the edge pass: each 32-bit word of every binary seed of the
# targets that read binary words set in turn to the values at the edges of
# a word (a finding is kept under build/fuzz/edge-findings/<target>/).
fuzz_build="$top/build/fuzz"
CC=clang CXX=clang++ cmake -S "$top" -B "$fuzz_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTALVEX_FUZZ=ON "${debug_lines[@]}" >/dev/null
cmake --build "$fuzz_build" -j "$jobs" --target fuzz_targets
(cd "$fuzz_build" && ctest --output-on-failure -j "$jobs" -L 'fuzz_replay|fuzz_edges')
grep -h '^edge pass:' "$fuzz_build/Testing/Temporary/LastTest.log" || true
cd "$top/build/test"
# The suite runs with TMPDIR set to a long scratch folder of its own, as
# packaging and CI systems set it: no test may depend on where the scratch
# folder lies or how long its name is.  The folder (a name of 58
# characters) lies in a fresh folder under the caller's TMPDIR or /tmp.
# After the run that folder holds the scratch folder alone and the scratch
# folder nothing: a test leaves no file outside its own folder, and a file
# left there is named and fails the test command.  The same holds for the
# folder of the build that every test starts in (tests/work), emptied
# before the run.  With TALVEX_KEEP_SCRATCH set the tests keep their
# folders, and so does this.
scratch_parent=$(mktemp -d "${TMPDIR:-/tmp}/talvex-XXXXXX")
scratch="$scratch_parent/a-scratch-folder-with-a-long-name-as-ci-and-packaging-give"
mkdir "$scratch"
work="$top/build/test/tests/work"
rm -rf "$work"
mkdir -p "$work"
suite=0
TMPDIR="$scratch" ctest --output-on-failure -j "$jobs" "$@" 2>&1 | tee "$top/build/test/ctest-summary.txt" || suite=$?
if [ -n "${TALVEX_KEEP_SCRATCH:-}" ]; then
  echo "The tests' scratch folders are kept in $scratch"
else
  left=$( (find "$scratch_parent" -mindepth 1 ! -path "$scratch"; find "$work" -mindepth 1) 2>&1 | sort || true)
  rm -rf "$scratch_parent" || echo "$scratch_parent could not be removed" >&2
  if [ -n "$left" ]; then
    echo "Files left outside the tests' own folders (TMPDIR was $scratch):"
    echo "$left" | head -n 100
    [ "$suite" -ne 0 ] || suite=1
  fi
fi
[ "$suite" -eq 0 ] || exit "$suite"

# Fuzz stage, only when TALVEX_FUZZ_SECONDS is set: each target runs that
# many seconds, two at a time, on a fresh scratch corpus with its kept
# corpus (tests/fuzz/corpus/<target>), seed and regression folders behind
# it.  A finding fails the run and its input is kept under
# tests/fuzz/regressions/<target>/.  tools/fuzz-merge.sh runs the targets
# longer and merges what they find into the kept corpora.
if [ -n "${TALVEX_FUZZ_SECONDS:-}" ]; then
  stage_start=$(date +%s)
  results=$(mktemp -d)
  # The harnesses' files live in memory where there is a memory file system.
  fuzz_tmp=$(mktemp -d -p "$( [ -d /dev/shm ] && [ -w /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")")
  # A timeout-* finding may be an input that is merely slow while the
  # machine is busy: when every finding of a target is one, each is run
  # again alone with a generous limit, and the target fails only when one
  # is still too slow.
  slow_only() {
    local target=$1 artifacts=$2 f found=0
    for f in "$artifacts"/*; do
      case $(basename "$f") in
        timeout-*) found=1 ;;
        log.txt) ;;
        *) return 1 ;;
      esac
    done
    [ "$found" -eq 1 ] || return 1
    for f in "$artifacts"/timeout-*; do
      (cd "$artifacts" && TMPDIR="$fuzz_tmp" "$fuzz_build/tests/fuzz/$target" \
         -timeout="${TALVEX_FUZZ_REPLAY_SECONDS:-120}" -rss_limit_mb=2048 "$f" >>"$artifacts/replay.txt" 2>&1) \
        || return 1
    done
    return 0
  }
  fuzz_one() {
    local target=$1
    shift
    local regressions="$top/tests/fuzz/regressions/$target"
    local scratch artifacts d
    scratch=$(mktemp -d -p "$fuzz_tmp")
    artifacts=$(mktemp -d -p "$fuzz_tmp")
    local corpora=()
    for d in "$top/tests/fuzz/corpus/$target" "$@" "$regressions"; do [ -d "$d" ] && corpora+=("$d"); done
    local dict="$top/tests/fuzz/dicts/${target#fuzz_}.dict"
    [ -f "$dict" ] && corpora+=("-dict=$dict")
    if (cd "$artifacts" && TMPDIR="$fuzz_tmp" "$fuzz_build/tests/fuzz/$target" "$scratch" "${corpora[@]}" \
          -max_total_time="$TALVEX_FUZZ_SECONDS" -timeout=10 -rss_limit_mb=2048 \
          -artifact_prefix="$artifacts/" -print_final_stats=1 >"$artifacts/log.txt" 2>&1); then
      { echo "Fuzzed $target for ${TALVEX_FUZZ_SECONDS} s"
        grep -aE '^(Done|stat::number_of_executed_units)' "$artifacts/log.txt" || true; } >"$results/$target.ok"
    elif slow_only "$target" "$artifacts"; then
      { echo "Fuzzed $target for ${TALVEX_FUZZ_SECONDS} s; an input slower than 10 s ran alone within" \
          "${TALVEX_FUZZ_REPLAY_SECONDS:-120} s (a busy machine, not a hang)"; } >"$results/$target.ok"
    else
      { tail -n 60 "$artifacts/log.txt"
        mkdir -p "$regressions"
        find "$artifacts" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
          -o -name 'oom-*' \) -exec cp {} "$regressions/" \;
        echo "Fuzz target $target failed; its input is kept in $regressions"; } >"$results/$target.failed"
    fi
    rm -rf "$scratch" "$artifacts"
  }
  running=0
  while read -r target seeds; do
    [ -n "$target" ] || continue
    # shellcheck disable=SC2086
    fuzz_one "$target" $seeds &
    running=$((running + 1))
    if [ "$running" -ge "${TALVEX_FUZZ_JOBS:-2}" ]; then
      wait -n || true
      running=$((running - 1))
    fi
  done <"$fuzz_build/fuzz_targets.txt"
  wait
  cat "$results"/*.ok 2>/dev/null || true
  failed=0
  for f in "$results"/*.failed; do
    [ -e "$f" ] || continue
    cat "$f"
    failed=1
  done
  rm -rf "$results" "$fuzz_tmp"
  echo "Fuzz stage: $(( $(date +%s) - stage_start )) s"
  [ "$failed" -eq 0 ]
  # The test run's own closing line, once more at the very end.
  grep -E 'tests passed|tests failed' "$top/build/test/ctest-summary.txt" | tail -n 1
fi
