#!/usr/bin/env python3
"""Checks that the source tree keeps its floors.

Reads the folder declarations of cmake/TalvexFolders.cmake (each
talvex_folder(<folder> USES <folder>...) call, lowest first) and every
#include of the C++ sources and headers under src/: quoted or in angle
brackets, beside the file, relative ("../x/y.hpp") or from src/.  It
fails, naming file and line, when

  - a source includes a header of a folder that its folder has not
    declared (an include that runs up, or sideways without a declaration);
  - a folder declares a folder that is not declared before it (which is
    what keeps the declared graph free of cycles);
  - a source lies in a folder that has no declaration.

Usage: check_layers.py [source-tree-root]   (default: the tree it sits in)
Exit code 0 when the tree keeps its floors, 1 otherwise.
"""

import os
import re
import sys

DECL = re.compile(r"talvex_folder\(\s*([^)]*?)\s*\)", re.S)
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
SOURCES = (".cpp", ".cc", ".cxx", ".hpp", ".hh", ".hxx", ".h", ".inc", ".ipp", ".tpp")


def read_declarations(root):
    """Returns ([folder, ...] lowest first, {folder: set(uses)}, problems)."""
    path = os.path.join(root, "cmake", "TalvexFolders.cmake")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    # Drop comments so that a folder named in a comment is not a declaration.
    text = re.sub(r"#[^\n]*", "", text)
    order, uses, problems = [], {}, []
    for m in DECL.finditer(text):
        words = m.group(1).split()
        if not words or words[0] == "folder":  # the function's own definition
            continue
        folder = words[0]
        deps = words[2:] if len(words) > 1 and words[1] == "USES" else words[1:]
        for dep in deps:
            if dep not in uses:
                problems.append(
                    f"cmake/TalvexFolders.cmake: {folder} uses {dep}, "
                    "which is not declared below it")
        order.append(folder)
        uses[folder] = set(deps)
    return order, uses, problems


def folder_of(relpath, folders):
    """The declared folder a path under src/ belongs to (longest match)."""
    best = None
    for folder in folders:
        if relpath == folder or relpath.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def resolve(src, dirpath, header, quoted):
    """The path under src/ of the file an include names, or None when it
    names no file of the tree (a system header); a path that leaves src/
    starts with "..".  A quoted include is looked for beside the including
    file first, as the compiler does, then from src/."""
    places = [dirpath, src] if quoted else [src]
    for base in places:
        path = os.path.normpath(os.path.join(base, header))
        if os.path.isfile(path):
            return os.path.relpath(path, src)
    if quoted and header.startswith(".."):
        return os.path.relpath(os.path.normpath(os.path.join(dirpath, header)), src)
    return None


def check(root):
    order, uses, problems = read_declarations(root)
    src = os.path.join(root, "src")
    for dirpath, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith(SOURCES):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, src)
            own = folder_of(os.path.dirname(rel), order)
            shown = os.path.join("src", rel)
            if own is None:
                problems.append(f"{shown}: folder {os.path.dirname(rel)!r} is not declared")
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                for lineno, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    header = m.group(1) or m.group(2)
                    found = resolve(src, dirpath, header, quoted=m.group(1) is not None)
                    if found is None:
                        if m.group(2) is not None or "/" not in header:
                            continue  # a system header, or one beside the source
                        target = folder_of(os.path.dirname(header), order)
                    else:
                        target = folder_of(os.path.dirname(found), order)
                    if target is None:
                        problems.append(
                            f"{shown}:{lineno}: includes {header}, "
                            "which is in no declared folder")
                    elif target != own and target not in uses[own]:
                        problems.append(
                            f"{shown}:{lineno}: includes {header}, "
                            f"but {own} does not use {target}")
    return problems


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.dirname(
        os.path.dirname(os.path.abspath(__file__)))
    problems = check(root)
    for p in problems:
        print(p)
    if problems:
        print(f"layer check: {len(problems)} problem(s)")
        return 1
    print("layer check: every include keeps to the declared floors")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
