#!/usr/bin/python3
"""Significant WF motion amplitudes of the semi-submersible at its origin,
by direct integration of the WAMIT motion transfer functions against the
sea and swell spectra: an independent check of the WF motion statistics.

Usage: wf_motion.py WAMIT_4_FILE HEADING_DEG HS TP GAMMA HSS TPS SIGS
HEADING_DEG is the waves' direction of travel in WAMIT's axes (x forward,
y to port, z up).  The sea is a JONSWAP spectrum (sigma 0.07 / 0.09)
normalised to its Hs (the Hasselmann form with the level
5/16 Hs^2 wp^4 (1 - 0.287 ln gamma) / g^2 of DNV-RP-C205, 3.5.5); the swell
a Gaussian in frequency around 2 pi/TPS whose standard deviation is the
frequency band of the period band TPS +- SIGS.  Both travel the same way.
Prints one line "significant MODE VALUE" per mode: 2 sqrt(m0), in m for
modes 1-3 and degrees for 4-6."""
import math
import sys

import numpy as np


def read_rao(path, heading):
    """Moduli of the transfer functions by mode: (frequencies, moduli) at
    the heading, linear between the two nearest headings of the file."""
    table = {}
    with open(path) as f:
        for line in f:
            w = line.split()
            if len(w) < 7 or float(w[0]) <= 0:
                continue
            table.setdefault(float(w[1]), {}).setdefault(int(w[2]), {})[2 * math.pi / float(w[0])] = float(w[3])
    headings = sorted(table)
    lo = max(h for h in headings if h <= heading)
    hi = min(h for h in headings if h >= heading)
    f = 0.0 if hi == lo else (heading - lo) / (hi - lo)
    rao = {}
    for m in table[lo]:
        freqs = sorted(table[lo][m])
        a = np.array([(1 - f) * table[lo][m][k] + f * table[hi][m][k] for k in freqs])
        rao[m] = (np.array(freqs), a)
    return rao


def jonswap(w, hs, tp, gamma):
    g = 9.81
    wp = 2 * math.pi / tp
    sigma = np.where(w <= wp, 0.07, 0.09)
    alpha = 5.0 / 16.0 * hs**2 * wp**4 / g**2 * (1 - 0.287 * math.log(gamma))
    r = np.exp(-((w - wp) ** 2) / (2 * sigma**2 * wp**2))
    return alpha * g**2 / w**5 * np.exp(-1.25 * (wp / w) ** 4) * gamma**r


def swell(w, hss, tps, sigs):
    ws = 2 * math.pi / tps
    sigma = math.pi * (1 / (tps - sigs) - 1 / (tps + sigs))
    return hss**2 / 16 / (math.sqrt(2 * math.pi) * sigma) * np.exp(-((w - ws) ** 2) / (2 * sigma**2))


def main():
    path = sys.argv[1]
    heading, hs, tp, gamma, hss, tps, sigs = (float(v) for v in sys.argv[2:9])
    rao = read_rao(path, heading)
    w = np.linspace(0.05, 3.0, 20000)
    s = jonswap(w, hs, tp, gamma) + swell(w, hss, tps, sigs)
    for m in range(1, 7):
        wr, a = rao[m]
        h = np.interp(w, wr, a)  # the transfer function's modulus, linear in frequency
        m0 = np.trapz(h**2 * s, w)
        value = 2 * math.sqrt(m0) * (180 / math.pi if m > 3 else 1.0)
        print(f"significant {m} {value:.5f}")


if __name__ == "__main__":
    main()
