#!/usr/bin/env bash
# Builds talvex (Release) and runs it in line mode on a shipped example in a
# fresh scratch directory, then says where the print file, the report file
# and the plot files are.
# Usage: tools/run-example.sh [example]
#   semisub (default)  the whole analysis of the moored semi-submersible
#   statics            the semi-submersible's short run (statics only)
#   oc3, basic         the other shipped examples
# With TALVEX_BIN set to a built talvex, that program runs and nothing is
# installed or built.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
example=${1:-semisub}
input=TALVEX.INP
folder=$example
if [ "$example" = statics ]; then
    folder=semisub
    input=STATICS.INP
fi
if [ ! -f "$top/examples/$folder/$input" ]; then
    echo "No example $example (examples: semisub, statics, oc3, basic)" >&2
    exit 2
fi
if [ -n "${TALVEX_BIN:-}" ]; then
    talvex=$TALVEX_BIN
else
    "$top/tools/deps.sh"
    cmake -S "$top" -B "$top/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$top/build/release" --target talvex
    talvex=$top/build/release/talvex
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/talvex-run-XXXXXX")
cp -r "$top/examples/$folder/." "$work/"
cp "$top/examples/$folder/$input" "$work/TALVEX.INP"
cd "$work"
set +e
"$talvex" -L
code=$?
set -e
echo "talvex exit code: $code"
echo "Print file:  $work/TALVEX.LIS"
echo "Report file: $work/REPORT.DAT"
# The plot files of the numbered series, tvqNNN with the extension of
# their format; the first bytes tell the format.
shopt -s nullglob
plots=("$work"/tvq[0-9][0-9][0-9].*)
if [ ${#plots[@]} -gt 0 ]; then
    echo "Plot files:"
    for plot in "${plots[@]}"; do
        case $(head -c 5 "$plot") in
            "%!PS-") kind="PostScript (EPS)" ;;
            "<?xml" | "<svg "*) kind="SVG" ;;
            *) kind="plot file" ;;
        esac
        echo "  $plot  $kind"
    done
fi
exit $code
