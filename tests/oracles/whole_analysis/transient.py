#!/usr/bin/python3
"""Transient of the semi-submersible after a line failure in the storm case,
by scipy: an independent integration of the vessel's horizontal equations of
motion (surge, sway, yaw) from rest at the intact equilibrium,

    M a = F_lines(x) + F_wind + F_current(v) + F_drift(v) - B v,

with every term built from the source data as in mean_offset.py and
lf_motion.py: M the structural plus zero-frequency added mass (WAMIT); the
intact lines pulling towards their anchors with the horizontal tension of
their catenary (MoorPy, tabulated over the fairlead-anchor distance at the
fairleads' mean depth); the lines' share of the current on them as at the
intact equilibrium, less that of the broken line; the mean wind force of the
storm; the quadratic current force on the hull and Aranha's current-corrected
mean drift force, both on the water's velocity relative to the moving
vessel, with the drift's yaw-rate damping (the sway damping times L^2/12);
the hull's linear damping.  Heave, roll and pitch stay at their mean values,
and the forces keep the directions they have at the heading of the start.
Usage: transient.py MOORPY_DIR SEMISUB_TVQ BROKEN_LINE DURATION
Prints "start X Y" (m, north, east), "peak DISTANCE TIME" (the largest
distance of the vessel origin from the field origin and its time) and
"tension LINE MAX TIME" for every intact line (kN, s)."""
import math
import os
import sys

import numpy as np
from scipy.integrate import solve_ivp
from scipy.interpolate import CubicSpline
from scipy.optimize import fsolve

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lf_motion as lm  # noqa: E402
import mean_offset as mo  # noqa: E402
import semisub_hydro as sh  # noqa: E402
import semisub_moorpy as sm  # noqa: E402


def line_tables(mp, char, fair_z, d0):
    """Horizontal and total fairlead tension of one line over the horizontal
    fairlead-anchor distance (still water)."""
    ds = np.linspace(d0 - 90.0, d0 + 50.0, 57)
    h, t = [], []
    for d in ds:
        ms = mp.System(depth=char["depth"])
        names = sm.add_line_types(ms, char)
        _, seg = sm.build_line(ms, char, names, [-d, 0.0, -char["depth"]], [0.0, 0.0, fair_z])
        ms.initialize()
        ms.solveEquilibrium(tol=1e-5)
        h.append(abs(seg[-1].fB[0]))
        t.append(np.linalg.norm(seg[-1].fB))
    return ds, CubicSpline(ds, h), CubicSpline(ds, t)


def main():
    moorpy_dir, tvq, broken, duration = sys.argv[1], sys.argv[2], int(sys.argv[3]), float(sys.argv[4])
    s = sh.storm_case()
    mp = sm.import_moorpy(moorpy_dir)
    lines, char = sm.read_tvq(tvq)
    wind_table, current_table, hull = sh.force_coefficients()
    u10 = sh.speed_at_10m(s["wind_speed"], s["wind_height"])
    u_cp = sh.profile_speed(u10, mo.WIND_CENTRE)

    # The mean heave at the intact equilibrium and the lines' current share
    # without the broken line (6 modes, MoorPy, as mean_offset.py).
    _, body, tops, _, _, (uc, vc) = mo.storm_equilibrium(mp, tvq, s)
    kept = [(n, l) for n, l in tops if n != broken]
    share_kept = sh.AXIS * sm.line_current_share(kept, char, (uc, -vc))
    heave = -body.r6[2]

    # Per-line tension tables at the mean fairlead depth; the anchors (global
    # north, east) where the pretension holds with the vessel at its origin.
    fair_z = -(char["tpx3"] + heave)
    d0 = sm.anchor_distance(mp, char, lines[0]["tens"], -char["tpx3"], char["depth"])
    assert all(ln["tens"] == lines[0]["tens"] for ln in lines)
    ds, hor, ten = line_tables(mp, char, fair_z, d0)
    ends = []
    for ln in lines:
        fair = np.array([ln["tpx1"], ln["tpx2"]])
        anchor = fair + d0 * np.array([math.cos(ln["alfa"]), math.sin(ln["alfa"])])
        ends.append((ln["number"], fair, anchor))

    def mooring(p, psi, which):
        c, sn = math.cos(psi), math.sin(psi)
        f, m, tension = np.zeros(2), 0.0, {}
        for number, fair, anchor in ends:
            if number not in which:
                continue
            arm = np.array([c * fair[0] - sn * fair[1], sn * fair[0] + c * fair[1]])
            r = anchor - (p + arm)
            d = np.linalg.norm(r)
            if not ds[0] <= d <= ds[-1]:
                raise ValueError(f"fairlead-anchor distance {d:.1f} m of line {number} outside the table")
            fl = float(hor(d)) * r / d
            f += fl
            m += arm[0] * fl[1] - arm[1] * fl[0]
            tension[number] = float(ten(d))
        return f, m, tension

    # Drift damping: the drift force's change with the water's velocity
    # (vessel axes) and the yaw-rate term; M of surge, sway and yaw.
    w = np.arange(0.05, 3.0, 0.0005)
    sea = sh.storm_sea(w, s)
    heading = sh.wamit_heading(s["sea_direction"])
    d = sh.Drift()

    def drift_force(u, v):
        t = d.at(w, heading, u, -v) * sh.AXIS[None, :]
        return 2.0 * np.trapz(sea[:, None] * t, w, axis=0)

    dv = 0.01
    b22 = (drift_force(uc, vc + dv)[1] - drift_force(uc, vc - dv)[1]) / (2 * dv)
    b66 = b22 * lm.DAMPING_LENGTH**2 / 12.0
    dfdu = (drift_force(uc + dv, vc) - drift_force(uc - dv, vc)) / (2 * dv)
    dfdv = (drift_force(uc, vc + dv) - drift_force(uc, vc - dv)) / (2 * dv)
    f_drift0 = drift_force(uc, vc)
    idx = [0, 1, 5]
    mass = sh.lf_mass()[np.ix_(idx, idx)]
    row0, row90 = np.array(current_table[0.0]), np.array(current_table[90.0])
    wind_v = sh.wind_coefficients(wind_table, (s["wind_direction"] + 180.0) % 360.0) * u_cp**2

    def environment(psi, vel, omega):
        """Wind, current, drift and damping forces (surge, sway, yaw) in the
        vessel's axes for the vessel's velocity vel (vessel axes) and yaw rate."""
        u, v = uc - vel[0], vc - vel[1]
        f6 = wind_v + u * abs(u) * row0 + v * abs(v) * row90
        f6 = f6 + f_drift0 + (u - uc) * dfdu + (v - vc) * dfdv + share_kept
        f = f6[idx] - hull[np.ix_(idx, idx)] @ np.array([vel[0], vel[1], omega])
        f[2] -= b66 * omega
        return f

    everyone = {n for n, _, _ in ends}
    intact = everyone - {broken}

    def equilibrium(which):
        def residual(q):
            fm, mm, _ = mooring(q[:2], q[2], which)
            fe = environment(q[2], np.zeros(2), 0.0)
            c, sn = math.cos(q[2]), math.sin(q[2])
            return [fm[0] + c * fe[0] - sn * fe[1], fm[1] + sn * fe[0] + c * fe[1], (mm + fe[2]) / 100.0]
        return fsolve(residual, [-5.0, -6.0, 0.0], xtol=1e-12)

    start = equilibrium(everyone)

    def rhs(t, y):
        p, psi, vg, omega = y[:2], y[2], y[3:5], y[5]
        c, sn = math.cos(psi), math.sin(psi)
        vel = np.array([c * vg[0] + sn * vg[1], -sn * vg[0] + c * vg[1]])
        fm, mm, _ = mooring(p, psi, intact)
        fv = environment(psi, vel, omega)
        fv[0] += c * fm[0] + sn * fm[1]
        fv[1] += -sn * fm[0] + c * fm[1]
        fv[2] += mm
        a = np.linalg.solve(mass, fv)
        ag = np.array([c * a[0] - sn * a[1], sn * a[0] + c * a[1]])
        return np.concatenate([vg, [omega], ag, [a[2]]])

    times = np.linspace(0.0, duration, int(duration * 10) + 1)
    sol = solve_ivp(rhs, (0.0, duration), np.concatenate([start, np.zeros(3)]), t_eval=times, rtol=1e-9,
                    atol=1e-9, method="DOP853")
    dist = np.hypot(sol.y[0], sol.y[1])
    k = int(np.argmax(dist))
    print(f"start {start[0]:.4f} {start[1]:.4f}")
    print(f"peak {dist[k]:.4f} {sol.t[k]:.1f}")
    peaks = {}
    for i, t in enumerate(sol.t):
        _, _, tension = mooring(sol.y[:2, i], sol.y[2, i], intact)
        for n, value in tension.items():
            if value > peaks.get(n, (0.0, 0.0))[0]:
                peaks[n] = (value, t)
    for n in sorted(peaks):
        print(f"tension {n} {peaks[n][0] / 1e3:.2f} {peaks[n][1]:.1f}")


if __name__ == "__main__":
    main()
