#!/usr/bin/env python3
"""Writes the source of the semi-submersible's vessel file: structural mass
and inertia, added mass, hydrostatic stiffness, current and wind force
coefficients and the low-frequency linear damping, as a TARNO vessel text
file.  The motion transfer functions and the wave-drift coefficients come
from the WAMIT run beside it (../hydro); make_vessel.sh reads both into
talvex and writes the complete vessel file ../semisub.tzo with the
program's own export.

Sources (see the example's README):
- mass, inertia and centre of gravity: the WAMIT run's force control file
  hydro/semisub.frc (51 979.8 t, Ixx 56.6e9, Iyy 60.1e9, Izz 73.1e9 kg m2);
- added mass: hydro/semisub.1 at infinite period (WAMIT's zero-frequency
  limit), times the water density (length scale 1);
- hydrostatic stiffness: hydro/semisub.hst times rho g;
- current and wind: drag on the projected areas, F = 1/2 rho Cd A V^2 with
  DNV-RP-C205 (2021) drag coefficients (sections 5 and 6), the direction
  dependence F_x = C_x cos(b)|cos(b)|, F_y = C_y sin(b)|sin(b)|.
Usage: make_source.py OUTPUT_FILE
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
HYDRO = os.path.join(HERE, "..", "hydro")
RHO_WATER = 1025.0
RHO_AIR = 1.226
G = 9.81

# Projected areas (m2), drag coefficients and heights of the centres of
# pressure above the waterline (m) of the 115 m x 80 m hull (two pontoons,
# four columns, a box deck): above water the columns' free board and the
# deck; under water the columns and the pontoons.
WIND = dict(ax=2400.0, ay=3300.0, cd=1.0, zc=28.0)
CURRENT = dict(ax=1150.0, ay=2650.0, cd=1.0, zc=-14.0)
# Linear damping of the slow motions (surge, sway, heave in N s/m; roll,
# pitch, yaw in N m s/rad): some 5 % of critical in heave, roll and pitch,
# a viscous hull damping in the horizontal modes.
LINEAR_DAMPING = (4.0e5, 4.0e5, 3.4e6, 2.0e9, 2.0e9, 4.0e9)


def frc_mass():
    with open(os.path.join(HYDRO, "semisub.frc")) as f:
        lines = [l.split() for l in f.read().splitlines()]
    # header, IRAO..., density, centre of gravity, flag, 6 rows of mass
    at = next(i for i, l in enumerate(lines) if len(l) == 1 and l[0] == "1")
    return [[float(v) for v in lines[at + 1 + i]] for i in range(6)]


def added_mass_zero_frequency():
    a = [[0.0] * 6 for _ in range(6)]
    with open(os.path.join(HYDRO, "semisub.1")) as f:
        for l in f:
            w = l.split()
            if float(w[0]) == -1.0:
                a[int(w[1]) - 1][int(w[2]) - 1] = float(w[3]) * RHO_WATER
    return a


def hydrostatic_stiffness():
    c = [[0.0] * 6 for _ in range(6)]
    with open(os.path.join(HYDRO, "semisub.hst")) as f:
        for l in f:
            w = l.split()
            c[int(w[0]) - 1][int(w[1]) - 1] = float(w[2]) * RHO_WATER * G
    return c


def drag_table(rho, p, sign):
    """Coefficients by direction (0 to 180 degrees, port-starboard symmetric).
    The current table's direction is where the current goes (relative to the
    bow), the wind table's where the wind comes from: sign -1 turns the
    forces of the wind table to point downwind."""
    cx = sign * 0.5 * rho * p["cd"] * p["ax"]
    cy = sign * 0.5 * rho * p["cd"] * p["ay"]
    rows = []
    for deg in range(0, 181, 15):
        b = math.radians(deg)
        fx = round(cx * math.cos(b) * abs(math.cos(b)), 3)
        fy = round(cy * math.sin(b) * abs(math.sin(b)), 3)
        # Moments about the origin in the vessel's axes (x forward, y to
        # starboard, z down) of the force at zc above the waterline.
        rows.append((deg, fx, fy, 0.0, p["zc"] * fy, -p["zc"] * fx, 0.0))
    return rows


def g(v):
    # Values below a millionth of a newton are the cosines' rounding: zero.
    return "0" if abs(v) < 1e-6 else f"{v:.6g}"


def main():
    out = sys.argv[1]
    m = frc_mass()
    a = added_mass_zero_frequency()
    c = hydrostatic_stiffness()
    lines = ["' Semi-submersible 115 m x 80 m (MSS WAMIT run): source of semisub.tzo,",
             "' written by vessel/make_source.py",
             "11000 Semi-submersible mass (WAMIT .frc) and zero-frequency added mass"]
    lines += [f"{11101 + i} " + " ".join(g(v) for v in m[i]) for i in range(6)]
    lines += [f"{11201 + i} " + " ".join(g(v) for v in a[i]) for i in range(6)]
    lines += ["12000 Semi-submersible hydrostatic stiffness (WAMIT .hst)", "12100 0.0 0.0"]
    lines += [f"{12101 + i} " + " ".join(g(c[r][k]) for k in range(2, 5)) for i, r in enumerate(range(2, 5))]
    cur = drag_table(RHO_WATER, CURRENT, 1.0)
    lines += ["20000 Semi-submersible current and wind drag (DNV-RP-C205)", f"23100 {len(cur)} 0"]
    lines += [f"{23101 + i} " + " ".join(g(v) for v in r) for i, r in enumerate(cur)]
    lines += ["23600 0.0 0.0 0.0"]
    for i in range(6):
        row = [0.0] * 6
        row[i] = LINEAR_DAMPING[i]
        lines.append(f"{23601 + i} " + " ".join(g(v) for v in row))
    wind = drag_table(RHO_AIR, WIND, -1.0)
    lines += [f"24100 {len(wind)}"]
    lines += [f"{24101 + i} " + " ".join(g(v) for v in r) for i, r in enumerate(wind)]
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
