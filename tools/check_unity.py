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

A unit that compiles may still hide a clash: two file-local functions of
one name with different parameters are overloads in a batch, and a call
written for one file's helper may pick the other file's (a size_t width
where the file's own helper takes an int).  The check therefore also reads
the folder's preprocessed unit and refuses a file-local function whose
name, in the same enclosing namespace, a file-local function of another
file of the folder also has, whatever their parameters.  Overloads within
one file, operators, and helpers in namespaces of their own (a test file's
namespace named after the file) are left alone.

  tools/check_unity.py [--top DIR] [--jobs N] [folder...]

Without folders it checks every folder of src/ and of tests/; a folder
given is checked in both trees where it has files.  --plant FILE:TEXT
inserts TEXT at the start of FILE (a path under src/, or tests/... for a
test file) in the generated unit, counted as FILE's own text, for the
check's own test.  Exit status 1 when a folder fails.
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


# Tokens of preprocessed C++: raw strings, strings, characters, names,
# numbers, then punctuators (the two-character ones the scan needs first).
TOKEN = re.compile(r"""
    (?P<ws>\s+)
  | (?P<raw>(?:u8|u|U|L)?R"(?P<delim>[^()\\\s]{0,16})\((?:.|\n)*?\)(?P=delim)")
  | (?P<str>(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*")
  | (?P<chr>(?:u8|u|U|L)?'(?:\\.|[^'\\\n])*')
  | (?P<id>[A-Za-z_]\w*)
  | (?P<num>\.?\d(?:[eEpP][+-]|[\w.'])*)
  | (?P<punct>::|->|>>|<<|\[\[|\]\]|.)
""", re.X)

# Names before a parenthesis that are not the name of a function declared.
NOT_A_NAME = {
    "decltype", "alignas", "alignof", "sizeof", "noexcept", "__attribute__", "__declspec",
    "typeof", "__typeof__", "static_assert", "requires", "throw", "explicit", "__asm__", "asm",
}
# Words that, ahead of the parameter list, make a statement at namespace
# scope anything but a function of a plain name.
NOT_A_FUNCTION = {"class", "struct", "union", "enum", "namespace", "typedef", "using", "concept",
                  "operator", "friend"}

MARKER = re.compile(r'^# (\d+) "((?:\\.|[^"\\])*)"')


def folder_segments(text, own):
    """The preprocessed text of the folder's own files, in order, as
    (file, first line, text) pieces; the headers between them are left out
    (each header's braces balance, so the nesting of the files' own text
    reads through)."""
    pieces = []
    current, line, lines, start = None, 0, [], 0
    for raw in text.split("\n"):
        m = MARKER.match(raw)
        if m:
            if current in own and lines:
                pieces.append((current, start, "\n".join(lines)))
            current = re.sub(r"\\(.)", r"\1", m.group(2))
            line, lines, start = int(m.group(1)), [], int(m.group(1))
            continue
        if raw.startswith("#"):          # #pragma and #ident lines
            raw = ""
        if current in own:
            if not lines:
                start = line
            lines.append(raw)
        line += 1
    if current in own and lines:
        pieces.append((current, start, "\n".join(lines)))
    return pieces


def declared_function(stmt):
    """(name, is_static, line) when the tokens of a statement ending in "{"
    at namespace scope open the body of an unqualified function, else None."""
    names = [t for t, _ in stmt]
    i, n = 0, len(names)
    # Template heads: template <...> (any number).
    while i < n and names[i] == "template":
        i += 1
        if i < n and names[i] == "<":
            depth = 0
            while i < n:
                t = names[i]
                if t == "(":
                    depth += 100
                elif t == ")":
                    depth -= 100
                elif t == "<":
                    depth += 1
                elif t == ">":
                    depth -= 1
                elif t == ">>":
                    depth -= 2
                i += 1
                if depth <= 0:
                    break
    paren = angle = square = 0
    static = False
    for j in range(i, n):
        t = names[j]
        if t in NOT_A_FUNCTION and paren == 0:
            return None
        if paren == 0 and square == 0:
            if t == "=" and angle == 0:
                return None
            if t == "static" and angle == 0:
                static = True
            if t == "<":
                angle += 1
                continue
            if t == ">":
                angle = max(0, angle - 1)
                continue
            if t == ">>":
                angle = max(0, angle - 2)
                continue
        if t in ("[", "[["):
            square += 1
        elif t in ("]", "]]"):
            square -= 1
        elif t == "(":
            if paren == 0 and angle == 0 and square == 0 and j > i:
                name = names[j - 1]
                if re.fullmatch(r"[A-Za-z_]\w*", name) and name not in NOT_A_NAME:
                    if j >= 2 and names[j - 2] in ("::", "~", "."):
                        return None
                    return name, static, stmt[j - 1][1]
            paren += 1
        elif t == ")":
            paren -= 1
    return None


def file_local_functions(pieces):
    """{(enclosing namespace, name): {file: line}} of the file-local
    functions (anonymous namespace or static) defined in the pieces."""
    found = {}
    stack = []          # ("ns", name or None) | ("link", None) | ("block", None)
    stmt = []
    for file, first, text in pieces:
        line = first
        for m in TOKEN.finditer(text):
            kind, tok = m.lastgroup, m.group(0)
            if kind in ("ws", "raw"):
                line += tok.count("\n")
            if kind == "ws":
                continue
            at_namespace = all(k != "block" for k, _ in stack)
            if not at_namespace:
                if tok == "{":
                    stack.append(("block", None))
                elif tok == "}":
                    stack.pop()
                    if all(k != "block" for k, _ in stack):
                        stmt = []
                continue
            if tok == ";":
                stmt = []
            elif tok == "}":
                if stack:
                    stack.pop()
                stmt = []
            elif tok == "{":
                words = [t for t, _ in stmt if t not in ("inline",)]
                if words and words[0] == "namespace":
                    inner = [t for t in words[1:] if t != "::" and not t.startswith("[[")]
                    stack.append(("ns", "::".join(inner) if inner else None))
                elif len(words) == 2 and words[0] == "extern" and words[1].startswith('"'):
                    stack.append(("link", None))
                else:
                    fn = declared_function(stmt)
                    if fn:
                        name, static, at = fn
                        anonymous = any(k == "ns" and v is None for k, v in stack)
                        if static or anonymous:
                            scope = "::".join(v for k, v in stack if k == "ns" and v)
                            found.setdefault((scope, name), {}).setdefault(file, at)
                    stack.append(("block", None))
                stmt = []
            else:
                stmt.append((tok, line))
    return found


def same_name_clashes(top, unit, own, cflags):
    """Lines naming each file-local function name that two files of the
    unit define; an empty list when there is none (or the unit does not
    preprocess: the syntax check reports that)."""
    compiler = os.environ.get("CXX", "g++")
    proc = subprocess.run([compiler, "-std=c++20", "-E"] + cflags + [unit], capture_output=True, text=True)
    if proc.returncode != 0:
        return []
    found = file_local_functions(folder_segments(proc.stdout, own))
    lines = []
    for (scope, name), files in sorted(found.items()):
        if len(files) < 2:
            continue
        where = " and ".join("%s:%d" % (os.path.relpath(f, top), n) for f, n in sorted(files.items()))
        lines.append("file-local function %s%s defined in %s" % (scope + "::" if scope else "", name, where))
    return lines


def check_folder(top, tree, folder, cflags, plants, scratch):
    src = os.path.join(top, tree, folder)
    if not os.path.isdir(src):
        return tree + "/" + folder, True, None
    suffix = "_test.cpp" if tree == "tests" else ".cpp"
    files = sorted(f for f in os.listdir(src) if f.endswith(suffix))
    if not files:
        return tree + "/" + folder, True, None
    if tree == "tests":
        # g++ takes the files of a unit for headers and would warn of every
        # fixture kept in an anonymous namespace; the build says the same.
        cflags = cflags + TEST_DEFINES + ["-Wno-subobject-linkage"]
    unit = os.path.join(scratch, tree + "_" + folder.replace("/", "_") + "_all.cpp")
    own = {os.path.join(src, f) for f in files}
    with open(unit, "w", encoding="utf-8") as out:
        line = 1
        for f in files:
            rel = (folder + "/" + f) if tree == "src" else (tree + "/" + folder + "/" + f)
            path = os.path.join(src, f)
            for text in plants.get(rel, []):
                # The planted text counts as the file's own.
                out.write('#line 1 "%s"\n%s\n' % (path, text))
                line += 2 + text.count("\n")
                out.write('#line %d "%s"\n' % (line + 1, unit))
                line += 1
            out.write('#include "%s"\n' % path)
            line += 1
    compiler = os.environ.get("CXX", "g++")
    # Warnings that are on without -Wall are errors: two file-local overloads
    # of one name that make a call ambiguous only warn ("ISO C++ says that
    # these are ambiguous").
    cmd = [compiler, "-std=c++20", "-fsyntax-only", "-Werror"] + cflags + [unit]
    proc = subprocess.run(cmd, capture_output=True, text=True)
    limit = int(os.environ.get("UNITY_CHECK_ERRORS", "20"))
    errors = [line for line in proc.stderr.splitlines() if "error:" in line][:limit]
    clashes = same_name_clashes(top, unit, own, cflags)
    report = []
    if proc.returncode != 0:
        report += ["%s/%s: its files do not compile as one unit:" % (tree, folder)] + errors
    if clashes:
        report += ["%s/%s: its files define file-local functions of one name:" % (tree, folder)] + clashes
    return tree + "/" + folder, not report, "\n".join(report)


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
    for _, _, report in failed:
        print(report.replace(top + "/", ""))
    if failed:
        print("A file-local name is defined in two files of one folder: fold the copies into one")
        print("shared routine, or rename the helper for what it does.")
        return 1
    checked = sum(1 for r in results if r[2] is not None)
    print("Unity check: %d folders compile as one unit each" % checked)
    return 0


if __name__ == "__main__":
    sys.exit(main())
