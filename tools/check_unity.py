#!/usr/bin/env python3
"""Every folder's sources compile together as one translation unit.

The unity build (cmake/TalvexUnity.cmake) puts a folder's files into
batches by size, so which files share a batch changes as files grow.  A
file-local helper (anonymous namespace or static) whose name another file
of the folder also defines file-local breaks the batch that holds both.
This check compiles, for each folder, one translation unit that includes
every .cpp file of the folder (syntax only), so a clash shows whatever the
batches are, with the two files named by the compiler.  The test programs
compile the same way, a folder's *_test.cpp files in batches, so each
folder of tests/ is checked too.

  tools/check_unity.py [--top DIR] [--jobs N] [folder...]

Without folders it checks every folder of src/ and of tests/; a folder
given is checked in both trees where it has files.  --plant FILE:TEXT
inserts TEXT at the start of FILE (a path under src/) in the generated
unit, for the check's own test.  Exit status 1 when a folder fails.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor


def pkg_cflags(top):
    """The include flags of the libraries the sources include."""
    flags = ["-I" + os.path.join(top, "src"), "-I" + os.path.join(top, "tests")]
    try:
        out = subprocess.run(["pkg-config", "--cflags", "cairo", "x11"], check=True,
                             capture_output=True, text=True).stdout
        flags += out.split()
    except (OSError, subprocess.CalledProcessError):
        pass
    if os.path.isdir("/usr/include/lapacke"):
        flags.append("-I/usr/include/lapacke")
    return flags


def declared_folders(top):
    """The folders of cmake/TalvexFolders.cmake, bottom to top."""
    text = open(os.path.join(top, "cmake", "TalvexFolders.cmake"), encoding="utf-8").read()
    return re.findall(r"^talvex_folder\(([\w/]+)", text, re.M)


# What the test programs are compiled with (the paths only need to be
# strings here: nothing is run).
TEST_DEFINES = ["-D%s=\"%s\"" % (name, "/nonexistent") for name in (
    "TALVEX_EXE", "TALVEX_SOURCE_DIR", "TALVEX_BINARY_DIR", "TALVEX_SHARED_DIR", "ORACLE_DIR",
    "KVGL_TESTPIC_EXE", "PNG_PROBE_EXE", "KVGL_TESTPIC_DIR", "HYDRO_DUMP_EXE")] + ["-DGTEST_HAS_PTHREAD=1"]


def check_folder(top, tree, folder, cflags, plants, scratch):
    src = os.path.join(top, tree, folder)
    if not os.path.isdir(src):
        return tree + "/" + folder, True, ""
    suffix = "_test.cpp" if tree == "tests" else ".cpp"
    files = sorted(f for f in os.listdir(src) if f.endswith(suffix))
    if not files:
        return tree + "/" + folder, True, ""
    if tree == "tests":
        # g++ takes the files of a unit for headers and would warn of every
        # fixture kept in an anonymous namespace; the build says the same.
        cflags = cflags + TEST_DEFINES + ["-Wno-subobject-linkage"]
    unit = os.path.join(scratch, tree + "_" + folder.replace("/", "_") + "_all.cpp")
    with open(unit, "w", encoding="utf-8") as out:
        for f in files:
            rel = (folder + "/" + f) if tree == "src" else (tree + "/" + folder + "/" + f)
            for text in plants.get(rel, []):
                out.write(text + "\n")
            out.write('#include "%s"\n' % os.path.join(src, f))
    compiler = os.environ.get("CXX", "g++")
    # Warnings that are on without -Wall are errors: two file-local overloads
    # of one name that make a call ambiguous only warn ("ISO C++ says that
    # these are ambiguous").
    cmd = [compiler, "-std=c++20", "-fsyntax-only", "-Werror"] + cflags + [unit]
    proc = subprocess.run(cmd, capture_output=True, text=True)
    errors = [line for line in proc.stderr.splitlines() if "error:" in line]
    return tree + "/" + folder, proc.returncode == 0, "\n".join(errors[:int(os.environ.get("UNITY_CHECK_ERRORS", "20"))])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--top", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--plant", action="append", default=[], metavar="FILE:TEXT")
    parser.add_argument("folders", nargs="*")
    args = parser.parse_args()
    top = os.path.abspath(args.top)
    folders = args.folders or declared_folders(top) + ["e2e", "layers"]
    units = [(tree, f) for f in folders for tree in ("src", "tests")]
    plants = {}
    for p in args.plant:
        file, _, text = p.partition(":")
        plants.setdefault(file, []).append(text)
    cflags = pkg_cflags(top)
    scratch = tempfile.mkdtemp(prefix="talvex-unity-")
    try:
        with ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            results = list(pool.map(lambda u: check_folder(top, u[0], u[1], cflags, plants, scratch), units))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    failed = [r for r in results if not r[1]]
    for folder, _, errors in failed:
        print("%s: its files do not compile as one unit:" % folder)
        print(errors.replace(top + "/", ""))
    if failed:
        print("A file-local name is defined in two files of one folder: fold the copies into one")
        print("shared routine, or rename the helper for what it does.")
        return 1
    checked = sum(1 for r in results if r[2] != "" or r[1])
    print("Unity check: %d folders compile as one unit each" % checked)
    return 0


if __name__ == "__main__":
    sys.exit(main())
