#!/usr/bin/env bash
# Builds the whole suite with the address and undefined-behaviour
# sanitizers (gcc, a build folder of its own) and runs it.  Too slow for
# the 2-core CI machine: run it by hand before a release, or after a change
# to the record layer, the readers or the dialogue.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build/sanitizers"
jobs=${JOBS:-$(nproc)}
flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" -j "$jobs"
# The gfortran oracle programs are linked with the sanitizer run-time too;
# the Fortran run-time keeps its unit buffers to the end, which the leak
# check would report, so its allocations are suppressed.
export LSAN_OPTIONS="suppressions=$top/tools/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$build"
ctest --output-on-failure -j "$jobs" "$@"
