#!/usr/bin/python3
"""Standard deviation of the WF dynamic tension at the top of one line of the
semi-submersible by MoorPy's frequency-domain line model (Line.dynamicSolve on
a Subsystem of the line's segments): an independent check of the element
method.

The line lies in its vertical plane with the anchor at the horizontal
distance that gives the program's static top tension (so both start from the
same catenary); its upper end moves with the vessel's WF motion at the
fairlead, built from the WAMIT run's complex transfer functions (translation
plus rotation times the fairlead's arm, headings 130 and 140 averaged for
waves travelling towards 135 degrees in WAMIT's axes) and projected on the
line's plane; the anchor is fixed.  The sea is the JONSWAP sea plus Gaussian
swell of wf_motion.py, without current.

Line properties as the program models them: mass per metre from the weight in
water and the file's weight factor (weight in water over weight in air),
added mass rho pi/4 D^2 normal to the line and none along it, drag
1/2 rho C D on the nominal diameter D with the file's normal and axial
coefficients, the file's element counts.  MoorPy takes added mass and drag
on its volume-equivalent diameter: its coefficients are scaled to give the
same forces.

Usage: dynamic_tension.py MOORPY_DIR TVQ_FILE LINE WAMIT_4_FILE T_STATIC_KN
Prints "std top VALUE" in kN."""
import math
import os
import sys

import numpy as np
from scipy.optimize import brentq

if not hasattr(np, "trapezoid"):  # numpy before 2.0
    np.trapezoid = np.trapz

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from semisub_moorpy import import_moorpy, read_tvq  # noqa: E402
from wf_motion import jonswap, swell  # noqa: E402

RHO, G = 1025.0, 9.81


def subsystem(mp, char, span):
    from moorpy.subsystem import Subsystem
    ss = Subsystem(depth=char["depth"], span=span, rad_fair=0.0, z_fair=-char["tpx3"], rho=RHO, g=G)
    types = []
    for k, s in enumerate(char["segments"]):
        d = s["d"]
        mass = s["w"] / (s["watfac"] * G)
        dv = math.sqrt(4 * (mass - s["w"] / G) / (RHO * math.pi))
        types.append(dict(name=f"segment{k + 1}", d_vol=dv, m=mass, w=s["w"], EA=s["EA"], MBL=0.0,
                          Cd=s["cdn"] * d / dv, Ca=d**2 / dv**2, CdAx=s["cdl"] * d / dv, CaAx=0.0, input_d=d))
    ss.makeGeneric([s["L"] for s in char["segments"]], types, nSegs=[s["elements"] for s in char["segments"]])
    ss.initialize()
    ss.staticSolve()
    return ss


def fairlead_motion(path, fairlead, omegas):
    """Complex WF motion per metre of wave amplitude of a vessel point given
    in WAMIT's axes, at the frequencies omegas."""
    table = {}
    with open(path) as f:
        for line in f:
            w = line.split()
            if float(w[0]) <= 0:
                continue
            table.setdefault(float(w[1]), {}).setdefault(int(w[2]), {})[2 * math.pi / float(w[0])] = complex(
                float(w[5]), float(w[6]))
    freqs = sorted(table[130.0][1])
    rao = np.array([[0.5 * (table[130.0][m][f] + table[140.0][m][f]) for m in range(1, 7)] for f in freqs])
    r = np.array([np.interp(omegas, freqs, rao[:, j].real) + 1j * np.interp(omegas, freqs, rao[:, j].imag)
                  for j in range(6)]).T
    return r[:, :3] + np.cross(r[:, 3:], fairlead[None, :])


def main():
    mp = import_moorpy(sys.argv[1])
    lines, char = read_tvq(sys.argv[2])
    line = next(ln for ln in lines if ln["number"] == int(sys.argv[3]))
    tension = float(sys.argv[5]) * 1e3
    total = sum(s["L"] for s in char["segments"])
    span = brentq(lambda x: np.linalg.norm(subsystem(mp, char, x).lineList[-1].fB) - tension,
                  0.95 * total, 1.0 * total, xtol=0.05)
    ss = subsystem(mp, char, span)

    omegas = np.linspace(0.2, 2.0, 120)
    # The fairlead in WAMIT's axes (x forward, y to port, z up); the file's
    # are x forward, y to starboard, depth below the waterline.
    wamit = fairlead_motion(sys.argv[4], np.array([line["tpx1"], -line["tpx2"], -char["tpx3"]]), omegas)
    north, east = wamit[:, 0], -wamit[:, 1]  # the vessel heads north
    along = -np.array([math.cos(line["alfa"]), math.sin(line["alfa"])])  # from the anchor to the fairlead
    motion = np.stack([north * along[0] + east * along[1], -north * along[1] + east * along[0], wamit[:, 2]], axis=1)
    sea = jonswap(omegas, 6.0, 11.0, 3.3) + swell(omegas, 2.5, 15.0, 1.0)
    # Seabed springs and dampers of MoorPy's own (its result moves by less
    # than 0.2 % between 3e5 and 3e6 N/m).
    out = ss.dynamicSolve(omegas, sea, np.zeros_like(motion), motion, char["depth"], 3e6, 3e5)
    print(f"std top {out[2][-1] / 1e3:.4f}")


if __name__ == "__main__":
    main()
