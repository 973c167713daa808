#!/usr/bin/env python3
"""What the test command reads from ctest's report: which failed tests it runs once more (only
those Wine never started), and which tests skipped (each one fails the command); and how a hung
test's report shortens winedbg's backtraces."""
import os
import subprocess
import sys
import tempfile
import unittest
from unittest import mock
from xml.sax.saxutils import escape

SCRIPTS = os.path.join(os.path.dirname(__file__), "..", "..", "scripts")
sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, SCRIPTS)
import wine_hang_threads  # noqa: E402  (a script of the test command, imported from its folder)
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


class HangReportThreads(unittest.TestCase):
    def test_only_the_programs_apart_from_wines_services_are_backtraced(self):
        listing = ("process  tid      prio    name (all IDs are in hex)\n"
                   "00000038 services.exe\n\t0000003c    0     \n"
                   "00000488 corvane_e2e.exe\n\t00000508    0     \n\t00000424    0     worker\n"
                   "00000420 explorer.exe\n\t0000046c    0     \n"
                   "00000358 start.exe\n\t000004b8    0     \n")
        self.assertEqual(wine_hang_threads.programs(listing), [
            ("00000488", "corvane_e2e.exe", ["00000508", "00000424"]),
            ("00000420", "explorer.exe", ["0000046c"]),
        ])

    def test_each_thread_keeps_its_first_frames(self):
        def thread(frames):
            return "Backtrace:\n" + "".join(
                "  %d 0x%014x in somelib (+0x%x) (0000000000000000)\n" % (i, 0x1000 + i, i)
                for i in range(frames))
        with tempfile.TemporaryDirectory() as folder:
            out = wine_hang_threads.shortened(thread(20) + thread(2), [folder], {})
        threads = out.split("Backtrace:")[1:]
        self.assertEqual([t.count(" in somelib (+0x") for t in threads], [14, 2])
        self.assertIn("  13 0x", threads[0])
        self.assertNotIn("  14 0x", threads[0])

    def test_a_programs_windows_path_names_its_unix_folder(self):
        rows = [
            # (path as Wine shows it, folder)
            ("Z:\\b\\bin\\corvane_e2e.exe", "/b/bin"),
            ("C:\\users\\root\\Temp\\cvn_x.1\\Corvaneportable.exe",
             "/p/prefix/drive_c/users/root/Temp/cvn_x.1"),
            ("/b/bin/corvane_e2e.exe", "/b/bin"),
        ]
        with mock.patch.dict(os.environ, {"WINEPREFIX": "/p/prefix"}):
            for path, folder in rows:
                with self.subTest(path):
                    self.assertEqual(wine_hang_threads.folder_of(path), folder)


class HangReports(unittest.TestCase):
    def test_a_timed_out_tests_report_is_shown_up_to_its_unix_threads(self):
        report = ("wine-slot: bin/corvane_e2e.exe still runs after 70 s; what its slot is doing"
                  " follows.\n--- the slot's processes\n  PID  PPID\n"
                  "--- Windows threads (winedbg)\nBacktracing for thread 0010\n"
                  "--- Unix threads of process 12 (gdb)\n#0 read\n--- end of the report\n")
        lines = [line[0] for line in script_lines("hang_reports.py", [
            ("hung", "fail", "[ RUN      ] A.Hung\n" + report),
            ("failed", "fail", "[  FAILED  ] A.B (1 ms)\n" + SLOT_LINE),
        ])]
        self.assertEqual(lines[0], "--- hang report of hung")
        self.assertIn("Backtracing for thread 0010", lines)
        self.assertNotIn("#0 read", lines)
        self.assertFalse(any("failed" in line for line in lines))


if __name__ == "__main__":
    unittest.main()
