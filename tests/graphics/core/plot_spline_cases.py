#!/usr/bin/python3
"""Writes plot_spline_cases.txt: the points the smooth-curve routine must
draw for a few tables, from scipy's CubicSpline (Debian python3-scipy).
Run once by hand; the test reads the result and does not need scipy.

The curve is a cubic spline in the cumulative chord length, x and y
separately, over a window of at most four points that slides along the
table: the first window starts free (second derivative 0), every later
window starts with the first derivative the previous window had at its
second point; every window ends free.  Each window draws its first
segment, the last window all of its segments, each segment as k pieces
at s = h/k, 2h/k, ..., h.

Line format:
  case NAME K N x1 y1 ... xN yN
  pts M px1 py1 ... pxM pyM
"""
import numpy as np
from scipy.interpolate import CubicSpline

CASES = [
    ("three", 4, [(0.1, 0.1), (0.4, 0.6), (0.8, 0.3)]),
    ("four", 5, [(0.1, 0.2), (0.3, 0.7), (0.6, 0.75), (0.9, 0.1)]),
    ("six_sliding", 3, [(0.05, 0.5), (0.2, 0.8), (0.4, 0.3), (0.55, 0.6), (0.7, 0.2), (0.95, 0.9)]),
]


def window_spline(pts, start_tangent):
    p = np.array(pts, dtype=float)
    h = np.hypot(*np.diff(p, axis=0).T)
    s = np.concatenate([[0.0], np.cumsum(h)])
    splines = []
    for c in range(2):
        if start_tangent is None:
            bc = "natural"
        else:
            bc = ((1, start_tangent[c]), (2, 0.0))
        splines.append(CubicSpline(s, p[:, c], bc_type=bc))
    return s, h, splines


def drawn(points, k):
    out = []
    tangent = None
    start = 0
    n = len(points)
    while True:
        win = points[start:start + 4]
        s, h, sp = window_spline(win, tangent)
        last = start + 4 >= n
        segs = range(len(win) - 1) if last else [0]
        for i in segs:
            for j in range(1, k + 1):
                t = s[i] + j * h[i] / k
                out.append((float(sp[0](t)), float(sp[1](t))))
        if last:
            return out
        tangent = (float(sp[0](s[1], 1)), float(sp[1](s[1], 1)))
        start += 1


with open("plot_spline_cases.txt", "w") as f:
    f.write("# written by plot_spline_cases.py (scipy CubicSpline)\n")
    for name, k, pts in CASES:
        f.write("case %s %d %d %s\n" % (name, k, len(pts), " ".join("%.9g %.9g" % p for p in pts)))
        d = drawn(pts, k)
        f.write("pts %d %s\n" % (len(d), " ".join("%.9g %.9g" % p for p in d)))
