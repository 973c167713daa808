#!/usr/bin/env python3
"""Sorts the failed tests of a ctest JUnit report into those Wine failed to start and the rest.

    wine_start_failures.py <report.xml>

Prints one tab-separated line per failed test: "retry", the test's name, a ctest -R pattern for it
and the evidence; or "failed" and the name. A test counts as not started by Wine only when its
output holds one of Wine's own start-failure messages and the test program never began a test.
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


def main(report):
    for case in ElementTree.parse(report).getroot().iter("testcase"):
        if case.get("status") in ("run", "disabled"):
            continue
        name = case.get("name")
        output = case.findtext("system-out") or ""
        found = WINE_START_FAILURE.search(output)
        if case.get("status") == "fail" and found and not TEST_BEGAN.search(output):
            pattern = "^" + re.escape(name) + "$"
            print("retry\t%s\t%s\t%s" % (name, pattern, found.group(0).strip()))
        else:
            print("failed\t%s" % name)


if __name__ == "__main__":
    main(sys.argv[1])
