#!/bin/bash
# Runs one x64 Wine test N times in a Wine slot of its own, to show whether it passes every time:
#   repeat-wine-test.sh FILTER N
# FILTER is a ctest name pattern that must match exactly one test of the x64 build (which must
# exist: ./scripts/build.sh x64), for example
# 'PlacementScenario.AMinimisedWindowRestoresOnTheMonitorTheMouseWentTo'. The slot (headless X
# server with three monitors, Wine prefix and wineserver) is started here, as the test command
# starts its slots, and stopped at the end, also on Ctrl+C. Each run is a ctest run with the
# test's own time limit; its output goes to a file, named when the run fails. Prints each run's
# result and at the end "passed P of N"; exits non-zero unless every run passed.
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="${CORVANE_BUILD:-$ROOT/build}"
X64="$BUILD/x64"
if [ $# -ne 2 ] || ! [ "$2" -ge 1 ] 2>/dev/null; then
    echo "usage: repeat-wine-test.sh FILTER N   (N at least 1)" >&2
    exit 2
fi
filter=$1
runs=$2
if [ ! -x "$X64/tools/headless_wm" ] || [ ! -f "$X64/CTestTestfile.cmake" ]; then
    echo "repeat-wine-test: no x64 build in $X64; build it first: ./scripts/build.sh x64" >&2
    exit 2
fi

# The one test the pattern names.
matches=$(cd "$X64" && ctest -N -R "$filter" | sed -n 's/^ *Test *#[0-9]*: //p')
count=$(grep -c . <<<"$matches")
if [ "$count" -ne 1 ]; then
    echo "repeat-wine-test: '$filter' matches $count tests; it must match exactly one:" >&2
    sed 's/^/  /' <<<"$matches" >&2
    exit 2
fi
name=$matches
exact="^$(sed 's/[][\.*^$+?(){}|]/\\&/g' <<<"$name")\$"

# The slot lives in a folder of its own, so that repeats run side by side never meet.
WORK=$(mktemp -d "$X64/repeat.XXXXXX")
LOGS="$X64/repeat-logs/$name"
rm -rf "$LOGS"
mkdir -p "$LOGS" "$WORK/slots"
. "$ROOT/scripts/wine-env.sh" "$X64"
export WINEPREFIX="$WORK/wineprefix"
export CORVANE_WINE_SLOTS="$WORK/slots"
SLOT_ENV="$CORVANE_WINE_SLOTS/slot-0.env"

stop_slot() {
    trap - EXIT INT TERM
    if [ -f "$SLOT_ENV" ]; then
        (
            . "$SLOT_ENV"
            timeout 30 wineserver -k 2>/dev/null
            timeout 30 wineserver -w 2>/dev/null
        )
    fi
    "$ROOT/scripts/xserver-dummy.sh" stop "$WORK/xserver" 2>/dev/null
    rm -rf "$WORK"
}
trap stop_slot EXIT
trap 'exit 130' INT TERM

echo "repeat-wine-test: $name, $runs run(s); starting a Wine slot"
display=$("$ROOT/scripts/xserver-dummy.sh" start "$WORK/xserver" "$X64/tools/headless_wm") || {
    echo "repeat-wine-test: the X server did not start" >&2
    exit 1
}
printf 'export WINEPREFIX=%q\nexport DISPLAY=%q\nSLOT_XSERVER=%q\n' \
    "$WINEPREFIX" ":$display" "$WORK/xserver" >"$SLOT_ENV"
# A new prefix takes some seconds to make; the start and its looks at the monitors are bounded.
if ! timeout 180 bash -c '. "$1/scripts/wine-env.sh" "$2" && . "$3" &&
        wine_start_seeing_monitors "$2/bin/cvn_driver.exe"' _ "$ROOT" "$X64" "$SLOT_ENV" \
    </dev/null >"$WORK/slot-start.log" 2>&1; then
    echo "repeat-wine-test: the slot's Wine did not start or does not see three monitors:" >&2
    cat "$WORK/slot-start.log" >&2
    exit 1
fi
# One slot, and the whole machine for it: a test that measures time may run.
printf '{"version": {"major": 1, "minor": 0}, "local": [{"wine": [{"id": "0", "slots": 1}], %s}]}\n' \
    '"machine": [{"id": "parts", "slots": 4}]' >"$CORVANE_WINE_SLOTS/resources.json"

passed=0
for run in $(seq 1 "$runs"); do
    log="$LOGS/run-$run.log"
    started=$SECONDS
    (cd "$X64" && ctest --output-on-failure --timeout 300 \
        --resource-spec-file "$CORVANE_WINE_SLOTS/resources.json" -R "$exact") >"$log" 2>&1
    status=$?
    took=$((SECONDS - started))
    # A skip is no pass: the test is meant to run.
    if [ "$status" -eq 0 ] && grep -q "100% tests passed" "$log" && ! grep -q "Skipped" "$log"; then
        passed=$((passed + 1))
        echo "run $run: passed (${took} s)"
    else
        echo "run $run: FAILED (${took} s, output in $log)"
        grep -E -A3 "Failure|\[  SKIPPED \]|Timeout|Not Run" "$log" | head -20 | sed 's/^/    /'
    fi
done
echo "passed $passed of $runs"
[ "$passed" -eq "$runs" ]
