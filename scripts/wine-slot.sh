#!/bin/sh
# Runs a Windows program of the x64 build under Wine; ctest uses it for every x64 test. The test
# command runs several Wine slots side by side, each with its own Wine prefix, wineserver and
# headless X server, and ctest names the test's slot in CTEST_RESOURCE_GROUP_0_WINE
# ("id:<n>,slots:1"); the slot's settings are in $CORVANE_WINE_SLOTS/slot-<n>.env. Without a slot
# (a test run by hand) the environment's WINEPREFIX and DISPLAY stand.
set -eu
if [ -n "${CTEST_RESOURCE_GROUP_0_WINE:-}" ] && [ -n "${CORVANE_WINE_SLOTS:-}" ]; then
    slot=${CTEST_RESOURCE_GROUP_0_WINE#id:}
    slot=${slot%%,*}
    . "$CORVANE_WINE_SLOTS/slot-$slot.env"
fi
exec /usr/lib/wine/wine64 "$@"
