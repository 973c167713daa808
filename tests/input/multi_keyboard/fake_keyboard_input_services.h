// A recording fake of the keyboard-input thread's services, and a fixture that gives the
// program-wide state its start values with multi keyboard and multi mouse on and two mice.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "input/hooks/key_hook_binding.h"
#include "input/hooks/key_query.h"
#include "input/multi_keyboard/assignment_phase.h"
#include "input/multi_keyboard/held_keys.h"
#include "input/multi_keyboard/keyboard_input_services.h"
#include "input/multi_keyboard/raw_keyboard_processing.h"
#include "state/globals.h"
#include "tests/input/raw_input/raw_input_player.h"
#include "tests/state/program_state.h"

// The keyboard-hook library, answering as told, with the refusals it logged.
class ScriptedKeyHookLibrary : public KeyHookLibrary {
  public:
    bool refuses = false;
    uint32_t refusalError = 183;  // ERROR_ALREADY_EXISTS: another program made the record first
    int attempts = 0;
    std::vector<uint32_t> loggedRefusals;
    std::vector<uint32_t> scheduledWaits;
    std::optional<uint32_t> reportedLayout = PROGRAM_KEY_HOOK_LAYOUT;

    std::optional<uint32_t> layout() override { return reportedLayout; }
    bool install(uint32_t& error) override {
        ++attempts;
        error = refuses ? refusalError : 0;
        return !refuses;
    }
    void logRefusal(uint32_t error) override { loggedRefusals.push_back(error); }
    void scheduleRetry(uint32_t waitMs) override { scheduledWaits.push_back(waitMs); }
};

class FakeKeyboardInputServices : public KeyboardInputServices {
  public:
    int64_t clock = 1'000'000;
    int64_t clockStepPerRead = 0;  // the pull loop's clock moves on each read
    int64_t clockReads = 0;
    int64_t jumpAtRead = -1;  // at this read the clock jumps by jumpBy (the system time is set)
    int64_t jumpBy = 0;
    LockStates systemLocks;
    bool stateReadable = true;
    std::vector<uint16_t> heldNow;
    WindowHandle front = nullptr;
    // A window brought forward comes in front only at this wait step (0: at once).
    int frontAfterServes = 0;
    WindowHandle comingFront = nullptr;
    // The window in front takes the keyboard focus only at this wait step (0: as it comes).
    int focusAfterServes = 0;
    std::wstring frontClass = L"Notepad";
    std::deque<RawInputRecord> pending;
    std::vector<std::vector<KeyInput>> sent;
    std::vector<std::string> calls;
    std::vector<std::string> warnings;
    int served = 0;
    std::function<void(int)> onServe;  // called with the number of wait steps so far
    ScriptedKeyHookLibrary library;
    KeyHookRefusal libraryRefusal;

    bool called(const std::string& call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    size_t count(const std::string& call) const {
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
    }

    int64_t nowMs() override {
        if (clockReads++ == jumpAtRead) {
            clock += jumpBy;
        }
        const int64_t now = clock;
        clock += clockStepPerRead;
        return now;
    }
    LockStates systemLockStates() override { return systemLocks; }
    bool keyboardStateReadable() override { return stateReadable; }
    bool keyHeldNow(uint16_t vk) override {
        return std::find(heldNow.begin(), heldNow.end(), vk) != heldNow.end();
    }
    void sleepMs(int32_t ms) override { calls.push_back("sleep " + std::to_string(ms)); }
    WindowHandle foregroundWindow() override { return front; }
    std::wstring foregroundClassName() override { return frontClass; }
    // Every window is on the monitor at (0, 0) unless placed elsewhere; one not in the list of
    // unreadable ones.
    std::map<WindowHandle, PointI> monitorOf;
    bool windowMonitorTopLeft(WindowHandle window, PointI& topLeft) override {
        const auto found = monitorOf.find(window);
        topLeft = found != monitorOf.end() ? found->second : PointI{0, 0};
        return true;
    }
    // Each window has a thread of its own, numbered like the window.
    static uint32_t threadOf(WindowHandle window) {
        return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window));
    }
    uint32_t keyboardFocusThread() override { return threadOf(front); }
    FocusFacts focusFacts() override {
        FocusFacts facts;
        facts.front = front;
        facts.focus = served >= focusAfterServes ? front : nullptr;
        return facts;
    }
    void bringToFrontSoon(WindowHandle window) override {
        calls.push_back("focus " + std::to_string(reinterpret_cast<uintptr_t>(window)));
        if (frontAfterServes > 0) {
            comingFront = window;
            return;
        }
        front = window;
    }
    void copiesSent() override {}
    bool otherFocusChangeWaits() override { return false; }
    // Each sent key comes back as raw input: without a device, as on Windows, or with this
    // keyboard's, as under Wine.
    const raw::Device* sentKeysComeBackFrom = nullptr;
    bool sentKeysComeBack = true;  // false: their raw input is late
    void sendKeys(const std::vector<KeyInput>& inputs) override {
        sent.push_back(inputs);
        if (!sentKeysComeBack) {
            return;
        }
        static const raw::Device injected = raw::device(0, "");
        const raw::Device& from =
            sentKeysComeBackFrom != nullptr ? *sentKeysComeBackFrom : injected;
        for (const KeyInput& input : inputs) {
            processRawKeyboardInput(
                raw::key(from, input.virtualKey, !input.keyUp, input.scanCode, input.extended));
        }
    }
    // Each wait step passes its time; a question scripted for a step is asked then.
    void serveQuestions(int32_t ms) override {
        clock += ms;
        ++served;
        if (comingFront != nullptr && served >= frontAfterServes) {
            front = comingFront;
            comingFront = nullptr;
        }
        if (onServe) {
            onServe(served);
        }
    }
    void answerQuestionNow(int32_t answer) override {
        calls.push_back("answerNow " + std::to_string(answer));
    }
    // The keyboard-input thread, and the threads of applications of the other bitness.
    static constexpr uint32_t KEYBOARD_INPUT_THREAD = 0x4B1;
    std::set<uint32_t> otherBitness;
    uint32_t answeringThread() override { return KEYBOARD_INPUT_THREAD; }
    bool threadOfOtherBitness(uint32_t thread) override { return otherBitness.count(thread) != 0; }
    // Threads whose process stands above this program's integrity level.
    std::set<uint32_t> aboveOwnIntegrity;
    std::optional<ProcessStanding> standingOfThread(uint32_t thread) override {
        return ProcessStanding{aboveOwnIntegrity.count(thread) != 0 ? 0x3000u : 0x2000u, false};
    }
    ProcessStanding ownStanding() override { return ProcessStanding{}; }
    void logWarning(const char* message) override { warnings.push_back(message); }
    void installKeyHookLibrary() override {
        calls.push_back("installLibrary");
        installDllKeyHookWith(library, libraryRefusal, clock);
    }
    void keyHookPresumedDead() override { calls.push_back("keyHookDead"); }
    void refreshKeyboardAssignmentsView() override { calls.push_back("refreshView"); }
    std::optional<RawInputRecord> takePendingKeyboardInput() override {
        if (pending.empty()) {
            return std::nullopt;
        }
        RawInputRecord record = pending.front();
        pending.pop_front();
        return record;
    }
    std::string rawDeviceName(const RawInputRecord& record) override {
        calls.push_back("readName");
        return record.deviceName;
    }
    void showOverlayMessage(const std::string& text, uint32_t format, int32_t lineShift) override {
        calls.push_back("overlay " + std::to_string(format) + " " + std::to_string(lineShift) +
                        " " + text);
    }
    void startAssignedMessageRemover() override { calls.push_back("remover"); }
    void closeOverlayAndRestoreConfigWindow() override { calls.push_back("closeOverlay"); }
};

// The library's question about a key from the thread of a window.
inline int askFrom(WindowHandle window, uint16_t vk, uint32_t keystrokeFlags = 0x00000001) {
    return answerKeyHookQuery(
        KeyHookQuestion{FakeKeyboardInputServices::threadOf(window), vk, keystrokeFlags});
}

// The fake that keyboardInputServices() answers in the host tests.
FakeKeyboardInputServices& installedFakeKeyboardServices();

// The program-wide state as the program starts it, with multi keyboard and multi mouse on, two
// mice (MOUSE-0, MOUSE-1) whose windows are 0xA0 and 0xA1, and the window 0xA0 in front.
class KeyboardStateTest : public ::testing::Test {
  protected:
    FakeKeyboardInputServices& services = installedFakeKeyboardServices();
    WindowHandle window0 = reinterpret_cast<WindowHandle>(0xA0);
    WindowHandle window1 = reinterpret_cast<WindowHandle>(0xA1);

    // Each keyboard registers with a key release, 100 ms after the one before (no mixed typing).
    void registerKeyboards(std::initializer_list<const raw::Device*> devices) {
        for (const raw::Device* device : devices) {
            services.clock += 100;
            keyRawInputEventsWithoutHook = 0;
            processRawKeyboardInput(raw::key(*device, 0x41, false));
        }
        services.clock += 100;
    }

    void SetUp() override {
        services = FakeKeyboardInputServices{};
        resetProgramState();
        forgetAllHeldKeys();  // an earlier test's keyboards may have left keys pressed
        mouseCount = 2;
        {
            std::lock_guard<std::mutex> lock(mouseNamesMutex);
            mouseNames[0] = "MOUSE-0";
            mouseNames[1] = "MOUSE-1";
        }
        foregroundWindows[0] = window0;
        foregroundWindows[1] = window1;
        services.front = window0;
        {
            std::lock_guard<std::mutex> lock(keyDecisionBufferMutex);
            keyDecisionBuffer.clear();
        }
    }
};
