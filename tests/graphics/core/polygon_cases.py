#!/usr/bin/python3
# Writes polygon_cases.txt: pick polygons in integer device units with
# points and segments tested by Shapely (Debian python3-shapely), the
# independent truth for the point-in-polygon and segment-crossing tests.
# Run once: /usr/bin/python3 polygon_cases.py > polygon_cases.txt
import math
import random

from shapely.geometry import LineString, Point, Polygon

random.seed(20261214)
out = []
for poly_no in range(2):
    n = 9 + 5 * poly_no
    pts = []
    for k in range(n):
        a = 2 * math.pi * k / n + random.uniform(-0.2, 0.2)
        r = random.uniform(800, 3000)
        pts.append((int(4096 + r * math.cos(a)), int(4096 + r * math.sin(a))))
    poly = Polygon(pts)
    assert poly.is_valid
    out.append("polygon %d" % n)
    out.extend("%d %d" % p for p in pts)
    done = 0
    while done < 500:
        x, y = random.randint(0, 8192), random.randint(0, 8192)
        p = Point(x, y)
        if poly.exterior.distance(p) == 0:
            continue
        out.append("point %d %d %d" % (x, y, 1 if poly.contains(p) else 0))
        done += 1
    done = 0
    while done < 500:
        x0, y0 = random.randint(0, 8192), random.randint(0, 8192)
        x1, y1 = random.randint(0, 8192), random.randint(0, 8192)
        if (x0, y0) == (x1, y1):
            continue
        seg = LineString([(x0, y0), (x1, y1)])
        out.append("segment %d %d %d %d %d" % (x0, y0, x1, y1, 1 if poly.exterior.intersects(seg) else 0))
        done += 1
print("\n".join(out))
