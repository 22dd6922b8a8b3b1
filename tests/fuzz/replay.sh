#!/bin/sh
# Runs a fuzz target once on every file of the given folders (a missing
# folder gives none): the replay of its corpus, seeds and regressions
# under the sanitizers of the fuzz build.  Fails on the first finding.
target=$1
shift
list=$(mktemp)
trap 'rm -f "$list"' EXIT
for d in "$@"; do
  [ -d "$d" ] && find "$d" -maxdepth 1 -type f ! -name '.*' >>"$list"
done
count=$(wc -l <"$list")
if [ "$count" -eq 0 ]; then
  echo "no inputs to replay"
  exit 1
fi
echo "replaying $count inputs"
# Each input is run by itself; the leak check runs after each.
xargs -d '\n' "$target" -timeout=30 -rss_limit_mb=2048 <"$list" >"$list.log" 2>&1
rc=$?
if [ "$rc" -ne 0 ]; then
  tail -n 80 "$list.log"
fi
rm -f "$list.log"
exit "$rc"
