#!/bin/sh
# Installs the Debian packages the builds, the tests, the run command and the benchmark use; does
# nothing when all are present.
#   builds: cmake, ninja, the host compiler (host build, the headless window manager), the MinGW
#     compilers and binutils (objdump for the binary check), GoogleTest's sources, Google
#     Benchmark, python3 (artwork, test reports), Xlib headers (the window manager)
#   headless display: the X server with the dummy driver, xrandr (monitor layouts), xwininfo
#     (whether the display shows a window yet)
#   Wine: wine (wine, wineserver) and wine64
#   the run command's check: pgrep (procps)
#   a hung Wine test's report (scripts/wine-hang-report.sh): gdb
set -eu
PACKAGES="cmake ninja-build g++ googletest libbenchmark-dev python3 \
g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64 libx11-dev \
xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils x11-utils wine wine64 procps gdb"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends $missing
