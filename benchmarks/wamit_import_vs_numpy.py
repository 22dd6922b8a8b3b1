#!/usr/bin/python3
"""One cold import of a large WAMIT .4 and .9 file against numpy.loadtxt.

Runs, pinned to one core (taskset -c CPU), REPEAT rounds of: one fresh
process of the benchmark program wamit_import_bench per file (its one import
is the first of the process), and one fresh python process per file that
times its first numpy.loadtxt of the same file.  The files are made by the
benchmark program on its first run in DIR.  Prints, per file, the best rate
and the spread (best, median, worst) in MB/s (10^6 bytes per second), and
the ratio of the import to numpy: best to best and median to median.

usage: wamit_import_vs_numpy.py BENCH_EXE [--cpu N] [--repeat R] [--dir DIR]
"""
import argparse
import json
import os
import statistics
import subprocess
import sys

NUMPY_ONCE = (
    "import sys, time, numpy\n"
    "t, c = time.perf_counter(), time.process_time()\n"
    "numpy.loadtxt(sys.argv[1])\n"
    "print(time.perf_counter() - t, time.process_time() - c)\n"
)


def import_seconds(exe, name, cpu, env):
    out = subprocess.run(
        ["taskset", "-c", str(cpu), exe, "--benchmark_filter=^%s/" % name, "--benchmark_format=json"],
        env=env, check=True, capture_output=True, text=True).stdout
    run = json.loads(out)["benchmarks"][0]
    if run.get("error_occurred"):
        raise SystemExit("%s: %s" % (name, run.get("error_message")))
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[run["time_unit"]]
    return run["real_time"] * scale, run["cpu_time"] * scale


def numpy_seconds(path, cpu):
    out = subprocess.run(["taskset", "-c", str(cpu), "/usr/bin/python3", "-c", NUMPY_ONCE, path],
                         check=True, capture_output=True, text=True).stdout
    wall, cpu = out.split()
    return float(wall), float(cpu)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("exe")
    p.add_argument("--cpu", type=int, default=os.cpu_count() - 1)
    p.add_argument("--repeat", type=int, default=7)
    p.add_argument("--dir", default=os.path.join(os.environ.get("TMPDIR", "/tmp"), "talvex_wamit_import"))
    a = p.parse_args()
    env = dict(os.environ, TALVEX_WAMIT_IMPORT_DIR=a.dir)
    cases = [("BM_ColdImport_Motion", "bench.4"), ("BM_ColdImport_Drift", "bench.9")]
    import_seconds(a.exe, cases[0][0], a.cpu, env)  # makes the files where they are missing
    times = {c: ([], []) for c in cases}
    for _ in range(a.repeat):
        for c in cases:
            times[c][0].append(import_seconds(a.exe, c[0], a.cpu, env))
            times[c][1].append(numpy_seconds(os.path.join(a.dir, c[1]), a.cpu))
    for clock, which in (("wall-clock", 0), ("CPU (user + system)", 1)):
        print("Cold import on core %d, %d rounds, %s time; MB/s best (median, worst)" % (a.cpu, a.repeat, clock))
        print("| file | MB | import MB/s | numpy.loadtxt MB/s | ratio best | ratio median |")
        print("|---|---|---|---|---|---|")
        for c in cases:
            mb = os.path.getsize(os.path.join(a.dir, c[1])) / 1e6
            imp = sorted((mb / t[which] for t in times[c][0]), reverse=True)
            npy = sorted((mb / t[which] for t in times[c][1]), reverse=True)
            print("| %s | %.1f | %.0f (%.0f, %.0f) | %.1f (%.1f, %.1f) | %.2f | %.2f |" % (
                c[1], mb, imp[0], statistics.median(imp), imp[-1], npy[0], statistics.median(npy), npy[-1],
                imp[0] / npy[0], statistics.median(imp) / statistics.median(npy)))
        print()
    return 0


if __name__ == "__main__":
    sys.exit(main())
