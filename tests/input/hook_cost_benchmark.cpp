// Wine benchmark of the low-level mouse hook's cost: injects 20,000 mouse moves while another
// process holds a do-nothing low-level mouse hook, then while Corvane runs (a portable copy of
// Corvane.exe from this program's folder), and prints both times and their ratio. Also prints
// what starting one thread costs here, the price a thread started per event would add to
// every event.
//   hook_cost_benchmark.exe [moves] [on|off]          runs the measurement (default 20000), with
//                                                     multi mouse on (default) or off
//   hook_cost_benchmark.exe --hook <ready event>      the do-nothing hook (child process)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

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
            while ((window = FindWindowExA(nullptr, window, "CorvaneRawInput_mouse", nullptr)) !=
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

// One relative move of a pixel per call, back and forth, as a mouse reports them.
double injectMoves(int count) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_MOVE;
    const double start = nowSeconds();
    for (int i = 0; i < count; ++i) {
        input.mi.dx = (i % 2 == 0) ? 1 : -1;
        SendInput(1, &input, sizeof input);
    }
    return nowSeconds() - start;
}

double measure(int moves) {
    SetCursorPos(700, 500);
    injectMoves(moves / 20);  // warm-up
    return injectMoves(moves);
}

double timeWithIdleHook(int moves) {
    IdleHookProcess hook;
    if (!hook.started()) {
        std::fprintf(stderr, "the do-nothing hook process did not start\n");
        return -1.0;
    }
    return measure(moves);
}

double timeWithCorvane(int moves, bool multiMouse) {
    RunningCorvane corvane(multiMouse);
    if (!corvane.started()) {
        std::fprintf(stderr, "Corvane did not start its input threads\n");
        return -1.0;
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
    const double idleBefore = timeWithIdleHook(moves / 2);
    const bool multiMouse = !(argc > 2 && std::string(argv[2]) == "off");
    const double corvane = timeWithCorvane(moves, multiMouse);
    const double idleAfter = timeWithIdleHook(moves - moves / 2);
    if (idleBefore <= 0.0 || corvane <= 0.0 || idleAfter <= 0.0) {
        return 1;
    }
    const double idle = idleBefore + idleAfter;
    const double perThread = threadStartMicroseconds(2000);
    std::printf("moves injected: %d, multi mouse %s\n", moves, multiMouse ? "on" : "off");
    std::printf("do-nothing hook: %.3f s (%.1f us per move)\n", idle, idle * 1e6 / moves);
    std::printf("Corvane running: %.3f s (%.1f us per move)\n", corvane, corvane * 1e6 / moves);
    std::printf("ratio: %.3f\n", corvane / idle);
    std::printf("one thread started and detached: %.1f us\n", perThread);
    return 0;
}
