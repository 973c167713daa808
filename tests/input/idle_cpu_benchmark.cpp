// Wine benchmark of what an idle Corvane costs: a portable copy started with CLASSIC settings,
// then one with MULTI settings (multi mouse and multi keyboard on), each left alone once its
// input threads are up and its start-up work is done. Over a span without any input it reads
// the process's CPU time (kernel and user) and how often its threads woke up. An idle program
// must use none: every periodic wake-up keeps a laptop's processor out of its deep idle states.
// A wake-up costs far less than the 10 ms tick the system counts process time in, so a timer
// four times a second can read as 0 ticks; the wake-ups are counted too, from the kernel's
// count of each thread's switches (the Linux process of the Wine program, through drive Z:).
// The figures go to the artifacts folder (idle_cpu.txt).
//   idle_cpu_benchmark.exe [span seconds]   default 60
// Exits with 1 when a program cannot be started or measured; the figures themselves never fail
// it (judge them on a quiet machine).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "state/window_names.h"
#include "tests/driver/driver.h"
#include "tests/e2e/portable_corvane.h"
#include "tests/input/process_cpu_time.h"

namespace {

// Start-up work that runs once (the tray icon's one-shot timer after 8 s, the first ghost
// pointer, the settings file) is over by then.
constexpr DWORD SETTLE_MS = 12000;
constexpr double MS_PER_TICK = 10.0;
const char* const PROGRAM_NAME = "Corvaneportable.exe";

struct Setup {
    const char* name;
    std::string settings;
};

// A whole file of the Linux side, read through drive Z:; empty when it cannot be read.
std::string unixFile(const std::string& path) {
    HANDLE file =
        CreateFileA(("Z:" + path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return std::string();
    }
    std::string text;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) {
        text.append(buffer, read);
    }
    CloseHandle(file);
    return text;
}

std::vector<std::string> unixFolder(const std::string& path) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(("Z:" + path + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        if (found.cFileName[0] != '.') {
            names.emplace_back(found.cFileName);
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

// The Linux process of this Wine prefix's running Corvane: its command line names the program
// and its environment this prefix (other Wine slots may run Corvane at the same time).
std::string linuxProcessFolder() {
    char prefix[MAX_PATH] = {};
    GetEnvironmentVariableA("WINEPREFIX", prefix, sizeof prefix);
    for (const std::string& pid : unixFolder("\\proc")) {
        if (pid.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const std::string folder = "\\proc\\" + pid;
        if (unixFile(folder + "\\cmdline").find(PROGRAM_NAME) == std::string::npos) {
            continue;
        }
        if (prefix[0] == '\0' ||
            unixFile(folder + "\\environ").find(std::string("WINEPREFIX=") + prefix) !=
                std::string::npos) {
            return folder;
        }
    }
    return std::string();
}

long long numberAfter(const std::string& text, const std::string& label) {
    const size_t at = text.find(label);
    return at == std::string::npos ? 0 : std::atoll(text.c_str() + at + label.size());
}

// How often the process's threads were switched to (each wake-up is one); -1 when unreadable.
long long threadSwitches(const std::string& folder) {
    if (folder.empty()) {
        return -1;
    }
    long long switches = 0;
    for (const std::string& task : unixFolder(folder + "\\task")) {
        const std::string status = unixFile(folder + "\\task\\" + task + "\\status");
        switches += numberAfter(status, "\nvoluntary_ctxt_switches:") +
                    numberAfter(status, "\nnonvoluntary_ctxt_switches:");
    }
    return switches;
}

struct Usage {
    double idleMs = -1.0;    // over the span; negative when it could not be measured
    double totalMs = -1.0;   // since the start, so a reader sees that the reading works
    long long wakeUps = -1;  // thread switches over the span; -1 when unreadable
};

Usage idleUsage(const Setup& setup, DWORD spanMs) {
    e2e::PortableCorvane corvane(L"idle_cpu", setup.settings);
    if (!corvane.start() || corvane.waitForWindows(MOUSE_LISTENER_CLASS, 1, 20000).empty() ||
        corvane.waitForWindows(KEYBOARD_LISTENER_CLASS, 1, 20000).empty()) {
        return Usage{};
    }
    Sleep(SETTLE_MS);
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, corvane.processId());
    const std::string linuxProcess = linuxProcessFolder();
    const long long switchesBefore = threadSwitches(linuxProcess);
    const double before = bench::cpuMicroseconds(process) / 1000.0;
    Sleep(spanMs);
    const double after = bench::cpuMicroseconds(process) / 1000.0;
    const long long switchesAfter = threadSwitches(linuxProcess);
    const bool stillRunning = corvane.running();
    if (process != nullptr) {
        CloseHandle(process);
    }
    corvane.closeThroughTray(10000);
    if (before < 0.0 || after < 0.0 || !stillRunning) {
        return Usage{};
    }
    const long long wakeUps =
        switchesBefore >= 0 && switchesAfter >= 0 ? switchesAfter - switchesBefore : -1;
    return Usage{after - before, after, wakeUps};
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
    std::string text = "Idle Corvane over " + std::to_string(spanMs / 1000) +
                       " s without input (target: 0 ticks, no wake-ups)\n";
    int status = 0;
    for (const Setup& setup : setups) {
        const Usage used = idleUsage(setup, spanMs);
        char line[240];
        if (used.idleMs < 0.0) {
            std::snprintf(line, sizeof line, "  %-8s could not be measured\n", setup.name);
            status = 1;
        } else {
            std::snprintf(
                line, sizeof line,
                "  %-8s CPU %.1f ms = %.0f ticks of 10 ms (%.0f ms since its start); "
                "thread wake-ups %s\n",
                setup.name, used.idleMs, used.idleMs / MS_PER_TICK, used.totalMs,
                used.wakeUps >= 0 ? std::to_string(used.wakeUps).c_str() : "not readable");
        }
        text += line;
        std::fputs(line, stdout);
        std::fflush(stdout);
    }
    driver::writeFile(driver::artifactPath(L"idle_cpu.txt"), text);
    std::fputs(text.c_str(), stdout);
    return status;
}
