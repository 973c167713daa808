#!/bin/sh
# Headless X server with several monitors, for tests that need a multi-monitor desktop.
# Uses the real X server with the dummy video driver (16 RandR outputs DUMMY0..DUMMY15).
#
#   xserver-dummy.sh start  <workdir> <window manager> [layout]   start a server, set the layout
#   xserver-dummy.sh layout <display> [layout]             change the layout of a running server
#   xserver-dummy.sh stop   <workdir>                      stop the server started from <workdir>
#
# start prints the display number the server took (without the colon): the server itself picks
# the first free one, so servers started side by side never collide. <workdir> receives
# xorg.conf, xorg.log, xorg.pid and display (the number). <display> is the number without the colon.
# A layout is a comma-separated list of monitors, the first one primary at 0,0:
#   WxH[@place], place one of right, left, above, below (beside the first monitor), the same
#   followed by :N (beside monitor N, counted from 0), or an absolute position +X+Y.
#   Default: 1920x1080,1280x1024@right,1024x768@left (Wine then puts them at 0,0, 1920,0 and
#   -1024,0). Example: 1920x1080,1920x1080@right,1280x1024@right:1
# Outputs beyond the layout are switched off. Wine reads the layout when its wineserver starts:
# set the layout first, then start (or restart) the wineserver.
# The server runs with the small window manager of tests/tools/headless_wm.cpp, as a desktop
# would: without one, Wine waits 2 s each time it hides a window it has shown. The x64 build
# builds it (target headless_wm, in <x64 build>/tools/headless_wm); start takes its path.
set -eu

DEFAULT_LAYOUT="1920x1080,1280x1024@right,1024x768@left"

die() {
  echo "xserver-dummy: $*" >&2
  exit 1
}

write_config() {
  conf=$1
  {
    echo 'Section "ServerFlags"'
    echo '  Option "AutoAddDevices" "false"'
    echo '  Option "AutoEnableDevices" "false"'
    echo '  Option "DontVTSwitch" "true"'
    echo 'EndSection'
    echo 'Section "Device"'
    echo '  Identifier "dummy"'
    echo '  Driver "dummy"'
    echo '  VideoRam 256000'
    echo 'EndSection'
    echo 'Section "Monitor"'
    echo '  Identifier "monitor"'
    echo '  HorizSync 5.0 - 1000.0'
    echo '  VertRefresh 5.0 - 200.0'
    # Standard (CVT) timings; the dummy driver refuses reduced-blanking modes.
    echo '  Modeline "1920x1080" 173.00 1920 2048 2248 2576 1080 1083 1088 1120 -hsync +vsync'
    echo '  Modeline "1600x900" 118.25 1600 1696 1856 2112 900 903 908 934 -hsync +vsync'
    echo '  Modeline "1280x1024" 109.00 1280 1368 1496 1712 1024 1027 1034 1063 -hsync +vsync'
    echo '  Modeline "1280x720" 74.50 1280 1344 1472 1664 720 723 728 748 -hsync +vsync'
    echo '  Modeline "1024x768" 63.50 1024 1072 1176 1328 768 771 775 798 -hsync +vsync'
    echo '  Modeline "800x600" 38.25 800 832 912 1024 600 603 607 624 -hsync +vsync'
    echo 'EndSection'
    echo 'Section "Screen"'
    echo '  Identifier "screen"'
    echo '  Device "dummy"'
    echo '  Monitor "monitor"'
    echo '  DefaultDepth 24'
    echo '  SubSection "Display"'
    echo '    Depth 24'
    echo '    Virtual 8192 4096'
    echo '    Modes "1920x1080"'
    echo '  EndSubSection'
    echo 'EndSection'
  } >"$conf"
}

# The server writes its display number to the file once it accepts clients; the number is
# whole once its line ends.
wait_for_server() {
  workdir=$1
  i=0
  while [ "$(wc -l <"$workdir/display" 2>/dev/null || echo 0)" -lt 1 ]; do
    kill -0 "$(cat "$workdir/xorg.pid")" 2>/dev/null || return 1
    i=$((i + 1))
    [ $i -gt 500 ] && return 1
    sleep 0.02
  done
}

start_window_manager() {
  display=$1
  workdir=$2
  wm=$3
  rm -f "$workdir/wm.ready"
  "$wm" ":$display" "$workdir/wm.ready" >/dev/null 2>>"$workdir/wm.log" &
  echo $! >"$workdir/wm.pid"
  i=0
  while [ ! -f "$workdir/wm.ready" ]; do
    kill -0 "$(cat "$workdir/wm.pid")" 2>/dev/null || return 1
    i=$((i + 1))
    [ $i -gt 100 ] && return 1
    sleep 0.05
  done
}

# Stops the window manager and the server started from <workdir>, if any.
stop_server() {
  # The window manager ends with its server; it is stopped first all the same.
  if [ -f "$1/wm.pid" ]; then
    kill "$(cat "$1/wm.pid")" 2>/dev/null || true
    rm -f "$1/wm.pid"
  fi
  pidfile="$1/xorg.pid"
  [ -f "$pidfile" ] || return 0
  pid=$(cat "$pidfile")
  kill "$pid" 2>/dev/null || true
  i=0
  while kill -0 "$pid" 2>/dev/null && [ $i -lt 50 ]; do
    i=$((i + 1))
    sleep 0.1
  done
  rm -f "$pidfile" "$1/display"
}

apply_layout() {
  display=$1
  layout=$2
  export DISPLAY=":$display"
  n=0
  old_ifs=$IFS
  IFS=,
  for monitor in $layout; do
    IFS=$old_ifs
    size=${monitor%%@*}
    place=""
    [ "$size" != "$monitor" ] && place=${monitor#*@}
    output="DUMMY$n"
    xrandr --addmode "$output" "$size" 2>/dev/null || true
    relation=${place%%:*}
    other=DUMMY0
    [ "$relation" != "$place" ] && other="DUMMY${place#*:}"
    case "$relation" in
      "") position="--pos 0x0 --primary" ;;
      right | left) position="--$relation-of $other" ;;
      above | below) position="--$relation $other" ;;
      +*) xy=${place#+}; position="--pos ${xy%%+*}x${xy#*+}" ;;
      *) die "unknown place '$place'" ;;
    esac
    # shellcheck disable=SC2086
    xrandr --output "$output" --mode "$size" $position || die "xrandr failed for $output"
    n=$((n + 1))
    IFS=,
  done
  IFS=$old_ifs
  # One call for all the outputs to switch off: every call costs a round of output probing.
  off=""
  while [ $n -lt 16 ]; do
    off="$off --output DUMMY$n --off"
    n=$((n + 1))
  done
  # shellcheck disable=SC2086
  [ -z "$off" ] || xrandr $off 2>/dev/null || true
  # A full query makes the server probe its outputs again; clients that only ask for the
  # current configuration (Wine does) see the new layout after it.
  xrandr >/dev/null
}

command=${1:-}
case "$command" in
  start)
    [ $# -ge 3 ] || die "usage: $0 start <workdir> <window manager> [layout]"
    workdir=$2
    wm=$3
    layout=${4:-$DEFAULT_LAYOUT}
    [ -x "$wm" ] || die "no window manager at $wm: build it first (./scripts/build.sh x64, target headless_wm)"
    mkdir -p "$workdir"
    write_config "$workdir/xorg.conf"
    # There before the server starts, so that it can be watched at once.
    : >"$workdir/display"
    # The dummy driver needs no console, so no virtual terminal is named.
    Xorg -displayfd 3 -noreset -nolisten tcp -config "$workdir/xorg.conf" \
      -logfile "$workdir/xorg.log" 3>"$workdir/display" >/dev/null 2>&1 &
    echo $! >"$workdir/xorg.pid"
    if ! wait_for_server "$workdir"; then
      stop_server "$workdir"
      die "the X server did not start (see $workdir/xorg.log)"
    fi
    display=$(cat "$workdir/display")
    case "$display" in
      "" | *[!0-9]*) stop_server "$workdir"; die "the X server gave no display number" ;;
    esac
    if ! start_window_manager "$display" "$workdir" "$wm"; then
      stop_server "$workdir"
      die "the window manager of :$display did not start (see $workdir/wm.log)"
    fi
    # Standard output carries the display number only.
    (apply_layout "$display" "$layout") >&2 || {
      stop_server "$workdir"
      die "could not set the layout of :$display"
    }
    echo "$display"
    ;;
  layout)
    [ $# -ge 2 ] || die "usage: $0 layout <display> [layout]"
    apply_layout "$2" "${3:-$DEFAULT_LAYOUT}"
    ;;
  stop)
    [ $# -ge 2 ] || die "usage: $0 stop <workdir>"
    stop_server "$2"
    ;;
  *)
    die "usage: $0 start|layout|stop ..."
    ;;
esac
