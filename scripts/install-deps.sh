#!/bin/sh
# Installs the Debian packages the builds and tests need; does nothing when all are present.
set -eu
PACKAGES="cmake ninja-build g++ clang-format googletest libbenchmark-dev \
g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64 \
wine wine64 xvfb xauth xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils libx11-dev python3"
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
