#!/usr/bin/env bash
# Builds the whole suite with the address and undefined-behaviour
# sanitizers (gcc, a build folder of its own) and runs it.  Too slow for
# the 2-core CI machine: run it by hand before a release, or after a change
# to the record layer, the readers, the dialogue or the window system.
#
# Every process of the run writes what a sanitizer found to a file of its
# own below build/sanitizers/reports, the talvex runs that the end-to-end
# tests start among them (a test that looks only at a run's files would not
# see a report on the run's standard error).  Any such file fails the
# script, whatever the tests said; the files are shown at the end.
#
# After the suite, the whole runs of talvex in window mode on an X display
# (each test starts its own Xvfb and ends it by process id) run once more
# with CI=true, so that a missing Xvfb fails instead of skipping: a window
# run that ends in order must end clean under the sanitizers too, its X
# connection closed and its memory given back.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build/sanitizers"
jobs=${JOBS:-$(nproc)}
flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" -j "$jobs"
reports="$build/reports"
rm -rf "$reports"
mkdir -p "$reports"
# The gfortran oracle programs are linked with the sanitizer run-time too;
# the Fortran run-time keeps its unit buffers to the end, which the leak
# check would report, so its allocations are suppressed.
export LSAN_OPTIONS="suppressions=$top/tools/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:log_path=$reports/asan"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$reports/ubsan"
cd "$build"
failed=0
ctest --output-on-failure -j "$jobs" "$@" || failed=1
CI=true ctest --output-on-failure -j "$jobs" -L real_windows -R '^RealWindowsDisplay\.' || failed=1
shopt -s nullglob
found=("$reports"/*)
if ((${#found[@]} > 0)); then
  for report in "${found[@]}"; do
    echo "---- $report"
    cat "$report"
  done
  echo "test-sanitizers: ${#found[@]} sanitizer report(s), above" >&2
  failed=1
fi
exit "$failed"
