"""The semi-submersible's mooring system (examples/semisub/semisub.tvq) as a
MoorPy system: shared by the oracles of the whole-analysis test.

Axes: x along the vessel's x1 (north at heading 0), y along x2 (east), z up;
the horizontal problems solved here do not depend on the handedness.  Each
line is a chain of MoorPy lines, one per segment (the first at the anchor),
joined by free points.  The file's seabed friction is given to the anchor
segment, but this MoorPy revision sets the friction of a line whose end
lies on the seabed back to zero (Line.staticSolve): the grounded chain is
stretched by the full horizontal tension, which the program's friction
relieves.  The anchors
lie where the fairlead tension is the file's pretension with the vessel at
its origin.
"""
import math
import os
import sys

import numpy as np
from scipy.optimize import brentq


def import_moorpy(moorpy_dir):
    sys.path.insert(0, moorpy_dir)
    import moorpy  # noqa: E402
    return moorpy


def read_tvq(path):
    """Lines (fairlead, direction, pretension) and the characteristic of the
    file (one characteristic: the example's eight lines share it)."""
    rows = []
    with open(path) as f:
        for raw in f:
            s = raw.strip()
            if not s or s.startswith("'") or s.startswith("---"):
                continue
            rows.append(s)
    lines, segs, props = [], [], []
    char = {}
    i = 0
    while i < len(rows):
        if rows[i].startswith("LINE DATA"):
            ids = rows[i + 1].split()
            tp = [float(v) for v in rows[i + 2].split()[:2]]
            at = [float(v) for v in rows[i + 3].split()[:2]]
            lines.append(dict(number=int(ids[0]), tpx1=tp[0], tpx2=tp[1],
                              alfa=math.radians(at[0]), tens=at[1] * 1e3))
            i += 4
        elif rows[i].startswith("LINE CHARACTERISTIC"):
            nseg = int(rows[i + 3].split()[0])
            anbot, tpx3, x3ganc, tmax, fric = (float(v) for v in rows[i + 4].split()[:5])
            char = dict(tpx3=tpx3, depth=x3ganc, fric=fric)
            for k in range(nseg):
                w = rows[i + 5 + k].split()
                segs.append((float(w[4]), int(w[2])))
            for k in range(nseg):
                w = rows[i + 5 + nseg + k].split()
                dia, emod, emfact, uwiw, watfac, cdn, cdl = (float(v) for v in w[1:8])
                # watfac: weight in water over weight in air; cdn, cdl: normal
                # and axial drag coefficients on the diameter.
                props.append(dict(d=dia, EA=emod * 1e3 * emfact * math.pi / 4 * dia**2, w=uwiw * 1e3,
                                  watfac=watfac, cdn=cdn, cdl=cdl))
            i += 5 + 2 * nseg
        else:
            i += 1
    char["segments"] = [dict(L=L, elements=n, **p) for (L, n), p in zip(segs, props)]
    return lines, char


def add_line_types(ms, char):
    names = []
    for k, s in enumerate(char["segments"]):
        name = f"seg{k + 1}"
        # MoorPy takes the weight in water from the mass per metre and the
        # displaced volume: the mass that gives the file's weight in water.
        mass = s["w"] / ms.g + math.pi / 4 * s["d"] ** 2 * ms.rho
        ms.addLineType(name, s["d"], mass, s["EA"])
        names.append(name)
    return names


def build_line(ms, char, names, anchor, fairlead, fairlead_kind=1, nsegs=40):
    """Anchor (fixed), joints (free), fairlead (fixed or coupled); returns
    the fairlead point's number and the MoorPy lines from anchor up."""
    segs = char["segments"]
    ms.addPoint(1, np.array(anchor, dtype=float))
    prev = len(ms.pointList)
    a = np.array(anchor, dtype=float)
    b = np.array(fairlead, dtype=float)
    total = sum(s["L"] for s in segs)
    run = 0.0
    first = len(ms.lineList)
    for k, s in enumerate(segs):
        run += s["L"]
        if k < len(segs) - 1:
            guess = a + (b - a) * run / total
            guess[2] = min(guess[2], b[2])
            ms.addPoint(0, guess)
        else:
            ms.addPoint(fairlead_kind, b)
        here = len(ms.pointList)
        ms.addLine(s["L"], names[k], nSegs=nsegs, pointA=prev, pointB=here,
                   cb=char["fric"] if k == 0 else 0.0)
        prev = here
    return prev, ms.lineList[first:]


def anchor_distance(mp, char, tension, fair_z, depth):
    """Horizontal fairlead-anchor distance at which the fairlead tension is
    `tension` (N)."""
    def top_tension(x):
        ms = mp.System(depth=depth)
        names = add_line_types(ms, char)
        _, seg_lines = build_line(ms, char, names, [-x, 0.0, -depth], [0.0, 0.0, fair_z])
        ms.initialize()
        ms.solveEquilibrium(tol=1e-4)
        return np.linalg.norm(seg_lines[-1].fB) - tension
    total = sum(s["L"] for s in char["segments"])
    return brentq(top_tension, 0.5 * total, 1.01 * total, xtol=1e-3)


def system(mp, tvq_path, force_xy=(0.0, 0.0)):
    """The whole system with the vessel as a body free in x and y under the
    horizontal force force_xy (N), the lines in still water; returns
    (system, body, lines, anchor distances)."""
    lines, char = read_tvq(tvq_path)
    depth = char["depth"]
    fair_z = -char["tpx3"]
    # The eight lines share the characteristic and the pretension: one
    # anchor distance serves them all.
    distance = {}
    for ln in lines:
        if ln["tens"] not in distance:
            distance[ln["tens"]] = anchor_distance(mp, char, ln["tens"], fair_z, depth)
    ms = mp.System(depth=depth)
    names = add_line_types(ms, char)
    ms.addBody(0, np.zeros(6), f6Ext=np.array([force_xy[0], force_xy[1], 0, 0, 0, 0]), DOFs=[0, 1])
    body = ms.bodyList[-1]
    tops = []
    for ln in lines:
        d = distance[ln["tens"]]
        fx, fy = ln["tpx1"], ln["tpx2"]
        anchor = [fx + d * math.cos(ln["alfa"]), fy + d * math.sin(ln["alfa"]), -depth]
        top, seg_lines = build_line(ms, char, names, anchor, [fx, fy, fair_z], fairlead_kind=1)
        ms.pointList[top - 1].type = 1
        body.attachPoint(top, [fx, fy, fair_z])
        tops.append((ln["number"], seg_lines))
    ms.initialize()
    return ms, body, tops, distance
