#!/usr/bin/python3
"""Transient of the semi-submersible after a line failure, by scipy: an
independent integration of the horizontal equation of motion
    M x'' = F_mean - B x' + sum of the intact lines' forces (x)
from rest at the intact equilibrium.  Each line pulls towards its anchor
with the horizontal force of its catenary, tabulated over the fairlead-anchor
distance with MoorPy (the anchors where the pretension is met, as in
semisub_moorpy.py); the fairleads keep their depth.
Usage: transient.py MOORPY_DIR SEMISUB_TVQ BROKEN_LINE X0 Y0 FX_KN FY_KN
                    M11 M22 DURATION B11,B22 [B11,B22 ...]
Prints for each damping pair "peak DISTANCE TIME": the largest horizontal
distance of the vessel origin from the field origin and its time."""
import math
import os
import sys

import numpy as np
from scipy.integrate import solve_ivp

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import semisub_moorpy as sm  # noqa: E402


def horizontal_force_table(mp, char, depth, fair_z, d0):
    ds = np.linspace(d0 - 80.0, d0 + 40.0, 41)
    h = []
    for d in ds:
        ms = mp.System(depth=depth)
        names = sm.add_line_types(ms, char)
        _, seg = sm.build_line(ms, char, names, [-d, 0.0, -depth], [0.0, 0.0, fair_z])
        ms.initialize()
        ms.solveEquilibrium(tol=1e-4)
        h.append(abs(seg[-1].fB[0]))
    return ds, np.array(h)


def main():
    moorpy_dir, tvq = sys.argv[1], sys.argv[2]
    broken = int(sys.argv[3])
    x0, y0, fx, fy, m11, m22, duration = (float(v) for v in sys.argv[4:11])
    dampings = [np.array([float(v) for v in pair.split(",")]) for pair in sys.argv[11:]]
    mp = sm.import_moorpy(moorpy_dir)
    lines, char = sm.read_tvq(tvq)
    depth, fair_z = char["depth"], -char["tpx3"]
    tens = lines[0]["tens"]
    assert all(ln["tens"] == tens for ln in lines)
    d0 = sm.anchor_distance(mp, char, tens, fair_z, depth)
    ds, hs = horizontal_force_table(mp, char, depth, fair_z, d0)
    ends = []
    for ln in lines:
        if ln["number"] == broken:
            continue
        fair = np.array([ln["tpx1"], ln["tpx2"]])
        anchor = fair + d0 * np.array([math.cos(ln["alfa"]), math.sin(ln["alfa"])])
        ends.append((fair, anchor))

    def mooring(p):
        f = np.zeros(2)
        for fair, anchor in ends:
            r = anchor - (fair + p)
            d = np.linalg.norm(r)
            if d > ds[-1] or d < ds[0]:
                raise ValueError(f"fairlead-anchor distance {d:.1f} m outside the table")
            f += np.interp(d, ds, hs) * r / d
        return f

    f_mean = np.array([fx, fy]) * 1e3
    mass = np.array([m11, m22])
    for damping in dampings:
        def rhs(t, s):
            p, v = s[:2], s[2:]
            a = (f_mean + mooring(p) - damping * v) / mass
            return np.concatenate([v, a])

        t = np.linspace(0.0, duration, int(duration * 10) + 1)
        sol = solve_ivp(rhs, (0.0, duration), [x0, y0, 0.0, 0.0], t_eval=t, rtol=1e-8, atol=1e-8)
        dist = np.hypot(sol.y[0], sol.y[1])
        k = int(np.argmax(dist))
        print(f"peak {dist[k]:.3f} {sol.t[k]:.1f}")


if __name__ == "__main__":
    main()
