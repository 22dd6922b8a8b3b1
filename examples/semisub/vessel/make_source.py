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
  limit, period -1 in the file), times the water density (length scale 1);
- hydrostatic stiffness: hydro/semisub.hst times rho g;
- all three turned from WAMIT's axes (x forward, y to port, z up) into the
  vessel file's (x forward, y to starboard, z down), as the program's WAMIT
  import turns them: the signs 1, -1, -1, 1, -1, -1 of the six modes, an
  element (i, j) taking the product of the signs of i and j;
- current and wind: drag on the projected areas, F = 1/2 rho Cd A V^2 with
  DNV-RP-C205 (2021) drag coefficients (sections 5 and 6), the direction
  dependence F_x = C_x cos(b)|cos(b)|, F_y = C_y sin(b)|sin(b)|.  The
  under-water areas are the hull's silhouettes (hull_as_built below); the
  wind coefficients belong to the wind speed at their centre of pressure,
  28 m above the waterline, where the analysis gives the wind;
- linear damping of the slow motions: 5 % of critical in every mode.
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
# WAMIT's axes (y to port, z up) into the vessel's (y to starboard, z down).
AXIS_SIGN = (1, -1, -1, 1, -1, -1)

# Projected areas above water (m2), drag coefficient and height of the
# centre of pressure above the waterline (m) of the columns' free board and
# the box deck, head-on and side-on.  The coefficients are referred to the
# wind speed at that height.
WIND = dict(ax=2400.0, ay=3300.0, cd=1.0, zx=28.0, zy=28.0)
CURRENT_CD = 1.0
# Linear damping of the slow motions, a fraction of the critical damping
# 2 sqrt(K (M + A)) of each mode on its own.  K: the stiffness of the mode
# at the storm's mean position (N/m, N m/rad): surge and sway of the
# mooring, heave, roll and pitch the hydrostatic stiffness with the
# mooring's share, yaw of the mooring alone (the LF model's stiffness of the
# whole analysis).  The values are rounded to two digits.
DAMPING_FRACTION = 0.05
MODE_STIFFNESS = (2.12e5, 2.12e5, 9.81e6, 3.14e9, 3.14e9, 4.82e8)


def frc_mass():
    with open(os.path.join(HYDRO, "semisub.frc")) as f:
        lines = [l.split() for l in f.read().splitlines()]
    # header, IRAO..., density, centre of gravity, flag, 6 rows of mass
    at = next(i for i, l in enumerate(lines) if len(l) == 1 and l[0] == "1")
    return [[float(v) for v in lines[at + 1 + i]] for i in range(6)]


def frc_centre_of_gravity():
    with open(os.path.join(HYDRO, "semisub.frc")) as f:
        lines = f.read().splitlines()
    return [float(v) for v in lines[3].split()]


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


def vessel_axes(m):
    """A 6 x 6 matrix of WAMIT's axes in the vessel's."""
    return [[AXIS_SIGN[i] * AXIS_SIGN[j] * m[i][j] for j in range(6)] for i in range(6)]


def wamit_log_hydrostatics():
    """Displaced volume (m3) and centre of buoyancy height (m, z up) of the
    WAMIT log."""
    volume = zb = None
    with open(os.path.join(HYDRO, "semisub.out")) as f:
        for l in f:
            if l.strip().startswith("Volumes (VOLX,VOLY,VOLZ):"):
                volume = float(l.split()[-1])
            elif l.strip().startswith("Center of Buoyancy (Xb,Yb,Zb):"):
                zb = float(l.split()[-1])
    return volume, zb


def hull_as_built():
    """The under-water hull of the WAMIT run, from its main data (length
    115 m and breadth 80 m over the pontoons, draught 21 m, two columns on
    each pontoon) and its hydrostatics: four circular columns, whose
    waterplane area (C33 / rho g) gives the diameter and whose waterplane
    moment (C44 / rho g less the volume times the distance from the centre
    of gravity to the centre of buoyancy) gives their distance from the
    centre planes; pontoons under the columns out to the breadth, whose
    height and plan area follow from the displaced volume and the centre of
    buoyancy.  Returns the dimensions in m."""
    c = hydrostatic_stiffness()
    volume, zb = wamit_log_hydrostatics()
    zg = frc_centre_of_gravity()[2]
    length, breadth, draught = 115.0, 80.0, 21.0
    awp = c[2][2] / (RHO_WATER * G)
    iwp = c[3][3] / (RHO_WATER * G) - volume * (zb - zg)
    diameter = math.sqrt(awp / math.pi)
    own = math.pi * diameter**4 / 64.0
    arm = math.sqrt((iwp / 4.0 - own) / (awp / 4.0))
    width = 2.0 * (breadth / 2.0 - arm)
    # Volume and first moment of the columns above the pontoons (height
    # draught - h) and of the two pontoons (plan area P each, height h):
    #   V = awp (T - h) + 2 P h,  V zb = -awp (T - h)^2 / 2 - 2 P h (T - h / 2).
    def residual(h):
        plan = (volume - awp * (draught - h)) / (2.0 * h)
        moment = -awp * (draught - h) ** 2 / 2.0 - 2.0 * plan * h * (draught - h / 2.0)
        return moment - volume * zb
    lo, hi = 1.0, draught - 1.0
    for _ in range(100):
        mid = 0.5 * (lo + hi)
        if residual(lo) * residual(mid) <= 0.0:
            hi = mid
        else:
            lo = mid
    height = 0.5 * (lo + hi)
    plan = (volume - awp * (draught - height)) / (2.0 * height)
    return dict(length=length, draught=draught, diameter=diameter, arm=arm, width=width, height=height,
                plan=plan)


def current_areas(hull):
    """Under-water silhouettes head-on and side-on (m2) and the depths of
    their centres (m below the waterline): the two pontoons side by side
    head-on and one behind the other side-on, the columns above them (two
    seen from either side, the others behind them)."""
    h, t, d = hull["height"], hull["draught"], hull["diameter"]
    columns = 2.0 * d * (t - h)
    head = 2.0 * hull["width"] * h
    side = hull["length"] * h
    centre = lambda pontoon: (pontoon * (t - h / 2.0) + columns * (t - h) / 2.0) / (pontoon + columns)
    return dict(ax=head + columns, ay=side + columns, zx=-centre(head), zy=-centre(side))


def linear_damping(m, a):
    """5 % of critical: 2 sqrt(K (M + A)) of each mode."""
    return [DAMPING_FRACTION * 2.0 * math.sqrt(MODE_STIFFNESS[i] * (m[i][i] + a[i][i])) for i in range(6)]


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
        # starboard, z down) of the forces at their centres zx and zy above
        # the waterline.
        rows.append((deg, fx, fy, 0.0, p["zy"] * fy, -p["zx"] * fx, 0.0))
    return rows


def g(v):
    # Values below a millionth of a newton are the cosines' rounding: zero.
    return "0" if abs(v) < 1e-6 else f"{v:.6g}"


def main():
    out = sys.argv[1]
    m = vessel_axes(frc_mass())
    a = vessel_axes(added_mass_zero_frequency())
    c = vessel_axes(hydrostatic_stiffness())
    current = dict(cd=CURRENT_CD, **current_areas(hull_as_built()))
    damping = [round(b, -int(math.floor(math.log10(b))) + 1) for b in linear_damping(m, a)]
    lines = ["' Semi-submersible 115 m x 80 m (MSS WAMIT run): source of semisub.tzo,",
             "' written by vessel/make_source.py",
             "11000 Semi-submersible mass (WAMIT .frc) and zero-frequency added mass"]
    lines += [f"{11101 + i} " + " ".join(g(v) for v in m[i]) for i in range(6)]
    lines += [f"{11201 + i} " + " ".join(g(v) for v in a[i]) for i in range(6)]
    lines += ["12000 Semi-submersible hydrostatic stiffness (WAMIT .hst)", "12100 0.0 0.0"]
    lines += [f"{12101 + i} " + " ".join(g(c[r][k]) for k in range(2, 5)) for i, r in enumerate(range(2, 5))]
    cur = drag_table(RHO_WATER, current, 1.0)
    lines += ["20000 Semi-submersible current and wind drag (DNV-RP-C205)", f"23100 {len(cur)} 0"]
    lines += [f"{23101 + i} " + " ".join(g(v) for v in r) for i, r in enumerate(cur)]
    lines += ["23600 0.0 0.0 0.0"]
    for i in range(6):
        row = [0.0] * 6
        row[i] = damping[i]
        lines.append(f"{23601 + i} " + " ".join(g(v) for v in row))
    wind = drag_table(RHO_AIR, WIND, -1.0)
    lines += [f"24100 {len(wind)}"]
    lines += [f"{24101 + i} " + " ".join(g(v) for v in r) for i, r in enumerate(wind)]
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
