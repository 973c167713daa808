#!/bin/sh
# Says what the programs of a Wine slot are doing. wine-slot.sh runs it when a test program is
# still running shortly before ctest's time limit, since ctest ends a program without a word.
#   wine-hang-report.sh <the program> <seconds it ran>
# Lists the slot's processes (those whose WINEPREFIX is the slot's), the Windows threads of its
# programs as winedbg sees them (see wine_hang_threads.py), and the Unix threads of the test
# program and the programs it started, as gdb sees them when it is present.
# Every step is bounded, so the report is done before ctest's limit.
set -u
name=$1
seconds=$2

slot_processes() {
    grep -lsxzF "WINEPREFIX=$WINEPREFIX" /proc/[0-9]*/environ | cut -d/ -f3
}

# The slot's Wine processes (not the server), each with the program it runs as Wine shows it (a
# process Wine forked and has not yet made a program of still bears its parent's).
wine_processes() {
    for pid in $slot; do
        case $(readlink "/proc/$pid/exe" 2>/dev/null) in
            */wine/wineserver*) continue ;;
            */wine/*) ;;
            *) continue ;;
        esac
        printf '%s\t%s\n' "$pid" "$(tr '\0' '\n' <"/proc/$pid/cmdline" 2>/dev/null | head -n 1)"
    done
}

slot=$(slot_processes)
processes=$(wine_processes)
echo "wine-slot: $name still runs after $seconds s; what its slot is doing follows."
echo "--- the slot's processes"
ps -o pid,ppid,stat,etimes,wchan:28,args -p "$(echo $slot | tr ' ' ,)"

echo "--- Windows threads (winedbg; Wine's services left out)"
{
    printf '%s\n' "$name"
    printf '%s\n' "$processes" | cut -f 2
} | sort -u | tr '\n' '\0' | xargs -0 python3 "$(dirname "$0")/wine_hang_threads.py" 14

if command -v gdb >/dev/null; then
    # The test program and the programs it started: none of Wine's own, which live in C:\windows.
    for pid in $(printf '%s\n' "$processes" | grep -viF "$(printf '\tC:\\windows\\')" |
        cut -f 1 | head -n 3); do
        echo "--- Unix threads of process $pid (gdb)"
        timeout -k 1 4 gdb -batch -nx -p "$pid" -ex "thread apply all bt 10" </dev/null 2>/dev/null |
            grep -E '^(Thread|#)'
    done
fi
echo "--- end of the report"
