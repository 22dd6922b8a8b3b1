#!/usr/bin/python3
"""Writes clip_cases.txt: polygons for the polygon-clipper test with the
area of their intersection with the unit window, computed by shapely
(Debian python3-shapely).  Run once by hand; the test reads the result and
does not need shapely.

Line format: name dims plane n x1 y1 z1 ... xn yn zn area
  dims   2 for a 2D window (x and y clipped), 3 for a 3D one (z too)
  plane  the coordinate plane the area is measured in (xy or xz)
"""
from shapely.geometry import Polygon, box

CASES = [
    ("inside", 2, "xy", [(0.2, 0.2, 0), (0.8, 0.2, 0), (0.8, 0.8, 0), (0.2, 0.8, 0)]),
    ("outside", 2, "xy", [(1.5, 1.5, 0), (2.0, 1.5, 0), (2.0, 2.0, 0), (1.5, 2.0, 0)]),
    ("one_edge", 2, "xy", [(0.5, 0.2, 0), (1.5, 0.2, 0), (1.5, 0.6, 0), (0.5, 0.6, 0)]),
    ("corner", 2, "xy", [(0.5, 0.5, 0), (1.8, 0.5, 0), (0.5, 1.8, 0)]),
    ("concave_u", 2, "xy", [(0.1, 0.1, 0), (0.9, 0.1, 0), (0.9, 1.5, 0), (0.7, 1.5, 0),
                            (0.7, 0.5, 0), (0.3, 0.5, 0), (0.3, 1.5, 0), (0.1, 1.5, 0)]),
    ("on_limit", 2, "xy", [(0.0, 0.2, 0), (0.5, 0.2, 0), (0.5, 0.6, 0), (0.0, 0.6, 0)]),
    ("covers_window", 2, "xy", [(-1, -1, 0), (2, -1, 0), (2, 2, 0), (-1, 2, 0)]),
    ("z_carried_2d", 2, "xy", [(0.2, 0.2, 5), (0.8, 0.2, -5), (0.8, 0.8, 5), (0.2, 0.8, -5)]),
    ("z_clipped_3d", 3, "xz", [(0.2, 0.5, -0.5), (0.8, 0.5, -0.5), (0.8, 0.5, 0.5), (0.2, 0.5, 0.5)]),
    ("z_and_x_3d", 3, "xz", [(-0.5, 0.5, -0.5), (0.8, 0.5, -0.5), (0.8, 0.5, 1.5), (-0.5, 0.5, 1.5)]),
]

with open("clip_cases.txt", "w") as out:
    out.write("# name dims plane n vertices(x y z) area -- written by clip_cases.py (shapely)\n")
    for name, dims, plane, pts in CASES:
        if plane == "xy":
            poly = Polygon([(x, y) for x, y, _ in pts])
        else:
            poly = Polygon([(x, z) for x, _, z in pts])
        area = poly.intersection(box(0, 0, 1, 1)).area
        flat = " ".join(f"{c:g}" for p in pts for c in p)
        out.write(f"{name} {dims} {plane} {len(pts)} {flat} {area:.9g}\n")
