#!/bin/bash
# Builds the host, x64 and x86 builds and runs every test: host tests (sanitizers), binary
# inspection of both Windows builds, and the x64 unit and end-to-end tests under Wine on a
# headless X server with three monitors. Exits non-zero when anything fails.
#
# The x64 build comes first. Then the x64 tests that do not measure time run, several side by
# side, while the host and x86 builds and the host tests run beside them at the lowest priority
# (the Wine tests mostly wait); the run command's check runs then too. The x64 tests that
# measure time run last, with nothing else running.
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="${CORVANE_BUILD:-$ROOT/build}"
"$ROOT/scripts/install-deps.sh" || exit 1

status=0
# A phase's heading says when it began, counted from the start of the command (minutes:seconds).
phase() {
    printf '=== %s (at %d:%02d)\n' "$*" $((SECONDS / 60)) $((SECONDS % 60))
}
build() {
    phase "build $1"
    "$ROOT/scripts/build.sh" "$1" "$BUILD" || { echo "build $1 failed"; return 1; }
}
run_ctest() {
    phase "tests: $1"
    (cd "$BUILD/$1" && ctest --output-on-failure -j "$2" --timeout 300)
}

# The x64 tests run in several Wine slots side by side: each slot has its own Wine prefix,
# wineserver and headless X server with three monitors, and ctest gives each test one slot
# (scripts/wine-slot.sh) and a share of the machine (see cmake/wine_tests.cmake).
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
            "$ROOT/scripts/xserver-dummy.sh" stop "$SLOT_XSERVER"
        )
    done
}
# Background work (slots starting, the run command's check, tests) ends on its own first.
trap 'wait; stop_slots' EXIT
stop_slots
rm -rf "$CORVANE_WINE_SLOTS"
mkdir -p "$CORVANE_WINE_SLOTS"
start_wine_of_slot() {
    . "$1"
    wine_start_seeing_monitors "$BUILD/x64/bin/cvn_driver.exe"
}
# A slot's X server picks its own free display, so the slots start side by side. The layout
# must be in place before the wineserver starts: Wine reads it then.
start_slot() {
    local n=$1 display
    display=$("$ROOT/scripts/xserver-dummy.sh" start "$BUILD/x64/xserver-$n" \
        "$BUILD/x64/tools/headless_wm") || return 1
    printf 'export WINEPREFIX=%q\nexport DISPLAY=%q\nSLOT_XSERVER=%q\n' \
        "$BUILD/x64/wineprefix-$n" ":$display" "$BUILD/x64/xserver-$n" \
        >"$CORVANE_WINE_SLOTS/slot-$n.env"
    start_wine_of_slot "$CORVANE_WINE_SLOTS/slot-$n.env"
}
start_slots() {
    phase "starting $SLOTS Wine slots"
    local n groups="" pids=""
    for n in $(seq 0 $((SLOTS - 1))); do
        groups="$groups${groups:+,}{\"id\": \"$n\", \"slots\": 1}"
    done
    # The machine's four parts: see cmake/wine_tests.cmake (CORVANE_MACHINE_PARTS).
    printf '{"version": {"major": 1, "minor": 0}, "local": [{"wine": [%s], %s}]}\n' "$groups" \
        '"machine": [{"id": "parts", "slots": 4}]' >"$RESOURCES"
    for n in $(seq 0 $((SLOTS - 1))); do
        start_slot "$n" &
        pids="$pids $!"
    done
    for n in $pids; do
        wait "$n" || { echo "a Wine slot did not start"; return 1; }
    done
}

# Fails, naming each, when a test of the report skipped or otherwise did not run. ctest counts a
# skip as no failure, but every test this command runs is meant to run: one that skips lost what
# it needs (a slot's monitor layout, say), a fault of the run (see scripts/skipped_tests.py).
no_skips_in() {
    local skipped
    skipped=$(python3 "$ROOT/scripts/skipped_tests.py" "$1") || return 1
    [ -z "$skipped" ] && return 0
    echo "FAILED: these tests did not run (a skip here means the run lost their setup):"
    sed 's/\t/: /; s/^/  /' <<<"$skipped"
    return 1
}

# Says how many test programs Wine gave a desktop it was closing; each moved to the session's
# desktop before its test began (tests/driver/desktop_in_front_environment.cpp).
desktops_joined() {
    local moved
    moved=$(grep -c "was started on a desktop Wine was closing" "$1")
    [ "$moved" -gt 0 ] || return 0
    echo "$moved test program(s) started on a desktop Wine was closing and moved to the" \
        "session's desktop (see $1)"
}

# Runs the x64 tests of one kind: "untimed" (every test that does not measure time) or "timed".
# A test that Wine itself failed to start (no test began, and its output shows Wine's
# start-failure message or nothing of the program's own: see scripts/wine_start_failures.py) is
# run once more, with a line saying so; every other failure stands, and so does a skip.
run_wine_ctest() {
    local kind=$1 selection
    [ "$kind" = timed ] && selection=(-L '^timed$') || selection=(-LE '^timed$')
    phase "tests: x64, $kind"
    local report="$BUILD/x64/wine-tests-$kind.xml"
    rm -f "$report"
    local passed=0
    (cd "$BUILD/x64" && ctest --output-on-failure -j "$SLOTS" --resource-spec-file "$RESOURCES" \
        --timeout 300 --output-junit "$report" "${selection[@]}") && passed=1
    [ -f "$report" ] || return 1
    python3 "$ROOT/scripts/hang_reports.py" "$report" >>"$HANG_REPORTS"
    local result=0
    no_skips_in "$report" || result=1
    desktops_joined "$report"
    [ "$passed" = 1 ] && return "$result"
    local failures verdict name pattern evidence
    # ctest failed, so there is at least one failed test; none found means the report is unreadable.
    if ! failures=$(python3 "$ROOT/scripts/wine_start_failures.py" "$report") ||
        [ -z "$failures" ]; then
        return 1
    fi
    while IFS=$'\t' read -r verdict name pattern evidence; do
        if [ "$verdict" != retry ]; then
            result=1
            continue
        fi
        echo "retrying $name: Wine failed to start it ($evidence)"
        rm -f "$report.retry"
        (cd "$BUILD/x64" && ctest --output-on-failure --resource-spec-file "$RESOURCES" \
            --timeout 300 --output-junit "$report.retry" -R "$pattern") || result=1
        python3 "$ROOT/scripts/hang_reports.py" "$report.retry" >>"$HANG_REPORTS"
        no_skips_in "$report.retry" || result=1
    done <<<"$failures"
    return "$result"
}

# Reports of test programs still running shortly before their time limit (see
# scripts/wine-slot.sh), shown again at the end, where a short view of the log still has them.
HANG_REPORTS="$BUILD/x64/hang-reports.txt"
rm -f "$HANG_REPORTS"

build x64 || exit 1
# The host and x86 builds and their tests run at the lowest priority beside the untimed x64
# tests, which mostly wait; their output follows once both are done.
HOST_SIDE_LOG="$BUILD/host-side.log"
(
    renice -n 19 -p "$BASHPID" >/dev/null
    build host && build x86 || exit 2
    result=0
    run_ctest host "$(nproc)" || result=1
    run_ctest x86 4 || result=1
    exit "$result"
) >"$HOST_SIDE_LOG" 2>&1 &
host_side=$!
start_slots || exit 1
RUN_CHECK_LOG="$BUILD/x64/run-check.log"
"$ROOT/scripts/check-run-script.sh" "$BUILD" >"$RUN_CHECK_LOG" 2>&1 &
run_check=$!
run_wine_ctest untimed || status=1
wait "$host_side"
host_status=$?
cat "$HOST_SIDE_LOG"
case $host_status in
    0) ;;
    1) status=1 ;;
    *) exit 1 ;;
esac

phase "run command"
wait "$run_check" || status=1
cat "$RUN_CHECK_LOG"
run_wine_ctest timed || status=1

# The benchmark's figures, when it ran (a short run; see README for a full one).
figures="$BUILD/x64/bin/artifacts/hook_benchmark.txt"
if [ -f "$figures" ]; then
    echo "=== benchmark figures ($figures)"
    cat "$figures"
fi

if [ -s "$HANG_REPORTS" ]; then
    echo "=== reports of test programs ctest ended at their time limit ($HANG_REPORTS)"
    cat "$HANG_REPORTS"
fi

if [ "$status" -eq 0 ]; then
    phase "all tests passed"
else
    phase "some tests FAILED"
fi
exit "$status"
