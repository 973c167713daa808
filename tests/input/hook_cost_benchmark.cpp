// Wine benchmark of what Corvane's low-level mouse hook costs. Rounds of four setups run
// interleaved in one invocation: no hook, a do-nothing hook program, the same program also
// reading raw input from the mouse (as Corvane must, to tell several mice apart), and Corvane
// (a portable copy of Corvane.exe from this program's folder). Every round starts a fresh program,
// injects the same events (relative moves, clicks, and a touch tap now and then), and ends the
// program with WM_CLOSE, waiting until its process, and with it its hook, is gone. Per setup it
// prints the median and spread over the rounds of the SendInput time per event, the hooking
// process's CPU time per event and the slowest single event, and says which rounds disagree
// (tests/input/benchmark_rounds.h); then the ratios of Corvane to both do-nothing programs, from
// the rounds that agree only, the hooking programs' memory after start, after the events and after
// some more, and what their committed memory is made of, Wine's commit for each thread (its stack
// and the block beside it) apart from the rest. Corvane also times its own hook callbacks (it does
// so when CORVANE_HOOK_TIMES is set): after the mouse events a round plays key presses, and the
// time inside the callbacks for moves, clicks and keys is reported. The figures also go to the
// artifacts folder (hook_benchmark.txt).
//   hook_cost_benchmark.exe [rounds] [events] [more events] [multi mouse on|off] [settle ms]
//        defaults: 5 rounds, 10000 events, 1000 more; multi mouse as a new user has it; the
//        first event 1000 ms after the program's hook came
//   hook_cost_benchmark.exe --hook [raw]    the do-nothing hook program (child process), with
//                                           raw input from the mouse when "raw" follows
// Exits with 1 when a round cannot run: a program does not start or its hook does not go.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "input/hooks/hook_timing.h"
#include "state/window_names.h"
#include "tests/driver/driver.h"
#include "tests/e2e/portable_corvane.h"
#include "tests/input/benchmark_rounds.h"
#include "tests/input/process_cpu_time.h"
#include "tests/input/process_memory_map.h"

namespace {

constexpr char IDLE_HOOK_WINDOW_CLASS[] = "CvnIdleHookWindow";
constexpr DWORD START_LIMIT_MS = 20000;
constexpr DWORD CLOSE_LIMIT_MS = 10000;
constexpr size_t LARGEST_ALLOCATIONS = 12;
constexpr DWORD REST_MS = 500;
constexpr int KEY_TAPS = 500;
constexpr WORD BENCHMARK_KEY = VK_F24;  // a key no program here acts on

// ---- the do-nothing hook program ----

LRESULT CALLBACK passOn(int code, WPARAM message, LPARAM event) {
    return CallNextHookEx(nullptr, code, message, event);
}

LRESULT CALLBACK idleWindowProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_INPUT) {
        // Read like any raw-input reader does: the size, then the record.
        RAWINPUT input{};
        UINT size = sizeof input;
        GetRawInputData(reinterpret_cast<HRAWINPUT>(l), RID_INPUT, &input, &size,
                        sizeof(RAWINPUTHEADER));
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, w, l);
}

// A hidden window to receive WM_CLOSE (and raw input when asked), the hook and a plain message
// loop, all on the main thread, like Corvane's mouse-input thread.
int runIdleHookProgram(bool rawInput) {
    driver::registerWindowClass(IDLE_HOOK_WINDOW_CLASS, idleWindowProcedure);
    HHOOK hook = SetWindowsHookExA(WH_MOUSE_LL, passOn, GetModuleHandleA(nullptr), 0);
    HWND window = CreateWindowExA(0, IDLE_HOOK_WINDOW_CLASS, "", WS_POPUP, 0, 0, 0, 0, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    if (hook == nullptr || window == nullptr) {
        return 3;
    }
    // The generic desktop page's mouse, also while another program is in front.
    const RAWINPUTDEVICE mouse{0x01, 0x02, RIDEV_INPUTSINK, window};
    if (rawInput && !RegisterRawInputDevices(&mouse, 1, sizeof mouse)) {
        return 4;
    }
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    UnhookWindowsHookEx(hook);
    return 0;
}

// ---- the hooking programs as the benchmark drives them ----

// A program holding a low-level mouse hook: started, then closed with WM_CLOSE.
class HookingProgram {
  public:
    virtual ~HookingProgram() = default;
    virtual bool start() = 0;  // true once its hook is in the chain
    virtual DWORD processId() const = 0;
    virtual bool close() = 0;  // true once its process has ended
};

class IdleHookProgram : public HookingProgram {
  public:
    explicit IdleHookProgram(bool rawInput) : rawInput_(rawInput) {}
    ~IdleHookProgram() override { driver::killProcess(process_); }
    bool start() override {
        char self[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, self, MAX_PATH);
        process_ = driver::startProcess(driver::widen(self), rawInput_ ? L"--hook raw" : L"--hook");
        return process_ != nullptr &&
               driver::waitForWindow(IDLE_HOOK_WINDOW_CLASS, START_LIMIT_MS) != nullptr;
    }
    DWORD processId() const override { return GetProcessId(process_); }
    bool close() override {
        PostMessageA(FindWindowA(IDLE_HOOK_WINDOW_CLASS, nullptr), WM_CLOSE, 0, 0);
        const bool ended = driver::finishProcess(process_, CLOSE_LIMIT_MS).finished;
        process_ = nullptr;
        return ended;
    }

  private:
    bool rawInput_;
    HANDLE process_ = nullptr;
};

class CorvaneProgram : public HookingProgram {
  public:
    explicit CorvaneProgram(const std::string& settings) : corvane_(L"hook_cost", settings) {}
    bool start() override {
        // Its hook comes with the mouse listener window.
        return corvane_.start() &&
               !corvane_.waitForWindows(MOUSE_LISTENER_CLASS, 1, START_LIMIT_MS).empty();
    }
    DWORD processId() const override { return corvane_.processId(); }
    bool close() override { return corvane_.closeThroughTray(CLOSE_LIMIT_MS); }

  private:
    e2e::PortableCorvane corvane_;
};

// ---- what a round measures ----

enum class Setup { NoHook, IdleHook, IdleRawHook, Corvane };
constexpr Setup SETUPS[] = {Setup::NoHook, Setup::IdleHook, Setup::IdleRawHook, Setup::Corvane};
constexpr int SETUP_COUNT = 4;

const char* nameOf(Setup setup) {
    constexpr const char* NAMES[] = {"no hook", "do-nothing hook", "do-nothing hook + raw input",
                                     "Corvane"};
    return NAMES[static_cast<int>(setup)];
}

constexpr double MB = 1024.0 * 1024.0;

struct Memory {
    double workingSetMb = -1.0;  // negative: not read
    double privateMb = -1.0;     // PrivateUsage as the system reports it
    double committedMb = -1.0;   // private committed regions, counted here
};

// The machine's own speed just before a round: a fixed piece of arithmetic on this thread (its CPU
// time) and messages sent to a window of another thread of this process, each waiting for the
// reply as a hooked SendInput waits for the hook's answer. When these drift from round to round,
// the machine changed under the programs, not the programs themselves.
struct MachineCheck {
    double arithmeticCpuUs = 0.0;
    double messageRoundTripUs = 0.0;
};

struct Round {
    bool ran = false;
    MachineCheck machine;
    double latencyUs = 0.0;  // SendInput time per event
    double cpuUs = -1.0;     // the hooking process's CPU time per event; negative: none
    double slowestMs = 0.0;
    std::string slowest;  // which event it was
    Memory atStart;
    Memory afterEvents;
    Memory afterMore;
    ProcessMemoryMap memoryMap;  // at the end
    bool hookTimesRead = false;  // Corvane's own times of its hook callbacks
    HookTimeSummary hookTimes[HOOK_EVENT_KINDS];
};

double secondsNow() {
    LARGE_INTEGER counter;
    LARGE_INTEGER frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

Memory memoryOf(HANDLE process) {
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    if (process == nullptr ||
        !GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                              sizeof counters)) {
        return Memory{};
    }
    return Memory{static_cast<double>(counters.WorkingSetSize) / MB,
                  static_cast<double>(counters.PrivateUsage) / MB,
                  readProcessMemoryMap(process, 0).privateMb()};
}

// The events of a round, the same in every round: relative moves of a pixel back and forth as
// a mouse reports them, a click every hundred events, and a touch tap (move, press, release
// with the touch signature) every thousand.
class EventPlayer {
  public:
    explicit EventPlayer(Round& round) : round_(round) {}

    // Plays events number first .. first + count - 1; returns the SendInput time in seconds.
    double play(int first, int count) {
        double total = 0.0;
        for (int i = first; i < first + count; ++i) {
            total += send(i);
        }
        return total;
    }

  private:
    double send(int index) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        const char* what = eventAt(index, input);
        const double start = secondsNow();
        SendInput(1, &input, sizeof input);
        const double seconds = secondsNow() - start;
        // Outside the time measured: what the event left for this thread must not pile up and
        // slow every later event's wait for the hook (tests/driver/driver.h).
        driver::dispatchWaitingMessages();
        if (seconds * 1000.0 > round_.slowestMs) {
            round_.slowestMs = seconds * 1000.0;
            round_.slowest = std::string(what) + (index == 0 ? " (the first event)" : "") + " #" +
                             std::to_string(index);
        }
        return seconds;
    }

    static const char* eventAt(int index, INPUT& input) {
        MOUSEINPUT& mi = input.mi;
        switch (index % 1000) {
            case 500:
                mi.dwExtraInfo = driver::TOUCH_EXTRA_INFO;
                mi.dx = 1000 * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
                mi.dy = 600 * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
                mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
                return "touch move";
            case 501:
                mi.dwExtraInfo = driver::TOUCH_EXTRA_INFO;
                mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
                return "touch press";
            case 502:
                mi.dwExtraInfo = driver::TOUCH_EXTRA_INFO;
                mi.dwFlags = MOUSEEVENTF_LEFTUP;
                return "touch release";
            default:
                break;
        }
        switch (index % 100) {
            case 50:
                mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
                return "press";
            case 51:
                mi.dwFlags = MOUSEEVENTF_LEFTUP;
                return "release";
            default:
                mi.dwFlags = MOUSEEVENTF_MOVE;
                mi.dx = (index % 2 == 0) ? 1 : -1;
                return "move";
        }
    }

    Round& round_;
};

// Corvane's table of its hook callback times, shared with this process.
class HookTimesView {
  public:
    explicit HookTimesView(DWORD processId) {
        mapping_ =
            OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, hookTimesSharedName(processId).c_str());
        if (mapping_ != nullptr) {
            table_ = static_cast<HookTimeTable*>(
                MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(HookTimeTable)));
        }
    }
    ~HookTimesView() {
        if (table_ != nullptr) {
            UnmapViewOfFile(table_);
        }
        if (mapping_ != nullptr) {
            CloseHandle(mapping_);
        }
    }
    HookTimesView(const HookTimesView&) = delete;
    HookTimesView& operator=(const HookTimesView&) = delete;
    HookTimeTable* table() const { return table_; }

  private:
    HANDLE mapping_ = nullptr;
    HookTimeTable* table_ = nullptr;
};

// Presses and releases a key no program here acts on, one event after the other.
void playKeyTaps(int taps) {
    for (int i = 0; i < taps; ++i) {
        for (DWORD flags : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = BENCHMARK_KEY;
            input.ki.dwFlags = flags;
            SendInput(1, &input, sizeof input);
            driver::dispatchWaitingMessages();
        }
    }
}

struct Options {
    int rounds = 5;
    int events = 10000;
    int moreEvents = 1000;
    std::string multiMouse;  // "ON", "OFF" or empty: as a new user has it
    int settleMs = 1000;     // from the hook's coming to the first event
};

std::unique_ptr<HookingProgram> programFor(Setup setup, const Options& options) {
    switch (setup) {
        case Setup::NoHook:
            return nullptr;
        case Setup::IdleHook:
            return std::make_unique<IdleHookProgram>(false);
        case Setup::IdleRawHook:
            return std::make_unique<IdleHookProgram>(true);
        case Setup::Corvane:
            return std::make_unique<CorvaneProgram>(
                e2e::classicSettings() +
                (options.multiMouse.empty() ? ""
                                            : "multi_mouse_enabled=" + options.multiMouse + "\n"));
    }
    return nullptr;
}

constexpr char ECHO_WINDOW_CLASS[] = "CvnBenchmarkEchoWindow";
constexpr int ARITHMETIC_STEPS = 100000000;  // long against Wine's 10 ms CPU clock
// Round trips in batches; the median batch counts, so that one moment another process took the
// processor does not pass for a change of the machine's speed.
constexpr int ROUND_TRIP_BATCHES = 15;
constexpr int ROUND_TRIPS_PER_BATCH = 20;

// A window on a thread of its own that answers every message at once.
class EchoThread {
  public:
    EchoThread() {
        driver::registerWindowClass(ECHO_WINDOW_CLASS, DefWindowProcA);
        thread_ = std::thread([this] {
            HWND window = CreateWindowExA(0, ECHO_WINDOW_CLASS, "", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                          nullptr, GetModuleHandleA(nullptr), nullptr);
            window_.store(window);
            MSG msg;
            while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
                DispatchMessageA(&msg);
            }
            DestroyWindow(window);
        });
        while (window_.load() == nullptr) {
            Sleep(1);
        }
    }
    ~EchoThread() {
        PostMessageA(window_.load(), WM_QUIT, 0, 0);
        thread_.join();
    }
    EchoThread(const EchoThread&) = delete;
    EchoThread& operator=(const EchoThread&) = delete;
    HWND window() const { return window_.load(); }

  private:
    std::atomic<HWND> window_{nullptr};
    std::thread thread_;
};

MachineCheck checkMachine(const EchoThread& echo) {
    MachineCheck check;
    const double cpuAtStart = bench::threadCpuMicroseconds();
    volatile unsigned state = 1;
    for (int i = 0; i < ARITHMETIC_STEPS; ++i) {
        state = state * 1664525u + 1013904223u;
    }
    check.arithmeticCpuUs = bench::threadCpuMicroseconds() - cpuAtStart;
    std::vector<double> batches;
    for (int batch = 0; batch < ROUND_TRIP_BATCHES; ++batch) {
        const double start = secondsNow();
        for (int i = 0; i < ROUND_TRIPS_PER_BATCH; ++i) {
            SendMessageA(echo.window(), WM_NULL, 0, 0);
        }
        batches.push_back((secondsNow() - start) * 1e6 / ROUND_TRIPS_PER_BATCH);
    }
    check.messageRoundTripUs = bench::spreadOfValues(batches).median;
    return check;
}

// One round of a setup; prints why when it cannot run.
Round runRound(Setup setup, const Options& options, const EchoThread& echo) {
    Round round;
    round.machine = checkMachine(echo);
    // Wine makes raw input only while some window is in front; the program of the last round
    // may have taken the front with it.
    driver::putDesktopInFront(2000);
    SetCursorPos(700, 500);
    std::unique_ptr<HookingProgram> program = programFor(setup, options);
    HANDLE process = nullptr;
    if (program != nullptr) {
        if (!program->start()) {
            std::fprintf(stderr, "%s did not start its hook\n", nameOf(setup));
            return round;
        }
        process =
            OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, program->processId());
    }
    Sleep(static_cast<DWORD>(options.settleMs));
    // Corvane's hook times count from here: after start-up.
    std::unique_ptr<HookTimesView> hookTimes;
    if (setup == Setup::Corvane) {
        hookTimes = std::make_unique<HookTimesView>(program->processId());
        if (hookTimes->table() != nullptr) {
            clearHookTimes(*hookTimes->table());
        }
    }
    round.atStart = memoryOf(process);
    EventPlayer player(round);
    // The CPU time counts while the events play; the memory is read at rest, once the short
    // tasks the events started (each a thread with its own stack) have ended.
    const double cpuAtStart = bench::cpuMicroseconds(process);
    double seconds = player.play(0, options.events);
    const double cpuAfterEvents = bench::cpuMicroseconds(process);
    Sleep(REST_MS);
    round.afterEvents = memoryOf(process);
    const double cpuBeforeMore = bench::cpuMicroseconds(process);
    seconds += player.play(options.events, options.moreEvents);
    const double cpuAfterMore = bench::cpuMicroseconds(process);
    Sleep(REST_MS);
    round.afterMore = memoryOf(process);
    round.memoryMap = readProcessMemoryMap(process, LARGEST_ALLOCATIONS);
    if (hookTimes != nullptr && hookTimes->table() != nullptr) {
        playKeyTaps(KEY_TAPS);  // after the memory readings, outside the figures per event
        Sleep(REST_MS);
        for (int kind = 0; kind < HOOK_EVENT_KINDS; ++kind) {
            round.hookTimes[kind] =
                summariseHookTimes(*hookTimes->table(), static_cast<HookEventKind>(kind));
        }
        round.hookTimesRead = true;
    }
    const int count = options.events + options.moreEvents;
    round.latencyUs = seconds * 1e6 / count;
    if (cpuAtStart >= 0.0 && cpuAfterMore >= 0.0) {
        round.cpuUs = (cpuAfterEvents - cpuAtStart + cpuAfterMore - cpuBeforeMore) / count;
    }
    if (process != nullptr) {
        CloseHandle(process);
    }
    round.ran = program == nullptr || program->close();
    if (!round.ran) {
        std::fprintf(stderr, "%s did not end after WM_CLOSE: its hook may still be there\n",
                     nameOf(setup));
    }
    return round;
}

// ---- the figures ----

using bench::Spread;
using bench::spreadOfValues;

template <typename Read>
std::vector<double> valuesOf(const std::vector<Round>& rounds, Read read) {
    std::vector<double> values;
    for (const Round& round : rounds) {
        values.push_back(read(round));
    }
    return values;
}

template <typename Read>
Spread spreadOf(const std::vector<Round>& rounds, Read read) {
    return spreadOfValues(valuesOf(rounds, read));
}

std::string format(const char* pattern, double a, double b = 0.0, double c = 0.0) {
    char text[160];
    std::snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

std::string spreadText(const Spread& s, const char* unit) {
    return format("%8.1f", s.median) + " " + unit + format(" [%.1f - %.1f]", s.low, s.high);
}

// The hooking programs' memory at the three points, Corvane's excess over the do-nothing
// programs and its growth after the first events, each figure a median over the rounds; then
// what each program's committed memory was made of at the end of its last round.
std::string memoryReport(const Options& options, const std::vector<Round> (&bySetup)[SETUP_COUNT]) {
    struct Figure {
        const char* name;
        double Memory::*field;
    };
    constexpr Figure FIGURES[] = {{"working set", &Memory::workingSetMb},
                                  {"PrivateUsage", &Memory::privateMb},
                                  {"private committed", &Memory::committedMb}};
    constexpr Memory Round::*POINTS[] = {&Round::atStart, &Round::afterEvents, &Round::afterMore};
    constexpr Setup HOOKING[] = {Setup::IdleHook, Setup::IdleRawHook, Setup::Corvane};
    constexpr size_t NAME_WIDTH = 28;
    const auto median = [&](Setup setup, Memory Round::*point, double Memory::*field) {
        return spreadOf(bySetup[static_cast<int>(setup)],
                        [=](const Round& r) { return (r.*point).*field; })
            .median;
    };
    std::string text = "memory in MB, median over the rounds: after start, after " +
                       std::to_string(options.events) + " events, after " +
                       std::to_string(options.moreEvents) + " more\n";
    for (const Figure& figure : FIGURES) {
        bool reported = false;
        for (Setup setup : HOOKING) {
            for (Memory Round::*point : POINTS) {
                reported = reported || median(setup, point, figure.field) > 0.0;
            }
        }
        if (!reported) {  // Wine reports no private bytes for another process
            text += std::string("  ") + figure.name +
                    ": read as 0 for every program here; private committed stands for it\n";
            continue;
        }
        text += std::string("  ") + figure.name + "\n";
        for (Setup setup : HOOKING) {
            const std::string name = nameOf(setup);
            text += "    " + name + std::string(NAME_WIDTH - name.size(), ' ');
            for (Memory Round::*point : POINTS) {
                text += format("  %8.2f", median(setup, point, figure.field));
            }
            text += "\n";
        }
        for (Setup baseline : {Setup::IdleHook, Setup::IdleRawHook}) {
            text +=
                std::string("    Corvane over the ") + nameOf(baseline) +
                format(" program: %.2f MB after start, %.2f MB at the end (target under 8 MB)\n",
                       median(Setup::Corvane, &Round::atStart, figure.field) -
                           median(baseline, &Round::atStart, figure.field),
                       median(Setup::Corvane, &Round::afterMore, figure.field) -
                           median(baseline, &Round::afterMore, figure.field));
        }
        const Spread growth =
            spreadOf(bySetup[static_cast<int>(Setup::Corvane)], [&](const Round& r) {
                return r.afterMore.*figure.field - r.afterEvents.*figure.field;
            });
        text += format(
            "    Corvane's growth over the last events: %.3f MB [%.3f - %.3f] "
            "(target none)\n",
            growth.median, growth.low, growth.high);
    }
    // Wine commits each thread's whole stack and a block beside it; Windows commits only the
    // stack pages a thread uses. The rest is what compares with Windows.
    const auto apartFromThreads = [&](Setup setup) {
        return spreadOf(bySetup[static_cast<int>(setup)], [](const Round& r) {
            return r.memoryMap.privateMb() - r.memoryMap.perThreadMb();
        });
    };
    text +=
        "private committed at the end apart from Wine's commit per thread (stack and the block "
        "beside it), median over the rounds\n";
    for (Setup setup : HOOKING) {
        const std::vector<Round>& rounds = bySetup[static_cast<int>(setup)];
        const std::string name = nameOf(setup);
        text +=
            "    " + name + std::string(NAME_WIDTH - name.size(), ' ') +
            format(
                "  %8.2f MB (per thread: %.2f MB in ", apartFromThreads(setup).median,
                spreadOf(rounds, [](const Round& r) { return r.memoryMap.perThreadMb(); }).median) +
            format("%.0f threads)\n", spreadOf(rounds, [](const Round& r) {
                                          return static_cast<double>(r.memoryMap.threads);
                                      }).median);
    }
    for (Setup baseline : {Setup::IdleHook, Setup::IdleRawHook}) {
        text += std::string("    Corvane over the ") + nameOf(baseline) +
                format(" program: %.2f MB (target under 8 MB)\n",
                       apartFromThreads(Setup::Corvane).median - apartFromThreads(baseline).median);
    }
    text += "committed memory at the end of the last round\n";
    for (Setup setup : HOOKING) {
        const std::vector<Round>& rounds = bySetup[static_cast<int>(setup)];
        if (!rounds.empty()) {
            text += std::string("  ") + nameOf(setup) + ": " +
                    describeMemoryMap(rounds.back().memoryMap) + "\n";
        }
    }
    return text;
}

// Corvane's own times of its hook callbacks, counted from after start-up: per kind of event the
// median over the rounds of each figure, and the worst round's.
std::string hookTimesReport(const std::vector<Round>& corvane) {
    std::vector<Round> timed;
    for (const Round& round : corvane) {
        if (round.hookTimesRead) {
            timed.push_back(round);
        }
    }
    if (timed.empty()) {
        return "time inside Corvane's hook callbacks: not read (its shared table was not found)\n";
    }
    constexpr const char* KINDS[HOOK_EVENT_KINDS] = {"moves", "clicks", "keys"};
    std::string text =
        "time inside Corvane's hook callbacks after start-up, one mouse, in ms: median over the "
        "rounds [worst round]\n";
    double worstP99 = 0.0;
    double worstLongest = 0.0;
    for (int k = 0; k < HOOK_EVENT_KINDS; ++k) {
        const auto figure = [&](uint32_t HookTimeSummary::*field) {
            return spreadOf(timed, [&](const Round& r) { return r.hookTimes[k].*field / 1000.0; });
        };
        const Spread count = spreadOf(
            timed, [&](const Round& r) { return static_cast<double>(r.hookTimes[k].count); });
        const Spread median = figure(&HookTimeSummary::medianUs);
        const Spread p99 = figure(&HookTimeSummary::p99Us);
        const Spread longest = figure(&HookTimeSummary::longestUs);
        text +=
            std::string("  ") + KINDS[k] + std::string(8 - std::string(KINDS[k]).size(), ' ') +
            format("%6.0f calls: median %.3f [%.3f],", count.median, median.median, median.high) +
            format(" 99th percentile %.3f [%.3f],", p99.median, p99.high) +
            format(" longest %.2f [%.2f]\n", longest.median, longest.high);
        worstP99 = std::max(worstP99, p99.high);
        worstLongest = std::max(worstLongest, longest.high);
    }
    text += format(
        "  worst round: 99th percentile %.3f ms (target under 0.5 ms), longest %.2f ms "
        "(target under 20 ms)\n",
        worstP99, worstLongest);
    return text;
}

// Whether a setup's rounds agree on a figure; when they do not, which rounds differ.
std::string agreementText(const std::vector<double>& values, const char* figure) {
    const Spread spread = spreadOfValues(values);
    const std::vector<bool> agree = bench::agreeingRounds(values);
    std::string outliers;
    for (size_t i = 0; i < agree.size(); ++i) {
        if (!agree[i]) {
            outliers += (outliers.empty() ? "" : ", ") + std::to_string(i + 1);
        }
    }
    if (outliers.empty()) {
        return std::string("    rounds agree on ") + figure +
               format(": highest %.2f times the lowest\n", spread.factor());
    }
    return std::string("    ROUNDS DISAGREE on ") + figure +
           format(": highest %.2f times the lowest (more than %.1f); round(s) ", spread.factor(),
                  bench::ROUNDS_AGREE_WITHIN) +
           outliers + " left out of the ratios\n";
}

std::string ratioText(const char* figure, const std::vector<double>& corvane,
                      const std::vector<double>& base, const char* target) {
    const bench::PairedRatios paired = bench::ratiosOfAgreeingRounds(corvane, base);
    if (paired.used < 2) {
        return std::string("  ") + figure +
               ": not computed, fewer than two rounds agree (see above)\n";
    }
    return std::string("  ") + figure +
           format(" %.3f [%.3f - %.3f]", paired.ratios.median, paired.ratios.low,
                  paired.ratios.high) +
           " from " + std::to_string(paired.used) + " rounds (" + target + ")\n";
}

std::string report(const Options& options, const std::vector<Round> (&bySetup)[SETUP_COUNT]) {
    std::string text = "hook cost: " + std::to_string(options.rounds) + " rounds of " +
                       std::to_string(options.events) + " + " + std::to_string(options.moreEvents) +
                       " events per setup, interleaved (moves, a click per 100 events, a touch "
                       "tap per 1000); multi mouse " +
                       (options.multiMouse.empty() ? "as a new user has it" : options.multiMouse) +
                       "; first event " + std::to_string(options.settleMs) +
                       " ms after the hook came\nmedian [lowest - highest] over the rounds\n";
    const auto latency = [](const Round& r) { return r.latencyUs; };
    const auto cpu = [](const Round& r) { return r.cpuUs; };
    bool disagree = false;
    for (Setup setup : SETUPS) {
        const std::vector<Round>& rounds = bySetup[static_cast<int>(setup)];
        text += std::string(nameOf(setup)) + ":\n";
        text += "  SendInput per event    " + spreadText(spreadOf(rounds, latency), "us") + "\n";
        text += agreementText(valuesOf(rounds, latency), "SendInput per event");
        disagree = disagree || !bench::allAgree(valuesOf(rounds, latency));
        if (setup != Setup::NoHook) {
            text += "  hooking CPU per event  " + spreadText(spreadOf(rounds, cpu), "us") + "\n";
            text += agreementText(valuesOf(rounds, cpu), "hooking CPU per event");
            disagree = disagree || !bench::allAgree(valuesOf(rounds, cpu));
        }
        text += "  slowest event          " +
                spreadText(spreadOf(rounds, [](const Round& r) { return r.slowestMs; }), "ms") +
                "\n";
        for (size_t i = 0; i < rounds.size(); ++i) {
            const Round& r = rounds[i];
            text += "    round " + std::to_string(i + 1) + format(": %.1f us", r.latencyUs) +
                    (r.cpuUs >= 0.0 ? format(", %.1f us CPU", r.cpuUs) : "") +
                    format(", slowest %.2f ms: ", r.slowestMs) + r.slowest + "\n";
        }
    }
    if (disagree) {
        text +=
            "NOT TO BE TRUSTED AS A WHOLE: some setup's rounds disagree (see above); the machine "
            "was busy or something built up between rounds. The ratios below use only the "
            "rounds that agree.\n";
    }
    const std::vector<Round>& corvane = bySetup[static_cast<int>(Setup::Corvane)];
    for (Setup baseline : {Setup::IdleHook, Setup::IdleRawHook}) {
        const std::vector<Round>& base = bySetup[static_cast<int>(baseline)];
        text += std::string("Corvane / ") + nameOf(baseline) +
                ": median [lowest - highest] of the ratios within a round, from the rounds in "
                "which both agree with their other rounds\n";
        text += ratioText("SendInput per event  ", valuesOf(corvane, latency),
                          valuesOf(base, latency), "target 1.1 at most");
        text += ratioText("hooking CPU per event", valuesOf(corvane, cpu), valuesOf(base, cpu),
                          "target 1.2 at most");
    }
    text += format("Corvane's slowest event %.2f ms, worst round %.2f ms (target under 50 ms)\n",
                   spreadOf(corvane, [](const Round& r) { return r.slowestMs; }).median,
                   spreadOf(corvane, [](const Round& r) { return r.slowestMs; }).high);
    return text + hookTimesReport(corvane) + memoryReport(options, bySetup);
}

// Whether the machine kept its speed through the run, from the checks before each round. A
// message to another thread varies up to about 1.6 times between quiet rounds (which processor
// wakes the other thread); a build-up or another job slows it several times over.
constexpr double MACHINE_KEPT_SPEED_WITHIN = 2.0;

std::string machineFigureText(const char* figure, const std::vector<double>& values, bool& kept) {
    const Spread spread = spreadOfValues(values);
    std::string text = std::string("  ") + figure + spreadText(spread, "us") +
                       format(", highest %.2f times the lowest\n", spread.factor());
    kept = kept && spread.factor() <= MACHINE_KEPT_SPEED_WITHIN;
    return text;
}

std::string machineReport(const std::vector<MachineCheck>& checks) {
    std::vector<double> arithmetic;
    std::vector<double> roundTrips;
    for (const MachineCheck& check : checks) {
        arithmetic.push_back(check.arithmeticCpuUs);
        roundTrips.push_back(check.messageRoundTripUs);
    }
    bool kept = true;
    std::string text =
        "the machine before each round, in the order the rounds ran: median [lowest - highest]\n";
    text += machineFigureText("fixed arithmetic, CPU     ", arithmetic, kept);
    text += machineFigureText("message to another thread ", roundTrips, kept);
    if (!kept) {
        text += format(
            "THE MACHINE CHANGED SPEED DURING THE RUN (a check more than %.0f times its lowest): "
            "the figures below follow it, not the programs; not to be trusted\n",
            MACHINE_KEPT_SPEED_WITHIN);
    }
    return text;
}

Options optionsFrom(int argc, char** argv) {
    Options options;
    if (argc > 1) {
        options.rounds = std::atoi(argv[1]);
    }
    if (argc > 2) {
        options.events = std::atoi(argv[2]);
    }
    if (argc > 3) {
        options.moreEvents = std::atoi(argv[3]);
    }
    if (argc > 4) {
        options.multiMouse = std::string(argv[4]) == "off" ? "OFF" : "ON";
    }
    if (argc > 5) {
        options.settleMs = std::atoi(argv[5]);
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "--hook") {
        return runIdleHookProgram(argc == 3 && std::string(argv[2]) == "raw");
    }
    const Options options = optionsFrom(argc, argv);
    if (options.rounds <= 0 || options.events <= 0 || options.moreEvents <= 0 ||
        options.settleMs < 0) {
        return 2;
    }
    // Corvane times its hook callbacks for this benchmark; the do-nothing programs ignore it.
    SetEnvironmentVariableA("CORVANE_HOOK_TIMES", "1");
    driver::cursorPosition();  // loads the display driver before the first pointer move
    std::vector<Round> bySetup[SETUP_COUNT];
    std::vector<MachineCheck> machine;  // in the order the rounds ran
    const EchoThread echo;
    for (int r = 0; r < options.rounds; ++r) {
        // Each round starts with another setup, so that a drift of the machine's speed or an
        // after-effect of the previous program favours none of them.
        for (int s = 0; s < SETUP_COUNT; ++s) {
            const Setup setup = SETUPS[(r + s) % SETUP_COUNT];
            Round round = runRound(setup, options, echo);
            if (!round.ran) {
                return 1;
            }
            std::printf(
                "round %d, %s: %.1f us per event, slowest %.2f ms; machine check before it: "
                "arithmetic %.0f us CPU, message round trip %.1f us\n",
                r + 1, nameOf(setup), round.latencyUs, round.slowestMs,
                round.machine.arithmeticCpuUs, round.machine.messageRoundTripUs);
            machine.push_back(round.machine);
            std::fflush(stdout);
            bySetup[static_cast<int>(setup)].push_back(round);
        }
    }
    const std::string text = machineReport(machine) + report(options, bySetup);
    std::fputs(text.c_str(), stdout);
    driver::writeFile(driver::artifactPath(L"hook_benchmark.txt"), text);
    return 0;
}
