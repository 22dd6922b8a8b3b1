#!/usr/bin/env bash
# Runs the fuzz targets longer than CI does and merges what they found into
# the kept corpora (tests/fuzz/corpus/<target>/), minimised: a developer
# runs it now and then and commits the corpora it changed.
#
#   tools/fuzz-merge.sh [seconds per target, default 300] [target...]
#
# Each target starts from its kept corpus, seeds and regressions; libFuzzer's
# merge then keeps the smallest set of inputs that reaches all their
# coverage, without the inputs its seed folders already hold.  A finding
# stops the target and keeps its input under tests/fuzz/regressions/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-300}
shift || true
jobs=$(nproc)
fuzz_build="$top/build/fuzz"
CC=clang CXX=clang++ cmake -S "$top" -B "$fuzz_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTALVEX_FUZZ=ON >/dev/null
cmake --build "$fuzz_build" -j "$jobs" --target fuzz_targets
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TMPDIR="$work"
failed=0
while read -r target seeds; do
  [ -n "$target" ] || continue
  if [ $# -gt 0 ] && [[ " $* " != *" $target "* ]]; then continue; fi
  corpus="$top/tests/fuzz/corpus/$target"
  regressions="$top/tests/fuzz/regressions/$target"
  mkdir -p "$corpus"
  found="$work/$target.found"
  merged="$work/$target.merged"
  mkdir -p "$found" "$merged"
  inputs=("$corpus")
  for d in $seeds "$regressions"; do [ -d "$d" ] && inputs+=("$d"); done
  args=()
  dict="$top/tests/fuzz/dicts/${target#fuzz_}.dict"
  [ -f "$dict" ] && args+=("-dict=$dict")
  echo "Fuzzing $target for $seconds s"
  if ! (cd "$work" && "$fuzz_build/tests/fuzz/$target" "$found" "${inputs[@]}" "${args[@]}" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$work/$target-" \
        -print_final_stats=1 >"$work/$target.log" 2>&1); then
    tail -n 40 "$work/$target.log"
    mkdir -p "$regressions"
    find "$work" -maxdepth 1 -type f -name "$target-*" -exec cp {} "$regressions/" \;
    echo "$target found a fault; its input is kept in $regressions"
    failed=1
    continue
  fi
  # The seeds stand in the merged folder first, so that the merge counts
  # their coverage as had and adds only what they do not reach; they are
  # taken out again afterwards (the merge names what it adds by its hash).
  seed_names="$work/$target.seeds"
  : >"$seed_names"
  for d in $seeds; do
    [ -d "$d" ] || continue
    find "$d" -maxdepth 1 -type f ! -name '.*' | while read -r f; do
      name="seed-$(sha1sum <"$f" | cut -c1-40)"
      cp "$f" "$merged/$name"
      echo "$name" >>"$seed_names"
    done
  done
  (cd "$work" && "$fuzz_build/tests/fuzz/$target" -merge=1 "$merged" "$corpus" "$found" \
     -timeout=10 -rss_limit_mb=2048 >"$work/$target.merge.log" 2>&1)
  while read -r name; do rm -f "$merged/$name"; done <"$seed_names"
  # The corpora stay small: the smallest inputs are kept, up to 10 KB per
  # target.
  rm -rf "$corpus"
  mkdir -p "$corpus"
  total=0
  while read -r f; do
    size=$(stat -c %s "$f")
    [ $((total + size)) -le 10000 ] || break
    total=$((total + size))
    cp "$f" "$corpus/"
  done < <(find "$merged" -type f -printf '%s %p\n' | sort -n | cut -d' ' -f2-)
  echo "$target: $(find "$corpus" -type f | wc -l) corpus files, $(du -sk "$corpus" | cut -f1) KB"
done <"$fuzz_build/fuzz_targets.txt"
exit "$failed"
