#!/bin/bash
# Builds and runs the benchmarks. First the host benchmark of the mouse-input thread's decisions
# per event (Google Benchmark), then the Wine benchmark of what Corvane's low-level mouse hook
# costs against a do-nothing hook (with and without raw input from the mouse) and no hook, and
# what its memory is made of (on a headless X server with three monitors); then the CPU time an
# idle Corvane uses over 60 s with CLASSIC and with MULTI settings.
#   benchmark.sh [rounds [events [more events]]]   defaults: 5 rounds, 10000 and 1000 events
# The Wine benchmark's figures also go to build/x64/bin/artifacts/hook_benchmark.txt.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="${CORVANE_BUILD:-$ROOT/build}"
"$ROOT/scripts/install-deps.sh"

echo "=== host: the hook's decisions per event"
"$ROOT/scripts/build.sh" host "$BUILD" hook_decision_benchmark >/dev/null
"$BUILD/host/hook_decision_benchmark"

echo "=== Wine: the hook's cost per injected event, CPU, slowest event, memory"
"$ROOT/scripts/build.sh" x64 "$BUILD" hook_cost_benchmark idle_cpu_benchmark headless_wm \
    >/dev/null
. "$ROOT/scripts/wine-env.sh" "$BUILD/x64"
XSERVER="$BUILD/x64/xserver-benchmark"
cleanup() {
    wine_stop
    "$ROOT/scripts/xserver-dummy.sh" stop "$XSERVER"
}
trap cleanup EXIT
display=$("$ROOT/scripts/xserver-dummy.sh" start "$XSERVER" "$BUILD/x64/tools/headless_wm")
export DISPLAY=":$display"
wine_start
(cd "$BUILD/x64/bin" && "$WINE64" hook_cost_benchmark.exe "$@")
echo "The figures are also in $BUILD/x64/bin/artifacts/hook_benchmark.txt"

echo "=== Wine: what an idle Corvane costs, CPU and wake-ups (CLASSIC and MULTI, 60 s each)"
(cd "$BUILD/x64/bin" && "$WINE64" idle_cpu_benchmark.exe 60)
echo "The figures are also in $BUILD/x64/bin/artifacts/idle_cpu.txt"
