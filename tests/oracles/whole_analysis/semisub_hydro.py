"""The semi-submersible's hydrodynamics built from its source data, for the
oracles of the whole-analysis test: the WAMIT run (examples/semisub/hydro),
the storm case (storm_case.txt beside this file) and the sea, swell and wind
spectra from their definitions.  Nothing here reads what the program printed.

Axes.  WAMIT's: x forward, y to port, z up, wave headings counter-clockwise
from x (the direction the waves travel).  The vessel's (the program's): x
forward, y to starboard, z down; a vector of six modes turns from WAMIT's
axes into the vessel's with the signs AXIS, a matrix element (i, j) with
AXIS[i] AXIS[j].  The vessel heads north: a direction clockwise from north
is the same angle clockwise from the bow, and the WAMIT heading of waves
that travel towards it is 360 degrees less that angle.
"""
import math
import os

import numpy as np
from scipy.integrate import quad
from scipy.optimize import brentq

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
HYDRO = os.path.join(SOURCE, "examples", "semisub", "hydro")
VESSEL_FILE = os.path.join(SOURCE, "examples", "semisub", "semisub.tzo")
RHO = 1025.0
G = 9.81
AXIS = np.array([1.0, -1.0, -1.0, 1.0, -1.0, -1.0])


# ---- the storm case --------------------------------------------------------------

def storm_case(path=os.path.join(HERE, "storm_case.txt")):
    """The storm case's values by name (numbers as floats)."""
    values = {}
    with open(path) as f:
        for line in f:
            words = line.split("#")[0].split()
            if len(words) == 2:
                try:
                    values[words[0]] = float(words[1])
                except ValueError:
                    values[words[0]] = words[1]
    return values


def wamit_heading(towards_deg):
    """WAMIT heading (degrees, 0 to 360) of waves travelling towards
    `towards_deg` clockwise from the bow."""
    return (-towards_deg) % 360.0


# ---- matrices --------------------------------------------------------------------

def vessel_axes(m):
    return AXIS[:, None] * np.asarray(m) * AXIS[None, :]


def frc_mass():
    """Structural mass matrix of the force control file (WAMIT's axes)."""
    rows = [l.split() for l in open(os.path.join(HYDRO, "semisub.frc")).read().splitlines()]
    at = next(i for i, r in enumerate(rows) if r == ["1"])
    return np.array([[float(v) for v in rows[at + 1 + i]] for i in range(6)])


def added_mass(period=-1.0):
    """Added mass (kg, kg m, kg m2) of the period given in the .1 file; -1 is
    WAMIT's infinite period (the zero-frequency limit), WAMIT's axes."""
    a = np.zeros((6, 6))
    for line in open(os.path.join(HYDRO, "semisub.1")):
        w = line.split()
        if float(w[0]) == period:
            a[int(w[1]) - 1, int(w[2]) - 1] = float(w[3]) * RHO
    return a


def hydrostatic_stiffness():
    c = np.zeros((6, 6))
    for line in open(os.path.join(HYDRO, "semisub.hst")):
        w = line.split()
        c[int(w[0]) - 1, int(w[1]) - 1] = float(w[2]) * RHO * G
    return c


def hull_hydrostatics():
    """Displaced volume (m3), heights of the centres of buoyancy and gravity
    (m, z up), waterplane area (m2) and its moment of inertia about the
    x axis (m4), from the WAMIT log, the force control file and the
    restoring coefficients (C44 / rho g = Iwp + V (zb - zg))."""
    volume = zb = None
    for line in open(os.path.join(HYDRO, "semisub.out")):
        if line.strip().startswith("Volumes (VOLX,VOLY,VOLZ):"):
            volume = float(line.split()[-1])
        elif line.strip().startswith("Center of Buoyancy (Xb,Yb,Zb):"):
            zb = float(line.split()[-1])
    zg = float(open(os.path.join(HYDRO, "semisub.frc")).read().splitlines()[3].split()[2])
    c = hydrostatic_stiffness() / (RHO * G)
    return volume, zb, zg, c[2, 2], c[3, 3] - volume * (zb - zg)


def lf_mass():
    """Structural plus zero-frequency added mass, in the vessel's axes."""
    return vessel_axes(frc_mass() + added_mass(-1.0))


# ---- motion transfer functions -------------------------------------------------------

def raos(heading):
    """Complex motion per metre of wave amplitude at a WAMIT heading the .4 file
    holds: (frequencies ascending, array [frequency, mode]) in WAMIT's axes,
    rotations in rad per metre."""
    table = {}
    for line in open(os.path.join(HYDRO, "semisub.4")):
        w = line.split()
        if float(w[0]) <= 0.0 or abs(float(w[1]) - heading) > 1e-6:
            continue
        table.setdefault(2 * math.pi / float(w[0]), [0j] * 6)[int(w[2]) - 1] = complex(float(w[5]), float(w[6]))
    if not table:
        raise ValueError(f"heading {heading} is not in the WAMIT table")
    freqs = np.array(sorted(table))
    return freqs, np.array([table[f] for f in freqs])


def point_motion(r, point):
    """Translations of a point (WAMIT's axes) from the six complex motions."""
    return r[:, :3] + np.cross(r[:, 3:], point[None, :])


# ---- mean wave drift and Aranha's wave-drift damping ---------------------------------

def drift_table():
    """Mean drift force per squared wave amplitude (N/m2, N m/m2) by pressure
    integration, WAMIT's axes: (frequencies ascending, headings 0..360 by 10,
    T[heading, frequency, mode]).  The file covers 0 to 180 degrees; the
    hull's port-starboard symmetry gives the rest (sway, roll and yaw change
    sign)."""
    table = {}
    for line in open(os.path.join(HYDRO, "semisub.9")):
        w = line.split()
        mode = int(w[3])
        if mode < 1 or float(w[1]) != float(w[2]):
            continue
        table.setdefault(float(w[1]), {}).setdefault(2 * math.pi / float(w[0]), [0.0] * 6)[mode - 1] = float(w[6])
    half = sorted(table)
    freqs = np.array(sorted(table[half[0]]))
    heads = np.arange(0.0, 361.0, 10.0)
    mirror = np.array([1.0, -1.0, 1.0, -1.0, 1.0, -1.0])
    t = np.zeros((len(heads), len(freqs), 6))
    for k, h in enumerate(heads):
        src = h if h <= 180.0 else 360.0 - h
        rows = np.array([table[src][f] for f in freqs])
        t[k] = rows if h <= 180.0 else rows * mirror[None, :]
    t[-1] = t[0]  # 360 degrees closes the circle
    return freqs, heads, t * RHO * G


class Drift:
    """Drift coefficients T(w, beta) of the WAMIT table, with Aranha's
    wave-drift damping of the horizontal modes (J. A. P. Aranha, J. Fluid
    Mech. 275, 1994):
        T(w, beta; u, v) = T + (w/g) [(4 T + w dT/dw) (u cos beta + v sin beta)
                                      + 2 dT/dbeta (v cos beta - u sin beta)]
    with (u, v) the velocity of the water relative to the vessel in the axes
    of T (WAMIT's) and beta the waves' heading there.  The drift forces are
    known at the table's frequencies and headings only: the derivatives are
    differences between the table's neighbours (central inside, one-sided
    at the first and last frequency; the headings close the circle), and
    between the table's points everything is interpolated linearly, the
    end frequencies' values held beyond them."""

    def __init__(self):
        self.freqs, self.heads, self.t = drift_table()
        w = self.freqs
        dt_dw = np.empty_like(self.t)
        dt_dw[:, 1:-1] = (self.t[:, 2:] - self.t[:, :-2]) / (w[2:] - w[:-2])[None, :, None]
        dt_dw[:, 0] = (self.t[:, 1] - self.t[:, 0]) / (w[1] - w[0])
        dt_dw[:, -1] = (self.t[:, -1] - self.t[:, -2]) / (w[-1] - w[-2])
        # Headings 0 .. 360 by 10: the circle closes over 350 and 10.
        inner = self.t[:-1]
        step = math.radians(10.0)
        dt_db = (np.roll(inner, -1, axis=0) - np.roll(inner, 1, axis=0)) / (2 * step)
        dt_db = np.concatenate([dt_db, dt_db[:1]])
        beta = np.radians(self.heads)[:, None, None]
        p = 4.0 * self.t + w[None, :, None] * dt_dw
        scale = (w / G)[None, :, None]
        horizontal = np.array([1.0, 1.0, 0.0, 0.0, 0.0, 1.0])[None, None, :]
        # Coefficients of u and of v.
        self.du = scale * (p * np.cos(beta) - 2.0 * dt_db * np.sin(beta)) * horizontal
        self.dv = scale * (p * np.sin(beta) + 2.0 * dt_db * np.cos(beta)) * horizontal

    def _at_heading(self, table, heading_deg):
        h = heading_deg % 360.0
        k = min(int(h // 10.0), len(self.heads) - 2)
        f = (h - self.heads[k]) / 10.0
        return (1 - f) * table[k] + f * table[k + 1]

    def at(self, w, heading_deg, u=0.0, v=0.0):
        """T at the frequencies w (array) for waves of WAMIT heading
        heading_deg, with the water velocity (u, v) relative to the vessel in
        WAMIT's axes; [frequency, mode]."""
        table = self._at_heading(self.t, heading_deg)
        if u != 0.0 or v != 0.0:
            table = table + u * self._at_heading(self.du, heading_deg) + v * self._at_heading(self.dv, heading_deg)
        w = np.asarray(w, dtype=float)
        return np.stack([np.interp(w, self.freqs, table[:, k]) for k in range(6)], axis=1)


# ---- sea, swell and wind ---------------------------------------------------------------

def jonswap(w, hs, tp, gamma, sigma_a=0.07, sigma_b=0.09):
    """JONSWAP density (m2 s/rad), scaled so that its variance is hs^2/16."""
    wp = 2 * math.pi / tp

    def shape(x):
        x = np.maximum(np.asarray(x, dtype=float), 1e-6)
        s = np.where(x <= wp, sigma_a, sigma_b)
        return G**2 / x**5 * np.exp(-1.25 * (wp / x) ** 4) * gamma ** np.exp(-((x - wp) ** 2) / (2 * s**2 * wp**2))

    m0 = quad(lambda x: float(shape(x)), 0.05 * wp, 20 * wp, limit=400, points=[wp])[0]
    return hs**2 / 16.0 / m0 * shape(w)


def swell(w, hss, tps, sd):
    """Gaussian swell in frequency around 2 pi/tps; its standard deviation is
    half the frequency band of the period band tps +- sd.  Variance hss^2/16."""
    ws = 2 * math.pi / tps
    sigma = math.pi * (1 / (tps - sd) - 1 / (tps + sd))
    return hss**2 / 16 / (math.sqrt(2 * math.pi) * sigma) * np.exp(-((np.asarray(w) - ws) ** 2) / (2 * sigma**2))


def storm_sea(w, s):
    """Sea plus swell of the storm case (both travel the same way)."""
    assert s["sea_direction"] == s["swell_direction"]
    return jonswap(w, s["sea_hs"], s["sea_tp"], s["sea_gamma"]) + swell(w, s["swell_hs"], s["swell_tp"], s["swell_sd"])


def profile_speed(u10, z):
    """One-hour mean wind speed at height z of the ISO 19901-1 (NPD) profile."""
    c = 0.0573 * math.sqrt(1.0 + 0.15 * u10)
    return u10 * (1.0 + c * math.log(z / 10.0))


def speed_at_10m(u, z):
    return u if z == 10.0 else brentq(lambda u10: profile_speed(u10, z) - u, 0.1 * u, 2.0 * u, xtol=1e-10)


def iso_gust(w, u10, z):
    """ISO 19901-1 (NPD) longitudinal gust spectrum at height z, per rad/s."""
    f = np.asarray(w, dtype=float) / (2 * math.pi)
    ft = 172.0 * f * (z / 10.0) ** (2.0 / 3.0) * (u10 / 10.0) ** -0.75
    n = 0.468
    s = 320.0 * (u10 / 10.0) ** 2 * (z / 10.0) ** 0.45 / (1.0 + ft**n) ** (5.0 / (3.0 * n))
    return s / (2 * math.pi)


# ---- the vessel file's force coefficients --------------------------------------------------

def vessel_records(path=VESSEL_FILE):
    recs = []
    for line in open(path):
        w = line.split()
        if w and w[0].isdigit():
            recs.append((int(w[0]), w[1:]))
    return recs


def force_coefficients(path=VESSEL_FILE):
    """The wind table (direction the wind comes from, 6 coefficients: force per
    (m/s)^2) and the head-on and side-on coefficients of the current (force
    per (m/s)^2), the hull's linear damping (6 x 6), from the vessel file; all
    in the vessel's axes."""
    recs = vessel_records(path)
    wind = np.array([[float(v) for v in r[:7]] for k, r in recs if 24101 <= k <= 24199])
    current = {float(r[0]): [float(v) for v in r[1:7]] for k, r in recs if 23101 <= k <= 23199}
    damping = np.array([[float(v) for v in r[:6]] for k, r in recs if 23601 <= k <= 23606])
    return wind, current, damping


def wind_coefficients(wind, from_deg):
    """Wind force coefficients for the wind from `from_deg` relative to the
    bow (clockwise), the table's port side mirrored from starboard."""
    a = from_deg % 360.0
    mirror = a > 180.0
    if mirror:
        a = 360.0 - a
    c = np.array([np.interp(a, wind[:, 0], wind[:, 1 + j]) for j in range(6)])
    if mirror:
        c[[1, 3, 5]] *= -1
    return c
