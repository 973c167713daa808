#!/usr/bin/env python3
"""Prints the Windows threads of a Wine slot's programs for a hang report (see
scripts/wine-hang-report.sh), as winedbg sees them.

    wine_hang_threads.py <seconds> <program>...

Runs in the slot's environment (WINEPREFIX). Lists the programs and their threads (winedbg's
"info thread"), leaves out Wine's own services, which always wait, and backtraces every thread
of each other program, one program at a time, until the seconds are spent. Keeps the first
frames of each thread, and names the function of each frame in a file of the build, which
winedbg shows as a bare offset, from the file's symbol table: the file is looked for in the
folders of the programs given (the test program, and the slot's running programs, whose paths
Wine shows in Windows form).
"""
import bisect
import os
import re
import subprocess
import sys
import tempfile
import time

WINE = "/usr/lib/wine/wine64"
MAX_FRAMES = 14
# Wine's own services, which always wait, and the programs winedbg itself runs in.
LEFT_OUT = {"services.exe", "winedevice.exe", "plugplay.exe", "svchost.exe", "rpcss.exe",
            "winedbg.exe", "start.exe", "conhost.exe"}
PROCESS = re.compile(r"^([0-9a-f]{8}) (.+)$")
THREAD = re.compile(r"^\t([0-9a-f]{8}) ")
FRAME = re.compile(r"^\s*[=>]*\d+ 0x")
BARE = re.compile(r" in ([\w.-]+) \(\+0x([0-9a-f]+)\)")
NM = "x86_64-w64-mingw32-nm"
OBJDUMP = "x86_64-w64-mingw32-objdump"


class Symbols:
    """Function names by address, of one file: its image base and sorted symbol table."""

    def __init__(self, path):
        self.base = 0
        self.addresses = []
        self.names = []
        try:
            header = subprocess.run([OBJDUMP, "-p", path], capture_output=True, text=True).stdout
            found = re.search(r"^ImageBase\s+([0-9a-f]+)", header, re.MULTILINE)
            self.base = int(found.group(1), 16) if found else 0
            table = subprocess.run([NM, "-C", "--defined-only", "-n", path],
                                   capture_output=True, text=True).stdout
        except OSError:
            return
        for line in table.splitlines():
            parts = line.split(" ", 2)
            if len(parts) == 3 and parts[1] in "tT":
                self.addresses.append(int(parts[0], 16))
                self.names.append(parts[2])

    def name(self, offset):
        at = bisect.bisect_right(self.addresses, self.base + offset) - 1
        return self.names[at] if at >= 0 else None


def folder_of(program):
    """The Unix folder of a program's path as Wine shows it: Z: is the root, C: the prefix's
    drive_c, and a Unix path stands."""
    drive, colon, rest = program.partition(":")
    if colon and len(drive) == 1:
        rest = rest.replace("\\", "/")
        if drive.upper() == "Z":
            program = rest
        elif drive.upper() == "C":
            program = os.path.join(os.environ.get("WINEPREFIX", ""), "drive_c") + rest
    return os.path.dirname(program)


def module_file(folders, module):
    """The file of a module winedbg names by its lower-case stem, in one of the folders."""
    for folder in folders:
        try:
            names = os.listdir(folder)
        except OSError:
            continue
        for name in names:
            stem, suffix = os.path.splitext(name)
            if stem.lower() == module.lower() and suffix.lower() in (".exe", ".dll"):
                return os.path.join(folder, name)
    return None


def programs(listing):
    """The programs of winedbg's "info thread" listing, apart from Wine's services: a list of
    (process id, name, thread ids)."""
    found = []
    for line in listing.splitlines():
        process = PROCESS.match(line)
        if process:
            found.append((process.group(1), process.group(2).strip(), []))
            continue
        thread = THREAD.match(line)
        if thread and found:
            found[-1][2].append(thread.group(1))
    return [entry for entry in found if entry[1].lower() not in LEFT_OUT]


def shortened(backtraces, folders, tables):
    """winedbg's backtraces with the first frames of each thread and the build's names."""
    lines = []
    frames = 0
    for line in backtraces.splitlines():
        if line.startswith("Backtrace:"):
            frames = 0
        if FRAME.match(line):
            frames += 1
            if frames > MAX_FRAMES:
                continue
            bare = BARE.search(line)
            if bare:
                path = module_file(folders, bare.group(1))
                if path not in tables:
                    tables[path] = Symbols(path) if path else None
                name = tables[path].name(int(bare.group(2), 16)) if tables[path] else None
                if name:
                    line = line[:bare.end()] + " " + name
        lines.append(line)
    return "\n".join(lines)


def winedbg(arguments, seconds):
    """winedbg's output; through a file, so that a process it leaves cannot hold a pipe open."""
    with tempfile.TemporaryFile("w+") as output:
        try:
            subprocess.run([WINE, "winedbg"] + arguments, stdin=subprocess.DEVNULL,
                           stdout=output, stderr=subprocess.STDOUT, timeout=max(seconds, 1),
                           env=dict(os.environ, WINEDEBUG="-all"))
        except subprocess.TimeoutExpired:
            output.write("\n(winedbg did not finish within %d s)\n" % seconds)
        output.seek(0)
        return output.read()


def main(seconds, folders):
    end = time.monotonic() + seconds
    tables = {}
    listing = winedbg(["--command", "info thread"], seconds)
    for process, name, threads in programs(listing):
        left = int(end - time.monotonic())
        print("\nThreads of process %s (%s):" % (process, name))
        if left < 2:
            print("(no time left)")
            continue
        with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as commands:
            commands.write("".join("bt 0x%s\n" % thread for thread in threads))
        try:
            found = winedbg(["--file", "Z:" + commands.name.replace("/", "\\"),
                             str(int(process, 16))], left)
        finally:
            os.unlink(commands.name)
        print(shortened(found, folders, tables))
        sys.stdout.flush()


if __name__ == "__main__":
    main(int(sys.argv[1]), [folder_of(program) for program in sys.argv[2:]])
