#!/bin/bash
# Checks the run command as a user meets it: run.sh starts Corvane on a headless display, saves a
# picture of it on request, and a SIGINT (what Ctrl+C sends) or SIGTERM ends everything it
# started (Corvane in order, Wine, the X server) with exit status 0.
#   check-run-script.sh [build root]
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="${1:-${CORVANE_BUILD:-$ROOT/build}}"
. "$ROOT/scripts/wine-env.sh" "$BUILD/x64"
failed=0

fail() {
    echo "run.sh check: $*"
    failed=1
}

# The wineserver of the build's prefix listens on a socket named after the prefix's device and
# inode; it is gone when the server has ended.
wineserver_socket() {
    local dev ino
    dev=$(stat -c %d "$WINEPREFIX") || return
    ino=$(stat -c %i "$WINEPREFIX") || return
    printf '/tmp/.wine-%s/server-%x-%x/socket\n' "$(id -u)" "$dev" "$ino"
}

check_with() {
    local signal=$1 log="$BUILD/x64/run-check-$1.log"
    # Kept with the tests' other pictures.
    local picture="$BUILD/x64/bin/artifacts/run_display_$1.png"
    mkdir -p "$BUILD/x64/bin/artifacts"
    rm -f "$log" "$picture"
    env -u DISPLAY CORVANE_BUILD="$BUILD" setsid "$ROOT/scripts/run.sh" >"$log" 2>&1 &
    local script=$!
    local i
    for i in $(seq 600); do
        grep -q "Ctrl+C ends Corvane." "$log" && break
        kill -0 "$script" 2>/dev/null || break
        sleep 0.2
    done
    grep -q "Ctrl+C ends Corvane." "$log" || fail "$signal: Corvane did not start (see $log)"
    # A first run shows the first-run question; a build whose prefix already has the answer
    # (the test command run again) shows the tray window. The picture is taken once it is there.
    local settings window=cvnDefaultInstWindowClass what="the first-run question"
    settings=$(sed -n 's/^  Its settings file is //p' "$log")
    if [ -n "$settings" ] && grep -q '^default_installation_type=' "$settings" 2>/dev/null; then
        window=CVNTrayWindowClass
        what="the tray window"
    fi
    (. "$ROOT/scripts/wine-env.sh" "$BUILD/x64" && . "$BUILD/x64/run/session.env" &&
        "$WINE64" "$BUILD/x64/bin/cvn_driver.exe" find-window "$window" 20000 \
            >/dev/null 2>&1) || fail "$signal: $what did not show"
    CORVANE_BUILD="$BUILD" "$ROOT/scripts/run.sh" --screenshot "$picture" >/dev/null 2>&1 ||
        fail "$signal: no picture of the display"
    [ -s "$picture" ] || fail "$signal: the picture is empty"
    local display
    display=$(sed -n 's/^Corvane runs on display \(:[0-9]*\).*/\1/p' "$log")
    kill "-$signal" "$script"
    local status=124
    for i in $(seq 300); do
        if ! kill -0 "$script" 2>/dev/null; then
            wait "$script"
            status=$?
            break
        fi
        sleep 0.1
    done
    [ "$status" -eq 0 ] || fail "$signal: run.sh ended with status $status (see $log)"
    pgrep -f "$BUILD/x64/run/Corvane.exe" >/dev/null && fail "$signal: Corvane still runs"
    # Known by its configuration file: another X server may take the display number at once.
    pgrep -f "$BUILD/x64/xserver-run/xorg.conf" >/dev/null &&
        fail "$signal: the X server $display still runs"
    [ -e "$(wineserver_socket)" ] && fail "$signal: the wineserver still runs"
    grep -q "Corvane has ended." "$log" || fail "$signal: Corvane was not ended in order"
}

check_with INT
check_with TERM
[ "$failed" -eq 0 ] && echo "run.sh check: started, pictured and ended cleanly on INT and TERM"
exit "$failed"
