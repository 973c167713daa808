#!/bin/sh
# Configures and builds one of the three builds: host, x64 or x86; everything, or only the
# named targets.
#   build.sh <host|x64|x86> [build root [target...]]
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
kind="${1:-}"
out="${2:-$ROOT/build}/$kind"
if [ $# -ge 2 ]; then shift 2; else shift $#; fi
targets=""
for target in "$@"; do
    targets="$targets --target $target"
done
case "$kind" in
    host) set -- -DCMAKE_BUILD_TYPE=Debug ;;
    x64) set -- -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-mingw-x64.cmake" ;;
    x86) set -- -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-mingw-x86.cmake" ;;
    *) echo "usage: build.sh host|x64|x86 [build root [target...]]" >&2; exit 2 ;;
esac
cmake -S "$ROOT" -B "$out" -G Ninja "$@" >/dev/null
# Target names hold no blanks.
# shellcheck disable=SC2086
cmake --build "$out" -j "$(nproc)" $targets
