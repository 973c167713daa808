#!/bin/sh
# Runs a Windows program of the x64 build under Wine; ctest uses it for every x64 test. The test
# command runs several Wine slots side by side, each with its own Wine prefix, wineserver and
# headless X server, and ctest names the test's slot in CTEST_RESOURCE_GROUP_0_WINE
# ("id:<n>,slots:1"); the slot's settings are in $CORVANE_WINE_SLOTS/slot-<n>.env. Without a slot
# (a test run by hand) the environment's WINEPREFIX and DISPLAY stand.
# A program that fails gets a line with its exit status and slot, so that a failure with no
# output of its own (Wine not starting it) still says something.
set -eu
slot=none
if [ -n "${CTEST_RESOURCE_GROUP_0_WINE:-}" ] && [ -n "${CORVANE_WINE_SLOTS:-}" ]; then
    slot=${CTEST_RESOURCE_GROUP_0_WINE#id:}
    slot=${slot%%,*}
    . "$CORVANE_WINE_SLOTS/slot-$slot.env"
fi
# The program's output goes through a file, shown as it grows: a process Wine starts for it on
# demand (the desktop's explorer.exe takes the program's standard error) may outlive it, and must
# not hold ctest's pipe open after the program ended.
output=$(mktemp)
trap 'rm -f "$output"' EXIT
status=0
/usr/lib/wine/wine64 "$@" >"$output" 2>&1 &
program=$!
tail -s 0.05 -n +1 -f --pid="$program" "$output" &
shown=$!
# ctest ends a program at its time limit without a word; shortly before it, a program still
# running gets a report of what its slot's programs are doing, written where its output goes.
limit=${CORVANE_TEST_TIMEOUT:-0}
if [ "$limit" -gt 40 ]; then
    (
        started=$(date +%s)
        while kill -0 "$program" 2>/dev/null; do
            ran=$(($(date +%s) - started))
            if [ "$ran" -ge $((limit - 25)) ]; then
                "$(dirname "$0")/wine-hang-report.sh" "$1" "$ran" >>"$output" 2>&1
                break
            fi
            sleep 1
        done
    ) </dev/null >/dev/null 2>&1 &
fi
wait "$program" || status=$?
wait "$shown" || true
if [ "$status" -ne 0 ]; then
    echo "wine-slot: $1 ended with status $status (slot $slot, display ${DISPLAY:-none})" >&2
fi
# A change of the display layout while a program runs can leave the slot's desktop (Wine's
# explorer.exe) no longer answering the message every program sends it at its first window, at
# once or only some programs later, and each later program of the slot would wait for it without
# end. So after a test that changed the layout, the slot's Wine starts again, with a desktop that
# knows only the layout restored.
if [ -n "${CORVANE_TEST_CHANGES_LAYOUT:-}" ] && [ "$slot" != none ]; then
    . "$(dirname "$0")/wine-env.sh" "$(dirname "$(dirname "$1")")"
    . "$CORVANE_WINE_SLOTS/slot-$slot.env"
    # Without a terminal: the wineserver and Wine's own processes would hold ctest's pipe.
    wine_start_seeing_monitors "$(dirname "$1")/cvn_driver.exe" </dev/null >/dev/null 2>&1 ||
        echo "wine-slot: slot $slot, started again, does not see its monitors" >&2
fi
exit "$status"
