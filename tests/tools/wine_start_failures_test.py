#!/usr/bin/env python3
"""Which failed tests the test command runs once more: only those Wine never started."""
import os
import subprocess
import sys
import tempfile
import unittest
from xml.sax.saxutils import escape

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "wine_start_failures.py")
SLOT_LINE = "wine-slot: /b/bin/corvane_e2e.exe ended with status 1 (slot 2, display :3)\n"


def verdicts(cases):
    body = "".join(
        '<testcase name="%s" status="%s"><system-out>%s</system-out></testcase>'
        % (name, status, escape(output))
        for name, status, output in cases
    )
    with tempfile.NamedTemporaryFile("w", suffix=".xml", delete=False) as report:
        report.write("<testsuite>%s</testsuite>" % body)
    try:
        out = subprocess.run(
            [sys.executable, SCRIPT, report.name], check=True, capture_output=True, text=True
        ).stdout
    finally:
        os.unlink(report.name)
    return {line.split("\t")[1]: line.split("\t")[0] for line in out.splitlines()}


class WineStartFailures(unittest.TestCase):
    def test_only_a_program_that_never_began_is_run_again(self):
        rows = [
            # (name, status, output, verdict)
            ("loader_message", "fail", "wine: could not load kernel32.dll\n" + SLOT_LINE, "retry"),
            ("silent_start", "fail", SLOT_LINE, "retry"),
            ("silent_start_blank_lines", "fail", "\n\n" + SLOT_LINE + "\n", "retry"),
            ("printed_then_failed", "fail", "Running main() from gtest_main.cc\n" + SLOT_LINE,
             "failed"),
            ("test_began", "fail", "[ RUN      ] A.B\nwine: could not load x\n" + SLOT_LINE,
             "failed"),
            ("no_output_at_all", "fail", "", "failed"),
            ("timed_out", "notrun", "wine: could not load x\n", "failed"),
        ]
        found = verdicts([(name, status, output) for name, status, output, _ in rows])
        for name, _, _, verdict in rows:
            with self.subTest(name):
                self.assertEqual(found[name], verdict)


if __name__ == "__main__":
    unittest.main()
