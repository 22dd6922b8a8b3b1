#!/usr/bin/python3
"""The vessel file's structural mass, added mass and hydrostatic stiffness
against the WAMIT run they come from, turned into the vessel's axes here
(semisub_hydro.AXIS: the signs 1, -1, -1, 1, -1, -1 of the modes, an element
(i, j) taking the product of the two).
Usage: vessel_matrices.py [VESSEL_FILE]
Prints one line "differs NAME I J FILE WAMIT" for every element that
differs by more than the file's five significant digits, then "checked N"
with the number of elements compared."""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import semisub_hydro as sh  # noqa: E402


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else sh.VESSEL_FILE
    recs = dict(sh.vessel_records(path))
    mass = np.array([[float(v) for v in recs[11101 + i]] for i in range(6)])
    added = np.array([[float(v) for v in recs[11201 + i]] for i in range(6)])
    stiffness = np.array([[float(v) for v in recs[12101 + i]] for i in range(3)])
    wamit = {
        "mass": sh.vessel_axes(sh.frc_mass()),
        "added": sh.vessel_axes(sh.added_mass(-1.0)),
        "stiffness": sh.vessel_axes(sh.hydrostatic_stiffness())[2:5, 2:5],
    }
    checked = 0
    for name, file_m in (("mass", mass), ("added", added), ("stiffness", stiffness)):
        ref = wamit[name]
        scale = np.abs(ref).max()
        for (i, j), value in np.ndenumerate(file_m):
            checked += 1
            if abs(value - ref[i, j]) > 6e-5 * max(abs(value), abs(ref[i, j])) + 1e-9 * scale:
                print(f"differs {name} {i + 1} {j + 1} {value:.6g} {ref[i, j]:.6g}")
    print(f"checked {checked}")


if __name__ == "__main__":
    main()
