// The keyboard rules' services over the real system. Keyboard-input thread, and the key-up
// check's task.
#include "input/multi_keyboard/keyboard_input_services_win32.h"

#include <windows.h>

#include <optional>
#include <vector>

#include "input/focus_return/focus_return.h"
#include "input/hooks/key_hook_binding.h"
#include "input/multi_keyboard/keyboard_assignment_display.h"
#include "input/multi_keyboard/keyboard_input_services.h"
#include "input/multi_keyboard/keyboard_listener_watch_win32.h"
#include "input/raw_input/raw_input_win32.h"
#include "input/watchdogs/watchdogs.h"
#include "monitors/monitor_system_win32.h"
#include "state/globals.h"
#include "state/log_messages.h"
#include "state/logfile.h"
#include "state/thread_messages.h"
#include "support/device_names.h"
#include "support/input_win32.h"
#include "support/task_slots.h"
#include "support/time_and_text.h"

namespace {

// Runs the timer that takes the "assigned" message off the overlay.
TaskSlot assignedMessageTimer;

// The foreground thread's focus and active window, as the system records them (all null when
// it cannot be read). Never waits for that thread.
GUITHREADINFO foregroundThreadInfo() {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (!GetGUIThreadInfo(0, &info)) {
        info.hwndFocus = nullptr;
        info.hwndActive = nullptr;
    }
    return info;
}

// Chains of owners and parents are short; a loop must not hang us.
constexpr int WINDOW_CHAIN_LIMIT = 32;

// The windows that own the window, nearest first.
std::vector<WindowHandle> ownersOf(HWND window) {
    std::vector<WindowHandle> owners;
    for (HWND owner = GetWindow(window, GW_OWNER);
         owner != nullptr && owners.size() < WINDOW_CHAIN_LIMIT;
         owner = GetWindow(owner, GW_OWNER)) {
        owners.push_back(owner);
    }
    return owners;
}

// The window's parents, nearest first, up to its top-level window (the desktop is left out).
std::vector<WindowHandle> parentsOf(HWND window) {
    std::vector<WindowHandle> parents;
    const HWND desktop = GetDesktopWindow();
    for (HWND parent = GetAncestor(window, GA_PARENT);
         parent != nullptr && parent != desktop && parents.size() < WINDOW_CHAIN_LIMIT;
         parent = GetAncestor(parent, GA_PARENT)) {
        parents.push_back(parent);
    }
    return parents;
}

// Whether the process runs under WOW64 (a 32-bit process on 64-bit Windows); nothing when it
// cannot be read.
std::optional<bool> runsUnderWow64(HANDLE process) {
    BOOL wow64 = FALSE;
    if (!IsWow64Process(process, &wow64)) {
        return std::nullopt;
    }
    return wow64 != FALSE;
}

// The process of the thread, opened to query it; null when it cannot be.
HANDLE openProcessOfThread(uint32_t threadId) {
    HANDLE thread = OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, threadId);
    if (thread == nullptr) {
        return nullptr;
    }
    const DWORD processId = GetProcessIdOfThread(thread);
    CloseHandle(thread);
    return processId == 0 ? nullptr
                          : OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
}

// On 64-bit Windows one of two processes of different bitness runs under WOW64; on 32-bit
// Windows neither does.
bool threadOfOtherBitness(uint32_t threadId) {
    HANDLE process = openProcessOfThread(threadId);
    if (process == nullptr) {
        return false;
    }
    const std::optional<bool> other = runsUnderWow64(process);
    CloseHandle(process);
    // This program's own bitness does not change: read once.
    static const std::optional<bool> own = runsUnderWow64(GetCurrentProcess());
    return other && own && *other != *own;
}

// The integrity level and app container of the process's token; nothing when it cannot be read.
std::optional<ProcessStanding> standingOf(HANDLE process) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token)) {
        return std::nullopt;
    }
    std::optional<ProcessStanding> standing;
    DWORD size = 0;
    GetTokenInformation(token, TokenIntegrityLevel, nullptr, 0, &size);
    std::vector<BYTE> label(size);
    DWORD appContainer = 0;
    DWORD appContainerSize = 0;
    if (size != 0 && GetTokenInformation(token, TokenIntegrityLevel, label.data(), size, &size) &&
        GetTokenInformation(token, TokenIsAppContainer, &appContainer, sizeof(appContainer),
                            &appContainerSize)) {
        const PSID sid = reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(label.data())->Label.Sid;
        const UCHAR parts = *GetSidSubAuthorityCount(sid);
        if (parts != 0) {
            standing = ProcessStanding{*GetSidSubAuthority(sid, parts - 1), appContainer != 0};
        }
    }
    CloseHandle(token);
    return standing;
}

std::optional<ProcessStanding> standingOfThread(uint32_t threadId) {
    HANDLE process = openProcessOfThread(threadId);
    if (process == nullptr) {
        return std::nullopt;
    }
    const std::optional<ProcessStanding> standing = standingOf(process);
    CloseHandle(process);
    return standing;
}

class SystemKeyboardInputServices : public KeyboardInputServices {
  public:
    int64_t nowMs() override { return getTimeMillis(); }
    LockStates systemLockStates() override {
        return LockStates{(GetKeyState(VK_CAPITAL) & 1) != 0, (GetKeyState(VK_NUMLOCK) & 1) != 0,
                          (GetKeyState(VK_SCROLL) & 1) != 0};
    }
    bool keyboardStateReadable() override {
        BYTE state[256];
        return GetKeyboardState(state) != FALSE;
    }
    bool keyHeldNow(uint16_t virtualKey) override {
        return (GetAsyncKeyState(virtualKey) & 0x8000) != 0;
    }
    void sleepMs(int32_t ms) override { Sleep(static_cast<DWORD>(ms)); }

    WindowHandle foregroundWindow() override { return GetForegroundWindow(); }
    std::wstring foregroundClassName() override { return ::foregroundClassName(); }
    bool windowMonitorTopLeft(WindowHandle window, PointI& topLeft) override {
        return monitorTopLeftOf(static_cast<HWND>(window), topLeft);
    }
    FocusFacts focusFacts() override {
        FocusFacts facts;
        HWND front = GetForegroundWindow();
        const HWND focus = foregroundThreadInfo().hwndFocus;
        facts.front = front;
        facts.focus = focus;
        if (front != nullptr) {
            facts.frontOwners = ownersOf(front);
        }
        if (focus != nullptr) {
            facts.focusParents = parentsOf(focus);
        }
        facts.changeRunning = foregroundChangeRunning();
        return facts;
    }
    uint32_t keyboardFocusThread() override {
        const GUITHREADINFO info = foregroundThreadInfo();
        HWND focus = info.hwndFocus != nullptr ? info.hwndFocus : info.hwndActive;
        if (focus == nullptr) {
            focus = GetForegroundWindow();
        }
        return focus != nullptr ? GetWindowThreadProcessId(focus, nullptr) : 0;
    }
    void bringToFrontSoon(WindowHandle window) override { setForegroundAndFocusSoon(window, true); }
    void copiesSent() override { copiesSentToFront(); }
    bool otherFocusChangeWaits() override { return focusChangeWaitsForCopies(); }
    void sendKeys(const std::vector<KeyInput>& keys) override { sendKeyInputs(keys); }

    void serveQuestions(int32_t ms) override {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(ms), QS_SENDMESSAGE);
        MSG message;
        PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    void answerQuestionNow(int32_t answer) override { ReplyMessage(answer); }
    uint32_t answeringThread() override { return GetCurrentThreadId(); }
    bool threadOfOtherBitness(uint32_t thread) override { return ::threadOfOtherBitness(thread); }
    std::optional<ProcessStanding> standingOfThread(uint32_t thread) override {
        return ::standingOfThread(thread);
    }
    // This program's standing does not change: read once.
    ProcessStanding ownStanding() override {
        static const ProcessStanding own =
            standingOf(GetCurrentProcess()).value_or(ProcessStanding{});
        return own;
    }
    void logWarning(const char* message) override { writeToLogfile(LOG_LEVEL_WARNING, message); }

    void installKeyHookLibrary() override { installDllKeyHook(); }
    void keyHookPresumedDead() override { watchdogDetectorStep(LOG_KEY_HOOK_FAILURE); }
    void refreshKeyboardAssignmentsView() override {
        keyboardAssignmentDisplay().refreshAssignmentsView();
    }
    std::optional<RawInputRecord> takePendingKeyboardInput() override {
        HWND window = static_cast<HWND>(rawInputKeyboardWnd.load());
        MSG message{};
        if (!PeekMessageA(&message, window, WM_INPUT, WM_INPUT, PM_REMOVE)) {
            return std::nullopt;
        }
        std::optional<RawInputRecord> record =
            readRawInputRecord(reinterpret_cast<HRAWINPUT>(message.lParam));
        if (record) {
            record->eventMs = millisOfMessageTime(message.time);
        }
        // The default procedure frees what the system keeps for the message.
        DefWindowProcA(message.hwnd, message.message, message.wParam, message.lParam);
        // An unreadable record counts as one without a device: it is discarded.
        return record ? record : RawInputRecord{};
    }

    std::string rawDeviceName(const RawInputRecord& record) override {
        return record.deviceDetailsRead ? record.deviceName : readRawInputDeviceName(record.device);
    }

    void showOverlayMessage(const std::string& text, uint32_t format, int32_t lineShift) override {
        keyboardAssignmentDisplay().showOverlayMessage(text, format, lineShift);
    }
    void startAssignedMessageRemover() override {
        assignedMessageTimer.start([] { keyboardAssignmentDisplay().blinkAssignedThenPrompt(); });
    }
    void closeOverlayAndRestoreConfigWindow() override {
        PostMessageA(static_cast<HWND>(assignKeyboardOverlayWindow.load()), WM_DESTROY_OWN_WINDOW,
                     0, 0);
        assignKeyboardOverlayWindow = nullptr;
        HWND gui = static_cast<HWND>(guiWnd.load());
        ShowWindow(gui, SW_RESTORE);
        SetForegroundWindow(gui);
        SetFocus(gui);
        SetActiveWindow(gui);
        checkForRawKeyInputDisableDuringGUI();  // the assignment has ended
    }
};

}  // namespace

KeyboardInputServices& systemKeyboardInputServices() {
    static SystemKeyboardInputServices services;
    return services;
}
