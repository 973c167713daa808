#!/bin/sh
# Headless X server with several monitors, for tests that need a multi-monitor desktop.
# Uses the real X server with the dummy video driver (16 RandR outputs DUMMY0..DUMMY15).
#
#   xserver-dummy.sh start  <display> <workdir> [layout]   start the server, set the layout
#   xserver-dummy.sh layout <display> [layout]             change the layout of a running server
#   xserver-dummy.sh stop   <display> <workdir>            stop the server started from <workdir>
#
# <display> is the number without the colon. <workdir> receives xorg.conf, xorg.log and xorg.pid.
# A layout is a comma-separated list of monitors, the first one primary at 0,0:
#   WxH[@place], place one of right, left, above, below (beside the first monitor), the same
#   followed by :N (beside monitor N, counted from 0), or an absolute position +X+Y.
#   Default: 1920x1080,1280x1024@right,1024x768@left (Wine then puts them at 0,0, 1920,0 and
#   -1024,0). Example: 1920x1080,1920x1080@right,1280x1024@right:1
# Outputs beyond the layout are switched off. Wine reads the layout when its wineserver starts:
# set the layout first, then start (or restart) the wineserver.
# The server runs with the small window manager of tests/tools/headless_wm.cpp (built on first
# use into <workdir>), as a desktop would: without one, Wine waits 2 s each time it hides a
# window it has shown.
set -eu

DEFAULT_LAYOUT="1920x1080,1280x1024@right,1024x768@left"
ROOT=$(cd "$(dirname "$0")/.." && pwd)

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

wait_for_server() {
  i=0
  while ! xrandr -display ":$1" >/dev/null 2>&1; do
    i=$((i + 1))
    [ $i -gt 100 ] && return 1
    sleep 0.1
  done
}

start_window_manager() {
  display=$1
  workdir=$2
  source="$ROOT/tests/tools/headless_wm.cpp"
  wm="$workdir/headless_wm"
  if [ ! -x "$wm" ] || [ "$source" -nt "$wm" ]; then
    c++ -std=c++17 -O1 -Wall -Wextra -Werror -o "$wm" "$source" -lX11 ||
      die "could not build the window manager"
  fi
  rm -f "$workdir/wm.ready"
  "$wm" ":$display" "$workdir/wm.ready" >/dev/null 2>>"$workdir/wm.log" &
  echo $! >"$workdir/wm.pid"
  i=0
  while [ ! -f "$workdir/wm.ready" ]; do
    i=$((i + 1))
    [ $i -gt 100 ] && die "the window manager of :$display did not start (see $workdir/wm.log)"
    sleep 0.05
  done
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
  while [ $n -lt 16 ]; do
    xrandr --output "DUMMY$n" --off 2>/dev/null || true
    n=$((n + 1))
  done
  # A full query makes the server probe its outputs again; clients that only ask for the
  # current configuration (Wine does) see the new layout after it.
  xrandr >/dev/null
}

command=${1:-}
case "$command" in
  start)
    [ $# -ge 3 ] || die "usage: $0 start <display> <workdir> [layout]"
    display=$2
    workdir=$3
    layout=${4:-$DEFAULT_LAYOUT}
    mkdir -p "$workdir"
    if xrandr -display ":$display" >/dev/null 2>&1; then
      die "display :$display is already in use"
    fi
    # A lock left by a server that died would keep the new one from starting.
    lock="/tmp/.X$display-lock"
    if [ -f "$lock" ] && ! kill -0 "$(tr -d ' ' <"$lock")" 2>/dev/null; then
      rm -f "$lock" "/tmp/.X11-unix/X$display"
    fi
    write_config "$workdir/xorg.conf"
    Xorg ":$display" -noreset -nolisten tcp -config "$workdir/xorg.conf" \
      -logfile "$workdir/xorg.log" "vt$display" >/dev/null 2>&1 &
    echo $! >"$workdir/xorg.pid"
    wait_for_server "$display" || die "X server :$display did not start (see $workdir/xorg.log)"
    start_window_manager "$display" "$workdir"
    apply_layout "$display" "$layout"
    ;;
  layout)
    [ $# -ge 2 ] || die "usage: $0 layout <display> [layout]"
    apply_layout "$2" "${3:-$DEFAULT_LAYOUT}"
    ;;
  stop)
    [ $# -ge 3 ] || die "usage: $0 stop <display> <workdir>"
    # The window manager ends with its server; it is stopped first all the same.
    if [ -f "$3/wm.pid" ]; then
      kill "$(cat "$3/wm.pid")" 2>/dev/null || true
      rm -f "$3/wm.pid"
    fi
    pidfile="$3/xorg.pid"
    [ -f "$pidfile" ] || exit 0
    pid=$(cat "$pidfile")
    kill "$pid" 2>/dev/null || true
    i=0
    while kill -0 "$pid" 2>/dev/null && [ $i -lt 50 ]; do
      i=$((i + 1))
      sleep 0.1
    done
    rm -f "$pidfile"
    ;;
  *)
    die "usage: $0 start|layout|stop ..."
    ;;
esac
