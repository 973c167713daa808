// Wine benchmark of what an idle Corvane costs: a portable copy started with CLASSIC settings,
// then one with MULTI settings (multi mouse and multi keyboard on), each left alone once its
// input threads are up and its start-up work is done; the process's CPU time (kernel and user)
// is read before and after a span without any input. An idle program must use none: every
// periodic wake-up keeps a laptop's processor out of its deep idle states. Prints the CPU time
// in milliseconds and in ticks of 10 ms (the unit the system counts process time in here), and
// writes the figures to the artifacts folder (idle_cpu.txt).
//   idle_cpu_benchmark.exe [span seconds]   default 60
// Exits with 1 when a program cannot be started or measured; the figures themselves never fail
// it (judge them on a quiet machine).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/window_names.h"
#include "tests/driver/driver.h"
#include "tests/e2e/portable_corvane.h"
#include "tests/input/process_cpu_time.h"

namespace {

// Start-up work that runs once (the tray icon's one-shot timer after 8 s, the first ghost
// pointer, the settings file) is over by then.
constexpr DWORD SETTLE_MS = 12000;
constexpr double MS_PER_TICK = 10.0;

struct Setup {
    const char* name;
    std::string settings;
};

struct Usage {
    double idle = -1.0;   // over the span; negative when it could not be measured
    double total = -1.0;  // since the start, so a reader sees that the reading works
};

Usage idleCpuMilliseconds(const Setup& setup, DWORD spanMs) {
    e2e::PortableCorvane corvane(L"idle_cpu", setup.settings);
    if (!corvane.start() || corvane.waitForWindows(MOUSE_LISTENER_CLASS, 1, 20000).empty() ||
        corvane.waitForWindows(KEYBOARD_LISTENER_CLASS, 1, 20000).empty()) {
        return Usage{};
    }
    Sleep(SETTLE_MS);
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, corvane.processId());
    const double before = bench::cpuMicroseconds(process) / 1000.0;
    Sleep(spanMs);
    const double after = bench::cpuMicroseconds(process) / 1000.0;
    const bool stillRunning = corvane.running();
    if (process != nullptr) {
        CloseHandle(process);
    }
    corvane.closeThroughTray(10000);
    if (before < 0.0 || after < 0.0 || !stillRunning) {
        return Usage{};
    }
    return Usage{after - before, after};
}

}  // namespace

int main(int argc, char** argv) {
    const long seconds = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 60;
    const DWORD spanMs = static_cast<DWORD>(seconds > 0 ? seconds : 60) * 1000;
    const Setup setups[] = {
        {"CLASSIC", e2e::classicSettings()},
        {"MULTI",
         "default_installation_type=MULTI\ninstalled_version=221\n"
         "multi_mouse_enabled=ON\nmulti_keyboard_enabled=ON\n"},
    };
    std::string text = "Idle Corvane, CPU time over " + std::to_string(spanMs / 1000) +
                       " s without input (target: 0 ticks)\n";
    int status = 0;
    for (const Setup& setup : setups) {
        const Usage used = idleCpuMilliseconds(setup, spanMs);
        char line[200];
        if (used.idle < 0.0) {
            std::snprintf(line, sizeof line, "  %-8s could not be measured\n", setup.name);
            status = 1;
        } else {
            std::snprintf(line, sizeof line,
                          "  %-8s %.1f ms, %.0f ticks of 10 ms (%.0f ms since its start)\n",
                          setup.name, used.idle, used.idle / MS_PER_TICK, used.total);
        }
        text += line;
        std::fputs(line, stdout);
        std::fflush(stdout);
    }
    driver::writeFile(driver::artifactPath(L"idle_cpu.txt"), text);
    std::fputs(text.c_str(), stdout);
    return status;
}
