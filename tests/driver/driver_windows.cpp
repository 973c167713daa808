// Driver verbs: finding windows and injecting pointer input. Every injection is timed: a
// low-level hook that answers late holds SendInput up, and the time shows it.
#include <cstdio>
#include <mutex>

#include "tests/common/wait_until.h"
#include "tests/driver/driver.h"

namespace driver {

// Polls FindWindowA every 50 ms by sleeping, without pumping this thread's messages. Returns the
// handle once found, or null when the limit passes.
HWND waitForWindow(const std::string& className, DWORD timeoutMs) {
    HWND window = nullptr;
    waits::pollUntil([&] { return (window = FindWindowA(className.c_str(), nullptr)) != nullptr; },
                     timeoutMs, waits::sleepFor, 50);
    return window;
}

// True once no top-level window of that class remains; false when the limit passes first.
bool waitForNoWindow(const std::string& className, DWORD timeoutMs) {
    return waits::pollUntil([&] { return FindWindowA(className.c_str(), nullptr) == nullptr; },
                            timeoutMs, waits::sleepFor, 50);
}

namespace {

// Guards times, which each injection appends to from whichever thread makes it, and which the
// readers copy or clear.
std::mutex timesMutex;
std::vector<InjectionTime> times;

// Converts performance-counter ticks since start into milliseconds; 50,000 ticks at 10 MHz make 5
// ms.
double millisecondsSince(const LARGE_INTEGER& start) {
    LARGE_INTEGER now;
    LARGE_INTEGER frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart - start.QuadPart) * 1000.0 /
           static_cast<double>(frequency.QuadPart);
}

// Times only the SendInput call, prints the time at once with stdout flushed, and then records it
// under the lock.
void sendMouse(const std::string& what, DWORD flags, int dx, int dy, ULONG_PTR extraInfo) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = dx;
    input.mi.dy = dy;
    input.mi.dwFlags = flags;
    input.mi.dwExtraInfo = extraInfo;
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    SendInput(1, &input, sizeof(input));
    // Input carrying TOUCH_EXTRA_INFO gets " (touch)" added to its label.
    const InjectionTime time{what + (extraInfo == TOUCH_EXTRA_INFO ? " (touch)" : ""),
                             millisecondsSince(start)};
    std::printf("SendInput %s: %.2f ms\n", time.what.c_str(), time.milliseconds);
    std::fflush(stdout);
    std::lock_guard<std::mutex> lock(timesMutex);
    times.push_back(time);
}

}  // namespace

void injectMouseMove(int x, int y, ULONG_PTR extraInfo) {
    // Absolute coordinates over the whole virtual desktop, normalised to 0..65535.
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    // Maps x across the virtual desktop onto 0..65535 with rounding. With left 0 and width 1920, x
    // 1919 gives (1919*65535+960)/1919 = 65535.5, which truncates to 65535, and x 0 gives
    // 960/1919, which truncates to 0.
    const int nx = static_cast<int>(((x - left) * 65535.0 + width / 2) / (width - 1));
    const int ny = static_cast<int>(((y - top) * 65535.0 + height / 2) / (height - 1));
    sendMouse("move to " + std::to_string(x) + "," + std::to_string(y),
              MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK, nx, ny, extraInfo);
}

void injectMouseButton(bool down, ULONG_PTR extraInfo) {
    // Button events carry no movement: dx and dy are 0 and no move flag is set.
    sendMouse(down ? "left down" : "left up", down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP, 0,
              0, extraInfo);
}

std::vector<InjectionTime> injectionTimes() {
    std::lock_guard<std::mutex> lock(timesMutex);
    // Returns a copy, so callers read the times without holding the lock.
    return times;
}

void clearInjectionTimes() {
    std::lock_guard<std::mutex> lock(timesMutex);
    times.clear();
}

POINT routedPointerPosition() {
    // A posted message carries the position the system routes pointer input to when it is
    // posted; only this one message is taken from the queue.
    constexpr UINT PROBE = WM_APP + 0x2F0;
    // The probe is posted to this thread's own queue. A window handle of -1 makes PeekMessage take
    // only messages posted with no window, and of those only the probe.
    PostThreadMessageA(GetCurrentThreadId(), PROBE, 0, 0);
    MSG msg{};
    PeekMessageA(&msg, reinterpret_cast<HWND>(-1), PROBE, PROBE, PM_REMOVE);
    // When the peek finds nothing, msg stays zeroed and the point is (0, 0).
    return msg.pt;
}

POINT cursorPosition() {
    POINT point{};
    GetCursorPos(&point);
    return point;
}

void registerWindowClass(const char* className, WNDPROC procedure) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    // Sets the arrow cursor and the window-colour background. RegisterClassA's result is not
    // checked, so a class that is already registered passes silently.
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    windowClass.lpszClassName = className;
    RegisterClassA(&windowClass);
}

}  // namespace driver
