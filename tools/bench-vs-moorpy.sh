#!/usr/bin/env bash
# Side by side: the same one-segment catenary cases through MoorPy's
# catenary() (warm: started from the solved HF and VF of a previous call,
# out[4]["HF"] and out[4]["VF"]; cold: no start values)
# and through the project's catenary benchmark (licon1_single, distance
# given; licon1_single_tension, tension given), one table with both times
# and the ratio; then MoorPy's System.solveEquilibrium on the OC3-Hywind
# system next to the project's 40-point characteristic of the
# chain-wire-chain line and its static equilibrium of the semi-submersible.
# Times are medians of CPU time (the machine may be shared).  Not run by CI.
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
eqbench="$build/benchmarks/equilibrium_bench"
for b in "$bench" "$eqbench"; do
  [ -x "$b" ] || { echo "no $b: build the benchmarks first (cmake --build $build --target catline_bench equilibrium_bench)"; exit 1; }
done
json="$(mktemp)"
eqjson="$(mktemp)"
trap 'rm -f "$json" "$eqjson"' EXIT
"$bench" --benchmark_filter='licon1_single|licon1_call|licha1_call/elements_x:1/current:0' --benchmark_format=json \
         --benchmark_repetitions=5 --benchmark_report_aggregates_only=true > "$json"
"$eqbench" --benchmark_filter='BM_Eqlsolve_Semisub' --benchmark_format=json --benchmark_repetitions=3 \
           --benchmark_report_aggregates_only=true > "$eqjson"

MOORPY_DIR="$moorpy" BENCH_JSON="$json" EQ_JSON="$eqjson" "$py" - <<'PY'
import json, math, os, sys, time, timeit
import numpy as np
sys.path.insert(0, os.environ["MOORPY_DIR"])
from moorpy.Catenary import catenary
import moorpy as mp

# (name, XF, ZF, L, EA, W, CB, alpha deg): the cases of licon1_single.
cases = [
    ("OC3 line, 848.67 m", 848.67, 250.0, 902.2, 384.243e6, 698.094, 0.0, 0.0),
    ("slack chain, 986.6 m", 986.6, 100.0, 1000.0, 600.0e6, 1200.0, 0.0, 0.0),
    ("OC3 line, 5 deg slope", 848.67, 250.0, 902.2, 384.243e6, 698.094, 0.0, 5.0),
    ("OC3 near taut, 856 m", 856.0, 250.0, 902.2, 384.243e6, 698.094, 0.0, 0.0),
    ("OC3 anchor uplift, 868 m", 868.0, 250.0, 902.2, 384.243e6, 698.094, 0.0, 0.0),
    ("taut 500 m line", 405.0, 285.0, 500.0, 800.0e6, 300.0, 0.0, 0.0),
    ("OC3 with friction 1.0", 848.67, 250.0, 902.2, 384.243e6, 698.094, 1.0, 0.0),
    ("slack chain, 930 m", 930.0, 100.0, 1000.0, 600.0e6, 1200.0, 0.0, 0.0),
    ("OC3, bed rising to anchor", 780.0, 250.0, 902.2, 384.243e6, 698.094, 0.0, -5.0),
    ("OC3, bed to anchor, 598 m", 598.0, 250.0, 902.2, 384.243e6, 698.094, 0.0, -5.0),
]

def moorpy_us(c, warm):
    _, XF, ZF, L, EA, W, CB, alpha = c
    HF0, VF0 = 0.0, 0.0
    if warm:
        # Warm: the solved fairlead forces of a previous call on the same
        # case, as MoorPy hands them back for the next call (info "HF",
        # "VF"), so that its Newton iteration starts at the solution, as in
        # a characteristic or an equilibrium search.  Cold: HF0 = VF0 = 0,
        # MoorPy's own first guess.
        out = catenary(XF, ZF, L, EA, W, CB=CB, alpha=alpha)
        HF0, VF0 = out[4]["HF"], out[4]["VF"]
    def once():
        catenary(XF, ZF, L, EA, W, CB=CB, alpha=alpha, HF0=HF0, VF0=VF0)
    reps = timeit.repeat(once, number=50, repeat=5, timer=time.process_time)
    return float(np.median(reps)) / 50 * 1e6

def medians(path):
    out = {}
    for b in json.load(open(path))["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[b["time_unit"]]
        out[b["run_name"]] = (b["cpu_time"] * scale, b.get("passes_per_call"))
    return out

ours = medians(os.environ["BENCH_JSON"])
eq = medians(os.environ["EQ_JSON"])

print(f"{'case':26s} {'TALVEX X us':>11s} {'passes':>6s} {'TALVEX T us':>11s} "
      f"{'MoorPy warm us':>14s} {'MoorPy cold us':>14s} {'warm/TALVEX X':>13s}")
for k, c in enumerate(cases):
    warm, cold = moorpy_us(c, True), moorpy_us(c, False)
    tx, px = ours.get(f"licon1_single/case:{k}", (float("nan"), None))
    tt, _ = ours.get(f"licon1_single_tension/case:{k}", (float("nan"), None))
    print(f"{c[0]:26s} {tx:11.2f} {px if px is not None else float('nan'):6.1f} {tt:11.2f} "
          f"{warm:14.1f} {cold:14.1f} {warm / tx:13.1f}")
for buoy, what in ((0, "chain-wire-chain + clump"), (1, "chain-wire-chain + buoy")):
    cw, pcw = ours.get(f"licon1_call/ibcond:2/buoy:{buoy}", (float("nan"), None))
    ct, _ = ours.get(f"licon1_call/ibcond:1/buoy:{buoy}", (float("nan"), None))
    print(f"{what:26s} {cw:11.2f} {pcw if pcw is not None else float('nan'):6.1f} {ct:11.2f} "
          f"{'-':>14s} {'-':>14s} {'-':>13s}")

# MoorPy's OC3-Hywind system: three 902.2 m lines from fairleads 5.2 m off
# the axis, 70 m deep, to anchors 853.87 m off, 320 m deep; the spar free
# in six degrees of freedom.
def oc3_system():
    ms = mp.System(depth=320)
    ms.addLineType("main", 0.09, 77.7066, 384.243e6)
    ms.addBody(0, np.zeros(6), m=7466330.0, v=8029.21, rCG=np.array([0.0, 0.0, -89.92]), AWP=28.27,
               rM=np.array([0.0, 0.0, -62.0 + 10.0]))
    for i in range(3):
        a = np.radians(180.0 + 120.0 * i)
        ms.addPoint(1, [853.87 * np.cos(a), 853.87 * np.sin(a), -320.0])
        ms.addPoint(-1, [5.2 * np.cos(a), 5.2 * np.sin(a), -70.0])
        ms.bodyList[0].attachPoint(len(ms.pointList), [5.2 * np.cos(a), 5.2 * np.sin(a), -70.0])
        ms.addLine(902.2, "main", pointA=len(ms.pointList) - 1, pointB=len(ms.pointList))
    ms.initialize()
    return ms

times = []
for _ in range(3):
    ms = oc3_system()
    ms.bodyList[0].f6Ext = np.array([1.0e6, 0, 0, 0, 0, 0])  # a steady 1 MN surge load
    t0 = time.process_time()
    ms.solveEquilibrium()
    times.append(time.process_time() - t0)
eqs, _ = eq.get("BM_Eqlsolve_Semisub", (float("nan"), None))
lc, plc = ours.get("licha1_call/elements_x:1/current:0/buoy:0", (float("nan"), None))
lb, plb = ours.get("licha1_call/elements_x:1/current:0/buoy:1", (float("nan"), None))
print()
print(f"MoorPy System.solveEquilibrium, OC3 system, 1 MN surge: {min(times) * 1e3:10.1f} ms")
print(f"TALVEX 40-point characteristic, chain-wire-chain + clump: {lc / 1e3:10.3f} ms "
      f"({plc:.0f} passes)" if plc is not None else "")
print(f"TALVEX 40-point characteristic, chain-wire-chain + buoy:  {lb / 1e3:10.3f} ms "
      f"({plb:.0f} passes)" if plb is not None else "")
print(f"TALVEX static equilibrium, semi-submersible (8 lines, 6 DOF): {eqs / 1e3:10.3f} ms")
PY
