#!/usr/bin/env python3
"""Sorts the failed tests of a ctest JUnit report into those Wine failed to start and the rest.

    wine_start_failures.py <report.xml>

Prints one tab-separated line per failed test: "retry", the test's name, a ctest -R pattern for it
and the evidence; or "failed" and the name. A test counts as not started by Wine only when the test
program never began a test and either its output holds one of Wine's own start-failure messages or
the program printed nothing at all: every test program prints before its first test, and with
WINEDEBUG=-all Wine's loader can fail without a word, leaving only wine-slot's status line.
"""
import re
import sys
import xml.etree.ElementTree as ElementTree

# Messages Wine's loader, its client library and its server print when a process cannot start.
WINE_START_FAILURE = re.compile(
    r"^(wine: (could not (load|exec|connect)|cannot find|failed to (open|load|start|initiali[sz]e)"
    r"|Bad EXE format|chdir to)"
    r"|wine client error"
    r"|wineserver: ).*$",
    re.MULTILINE,
)
# Google Test prints this before every test it runs: the program was started.
TEST_BEGAN = re.compile(r"^\[ RUN      \]", re.MULTILINE)
# The line scripts/wine-slot.sh adds when a program fails; not the program's own output.
WINE_SLOT_STATUS = re.compile(r"^wine-slot: .* ended with status \d+ .*$", re.MULTILINE)


def start_failure(output):
    """Wine's evidence that the program never started, or None."""
    found = WINE_START_FAILURE.search(output)
    if found:
        return found.group(0).strip()
    status = WINE_SLOT_STATUS.search(output)
    if status and not WINE_SLOT_STATUS.sub("", output).strip():
        return "no output from the program before it ended: " + status.group(0).strip()
    return None


def main(report):
    for case in ElementTree.parse(report).getroot().iter("testcase"):
        if case.get("status") in ("run", "disabled"):
            continue
        name = case.get("name")
        output = case.findtext("system-out") or ""
        evidence = start_failure(output)
        if case.get("status") == "fail" and evidence and not TEST_BEGAN.search(output):
            pattern = "^" + re.escape(name) + "$"
            print("retry\t%s\t%s\t%s" % (name, pattern, evidence))
        else:
            print("failed\t%s" % name)


if __name__ == "__main__":
    main(sys.argv[1])
