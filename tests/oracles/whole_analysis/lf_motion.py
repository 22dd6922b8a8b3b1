#!/usr/bin/python3
"""Standard deviations of the semi-submersible's LF motion in the storm case
by direct integration over the LF frequency mu of the response spectrum
H(mu) S_F(mu) H(mu)^H, with every matrix built from the source data: an
independent check of the LF motion statistics.

H = (K - mu^2 M + i mu B)^-1, six modes in the vessel's axes at heading
north (x north, y east, z down), about the mean position that mean_offset.py
finds:
- M: structural mass (WAMIT .frc) plus zero-frequency added mass (.1);
- K: the lines' stiffness at the mean position (MoorPy, central
  differences) plus the hydrostatic restoring (.hst) plus the change of the
  mean wind, current and drift forces with the heading;
- B: the hull's linear damping of the vessel file; the current's damping,
  the derivative of the quadratic current force on the hull with the
  vessel's velocity, averaged over the Gaussian LF velocity (a few rounds,
  from the velocity deviations found); the wave-drift damping of surge, sway
  and yaw, the derivative of the mean drift force with the water velocity by
  Aranha's formula (semisub_hydro.Drift), and in yaw that of sway times
  L^2/12 with the vessel's characteristic length L;
- S_F: the wind-gust force 4 U^2 S_u(mu) C C^T with the wind coefficients C
  of the vessel file at the wind speed U of their centre of pressure and the
  ISO 19901-1 gust spectrum there, plus the slow-drift force by Newman's
  approximation 8 int S(w) S(w + mu) T(w + mu/2) T(w + mu/2)^T dw with the
  current-corrected drift coefficients T of the WAMIT run and the sea plus
  swell spectrum S.
Usage: lf_motion.py MOORPY_DIR SEMISUB_TVQ
Prints "std MODE VALUE" for surge, sway, heave (m), roll, pitch, yaw (deg),
"stiffness I J K" and "damping I J B" for the diagonal."""
import math
import os
import sys

import numpy as np
from scipy.stats import norm

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import mean_offset as mo  # noqa: E402
import semisub_hydro as sh  # noqa: E402
import semisub_moorpy as sm  # noqa: E402

# Characteristic length of the wave-drift damping estimate (m): the hull's
# length (examples/semisub/README.md).
DAMPING_LENGTH = 115.0
MODES = ("surge", "sway", "heave", "roll", "pitch", "yaw")


def mean_abs(a, sigma):
    """E|a + X| for X normal with mean 0 and deviation sigma."""
    if sigma <= 0.0:
        return abs(a)
    return a * (1.0 - 2.0 * norm.cdf(-a / sigma)) + 2.0 * sigma * norm.pdf(a / sigma)


def environment(s, psi, w, sea, drift, wind_table, current_table, u_cp):
    """Mean wind, current and drift forces (N, N m) in the vessel's axes at
    heading north turned by psi (rad): the global axes at heading 0."""
    wind_from = (s["wind_direction"] + 180.0 - math.degrees(psi)) % 360.0
    f = sh.wind_coefficients(wind_table, wind_from) * u_cp**2
    a = math.radians(s["current_direction"]) - psi
    u, v = s["current_speed"] * math.cos(a), s["current_speed"] * math.sin(a)
    f = f + u * abs(u) * np.array(current_table[0.0]) + v * abs(v) * np.array(current_table[90.0])
    t = drift.at(w, sh.wamit_heading(s["sea_direction"] - math.degrees(psi)), u, -v)
    f = f + sh.AXIS * (2.0 * np.trapz(sea[:, None] * t, w, axis=0))
    # Back into the global axes: the forces turned by the heading.
    c, sn = math.cos(psi), math.sin(psi)
    g = f.copy()
    g[0], g[1] = c * f[0] - sn * f[1], sn * f[0] + c * f[1]
    g[3], g[4] = c * f[3] - sn * f[4], sn * f[3] + c * f[4]
    return g


def main():
    moorpy_dir, tvq = sys.argv[1], sys.argv[2]
    s = sh.storm_case()
    mp = sm.import_moorpy(moorpy_dir)
    wind_table, current_table, hull_damping = sh.force_coefficients()
    u10 = sh.speed_at_10m(s["wind_speed"], s["wind_height"])
    u_cp = sh.profile_speed(u10, mo.WIND_CENTRE)
    w = np.arange(0.05, 3.0, 0.0005)
    sea = sh.storm_sea(w, s)
    drift = sh.Drift()

    # The mean position and the lines' stiffness there.
    ms, body, _, _, _, (uc, vc) = mo.storm_equilibrium(mp, tvq, s)
    k = sh.vessel_axes(sm.mooring_stiffness(ms, body)) + sh.vessel_axes(sh.hydrostatic_stiffness())
    dpsi = 1e-3
    k[:, 5] -= (environment(s, dpsi, w, sea, drift, wind_table, current_table, u_cp)
                - environment(s, -dpsi, w, sea, drift, wind_table, current_table, u_cp)) / (2 * dpsi)
    # The mean forces act in the vessel's axes: a roll or pitch turns them
    # with the hull (the heading's turn is taken above).
    f0 = environment(s, 0.0, w, sea, drift, wind_table, current_table, u_cp)
    for j in (3, 4):
        e = np.zeros(3)
        e[j - 3] = 1.0
        k[:3, j] -= np.cross(e, f0[:3])
        k[3:, j] -= np.cross(e, f0[3:])
    m = sh.lf_mass()

    # The drift coefficients' change with the water's velocity (vessel
    # axes; the water's velocity in WAMIT's axes is (u, -v)).
    heading = sh.wamit_heading(s["sea_direction"])
    dv = 0.01
    dt_du = (drift.at(w, heading, uc + dv, -vc) - drift.at(w, heading, uc - dv, -vc)) * sh.AXIS[None, :] / (2 * dv)
    dt_dv = (drift.at(w, heading, uc, -vc - dv) - drift.at(w, heading, uc, -vc + dv)) * sh.AXIS[None, :] / (2 * dv)
    b_drift = np.zeros((6, 6))
    b_drift[:, 0] = 2.0 * np.trapz(sea[:, None] * dt_du, w, axis=0)
    b_drift[:, 1] = 2.0 * np.trapz(sea[:, None] * dt_dv, w, axis=0)
    b_drift[5, 5] = b_drift[1, 1] * DAMPING_LENGTH**2 / 12.0

    # Excitation: wind gusts and slow drift.
    mus = np.arange(0.0, 0.6, 0.0005)
    wind_from = (s["wind_direction"] + 180.0) % 360.0
    cw = sh.wind_coefficients(wind_table, wind_from)
    gust = 4.0 * u_cp**2 * sh.iso_gust(mus, u10, mo.WIND_CENTRE)
    dw = w[1] - w[0]
    sf = np.zeros((len(mus), 6, 6))
    for n, mu in enumerate(mus):
        shift = int(round(mu / dw))
        g = sea[: len(w) - shift] * sea[shift:]
        mid = drift.at(w[: len(w) - shift] + mu / 2, heading, uc, -vc) * sh.AXIS[None, :]
        weights = np.full(len(g), dw)
        weights[[0, -1]] *= 0.5
        sf[n] = 8.0 * np.einsum("i,ia,ib->ab", g * weights, mid, mid) + gust[n] * np.outer(cw, cw)

    # The current's damping over the Gaussian LF velocity: a few rounds.
    row0, row90 = np.array(current_table[0.0]), np.array(current_table[90.0])
    sigma_v = np.zeros(6)
    for _ in range(4):
        b = hull_damping + b_drift
        b[:, 0] += 2.0 * mean_abs(uc, sigma_v[0]) * row0
        b[:, 1] += 2.0 * mean_abs(vc, sigma_v[1]) * row90
        var = np.zeros(6)
        var_v = np.zeros(6)
        resp = np.zeros((len(mus), 6))
        for n, mu in enumerate(mus):
            h = np.linalg.inv(k - mu**2 * m + 1j * mu * b)
            resp[n] = np.real(np.diag(h @ sf[n] @ h.conj().T))
        var = np.trapz(resp, mus, axis=0)
        var_v = np.trapz(resp * mus[:, None] ** 2, mus, axis=0)
        sigma_v = np.sqrt(var_v)
    sd = np.sqrt(var)
    for j, name in enumerate(MODES):
        print(f"std {name} {sd[j] * (180 / math.pi if j > 2 else 1.0):.5f}")
    for j in range(6):
        print(f"stiffness {j + 1} {j + 1} {k[j, j]:.6g}")
        print(f"damping {j + 1} {j + 1} {b[j, j]:.6g}")


if __name__ == "__main__":
    main()
