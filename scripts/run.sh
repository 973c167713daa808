#!/bin/bash
# Builds the x64 program and runs Corvane under Wine: on $DISPLAY when there is one, otherwise
# on a headless X server with three monitors. Extra arguments go to Corvane.exe.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="${CORVANE_BUILD:-$ROOT/build}"
"$ROOT/scripts/install-deps.sh"
"$ROOT/scripts/build.sh" x64 "$BUILD"
. "$ROOT/scripts/wine-env.sh" "$BUILD/x64"
if [ -z "${DISPLAY:-}" ]; then
    export DISPLAY=":$(free_display)"
    "$ROOT/scripts/xserver-dummy.sh" start "${DISPLAY#:}" "$BUILD/x64/xserver-run"
    trap '"$ROOT/scripts/xserver-dummy.sh" stop "${DISPLAY#:}" "$BUILD/x64/xserver-run"' EXIT
    echo "Corvane runs on the headless display $DISPLAY; Ctrl+C ends it."
fi
wine_start
# A copy outside the build folder: the program's folder decides its mode.
RUNDIR="$BUILD/x64/run"
mkdir -p "$RUNDIR"
cp "$BUILD/x64/bin/Corvane.exe" "$BUILD/x64/bin/CorvaneHelper.dll" "$RUNDIR/"
"$WINE64" "$RUNDIR/Corvane.exe" "$@"
