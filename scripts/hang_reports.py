#!/usr/bin/env python3
"""Prints the hang reports in a ctest JUnit report, shortened, for the end of the test command.

    hang_reports.py <report.xml>

scripts/wine-slot.sh adds a report (scripts/wine-hang-report.sh) to the output of a test program
still running shortly before its time limit. The test command shows these again at its end, where
a short view of its log still has them: for each test, its name, then its report up to the Unix
threads (the slot's processes and the Windows threads), at most MAX_LINES lines.
"""
import sys
import xml.etree.ElementTree as ElementTree

MAX_LINES = 120
START = "still runs after"
END = "--- Unix threads"


def shortened(output):
    """The report in a test's output, up to the Unix threads; None when there is none."""
    lines = output.splitlines()
    begin = next((i for i, line in enumerate(lines) if START in line), None)
    if begin is None:
        return None
    report = []
    for line in lines[begin:]:
        if line.startswith(END):
            break
        report.append(line)
    if len(report) > MAX_LINES:
        report = report[:MAX_LINES] + ["(%d lines more in the test's output)"
                                       % (len(report) - MAX_LINES)]
    return report


def main(report):
    for case in ElementTree.parse(report).getroot().iter("testcase"):
        found = shortened(case.findtext("system-out") or "")
        if found:
            print("--- hang report of %s" % case.get("name"))
            print("\n".join(found))


if __name__ == "__main__":
    main(sys.argv[1])
