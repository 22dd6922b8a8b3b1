"""The semi-submersible's mooring system (examples/semisub/semisub.tvq) as a
MoorPy system: shared by the oracles of the whole-analysis test.

Axes: x along the vessel's x1 (north at heading 0), y to port (west), z up,
the axes of the WAMIT run (a right-handed frame, so that MoorPy's moments and
rotations are those of the hull's hydrodynamics).  The file's lines are given
in the vessel's axes (x forward, y to starboard, depth down): their y and
their directions change sign here.  Each line is a chain of MoorPy lines, one
per segment (the first at the anchor), joined by free points.  The file's
seabed friction is given to the anchor segment, but this MoorPy revision sets
the friction of a line whose end lies on the seabed back to zero
(Line.staticSolve): the grounded chain is stretched by the full horizontal
tension, which the program's friction relieves.  The anchors lie where the
fairlead tension is the file's pretension with the vessel at its origin, in
still water (the program places them so when the mooring is first set up,
before the current is given).  A current acts on every line with the file's
normal and axial drag coefficients on the nominal diameter; MoorPy spreads
each line's drag evenly over its length.
"""
import math
import os
import sys

# MoorPy stops in the debugger where a catenary has no solution; a test
# takes the exception instead.
os.environ["PYTHONBREAKPOINT"] = "0"

import numpy as np
from scipy.optimize import brentq


def import_moorpy(moorpy_dir):
    sys.path.insert(0, moorpy_dir)
    import moorpy  # noqa: E402
    return moorpy


def read_tvq(path):
    """Lines (fairlead and direction in the vessel's axes, pretension) and
    the characteristic of the file (one characteristic: the example's eight
    lines share it)."""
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
        # displaced volume: the mass that gives the file's weight in water
        # on the nominal diameter.
        mass = s["w"] / ms.g + math.pi / 4 * s["d"] ** 2 * ms.rho
        ms.addLineType(name, s["d"], mass, s["EA"])
        # Drag per metre 1/2 rho Cd d |u| u across the line, 1/2 rho CdAx
        # pi d |u| u along it (MoorPy's forms on the nominal diameter).
        ms.lineTypes[name]["Cd"] = s["cdn"]
        ms.lineTypes[name]["CdAx"] = s["cdl"]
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
    `tension` (N) in still water."""
    def top_tension(x):
        ms = mp.System(depth=depth)
        names = add_line_types(ms, char)
        _, seg_lines = build_line(ms, char, names, [-x, 0.0, -depth], [0.0, 0.0, fair_z])
        ms.initialize()
        ms.solveEquilibrium(tol=1e-4)
        return np.linalg.norm(seg_lines[-1].fB) - tension
    total = sum(s["L"] for s in char["segments"])
    return brentq(top_tension, 0.5 * total, 1.01 * total, xtol=1e-3)


def fairlead(ln, char):
    """A line's fairlead in these axes (x forward, y to port, z up)."""
    return np.array([ln["tpx1"], -ln["tpx2"], -char["tpx3"]])


def direction(ln):
    """Unit vector from the fairlead towards the anchor in these axes."""
    return np.array([math.cos(ln["alfa"]), -math.sin(ln["alfa"])])


def float_on_hydrostatics(body, hull):
    """Gives the body the hull's hydrostatics (hull: displaced volume, centres
    of buoyancy and gravity heights, waterplane area and its moment, in
    these axes): buoyancy at the metacentre, weight at the centre of gravity
    and the waterplane's heave stiffness, so that heave, roll and pitch
    restore as the WAMIT run's restoring coefficients say.  Weight and
    buoyancy balance at the origin, without the lines: the program's
    hydrostatic force is its restoring stiffness times the offset from the
    origin, so the lines' pull sinks the vessel as it sinks it there."""
    volume, zb, zg, awp, iwp = hull
    body.v = volume
    body.AWP = awp
    body.rM = np.array([0.0, 0.0, zb + iwp / volume])
    body.rCG = np.array([0.0, 0.0, zg])
    body.m = body.sys.rho * volume


def system(mp, tvq_path, f6=np.zeros(6), current=(0.0, 0.0), dofs=(0, 1), broken=(), hull=None):
    """The whole system with the vessel as a body free in `dofs` under the
    external forces f6 (N, N m, in these axes about the vessel origin) and a
    uniform current (u, v) (m/s, in these axes) on the lines; the lines in
    `broken` left out; with `hull` (float_on_hydrostatics) floating on its
    hydrostatics.  Returns (system, body, lines, anchor distances)."""
    lines, char = read_tvq(tvq_path)
    depth = char["depth"]
    fair_z = -char["tpx3"]
    # The eight lines share the characteristic and the pretension: one
    # anchor distance serves them all.
    distance = {}
    for ln in lines:
        if ln["tens"] not in distance:
            distance[ln["tens"]] = anchor_distance(mp, char, ln["tens"], fair_z, depth)
    kwargs = {}
    if current[0] != 0.0 or current[1] != 0.0:
        kwargs["current"] = [current[0], current[1], 0.0]
    ms = mp.System(depth=depth, **kwargs)
    names = add_line_types(ms, char)
    ms.addBody(0, np.zeros(6), f6Ext=np.array(f6, dtype=float), DOFs=list(dofs))
    body = ms.bodyList[-1]
    tops = []
    for ln in lines:
        if ln["number"] in broken:
            continue
        d = distance[ln["tens"]]
        top_at = fairlead(ln, char)
        anchor = np.concatenate([top_at[:2] + d * direction(ln), [-depth]])
        top, seg_lines = build_line(ms, char, names, anchor, top_at, fairlead_kind=1)
        ms.pointList[top - 1].type = 1
        body.attachPoint(top, top_at)
        tops.append((ln["number"], seg_lines))
    ms.initialize()
    if hull is not None:
        float_on_hydrostatics(body, hull)
    return ms, body, tops, distance


def line_current_share(tops, char, current):
    """The part of the current's drag on the lines that their fairleads pass
    to the vessel: 6 components (N, N m about the vessel origin, these axes).
    The drag per metre, 1/2 rho Cd d |u_n| u_n across each element and
    1/2 rho CdAx pi d |u_t| u_t along it (the file's coefficients), acts on
    the suspended part of the line in its present shape; a line between its
    touchdown point and the fairlead, held by its tension, passes to the
    fairlead the share of each load that the load's horizontal distance from
    the touchdown point is of the span (the reaction of a tensioned string).
    The chain on the seabed takes no drag."""
    rho = 1025.0
    u = np.array([current[0], current[1], 0.0])
    depth = char["depth"]
    f6 = np.zeros(6)
    for _, seg_lines in tops:
        elements = []
        for k, line in enumerate(seg_lines):
            x, y, z = (np.asarray(c) for c in line.getLineCoords(0.0)[:3])
            seg = char["segments"][k]
            for i in range(len(x) - 1):
                elements.append((np.array([x[i], y[i], z[i]]), np.array([x[i + 1], y[i + 1], z[i + 1]]), seg))
        grounded = [e for e in elements if e[0][2] < -depth + 0.01 and e[1][2] < -depth + 0.01]
        touchdown = grounded[-1][1] if grounded else elements[0][0]
        top = elements[-1][1]
        span = np.linalg.norm((top - touchdown)[:2])
        force = np.zeros(3)
        for a, b, seg in elements[len(grounded):]:
            dr = b - a
            ds = np.linalg.norm(dr)
            if ds == 0.0:
                continue
            t = dr / ds
            ut = np.dot(u, t) * t
            un = u - ut
            drag = 0.5 * rho * seg["d"] * ds * (seg["cdn"] * np.linalg.norm(un) * un
                                                 + seg["cdl"] * math.pi * np.linalg.norm(ut) * ut)
            share = np.linalg.norm((0.5 * (a + b) - touchdown)[:2]) / span
            force += share * drag
        f6[:3] += force
        f6[3:] += np.cross(top, force)
    return f6


def mooring_stiffness(ms, body, steps=(0.05, 0.05, 0.05, 2e-4, 2e-4, 2e-4)):
    """6 x 6 stiffness of the lines about the body's present position (central
    differences of the lines' force on the body, the free joints solved at
    every step), in these axes; K[i, j] = -dF_i/dx_j."""
    r0 = np.array(body.r6, dtype=float)
    kind, dofs = body.type, body.DOFs
    body.type = 1

    def force(r6):
        body.setPosition(r6)
        ms.solveEquilibrium(tol=1e-5, maxIter=1000)
        return np.array(body.getForces(lines_only=True))

    k = np.zeros((6, 6))
    for j in range(6):
        dr = np.zeros(6)
        dr[j] = steps[j]
        k[:, j] = -(force(r0 + dr) - force(r0 - dr)) / (2 * steps[j])
    body.type, body.DOFs = kind, dofs
    body.setPosition(r0)
    ms.solveEquilibrium(tol=1e-5, maxIter=1000)
    return k
