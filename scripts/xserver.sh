#!/bin/sh
# Starts or stops a headless X server for the tests.
#   xserver.sh start <display number> <state folder> [monitors: 1-3]
#   xserver.sh stop <state folder>
# Several monitors come from the X server's dummy video driver (outputs DUMMY0..2 side by side:
# 1920x1080 primary at 0,0, 1280x1024 to its right, 1024x768 to its left). One monitor, or a
# machine without the dummy driver, gets Xvfb.
set -eu
command="$1"
if [ "$command" = stop ]; then
    state="$2"
    if [ -f "$state/xserver.pid" ]; then
        kill "$(cat "$state/xserver.pid")" 2>/dev/null || true
        rm -f "$state/xserver.pid"
    fi
    exit 0
fi

display="$2"
state="$3"
monitors="${4:-3}"
mkdir -p "$state"

wait_for_display() {
    i=0
    while ! xrandr -display ":$display" >/dev/null 2>&1; do
        i=$((i + 1))
        if [ "$i" -gt 100 ]; then
            echo "X server :$display did not start" >&2
            return 1
        fi
        sleep 0.1
    done
}

if [ "$monitors" -gt 1 ] && [ -f /usr/lib/xorg/modules/drivers/dummy_drv.so ]; then
    cat > "$state/xorg-dummy.conf" <<CONF
Section "ServerFlags"
    Option "AutoAddDevices" "false"
    Option "AutoEnableDevices" "false"
    Option "DontVTSwitch" "true"
EndSection
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 256000
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0 - 1000.0
    VertRefresh 5.0 - 200.0
    Modeline "1920x1080" 148.50 1920 2008 2052 2200 1080 1084 1089 1125 +hsync +vsync
    Modeline "1280x1024" 108.00 1280 1328 1440 1688 1024 1025 1028 1066 +hsync +vsync
    Modeline "1024x768" 65.00 1024 1048 1184 1344 768 771 777 806 -hsync -vsync
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Virtual 4480 1080
        Modes "1920x1080"
    EndSubSection
EndSection
CONF
    Xorg ":$display" -noreset -nolisten tcp -config "$state/xorg-dummy.conf" \
        -logfile "$state/xorg.log" "vt$display" >/dev/null 2>&1 &
    echo $! > "$state/xserver.pid"
    wait_for_display
    export DISPLAY=":$display"
    xrandr --output DUMMY0 --mode 1920x1080 --pos 1024x0 --primary
    xrandr --addmode DUMMY1 1280x1024
    xrandr --output DUMMY1 --mode 1280x1024 --right-of DUMMY0
    if [ "$monitors" -gt 2 ]; then
        xrandr --addmode DUMMY2 1024x768
        xrandr --output DUMMY2 --mode 1024x768 --left-of DUMMY0
    fi
else
    Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    echo $! > "$state/xserver.pid"
    wait_for_display
fi
