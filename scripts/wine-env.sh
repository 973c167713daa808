# Sourced by the scripts: Wine settings for a build tree's private prefix.
#   . scripts/wine-env.sh <build folder>
WINE64=/usr/lib/wine/wine64
export WINEPREFIX="$(cd "$1" && pwd)/wineprefix"
export WINEDEBUG=-all
# No Mono or Gecko installer prompts: they would wait for an answer nobody gives.
export WINEDLLOVERRIDES="mscoree,mshtml="

# Creates the prefix on first use (about 8 s), then keeps one wineserver for the whole run.
wine_start() {
    wine_stop  # a server left from an earlier run would keep its old view of the display
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        "$WINE64" wineboot --init >/dev/null 2>&1 || true
        wineserver -w
    fi
    wineserver -p
    # Start Wine's own background processes now, with no terminal: started later by a test,
    # they would inherit its output pipe and keep ctest waiting until they end.
    "$WINE64" wineboot </dev/null >/dev/null 2>&1 || true
}

# Ends the prefix's wineserver and waits until it and its processes are gone, so that nothing
# of this run outlives the X server or meets the next run's server.
wine_stop() {
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
}

# Starts the prefix's Wine and makes sure it sees the X server's monitors (at least three), since
# Wine takes the layout from the X server when its server starts: up to three more starts when
# it does not. $1 is the build's cvn_driver.exe. Each look is bounded.
wine_start_seeing_monitors() {
    local attempt monitors
    wine_start
    for attempt in 1 2 3; do
        monitors=$(timeout 20 "$WINE64" "$1" monitors 2>/dev/null | wc -l)
        [ "$monitors" -ge 3 ] && return 0
        echo "slot ${DISPLAY}: Wine sees $monitors monitor(s); restarting its server"
        wine_start
    done
    return 1
}
