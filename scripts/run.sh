#!/bin/bash
# Builds the x64 program and runs Corvane under Wine: on $DISPLAY when there is one, otherwise
# on a headless X server with three monitors. Extra arguments go to Corvane.exe.
#   run.sh [arguments for Corvane.exe]   run Corvane until Ctrl+C (or SIGINT/SIGTERM)
#   run.sh --screenshot [file.png]       save a picture of the display of a running run.sh
# Ctrl+C ends Corvane the orderly way (as Quit in its tray menu does), then Wine and the
# headless X server, and exits with status 0.
set -eu
# Started in the background of another script, this script begins with SIGINT ignored, and bash
# cannot trap a signal ignored at its start: begin again with the signals restored.
if [ -z "${CORVANE_RUN_SIGNALS_RESTORED:-}" ]; then
    export CORVANE_RUN_SIGNALS_RESTORED=1
    exec env --default-signal=INT,QUIT "$0" "$@"
fi
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="${CORVANE_BUILD:-$ROOT/build}"
RUNDIR="$BUILD/x64/run"
SESSION="$RUNDIR/session.env"

# Wine sees the Unix file system as drive Z:.
windows_path() {
    local path
    path=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
    echo "Z:${path//\//\\}"
}

if [ "${1:-}" = "--screenshot" ]; then
    [ -f "$SESSION" ] || { echo "run.sh is not running (no $SESSION)" >&2; exit 1; }
    . "$ROOT/scripts/wine-env.sh" "$BUILD/x64"
    . "$SESSION"
    picture="${2:-$RUNDIR/screenshot.png}"
    "$WINE64" "$BUILD/x64/bin/cvn_driver.exe" screen "$(windows_path "$picture")" || {
        echo "could not save the picture" >&2
        exit 1
    }
    echo "saved a picture of display $DISPLAY: $picture"
    exit 0
fi

"$ROOT/scripts/install-deps.sh"
echo "Building Corvane (x64) in $BUILD/x64 ..."
"$ROOT/scripts/build.sh" x64 "$BUILD" Corvane CorvaneHelper cvn_driver headless_wm
. "$ROOT/scripts/wine-env.sh" "$BUILD/x64"

XSERVER=""
if [ -z "${DISPLAY:-}" ]; then
    XSERVER="$BUILD/x64/xserver-run"
    echo "No display: starting a headless X server with three monitors" \
        "(1920x1080, 1280x1024 to its right, 1024x768 to its left) ..."
    display=$("$ROOT/scripts/xserver-dummy.sh" start "$XSERVER" "$BUILD/x64/tools/headless_wm")
    export DISPLAY=":$display"
    echo "The headless X server runs on $DISPLAY."
fi

corvane=""
finish() {
    trap '' INT TERM
    echo
    if [ -n "$corvane" ] && kill -0 "$corvane" 2>/dev/null; then
        echo "Ending Corvane ..."
        # Closing the first-run question without an answer ends the program, and so does
        # closing its hidden tray window once it runs; it then saves its settings.
        "$WINE64" "$BUILD/x64/bin/cvn_driver.exe" close cvnDefaultInstWindowClass 10000 \
            >/dev/null 2>&1 ||
            "$WINE64" "$BUILD/x64/bin/cvn_driver.exe" close CVNTrayWindowClass 10000 \
                >/dev/null 2>&1 || true
        for _ in $(seq 200); do
            kill -0 "$corvane" 2>/dev/null || break
            sleep 0.1
        done
        if kill -0 "$corvane" 2>/dev/null; then
            echo "Corvane did not end within 20 s; ending Wine ends it."
        else
            echo "Corvane has ended."
        fi
    fi
    echo "Ending Wine ..."
    wine_stop
    if [ -n "$XSERVER" ]; then
        echo "Ending the X server $DISPLAY ..."
        "$ROOT/scripts/xserver-dummy.sh" stop "$XSERVER"
    fi
    rm -f "$SESSION"
    echo "Done."
    exit 0
}
trap finish INT TERM

echo "Starting Wine (its prefix $WINEPREFIX is made on the first run, which takes a while) ..."
wine_start
# A copy outside the build folder: the program's folder decides its mode (a copy beside
# CVN_LauncherService.exe would start in service mode).
mkdir -p "$RUNDIR"
cp "$BUILD/x64/bin/Corvane.exe" "$BUILD/x64/bin/CorvaneHelper.dll" "$RUNDIR/"
printf 'export DISPLAY=%q\n' "$DISPLAY" >"$SESSION"

settings="$WINEPREFIX/drive_c/users/${USER:-$(id -un)}/AppData/Roaming/Corvane/CONFIG.ini"
cat <<EOF
Corvane runs on display $DISPLAY from $RUNDIR/Corvane.exe.
  Its settings file is $settings
  (Windows: %APPDATA%\\Corvane\\CONFIG.ini). Without one, Corvane first asks which kind of
  desk it serves (one mouse and keyboard, or several) and saves the file then; the log line
  "Could not read file ... File does not exist." only says that this is the first run.
  Change settings in its configuration window (tray icon > Configure), or end it with Ctrl+C,
  edit the file and run again.
EOF
if [ -n "$XSERVER" ]; then
    echo "  The display is headless: ./scripts/run.sh --screenshot [file.png] saves a picture of it."
fi
echo "Ctrl+C ends Corvane."

# In its own session, so that Ctrl+C reaches this script only and Corvane ends in order.
setsid "$WINE64" "$RUNDIR/Corvane.exe" "$@" &
corvane=$!
wait "$corvane" || true
corvane=""
echo "Corvane has ended."
finish
