#!/usr/bin/python3
"""Standard deviation of the WF dynamic tension at the top of one line of the
semi-submersible by MoorPy's frequency-domain line model (Line.dynamicSolve on
a Subsystem of the line's segments): an independent check of the element
method.

The line lies in its vertical plane with the anchor at the horizontal
distance that gives the program's static top tension (so both start from the
same catenary); its upper end moves with the vessel's WF motion at the
fairlead, built from the WAMIT run's complex transfer functions (translation
plus rotation times the fairlead's arm, at the storm case's wave heading)
and projected on the line's plane; the anchor is fixed.  The sea is the
storm case's sea and swell (semisub_hydro), without current.

Line properties as the program models them: mass per metre from the weight in
water and the file's weight factor (weight in water over weight in air),
added mass rho pi/4 D^2 normal to the line and none along it, drag
1/2 rho C D on the nominal diameter D with the file's normal and axial
coefficients, the file's element counts.  MoorPy takes added mass and drag
on its volume-equivalent diameter: its coefficients are scaled to give the
same forces.

Usage: dynamic_tension.py MOORPY_DIR TVQ_FILE LINE T_STATIC_KN
Prints "std top VALUE" in kN."""
import math
import os
import sys

import numpy as np
from scipy.optimize import brentq

if not hasattr(np, "trapezoid"):  # numpy before 2.0
    np.trapezoid = np.trapz

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import semisub_hydro as sh  # noqa: E402
from semisub_moorpy import import_moorpy, read_tvq  # noqa: E402
from wf_motion import complex_raos  # noqa: E402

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


def fairlead_motion(fairlead, omegas, heading):
    """Complex WF motion per metre of wave amplitude of a vessel point given
    in WAMIT's axes, at the frequencies omegas, for waves of the WAMIT
    heading (complex values interpolated between the table's headings and
    frequencies)."""
    freqs, r = complex_raos(heading)
    r = np.array([np.interp(omegas, freqs, r[:, j].real) + 1j * np.interp(omegas, freqs, r[:, j].imag)
                  for j in range(6)]).T
    return sh.point_motion(r, fairlead)


def main():
    mp = import_moorpy(sys.argv[1])
    lines, char = read_tvq(sys.argv[2])
    line = next(ln for ln in lines if ln["number"] == int(sys.argv[3]))
    tension = float(sys.argv[4]) * 1e3
    total = sum(s["L"] for s in char["segments"])
    span = brentq(lambda x: np.linalg.norm(subsystem(mp, char, x).lineList[-1].fB) - tension,
                  0.95 * total, 1.0 * total, xtol=0.05)
    ss = subsystem(mp, char, span)

    omegas = np.linspace(0.2, 2.0, 120)
    # The fairlead in WAMIT's axes (x forward, y to port, z up); the file's
    # are x forward, y to starboard, depth below the waterline.
    storm = sh.storm_case()
    wamit = fairlead_motion(np.array([line["tpx1"], -line["tpx2"], -char["tpx3"]]), omegas,
                            sh.wamit_heading(storm["sea_direction"]))
    north, east = wamit[:, 0], -wamit[:, 1]  # the vessel heads north
    along = -np.array([math.cos(line["alfa"]), math.sin(line["alfa"])])  # from the anchor to the fairlead
    motion = np.stack([north * along[0] + east * along[1], -north * along[1] + east * along[0], wamit[:, 2]], axis=1)
    sea = sh.storm_sea(omegas, storm)
    # Seabed springs and dampers of MoorPy's own (its result moves by less
    # than 0.2 % between 3e5 and 3e6 N/m).
    out = ss.dynamicSolve(omegas, sea, np.zeros_like(motion), motion, char["depth"], 3e6, 3e5)
    print(f"std top {out[2][-1] / 1e3:.4f}")


if __name__ == "__main__":
    main()
