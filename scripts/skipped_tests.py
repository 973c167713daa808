#!/usr/bin/env python3
"""Lists the tests of a ctest JUnit report that did not run to an end, skips first among them.

    skipped_tests.py <report.xml>

Prints one tab-separated line per such test: its name and why it did not run: the reason a
GoogleTest skip gave (the line after "Skipped"), else ctest's own (a dependency that failed, a
program that was not found). ctest counts such a test as no failure; the test command counts it
as one, since each test it runs is meant to run: a skip there means the run lost what the test
needs (for example the slot's monitor layout).
"""
import re
import sys
import xml.etree.ElementTree as ElementTree

# GoogleTest prints "<file>:<line>: Skipped" and the skip's message on the lines after it.
SKIP_REASON = re.compile(r"^.*: Skipped\r?\n(.*)$", re.MULTILINE)


def main(report):
    for case in ElementTree.parse(report).getroot().iter("testcase"):
        if case.get("status") != "notrun":
            continue
        output = case.findtext("system-out") or ""
        found = SKIP_REASON.search(output)
        skipped = case.find("skipped")
        reason = found.group(1).strip() if found else ""
        if not reason and skipped is not None:
            reason = skipped.get("message", "")
        print("%s\t%s" % (case.get("name"), reason or "no reason given"))


if __name__ == "__main__":
    main(sys.argv[1])
