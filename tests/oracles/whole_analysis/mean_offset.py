#!/usr/bin/python3
"""Mean offset of the moored semi-submersible under a total mean horizontal
force, by MoorPy: an independent check of the equilibrium position.
Usage: mean_offset.py MOORPY_DIR SEMISUB_TVQ FX_KN FY_KN
Prints "offset X Y" (m) and "tension LINE T" (kN) for every line."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import semisub_moorpy as sm  # noqa: E402


def main():
    moorpy_dir, tvq, fx, fy = sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4])
    mp = sm.import_moorpy(moorpy_dir)
    ms, body, tops, distance = sm.system(mp, tvq, (fx * 1e3, fy * 1e3))
    ms.solveEquilibrium(tol=1e-4, maxIter=1000)
    print(f"offset {body.r6[0]:.4f} {body.r6[1]:.4f}")
    for number, seg_lines in tops:
        print(f"tension {number} {sum(seg_lines[-1].fB**2)**0.5 / 1e3:.2f}")
    for tens, d in distance.items():
        print(f"anchor_distance {tens / 1e3:.1f} {d:.3f}")


if __name__ == "__main__":
    main()
