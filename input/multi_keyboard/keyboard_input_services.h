// What the keyboard-input thread's rules need from the system and from the other parts of the
// program: clock, lock states, the window in front, focus, key injection, the keyboard-hook
// library, the pending raw input and the keyboard-assignment overlay. The Win32 implementation
// lives in keyboard_input_services_win32.cpp; host tests install a recording fake.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "input/multi_keyboard/window_readiness.h"
#include "input/raw_input/raw_input_record.h"
#include "support/geometry.h"
#include "support/handles.h"
#include "support/key_input.h"

// Caps Lock, Num Lock and Scroll Lock, on or off.
struct LockStates {
    bool capsLock = false;
    bool numLock = false;
    bool scrollLock = false;
};

// What a process is to Windows' hooks: its integrity level (the RID of its mandatory label,
// 0x2000 medium, 0x3000 high) and whether it runs in an app container.
struct ProcessStanding {
    uint32_t integrity = 0x2000;
    bool appContainer = false;
};

class KeyboardInputServices {
  public:
    virtual ~KeyboardInputServices() = default;

    // ---- clock and system state ----
    virtual int64_t nowMs() = 0;
    virtual LockStates systemLockStates() = 0;
    // The keyboard state snapshot of the key-up check could be taken.
    virtual bool keyboardStateReadable() = 0;
    // The system holds the key down right now.
    virtual bool keyHeldNow(uint16_t virtualKey) = 0;
    virtual void sleepMs(int32_t ms) = 0;

    // ---- windows and focus ----
    virtual WindowHandle foregroundWindow() = 0;
    // Class name of the window in front; "NOT FOUND" when it cannot be read.
    virtual std::wstring foregroundClassName() = 0;
    // The left and top of the monitor nearest the window; false when they cannot be read.
    virtual bool windowMonitorTopLeft(WindowHandle window, PointI& topLeft) = 0;
    // The thread whose window has the keyboard focus, where a key typed now goes; 0 for none.
    // Read off the system's own record: it never waits for that thread.
    virtual uint32_t keyboardFocusThread() = 0;
    // Where the window in front and the keyboard focus are. Read off the system's own records:
    // never waits for any thread.
    virtual FocusFacts focusFacts() = 0;
    // A key sent now goes to the window (windowReadyForKeys).
    bool keyboardFocusIn(WindowHandle window) { return windowReadyForKeys(window, focusFacts()); }
    // Starts bringing the window to the front with the keyboard focus, on a thread of its own,
    // and returns at once: this thread's raw input and the library's questions keep coming.
    // keyboardFocusIn tells when the window has it.
    virtual void bringToFrontSoon(WindowHandle window) = 0;
    // The copies a window was brought forward for are out, or dropped: until then no focus
    // change another part asks for takes the window away.
    virtual void copiesSent() = 0;
    // A focus change another part asked for (another user's mouse or touch) waits until the
    // copies are out: its window then comes in front.
    virtual bool otherFocusChangeWaits() = 0;
    // All inputs in one uninterrupted batch.
    virtual void sendKeys(const std::vector<KeyInput>& inputs) = 0;

    // ---- the keyboard-hook library's questions ----
    // Handles the messages other threads send to this one (the library's questions) as they
    // come, for up to ms milliseconds.
    virtual void serveQuestions(int32_t ms) = 0;
    // Answers the question this thread is handling now, before its handler returns.
    virtual void answerQuestionNow(int32_t answer) = 0;
    // This thread's id: the keyboard-input thread installs the library's hook, so Windows runs
    // the hook here for an application of the other bitness, and its question names this thread.
    virtual uint32_t answeringThread() = 0;
    // The thread belongs to a process of the other bitness than this program's; false when that
    // cannot be read.
    virtual bool threadOfOtherBitness(uint32_t thread) = 0;
    // The integrity level and app container of the thread's process; nothing when it cannot be
    // read. Where the library's hook is loaded depends on it (library_reach.h).
    virtual std::optional<ProcessStanding> standingOfThread(uint32_t thread) = 0;
    virtual ProcessStanding ownStanding() = 0;
    virtual void logWarning(const char* message) = 0;

    // ---- other parts of the engine ----
    // An attempt to install the keyboard-hook library's hook (installDllKeyHook); it sets
    // dllKeyHookInstalled when the hook is in place.
    virtual void installKeyHookLibrary() = 0;
    // The watchdog's detector step: log and ask for a reset when one is due.
    virtual void keyHookPresumedDead() = 0;
    virtual void refreshKeyboardAssignmentsView() = 0;
    // The next keyboard WM_INPUT waiting for the keyboard listener window, taken off its queue.
    virtual std::optional<RawInputRecord> takePendingKeyboardInput() = 0;
    // The record's device name: the system's records leave it unread, since most keys come
    // from keyboards already known by their handle.
    virtual std::string rawDeviceName(const RawInputRecord& record) = 0;

    // ---- keyboard-assignment overlay ----
    virtual void showOverlayMessage(const std::string& text, uint32_t format,
                                    int32_t lineShift) = 0;
    // Starts the task that shows the result for keyboardAssignedMessageTimer ms.
    virtual void startAssignedMessageRemover() = 0;
    // Closes the overlay and brings the configuration window back, restored and active.
    virtual void closeOverlayAndRestoreConfigWindow() = 0;
};

// The program's services: the system's in the program, a fake in the host tests. Whoever
// provides them installs them before the first event (the program at the start of WinMain).
KeyboardInputServices& keyboardInputServices();
void installKeyboardInputServices(KeyboardInputServices& services);
