#!/usr/bin/env python3
"""Fails on an #include that runs against the program's layers, naming file, line and include.

The layers, bottom up: support/, state/ (the program's state), monitors/, input/, ui/,
shell/ (start-up, main loop, pause, shutdown, the settings file, the instance pipe).
A file may include files of its own layer and of the layers below it, never above. The launcher
and the hook library stand apart: each includes its own folder and support/ only, and the
program includes of them only the hook library's interface. This table is the one source of the
rule.

Plain logic does not include <windows.h>: only Win32 files (*_win32.cpp, *_win32.h) do, and the
two headers of WINDOWS_HEADERS, whose declarations are made of the system's types.

Usage: check_layers.py [source root]   (default: the folder above tests/)
"""
import pathlib
import re
import sys

LAYERS = ["support", "state", "monitors", "input", "ui", "shell"]
APART = ["launcher", "hooklib"]
FOLDERS = LAYERS + APART
# What the program may include of a folder that stands apart: the hook library's interface.
INTERFACES = ["hooklib/key_hook.h"]

# The program object (hook handles, thread ids) and the hook library's exported interface.
WINDOWS_HEADERS = ["state/corvane.h", "hooklib/key_hook.h"]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
WINDOWS_INCLUDE = re.compile(r"^\s*#\s*include\s+<windows\.h>")


def may_include_windows(path):
    return path.rsplit(".", 1)[0].endswith("_win32") or path in WINDOWS_HEADERS


def layer_of(path):
    """The layer or apart folder a source path (relative to the root) belongs to, else None."""
    top = path.split("/", 1)[0]
    if top in FOLDERS:
        return top
    return None


def allowed(source, target, target_path):
    if target is None or source == target:
        return True
    if source in APART:
        return target == "support"
    if target in APART:
        return target_path in INTERFACES
    return LAYERS.index(target) <= LAYERS.index(source)


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parents[2])
    wrong = []
    for folder in FOLDERS:
        for file in sorted((root / folder).rglob("*")):
            if file.suffix not in (".h", ".cpp"):
                continue
            path = file.relative_to(root).as_posix()
            source = layer_of(path)
            lines = file.read_text(encoding="utf-8", errors="replace").splitlines()
            for number, line in enumerate(lines, 1):
                match = INCLUDE.match(line)
                if match and not allowed(source, layer_of(match.group(1)), match.group(1)):
                    wrong.append(f"{path}:{number}: {source} includes {layer_of(match.group(1))}: "
                                 f"{match.group(1)}")
                if WINDOWS_INCLUDE.match(line) and not may_include_windows(path):
                    wrong.append(f"{path}:{number}: plain logic includes <windows.h>")
    for entry in wrong:
        print(entry)
    if wrong:
        print(f"{len(wrong)} include(s) against the layers ({', '.join(LAYERS)}; "
              f"{' and '.join(APART)} apart) or of <windows.h> in plain logic")
        return 1
    print("every include keeps to the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
