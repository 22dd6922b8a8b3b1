#!/usr/bin/env bash
# Writes the semi-submersible's vessel file examples/semisub/semisub.tzo:
# make_source.py writes mass, stiffness, current, wind and damping as a
# TARNO source file; talvex (line mode, answers in TALVEX.INP beside this
# script) reads it with the WAMIT motion transfer functions and drift
# coefficients of ../hydro, estimates the wave-drift damping by Aranha's
# method and writes the whole vessel with its own export.
# Usage: make_vessel.sh TALVEX_PROGRAM [OUTPUT_FILE]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
talvex=$1
output=${2:-$here/../semisub.tzo}
work=$(mktemp -d "${TMPDIR:-/tmp}/talvex-vessel-XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$here"/../hydro/semisub.* "$here/TALVEX.INP" "$work/"
/usr/bin/python3 "$here/make_source.py" "$work/source.tzo"
(cd "$work" && "$talvex" -L >/dev/null)
cp "$work/semisub.tzo" "$output"
