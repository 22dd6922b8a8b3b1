#!/usr/bin/python3
"""Standard deviations of the semi-submersible's LF surge, sway and yaw by
direct integration over the LF frequency mu of the response cross-spectrum
H(mu) S_F(mu) H(mu)^H: an independent check of the LF motion statistics.

H = (K - mu^2 M + i mu B)^-1 with the mass, linearised damping and stiffness
matrices that the run lists (6 x 6, units kg, N, s, m, rad).  S_F is the sum of
- the wind-gust force spectrum 4 U^2 S_u(mu) C C^T, C the vessel's wind force
  coefficients (force per (m/s)^2) at the relative wind direction and S_u the
  ISO 19901-1 gust spectrum at the reference height (per rad/s);
- the slow-drift force spectrum by Newman's approximation,
  8 int S(w) S(w + mu) T(w + mu/2) T(w + mu/2)^T dw, T the mean drift force
  coefficients (force per m^2 of wave amplitude) at the relative wave
  direction and S the one-sided sea plus swell spectrum (long-crested).
Also prints the mean drift force 2 int S T dw, a check of the drift table's
reading against the run's static wave force.

Usage: lf_motion.py LIS_FILE VESSEL_FILE U Z WIND_FROM_DEG WAVE_TO_DEG HS TP GAMMA HSS TPS SIGS
LIS_FILE holds the listed matrices of the LF model; VESSEL_FILE is the vessel
file with the wind table (records 241xx) and the drift coefficients (block
40100); WIND_FROM_DEG is where the wind comes from relative to the bow,
WAVE_TO_DEG where the waves travel relative to the bow (clockwise, degrees).
Prints "std surge M", "std sway M", "std yaw DEG" and "drift F1 .. F6"."""
import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wf_motion import jonswap, swell  # noqa: E402


def listed_matrices(path):
    """The mass, damping and stiffness matrices of the last LF model listed."""
    lines = open(path).read().splitlines()
    out = {}
    for name in ("Mass", "Damping", "Stiffness"):
        at = max(i for i, l in enumerate(lines) if f"**** {name} matrix ***" in l)
        rows = []
        for l in lines[at + 1:]:
            w = l.split()
            if len(w) == 6:
                rows.append([float(v) for v in w])
                if len(rows) == 6:
                    break
        out[name] = np.array(rows)
    return out["Mass"], out["Damping"], out["Stiffness"]


def vessel_tables(path):
    """The wind table (direction, 6 coefficients) and the drift coefficients
    (frequencies, directions in degrees, T[direction, frequency, component])."""
    recs = []
    for l in open(path):
        w = l.split()
        if w and w[0].isdigit():
            recs.append((int(w[0]), w[1:]))
    wind = np.array([[float(v) for v in r[:7]] for k, r in recs if 24101 <= k <= 24199])
    at = next(i for i, (k, _) in enumerate(recs) if k == 40100)
    nf, nd = int(recs[at][1][0]), int(recs[at][1][1])
    values = []
    i = at + 1
    while len(values) < nf + nd:
        values += [float(v) for v in recs[i][1]]
        i += 1
    freqs, dirs = np.array(values[:nf]), np.array(values[nf:nf + nd])
    rows = [[float(v) for v in r] for _, r in recs[i:i + nf * nd]]
    return wind, freqs, dirs, np.array(rows).reshape(nd, nf, 6)


def iso_gust(w, u, z):
    """ISO 19901-1 longitudinal gust spectrum per rad/s at height z, U the
    mean speed there (z = 10 m: the 10-m speed is U)."""
    assert abs(z - 10.0) < 1e-9, "the reference solves the wind profile only at 10 m"
    if u <= 0:
        return np.zeros_like(w)
    f = np.maximum(w / (2 * math.pi), 1.0 / 600.0)
    ft = 172.0 * f * (z / 10) ** (2.0 / 3.0) * (u / 10) ** -0.75
    s = 320.0 * (u / 10) ** 2 * (z / 10) ** 0.45 / (1 + ft**0.468) ** (5.0 / (3 * 0.468))
    return np.where(f > 0.5, 0.0, s / (2 * math.pi))


def main():
    lis, vessel = sys.argv[1:3]
    u, z, wind_from, wave_to, hs, tp, gamma, hss, tps, sigs = (float(v) for v in sys.argv[3:13])
    m, b, k = listed_matrices(lis)
    wind, freqs, dirs, t = vessel_tables(vessel)

    # Wind coefficients at the relative direction, the table's port side
    # mirrored from starboard (sway, roll and yaw change sign).
    a = wind_from % 360.0
    mirror = a > 180.0
    if mirror:
        a = 360.0 - a
    c = np.array([np.interp(a, wind[:, 0], wind[:, 1 + j]) for j in range(6)])
    if mirror:
        c[[1, 3, 5]] *= -1

    # Drift coefficients at the relative wave direction, linear in direction.
    td = np.array([[np.interp(wave_to % 360.0, dirs, t[:, f, j]) for j in range(6)] for f in range(len(freqs))])

    dw = 0.0005
    w = np.arange(0.05, 3.0, dw)
    s = jonswap(w, hs, tp, gamma) + swell(w, hss, tps, sigs)

    def drift(x):  # T at frequencies x, the end values held beyond the table
        return np.stack([np.interp(x, freqs, td[:, j]) for j in range(6)], axis=1)

    print("drift " + " ".join(f"{v:.6g}" for v in 2 * np.trapz(s[:, None] * drift(w), w, axis=0)))

    mus = np.arange(0.0, 0.6, dw)
    out = []
    for n, mu in enumerate(mus):
        sf = 4 * u**2 * iso_gust(np.array([mu]), u, z)[0] * np.outer(c, c)
        if n < len(w):
            td_mid = drift(w[: len(w) - n] + mu / 2)
            g = s[: len(w) - n] * s[n:]
            sf = sf + 8 * np.einsum("i,ia,ib->ab", g * dw, td_mid, td_mid)
            # the trapezoidal rule's half weights at both ends
            sf -= 4 * dw * (g[0] * np.outer(td_mid[0], td_mid[0]) + g[-1] * np.outer(td_mid[-1], td_mid[-1]))
        h = np.linalg.inv(k - mu**2 * m + 1j * mu * b)
        out.append(np.real(np.diag(h @ sf @ h.conj().T)))
    var = np.trapz(np.array(out), mus, axis=0)
    sd = np.sqrt(var)
    print(f"std surge {sd[0]:.5f}")
    print(f"std sway {sd[1]:.5f}")
    print(f"std yaw {math.degrees(sd[5]):.5f}")


if __name__ == "__main__":
    main()
