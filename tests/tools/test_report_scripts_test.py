#!/usr/bin/env python3
"""What the test command reads from ctest's report: which failed tests it runs once more (only
those Wine never started), and which tests skipped (each one fails the command)."""
import os
import subprocess
import sys
import tempfile
import unittest
from xml.sax.saxutils import escape

SCRIPTS = os.path.join(os.path.dirname(__file__), "..", "..", "scripts")
SLOT_LINE = "wine-slot: /b/bin/corvane_e2e.exe ended with status 1 (slot 2, display :3)\n"


def script_lines(script, cases):
    """The lines the script prints for a report of the cases: (name, status, output[, skipped])."""
    body = "".join(
        '<testcase name="%s" status="%s">%s<system-out>%s</system-out></testcase>'
        % (case[0], case[1], case[3] if len(case) > 3 else "", escape(case[2]))
        for case in cases
    )
    with tempfile.NamedTemporaryFile("w", suffix=".xml", delete=False) as report:
        report.write("<testsuite>%s</testsuite>" % body)
    try:
        out = subprocess.run(
            [sys.executable, os.path.join(SCRIPTS, script), report.name],
            check=True,
            capture_output=True,
            text=True,
        ).stdout
    finally:
        os.unlink(report.name)
    return [line.split("\t") for line in out.splitlines()]


def verdicts(cases):
    return {line[1]: line[0] for line in script_lines("wine_start_failures.py", cases)}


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


GTEST_SKIP_OUTPUT = (
    "[ RUN      ] MacroScenario.X\n"
    "C:\\src\\tests\\e2e\\macros_and_placement_e2e.cpp(133): Skipped\n"
    "needs the three-monitor layout of scripts/xserver-dummy.sh\n"
    "[  SKIPPED ] MacroScenario.X (5003 ms)\n"
)
CTEST_SKIP = '<skipped message="SKIP_REGULAR_EXPRESSION_MATCHED"/>'


class SkippedTests(unittest.TestCase):
    def test_every_test_that_did_not_run_is_named_with_its_reason(self):
        rows = [
            # (name, status, output, skipped element, reason printed or None)
            ("lost_layout", "notrun", GTEST_SKIP_OUTPUT, CTEST_SKIP,
             "needs the three-monitor layout of scripts/xserver-dummy.sh"),
            ("failed_dependency", "notrun", "", '<skipped message="Fixture dependency failed"/>',
             "Fixture dependency failed"),
            ("passed", "run", "[       OK ] A.B (1 ms)\n", "", None),
            ("failed", "fail", "[  FAILED  ] A.B (1 ms)\n", "", None),
        ]
        found = {
            line[0]: line[1]
            for line in script_lines("skipped_tests.py", [row[:4] for row in rows])
        }
        for name, _, _, _, reason in rows:
            with self.subTest(name):
                self.assertEqual(found.get(name), reason)


if __name__ == "__main__":
    unittest.main()
