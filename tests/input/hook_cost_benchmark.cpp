// Wine benchmark of the low-level mouse hook's cost: injects 20,000 mouse moves while another
// process holds a do-nothing low-level mouse hook, then while Corvane runs (a portable copy of
// Corvane.exe from this program's folder), and prints both times and their ratio. Each run
// starts with the first events after the hook came (a few moves, then a touch: move, press and
// release with the touch signature); the slowest single event of each run is printed too, since
// a hook that answers one event late holds that event up however fast the others are. Also
// prints what starting one thread costs here, the price a thread started per event would add
// to every event.
//   hook_cost_benchmark.exe [moves] [on|off]          runs the measurement (default 20000), with
//                                                     multi mouse on (default) or off
//   hook_cost_benchmark.exe --hook <ready event>      the do-nothing hook (child process)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/window_names.h"
#include "tests/driver/driver.h"

namespace {

LRESULT CALLBACK passOn(int code, WPARAM message, LPARAM event) {
    return CallNextHookEx(nullptr, code, message, event);
}

// The child's main thread: the hook and a plain message loop, like Corvane's mouse-input thread;
// WM_QUIT ends it.
int runHookChild(const char* readyName) {
    HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, readyName);
    if (ready == nullptr) {
        return 2;
    }
    HHOOK hook = SetWindowsHookExA(WH_MOUSE_LL, passOn, GetModuleHandleA(nullptr), 0);
    if (hook == nullptr) {
        return 3;
    }
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the queue exists before the parent posts
    SetEvent(ready);
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    UnhookWindowsHookEx(hook);
    return 0;
}

// A child process holding a do-nothing hook until it is told to quit.
class IdleHookProcess {
  public:
    IdleHookProcess() {
        const std::string suffix = std::to_string(GetCurrentProcessId());
        const std::string readyName = "CvnHookCostReady_" + suffix;
        ready_ = CreateEventA(nullptr, TRUE, FALSE, readyName.c_str());
        char self[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, self, MAX_PATH);
        std::string command = std::string("\"") + self + "\" --hook " + readyName;
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        started_ = CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                  nullptr, &startup, &process_) != FALSE;
        if (started_) {
            HANDLE waitFor[2] = {ready_, process_.hProcess};
            started_ = WaitForMultipleObjects(2, waitFor, FALSE, 30000) == WAIT_OBJECT_0;
        }
    }
    ~IdleHookProcess() {
        if (process_.hProcess != nullptr) {
            PostThreadMessageA(process_.dwThreadId, WM_QUIT, 0, 0);
            if (WaitForSingleObject(process_.hProcess, 10000) != WAIT_OBJECT_0) {
                TerminateProcess(process_.hProcess, 1);
            }
            CloseHandle(process_.hProcess);
            CloseHandle(process_.hThread);
        }
        CloseHandle(ready_);
    }
    IdleHookProcess(const IdleHookProcess&) = delete;
    IdleHookProcess& operator=(const IdleHookProcess&) = delete;
    bool started() const { return started_; }

  private:
    HANDLE ready_ = nullptr;
    PROCESS_INFORMATION process_{};
    bool started_ = false;
};

// Corvane as a portable copy that knows its installation type, so its hooks start at once.
class RunningCorvane {
  public:
    explicit RunningCorvane(bool multiMouse) : folder_(driver::scratchFolder(L"hook_cost")) {
        const std::wstring bin = driver::folderOfThisProgram();
        driver::copyInto(bin + L"\\Corvane.exe", folder_, L"Corvaneportable.exe");
        driver::copyInto(bin + L"\\CorvaneHelper.dll", folder_);
        driver::writeFile(
            folder_ + L"\\CONFIG.ini",
            std::string("default_installation_type=CLASSIC\ninstalled_version=221\n") +
                "multi_mouse_enabled=" + (multiMouse ? "ON" : "OFF") + "\n");
        process_ = driver::startProcess(folder_ + L"\\Corvaneportable.exe", L"");
        started_ = process_ != nullptr && waitForMouseListener(GetProcessId(process_));
        Sleep(1000);  // the hook comes with the listener window; let start-up settle
    }
    ~RunningCorvane() {
        driver::killProcess(process_);
        driver::removeTree(folder_);
    }
    RunningCorvane(const RunningCorvane&) = delete;
    RunningCorvane& operator=(const RunningCorvane&) = delete;
    bool started() const { return started_; }

  private:
    static bool waitForMouseListener(DWORD process) {
        for (int i = 0; i < 400; ++i) {
            HWND window = nullptr;
            while ((window = FindWindowExA(nullptr, window, MOUSE_LISTENER_CLASS, nullptr)) !=
                   nullptr) {
                DWORD owner = 0;
                GetWindowThreadProcessId(window, &owner);
                if (owner == process) {
                    return true;
                }
            }
            Sleep(50);
        }
        return false;
    }
    std::wstring folder_;
    HANDLE process_ = nullptr;
    bool started_ = false;
};

double nowSeconds() {
    LARGE_INTEGER counter;
    LARGE_INTEGER frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// What one run measured: the time of the moves, and the slowest single event of the run.
struct Run {
    double seconds = -1.0;
    double slowestMs = 0.0;
    std::string slowest;
};

// Sends one input and keeps it as the run's slowest event when it is.
void send(INPUT& input, const char* what, Run& run) {
    const double start = nowSeconds();
    SendInput(1, &input, sizeof input);
    const double ms = (nowSeconds() - start) * 1000.0;
    if (ms > run.slowestMs) {
        run.slowestMs = ms;
        run.slowest = what;
    }
}

// One relative move of a pixel per call, back and forth, as a mouse reports them.
double injectMoves(int count, Run& run) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_MOVE;
    const double start = nowSeconds();
    for (int i = 0; i < count; ++i) {
        input.mi.dx = (i % 2 == 0) ? 1 : -1;
        send(input, i == 0 ? "first move" : "move", run);
    }
    return nowSeconds() - start;
}

// A tap with the touch signature at a point of the primary screen.
void injectTouch(POINT at, Run& run) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwExtraInfo = driver::TOUCH_EXTRA_INFO;
    input.mi.dx = at.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = at.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    send(input, "touch move", run);
    input.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    send(input, "touch press", run);
    input.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    send(input, "touch release", run);
}

// The first events after the hook came, a touch among them, then the measured moves. The
// touch and the first move after it are the events a touch road answers specially.
Run measure(int moves) {
    Run run;
    SetCursorPos(700, 500);
    injectMoves(moves / 40, run);
    injectTouch(POINT{1000, 600}, run);
    Sleep(200);  // the pointer is restored after the release
    Run afterTouch;
    injectMoves(moves / 40, afterTouch);
    if (afterTouch.slowestMs > run.slowestMs) {
        run.slowestMs = afterTouch.slowestMs;
        run.slowest = afterTouch.slowest + " after the touch";
    }
    run.seconds = injectMoves(moves, run);
    return run;
}

Run timeWithIdleHook(int moves) {
    IdleHookProcess hook;
    if (!hook.started()) {
        std::fprintf(stderr, "the do-nothing hook process did not start\n");
        return Run{};
    }
    return measure(moves);
}

Run timeWithCorvane(int moves, bool multiMouse) {
    RunningCorvane corvane(multiMouse);
    if (!corvane.started()) {
        std::fprintf(stderr, "Corvane did not start its input threads\n");
        return Run{};
    }
    return measure(moves);
}

double threadStartMicroseconds(int count) {
    const double start = nowSeconds();
    for (int i = 0; i < count; ++i) {
        std::thread([] {}).detach();
    }
    return (nowSeconds() - start) * 1e6 / count;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--hook") {
        return runHookChild(argv[2]);
    }
    const int moves = argc > 1 ? std::atoi(argv[1]) : 20000;
    if (moves <= 0) {
        return 2;
    }
    driver::cursorPosition();  // loads the display driver before the first pointer move
    // The do-nothing hook is measured before and after Corvane, so that a drift of the
    // machine's speed during the run favours neither side.
    const Run idleBefore = timeWithIdleHook(moves / 2);
    const bool multiMouse = !(argc > 2 && std::string(argv[2]) == "off");
    const Run corvane = timeWithCorvane(moves, multiMouse);
    const Run idleAfter = timeWithIdleHook(moves - moves / 2);
    if (idleBefore.seconds <= 0.0 || corvane.seconds <= 0.0 || idleAfter.seconds <= 0.0) {
        return 1;
    }
    const double idle = idleBefore.seconds + idleAfter.seconds;
    const Run& idleSlowest = idleBefore.slowestMs >= idleAfter.slowestMs ? idleBefore : idleAfter;
    const double perThread = threadStartMicroseconds(2000);
    std::printf("moves injected: %d, multi mouse %s\n", moves, multiMouse ? "on" : "off");
    std::printf("do-nothing hook: %.3f s (%.1f us per move)\n", idle, idle * 1e6 / moves);
    std::printf("Corvane running: %.3f s (%.1f us per move)\n", corvane.seconds,
                corvane.seconds * 1e6 / moves);
    std::printf("ratio: %.3f\n", corvane.seconds / idle);
    std::printf("one thread started and detached: %.1f us\n", perThread);
    std::printf("slowest single event, do-nothing hook: %.2f ms (%s)\n", idleSlowest.slowestMs,
                idleSlowest.slowest.c_str());
    std::printf("slowest single event, Corvane running: %.2f ms (%s; target under 50 ms)\n",
                corvane.slowestMs, corvane.slowest.c_str());
    return 0;
}
