// Foreground changes carried out with the system: the program's runner over Win32. Any thread.
#include <windows.h>

#include "input/focus_return/focus_change_runner.h"
#include "input/focus_return/focus_return.h"
#include "support/task_starter.h"
#include "support/time_and_text.h"

namespace {

// How long a thread may take to answer before its input is left unattached: a healthy thread
// answers within a few ms, and the change waits this long at most per thread it probes.
constexpr UINT FOCUS_PROBE_LIMIT_MS = 100;

HWND asWindow(WindowHandle handle) {
    return static_cast<HWND>(handle);
}

class SystemFocusChanges : public FocusChangeSystem {
  public:
    int64_t nowMs() override { return getTimeMillis(); }
    void sleepMs(int32_t ms) override { Sleep(static_cast<DWORD>(ms)); }
    void startThread(std::function<void()> job) override { startDetachedSoon(std::move(job)); }
    uint32_t currentThread() override { return GetCurrentThreadId(); }
    bool windowExists(WindowHandle window) override { return IsWindow(asWindow(window)) != FALSE; }
    uint32_t threadOf(WindowHandle window) override {
        return GetWindowThreadProcessId(asWindow(window), nullptr);
    }
    WindowHandle foregroundWindow() override { return GetForegroundWindow(); }
    bool threadAnswers(WindowHandle window) override {
        DWORD_PTR ignored = 0;
        return SendMessageTimeoutW(asWindow(window), WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK,
                                   FOCUS_PROBE_LIMIT_MS, &ignored) != 0;
    }
    bool attachInput(uint32_t from, uint32_t to, bool attach) override {
        return AttachThreadInput(from, to, attach ? TRUE : FALSE) != FALSE;
    }
    void setForegroundWindow(WindowHandle window) override {
        SetForegroundWindow(asWindow(window));
    }
    void setFocus(WindowHandle window) override { SetFocus(asWindow(window)); }
};

FocusChangeRunner& programFocusChanges() {
    static SystemFocusChanges system;
    static FocusChangeRunner runner(system);
    return runner;
}

}  // namespace

void setForegroundAndFocus(WindowHandle window, bool detachNow) {
    programFocusChanges().setForegroundAndFocus(window, detachNow);
}

void setForegroundAndFocusSoon(WindowHandle window, bool forCopy) {
    programFocusChanges().setForegroundAndFocusSoon(window, forCopy);
}

void copiesSentToFront() {
    programFocusChanges().copiesSent();
}

bool focusChangeWaitsForCopies() {
    return programFocusChanges().otherChangeWaits();
}

bool foregroundChangeRunning() {
    return programFocusChanges().running();
}
