#!/bin/bash
# Builds the host, x64 and x86 builds and runs every test: host tests (sanitizers), binary
# inspection of both Windows builds, and the x64 unit and end-to-end tests under Wine on a
# headless X server with three monitors. Exits non-zero when anything fails.
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="${CORVANE_BUILD:-$ROOT/build}"
"$ROOT/scripts/install-deps.sh" || exit 1

for kind in host x64 x86; do
    echo "=== build $kind"
    "$ROOT/scripts/build.sh" "$kind" "$BUILD" || { echo "build $kind failed"; exit 1; }
done

status=0
run_ctest() {
    echo "=== tests: $1"
    local build="$1" jobs="$2"
    shift 2
    (cd "$BUILD/$build" && ctest --output-on-failure -j "$jobs" --timeout 300 "$@") || status=1
}

run_ctest host "$(nproc)"
run_ctest x86 4

# The x64 tests run in several Wine slots side by side: each slot has its own Wine prefix,
# wineserver and headless X server with three monitors, and ctest gives each test one slot
# (scripts/wine-slot.sh). Tests that measure time run alone (see cmake/wine_tests.cmake).
SLOTS="${CORVANE_WINE_SLOT_COUNT:-4}"
. "$ROOT/scripts/wine-env.sh" "$BUILD/x64"
export CORVANE_WINE_SLOTS="$BUILD/x64/wine-slots"
RESOURCES="$CORVANE_WINE_SLOTS/resources.json"
stop_slots() {
    local env
    for env in "$CORVANE_WINE_SLOTS"/slot-*.env; do
        [ -f "$env" ] || continue
        (
            . "$env"
            wine_stop
            "$ROOT/scripts/xserver-dummy.sh" stop "${DISPLAY#:}" "$SLOT_XSERVER"
        )
    done
}
trap stop_slots EXIT
stop_slots
rm -rf "$CORVANE_WINE_SLOTS"
mkdir -p "$CORVANE_WINE_SLOTS"
# Wine takes the monitor layout from the X server when its server starts; make sure it has.
start_wine_of_slot() {
    . "$1"
    wine_start headless
    local attempt monitors
    for attempt in 1 2 3; do
        monitors=$("$WINE64" "$BUILD/x64/bin/cvn_driver.exe" monitors 2>/dev/null | wc -l)
        [ "$monitors" -ge 3 ] && return 0
        echo "slot ${DISPLAY}: Wine sees $monitors monitor(s); restarting its server"
        wine_start headless
    done
    return 1
}
echo "=== starting $SLOTS Wine slots"
groups=""
for n in $(seq 0 $((SLOTS - 1))); do
    # The layout must be in place before the wineserver starts: Wine reads it then.
    display=":$(free_display)"
    "$ROOT/scripts/xserver-dummy.sh" start "${display#:}" "$BUILD/x64/xserver-$n" || exit 1
    printf 'export WINEPREFIX=%q\nexport DISPLAY=%q\nSLOT_XSERVER=%q\n' \
        "$BUILD/x64/wineprefix-$n" "$display" "$BUILD/x64/xserver-$n" \
        >"$CORVANE_WINE_SLOTS/slot-$n.env"
    groups="$groups${groups:+,}{\"id\": \"$n\", \"slots\": 1}"
done
printf '{"version": {"major": 1, "minor": 0}, "local": [{"wine": [%s]}]}\n' "$groups" >"$RESOURCES"
pids=""
for n in $(seq 0 $((SLOTS - 1))); do
    (start_wine_of_slot "$CORVANE_WINE_SLOTS/slot-$n.env") &
    pids="$pids $!"
done
for pid in $pids; do
    wait "$pid" || { echo "a Wine slot did not start"; exit 1; }
done
# A test that Wine itself failed to start (its output shows Wine's start-failure message and no
# test began) is run once more, with a line saying so; every other failure stands.
run_wine_ctest() {
    echo "=== tests: x64"
    local report="$BUILD/x64/wine-tests.xml"
    rm -f "$report"
    (cd "$BUILD/x64" && ctest --output-on-failure -j "$SLOTS" --resource-spec-file "$RESOURCES" \
        --timeout 300 --output-junit "$report") && return 0
    if [ ! -f "$report" ]; then
        status=1
        return
    fi
    local failures kind name pattern evidence
    # ctest failed, so there is at least one failed test; none found means the report is unreadable.
    if ! failures=$(python3 "$ROOT/scripts/wine_start_failures.py" "$report") ||
        [ -z "$failures" ]; then
        status=1
        return
    fi
    while IFS=$'\t' read -r kind name pattern evidence; do
        if [ "$kind" != retry ]; then
            status=1
            continue
        fi
        echo "retrying $name: Wine failed to start it ($evidence)"
        (cd "$BUILD/x64" && ctest --output-on-failure --resource-spec-file "$RESOURCES" \
            --timeout 300 -R "$pattern") || status=1
    done <<<"$failures"
}
run_wine_ctest

echo "=== run command"
"$ROOT/scripts/check-run-script.sh" "$BUILD" || status=1

# The benchmark's figures, when it ran (a short run; see README for a full one).
figures="$BUILD/x64/bin/artifacts/hook_benchmark.txt"
if [ -f "$figures" ]; then
    echo "=== benchmark figures ($figures)"
    cat "$figures"
fi

if [ "$status" -eq 0 ]; then
    echo "=== all tests passed"
else
    echo "=== some tests FAILED"
fi
exit "$status"
