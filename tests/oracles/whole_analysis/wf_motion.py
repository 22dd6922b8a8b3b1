#!/usr/bin/python3
"""Significant WF motion amplitudes of the semi-submersible at its origin and
at a point of the vessel, by direct integration of the WAMIT run's complex
motion transfer functions against the sea and swell spectra of the storm
case: an independent check of the WF motion statistics.

The sea and swell travel towards TOWARDS_DEG (clockwise from the bow, the
storm case's direction when not given); at a heading that the WAMIT table
holds (a multiple of 10 degrees there) the table's values are used as they
are, between two headings the complex values are interpolated linearly.
Over the frequency the real and imaginary parts are interpolated linearly
between the table's periods.  The point's motion is the translation plus
the rotation times its arm, formed in WAMIT's axes and turned into the
vessel's.  The sea is a JONSWAP spectrum scaled to its Hs, the swell a
Gaussian (semisub_hydro).

Usage: wf_motion.py [TOWARDS_DEG [X Y Z]]   (X Y Z: the point in the vessel's
axes, x forward, y to starboard, z down, m)
Prints "significant MODE VALUE" per mode (2 sqrt(m0); m for modes 1-3,
degrees for 4-6) and, with a point, "point AXIS VALUE" for its three
translations in the vessel's axes (m)."""
import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import semisub_hydro as sh  # noqa: E402


def complex_raos(heading):
    """(frequencies, complex motions [frequency, mode]) at a WAMIT heading,
    interpolated between the two nearest headings of the table."""
    lo, hi = 10.0 * math.floor(heading / 10.0), 10.0 * math.ceil(heading / 10.0)
    if lo == hi:
        return sh.raos(lo)
    fl, rl = sh.raos(lo)
    fh, rh = sh.raos(hi)
    assert np.allclose(fl, fh)
    f = (heading - lo) / (hi - lo)
    return fl, (1 - f) * rl + f * rh


def main():
    s = sh.storm_case()
    towards = float(sys.argv[1]) if len(sys.argv) > 1 else s["sea_direction"]
    point = np.array([float(v) for v in sys.argv[2:5]]) if len(sys.argv) > 4 else None
    freqs, r = complex_raos(sh.wamit_heading(towards))
    w = np.linspace(0.05, 3.0, 30000)
    sea = sh.storm_sea(w, s)
    h = np.array([np.interp(w, freqs, r[:, j].real) + 1j * np.interp(w, freqs, r[:, j].imag) for j in range(6)]).T
    for m in range(6):
        m0 = np.trapz(np.abs(h[:, m]) ** 2 * sea, w)
        print(f"significant {m + 1} {2 * math.sqrt(m0) * (180 / math.pi if m > 2 else 1.0):.5f}")
    if point is not None:
        at = sh.point_motion(h, sh.AXIS[:3] * point) * sh.AXIS[None, :3]
        for k, name in enumerate(("x", "y", "z")):
            print(f"point {name} {2 * math.sqrt(np.trapz(np.abs(at[:, k]) ** 2 * sea, w)):.5f}")


if __name__ == "__main__":
    main()
