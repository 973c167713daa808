// Wine benchmark of the low-level mouse hook's cost: injects 20,000 mouse moves while another
// process holds a do-nothing low-level mouse hook, then while another process runs the
// program's mouse-input thread (its hook, ghost pointers and raw-input listener), and prints
// both times and their ratio. Also prints what starting one thread costs here, the price a
// thread started per event would add to every event.
//   hook_cost_benchmark.exe [moves]          runs the measurement (default 20000 moves)
//   hook_cost_benchmark.exe --hook idle|program <ready event> <stop event>   (child process)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/corvane.h"
#include "engine/globals.h"
#include "input/ghost_pointers_win32.h"
#include "input/listener_windows_win32.h"
#include "input/listeners.h"
#include "monitors/screens.h"

namespace {

LRESULT CALLBACK passOn(int code, WPARAM message, LPARAM event) {
    return CallNextHookEx(nullptr, code, message, event);
}

void registerClass(const char* name, WNDPROC procedure) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = name;
    RegisterClassA(&windowClass);
}

// The program's mouse-input thread as Initialisation starts it, with one mouse.
bool startProgramHook() {
    initialiseArrays();
    checkMonitors();
    programPaused = false;
    mouseCount = 0;
    currentMouse = 0;
    registerClass(GHOST_POINTER_CLASS, GhostPointerWindowProc);
    registerClass(MOUSE_LISTENER_CLASS, RawInputMouseWindowProc);
    registerClass(KEYBOARD_LISTENER_CLASS, RawInputKeyboardWindowProc);
    rawInputListenerSetup();
    for (int i = 0; i < 500; ++i) {
        if (Corvane::Instance()->mouseHookHandle.load() != nullptr &&
            IsWindow(static_cast<HWND>(ghostCursorWnds[0].load()))) {
            return true;
        }
        Sleep(20);
    }
    return false;
}

int runHookChild(const std::string& kind, const char* readyName, const char* stopName) {
    HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, readyName);
    HANDLE stop = OpenEventA(SYNCHRONIZE, FALSE, stopName);
    if (ready == nullptr || stop == nullptr) {
        return 2;
    }
    HHOOK hook = nullptr;
    if (kind == "idle") {
        hook = SetWindowsHookExA(WH_MOUSE_LL, passOn, GetModuleHandleA(nullptr), 0);
        if (hook == nullptr) {
            return 3;
        }
    } else if (!startProgramHook()) {
        return 4;
    }
    SetEvent(ready);
    for (;;) {
        const DWORD woke = MsgWaitForMultipleObjects(1, &stop, FALSE, INFINITE, QS_ALLINPUT);
        if (woke == WAIT_OBJECT_0) {
            break;
        }
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    if (hook != nullptr) {
        UnhookWindowsHookEx(hook);
    }
    return 0;
}

// A child process holding one kind of hook until stopped.
class HookProcess {
  public:
    explicit HookProcess(const std::string& kind) {
        const std::string suffix = std::to_string(GetCurrentProcessId()) + "_" + kind;
        readyName_ = "CvnHookCostReady_" + suffix;
        stopName_ = "CvnHookCostStop_" + suffix;
        ready_ = CreateEventA(nullptr, TRUE, FALSE, readyName_.c_str());
        stop_ = CreateEventA(nullptr, TRUE, FALSE, stopName_.c_str());
        char self[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, self, MAX_PATH);
        std::string command =
            std::string("\"") + self + "\" --hook " + kind + " " + readyName_ + " " + stopName_;
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        started_ = CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                  nullptr, &startup, &process_) != FALSE;
        if (started_) {
            HANDLE waitFor[2] = {ready_, process_.hProcess};
            started_ = WaitForMultipleObjects(2, waitFor, FALSE, 30000) == WAIT_OBJECT_0;
        }
    }
    ~HookProcess() {
        SetEvent(stop_);
        if (process_.hProcess != nullptr) {
            if (WaitForSingleObject(process_.hProcess, 10000) != WAIT_OBJECT_0) {
                TerminateProcess(process_.hProcess, 1);
            }
            CloseHandle(process_.hProcess);
            CloseHandle(process_.hThread);
        }
        CloseHandle(ready_);
        CloseHandle(stop_);
    }
    HookProcess(const HookProcess&) = delete;
    HookProcess& operator=(const HookProcess&) = delete;
    bool started() const { return started_; }

  private:
    std::string readyName_;
    std::string stopName_;
    HANDLE ready_ = nullptr;
    HANDLE stop_ = nullptr;
    PROCESS_INFORMATION process_{};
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

double timeWithHook(const std::string& kind, int moves) {
    HookProcess hook(kind);
    if (!hook.started()) {
        std::fprintf(stderr, "the %s hook process did not start\n", kind.c_str());
        return -1.0;
    }
    SetCursorPos(700, 500);
    injectMoves(moves / 20);  // warm-up
    return injectMoves(moves);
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
    if (argc == 5 && std::string(argv[1]) == "--hook") {
        return runHookChild(argv[2], argv[3], argv[4]);
    }
    const int moves = argc > 1 ? std::atoi(argv[1]) : 20000;
    if (moves <= 0) {
        return 2;
    }
    const double idle = timeWithHook("idle", moves);
    const double program = timeWithHook("program", moves);
    if (idle <= 0.0 || program <= 0.0) {
        return 1;
    }
    const double perThread = threadStartMicroseconds(2000);
    std::printf("moves injected: %d\n", moves);
    std::printf("do-nothing hook: %.3f s (%.1f us per move)\n", idle, idle * 1e6 / moves);
    std::printf("program's hook:  %.3f s (%.1f us per move)\n", program, program * 1e6 / moves);
    std::printf("ratio: %.3f\n", program / idle);
    std::printf("one thread started and detached: %.1f us\n", perThread);
    return 0;
}
