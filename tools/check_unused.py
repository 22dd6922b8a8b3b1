#!/usr/bin/env python3
"""Refuses a routine that is declared in a header and called nowhere.

The compiler finds what is unused inside one file (-Wall -Wextra: unused
file-local functions, variables, parameters and typedefs; the build of
tools/test.sh makes each an error).  What no compiler sees is a routine
that a header declares for the whole program and that no other file, and
no other routine of its own file, ever names.  This check reads every
.hpp and .cpp file under src/ and, for each function declared at namespace
scope in a header, counts the places that name it other than its own
declarations and definitions.  A routine named nowhere else is refused,
with the file and line of its declaration, unless its header marks it as
an entry point (a routine of a library that is kept for its users although
the program does not call it): the comment right above the declaration,
or a comment line of the header that names the routine, says
"entry point".

Callers are counted in src/, tests/ and benchmarks/: a seam that only the
tests fill, or a reset that only they call, has its caller there.

Usage: check_unused.py [source-tree-root]   (default: the tree it sits in)
Exit code 0 when every declared routine has a caller or is marked, 1
otherwise.
"""

import os
import re
import sys

IDENT = re.compile(r"[A-Za-z_]\w*")
# Words that open a statement at namespace scope that declares no routine.
NOT_A_ROUTINE = {
    "using", "typedef", "namespace", "struct", "class", "union", "enum", "return",
    "static_assert", "friend", "concept", "requires", "extern", "operator",
    "if", "for", "while", "switch", "sizeof", "decltype", "alignof", "noexcept",
}
MARK = "entry point"


def strip(text):
    """The text with comments, string and character literals blanked (the
    line structure kept), and the comments as (line, text) pairs."""
    out, comments = [], []
    i, n, line = 0, len(text), 1
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            comments.append((line, text[i:j]))
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            chunk = text[i:j]
            comments.append((line, chunk))
            out.append(re.sub(r"[^\n]", " ", chunk))
            line += chunk.count("\n")
            i = j
        elif c == '"' or c == "'":
            # A raw string R"d( ... )d" runs to its own end mark.
            if c == '"' and i > 0 and text[i - 1] == "R":
                m = re.match(r'"([^(\s]*)\(', text[i:])
                end = text.find(")" + (m.group(1) if m else "") + '"', i)
                j = n if end < 0 else end + len(m.group(1) if m else "") + 2
            else:
                j = i + 1
                while j < n and text[j] != c and text[j] != "\n":
                    j += 2 if text[j] == "\\" else 1
                j = min(j + 1, n)
            chunk = text[i:j]
            out.append(c + re.sub(r"[^\n]", " ", chunk[1:-1]) + c if len(chunk) > 1 else chunk)
            line += chunk.count("\n")
            i = j
        else:
            if c == "\n":
                line += 1
            out.append(c)
            i += 1
    return "".join(out), comments


def statements(code):
    """Yields (offset, text) of each statement at namespace scope: the text
    from the end of the previous one to its ';' or to the '{' that opens a
    body (which is skipped whole), preprocessor lines left out."""
    depth_stack = []  # True for a brace opened by a namespace
    start = 0
    i, n = 0, len(code)
    code = re.sub(r"(?m)^[ \t]*#.*?(?<!\\)$", lambda m: " " * len(m.group(0)), code)
    paren = 0
    while i < n:
        c = code[i]
        if c == "(":
            paren += 1
        elif c == ")":
            paren -= 1
        elif c == ";" and paren == 0:
            if not depth_stack or depth_stack[-1]:
                yield start, code[start:i]
            start = i + 1
        elif c == "{" and paren == 0:
            head = code[start:i]
            if not depth_stack or depth_stack[-1]:
                if re.search(r"\bnamespace\b[\w:\s]*$", head) or re.search(r'\bextern\s+"C"\s*$', head):
                    depth_stack.append(True)
                    start = i + 1
                    i += 1
                    continue
                if re.search(r"\b(struct|class|union|enum)\b", head) and "(" not in head:
                    # A type: its body is skipped with it.
                    pass
                else:
                    yield start, head
            # Skip the body to its closing brace.
            level = 1
            i += 1
            while i < n and level:
                if code[i] == "{":
                    level += 1
                elif code[i] == "}":
                    level -= 1
                i += 1
            start = i
            continue
        elif c == "}" and paren == 0:
            if depth_stack:
                depth_stack.pop()
            start = i + 1
        i += 1


def declared_name(statement):
    """The name of the routine a namespace-scope statement declares or
    defines, or None."""
    s = re.sub(r"\s+", " ", statement).strip()
    s = re.sub(r"^template ?<.*?> ?(?=[A-Za-z_])", "", s)
    s = re.sub(r"\[\[.*?\]\]", "", s).strip()
    if not s or "(" not in s:
        return None
    first = IDENT.match(s)
    if not first or first.group(0) in NOT_A_ROUTINE:
        return None
    head = s[: s.index("(")].rstrip()
    if "=" in head or "<" in head and head.count("<") != head.count(">"):
        return None
    m = re.search(r"([A-Za-z_]\w*)$", head)
    if not m:
        return None
    name = m.group(1)
    before = head[: m.start()].strip()
    # A routine has a return type (or is a conversion); a qualified name
    # (A::f) defines a member, which this check leaves alone.
    if not before or before.endswith("::") or before.endswith("operator"):
        return None
    if before.split()[-1] in ("return", "new", "delete", "throw", "case", "else"):
        return None
    return name


def scan(root):
    files = []
    for top in ("src", "tests", "benchmarks"):
        for dirpath, _, names in os.walk(os.path.join(root, top)):
            for name in names:
                if name.endswith((".cpp", ".hpp", ".h")):
                    files.append(os.path.join(dirpath, name))
    files.sort()
    declared = {}   # name -> [(file, line, marked)]
    own = {}        # name -> count of its own declarations and definitions
    uses = {}       # name -> count of all occurrences
    for path in files:
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        code, comments = strip(text)
        rel = os.path.relpath(path, root)
        # Only the program's headers declare what must have a caller.
        header = rel.startswith("src" + os.sep) and path.endswith((".hpp", ".h"))
        # Comment blocks (comments on consecutive lines read as one), by
        # their last line; every name in a block that says "entry point"
        # is marked.
        comment_end = {}
        for line, c in comments:
            last = line + c.count("\n")
            comment_end[last] = comment_end.pop(line - 1, "") + "\n" + c
        marked_names = set()
        for last, block in comment_end.items():
            # The words of the block, without the comment marks.
            block = " ".join(re.sub(r"//|/\*|\*/", " ", block).split())
            comment_end[last] = block
            if MARK in block.lower():
                marked_names.update(IDENT.findall(block))
        previous_end, previous_above = -1, ""
        for offset, stmt in statements(code):
            name = declared_name(stmt)
            if name is None:
                continue
            own[name] = own.get(name, 0) + 1
            if header:
                at = offset + stmt.index(name + "(") if name + "(" in stmt else offset
                # The line of the declaration's first word.
                lead = len(stmt) - len(stmt.lstrip())
                first_line = code.count("\n", 0, offset + lead) + 1
                line = code.count("\n", 0, at) + 1
                # The comment above a run of declarations (no blank line
                # between them) speaks for every one of the run.
                above = comment_end.get(first_line - 1)
                if above is None:
                    above = previous_above if previous_end == first_line - 1 else ""
                previous_end = code.count("\n", 0, offset + len(stmt)) + 1
                previous_above = above
                marked = name in marked_names or MARK in above.lower()
                declared.setdefault(name, []).append((rel, line, marked))
        for word in IDENT.findall(code):
            uses[word] = uses.get(word, 0) + 1
    problems = []
    for name, places in sorted(declared.items()):
        if uses.get(name, 0) > own.get(name, 0):
            continue
        if any(marked for _, _, marked in places):
            continue
        path, line, _ = places[0]
        problems.append(f"{path}:{line}: {name} is declared but nothing calls it")
    return problems


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    problems = scan(root)
    for p in problems:
        print(p)
    if problems:
        print(f"unused check: {len(problems)} routine(s) declared and never called")
        return 1
    print("unused check: every routine declared in a header has a caller or is marked an entry point")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
