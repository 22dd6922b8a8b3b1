#!/usr/bin/env bash
# Side by side: the same one-segment catenary cases through MoorPy's
# catenary() (warm: start values from the previous solution; cold: none)
# and through the project's catenary benchmark (licon1_single), one table
# with both times and the ratio.  Not run by CI.
#
#   tools/bench-vs-moorpy.sh [build-dir]      (default build/release)
#
# MoorPy is taken from ../shared/peers/moorpy (or $MOORPY_DIR) and runs on
# Debian's python3 with numpy and scipy, installed with apt-get when missing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
moorpy="${MOORPY_DIR:-$root/../shared/peers/moorpy}"
py=/usr/bin/python3

# MoorPy's imports decide what is missing.
if ! "$py" -c 'import numpy, scipy, matplotlib, yaml' 2>/dev/null; then
  echo "Installing MoorPy's Python packages from Debian"
  DEBIAN_FRONTEND=noninteractive apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    python3-numpy python3-scipy python3-matplotlib python3-yaml
fi

bench="$build/benchmarks/catline_bench"
[ -x "$bench" ] || { echo "no $bench: build the benchmarks first (cmake --build $build --target catline_bench)"; exit 1; }
json="$(mktemp)"
trap 'rm -f "$json"' EXIT
"$bench" --benchmark_filter='licon1_single' --benchmark_format=json --benchmark_repetitions=5 \
         --benchmark_report_aggregates_only=true > "$json"

MOORPY_DIR="$moorpy" BENCH_JSON="$json" "$py" - <<'PY'
import json, math, os, sys, timeit
sys.path.insert(0, os.environ["MOORPY_DIR"])
from moorpy.Catenary import catenary

# (name, XF, ZF, L, EA, W, CB, alpha deg): the cases of licon1_single.
cases = [
    ("OC3 line, 848.67 m", 848.67, 250.0, 902.2, 384.243e6, 698.094, 0.0, 0.0),
    ("slack chain, 986.6 m", 986.6, 100.0, 1000.0, 600.0e6, 1200.0, 0.0, 0.0),
    ("OC3 line, 5 deg slope", 848.67, 250.0, 902.2, 384.243e6, 698.094, 0.0, 5.0),
]

def moorpy_us(c, warm):
    _, XF, ZF, L, EA, W, CB, alpha = c
    HF0, VF0 = 0.0, 0.0
    if warm:
        out = catenary(XF, ZF, L, EA, W, CB=CB, alpha=alpha)
        HF0, VF0 = out[2], out[3]
    def once():
        catenary(XF, ZF, L, EA, W, CB=CB, alpha=alpha, HF0=HF0, VF0=VF0)
    reps = timeit.repeat(once, number=50, repeat=5)
    return min(reps) / 50 * 1e6

ours = {}
for b in json.load(open(os.environ["BENCH_JSON"]))["benchmarks"]:
    if b.get("aggregate_name") != "median":
        continue
    k = int(b["run_name"].split("case:")[1].split("/")[0])
    ours[k] = b["real_time"] if b["time_unit"] == "us" else b["real_time"] / 1000.0

print(f"{'case':26s} {'TALVEX us':>10s} {'MoorPy warm us':>15s} {'MoorPy cold us':>15s} {'warm/TALVEX':>12s}")
for k, c in enumerate(cases):
    warm, cold = moorpy_us(c, True), moorpy_us(c, False)
    t = ours.get(k, float("nan"))
    print(f"{c[0]:26s} {t:10.1f} {warm:15.1f} {cold:15.1f} {warm / t:12.2f}")
PY
