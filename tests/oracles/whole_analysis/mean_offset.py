#!/usr/bin/python3
"""Mean offset of the moored semi-submersible in the storm case, by MoorPy,
from mean forces built from the source data: an independent check of the
equilibrium position.

Two cases:
  total FX_KN FY_KN   the vessel under the given total horizontal force, the
                      lines in still water (a check of the mooring alone);
  storm               the storm case of storm_case.txt: the mean forces
                      computed here (wind on the coefficients of the vessel
                      file at the wind speed of the centre of pressure, on
                      the wind profile; current on the hull from its
                      coefficients; mean wave drift from the WAMIT run with
                      Aranha's current correction), the current also on the
                      lines (semisub_moorpy.line_current_share); the vessel
                      free in all six modes on the WAMIT run's hydrostatics.
Usage: mean_offset.py MOORPY_DIR SEMISUB_TVQ total FX_KN FY_KN
       mean_offset.py MOORPY_DIR SEMISUB_TVQ storm
Prints "offset X Y" (m, north and east), "tension LINE T" (kN) for every
line, and for the storm "rotation HEAVE ROLL PITCH YAW" (m down, degrees in
the vessel's axes), "wind FX FY", "current FX FY", "drift FX FY" and "lines
FX FY" (kN, vessel axes: forward, starboard)."""
import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import semisub_hydro as sh  # noqa: E402
import semisub_moorpy as sm  # noqa: E402

# Height of the centre of pressure of the wind areas above the waterline, to
# whose wind speed the vessel's wind coefficients are referred
# (examples/semisub/README.md).
WIND_CENTRE = 28.0


def storm_forces(s, vessel_file=sh.VESSEL_FILE):
    """Mean wind, current and drift forces (6 components each, N and N m, in
    the vessel's axes) of the storm case on the vessel at rest, heading
    north, and the current (u, v) in the vessel's axes."""
    wind_table, current_table, _ = sh.force_coefficients(vessel_file)
    u10 = sh.speed_at_10m(s["wind_speed"], s["wind_height"])
    u_cp = sh.profile_speed(u10, WIND_CENTRE)
    wind_from = (s["wind_direction"] + 180.0) % 360.0
    wind = sh.wind_coefficients(wind_table, wind_from) * u_cp**2

    a = math.radians(s["current_direction"])
    u, v = s["current_speed"] * math.cos(a), s["current_speed"] * math.sin(a)
    current = u * abs(u) * np.array(current_table[0.0]) + v * abs(v) * np.array(current_table[90.0])

    heading = sh.wamit_heading(s["sea_direction"])
    w = np.linspace(0.05, 3.0, 6000)
    t = sh.Drift().at(w, heading, u, -v)  # the water's velocity in WAMIT's axes
    drift = sh.AXIS * (2.0 * np.trapz(sh.storm_sea(w, s)[:, None] * t, w, axis=0))
    return wind, current, drift, (u, v)


def storm_equilibrium(mp, tvq, s):
    """The vessel at its mean position in the storm: MoorPy's system with the
    mean forces of storm_forces and the lines' share of the current on them,
    which follows their shape (a few rounds).  Returns the system, the body,
    the lines, the characteristic, the forces (wind, current, drift, lines:
    vessel axes) and the current (u, v) in the vessel's axes."""
    wind, current, drift, (u, v) = storm_forces(s)
    total = sh.AXIS * (wind + current + drift)
    ms, body, tops, _ = sm.system(mp, tvq, total, dofs=range(6), hull=sh.hull_hydrostatics())
    _, char = sm.read_tvq(tvq)
    lines = np.zeros(6)
    for _ in range(3):
        body.f6Ext = total + lines
        ms.solveEquilibrium(tol=1e-5, maxIter=2000)
        lines = sm.line_current_share(tops, char, (u, -v))
    return ms, body, tops, char, dict(wind=wind, current=current, drift=drift, lines=sh.AXIS * lines), (u, v)


def main():
    moorpy_dir, tvq, case = sys.argv[1], sys.argv[2], sys.argv[3]
    mp = sm.import_moorpy(moorpy_dir)
    if case == "total":
        fx, fy = float(sys.argv[4]) * 1e3, float(sys.argv[5]) * 1e3
        ms, body, tops, distance = sm.system(mp, tvq, np.array([fx, -fy, 0, 0, 0, 0]))
        ms.solveEquilibrium(tol=1e-5, maxIter=2000)
    else:
        ms, body, tops, _, forces, _ = storm_equilibrium(mp, tvq, sh.storm_case())
        for name, f in forces.items():
            print(f"{name} {f[0] / 1e3:.3f} {f[1] / 1e3:.3f}")
        r = body.r6
        print(f"rotation {-r[2]:.4f} {math.degrees(r[3]):.4f} {-math.degrees(r[4]):.4f} {-math.degrees(r[5]):.4f}")
    print(f"offset {body.r6[0]:.4f} {-body.r6[1]:.4f}")
    for number, seg_lines in tops:
        print(f"tension {number} {np.linalg.norm(seg_lines[-1].fB) / 1e3:.2f}")


if __name__ == "__main__":
    main()
