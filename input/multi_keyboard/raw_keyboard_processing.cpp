// Keyboard raw input with several keyboards: registration, the typing-switch detection, the
// key decisions and the redirect of a key to its keyboard's window. Keyboard-input thread.
#include "input/multi_keyboard/raw_keyboard_processing.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

#include "input/hooks/key_query.h"
#include "input/multi_keyboard/assignment_phase.h"
#include "input/multi_keyboard/held_keys.h"
#include "input/multi_keyboard/key_decisions.h"
#include "input/multi_keyboard/keyboard_input_services.h"
#include "input/multi_keyboard/keyboard_pairing.h"
#include "input/watchdogs/watchdogs.h"
#include "state/device_slots.h"
#include "state/globals.h"
#include "support/input_predicates.h"

namespace {

constexpr int32_t WINDOW_ASSIGNED = -2;
constexpr int64_t MIXED_TYPING_WINDOW_MS = 32;

// When the keyboard of lastKeyboardRawInput was last heard (ms of the services' clock).
std::atomic<int64_t> lastKeyboardRawInputOccurred{0};

int32_t indexOfKeyboard(DeviceHandle device) {
    const int32_t count = boundedCount(keyboardCount);
    for (int32_t k = 0; k < count; ++k) {
        if (keyboards[k] == device) {
            return k;
        }
    }
    return -1;
}

// A keyboard that came back under a new handle keeps its index.
int32_t indexOfReconnectedKeyboard(const RawInputRecord& record, const std::string& name) {
    const int32_t count = boundedCount(keyboardCount);
    std::lock_guard<std::mutex> lock(keyboardNamesMutex);
    for (int32_t k = 0; k < count; ++k) {
        if (keyboardNames[k] == name) {
            keyboards[k] = record.device;
            return k;
        }
    }
    return -1;
}

int32_t registerKeyboard(const RawInputRecord& record, const std::string& name) {
    KeyboardInputServices& services = keyboardInputServices();
    const int32_t n = keyboardCount;
    if (n >= MAX_DEVICES) {
        return -1;
    }
    keyboards[n] = record.device;
    {
        std::lock_guard<std::mutex> lock(keyboardNamesMutex);
        keyboardNames[n] = name;
    }
    keyboardAssignedToMouseSolid[n] = false;
    kbIsAnyKeyDown[n] = false;
    kbKeystrokeCount[n] = 0;
    keyboardAssignedToMouse[n] = WINDOW_ASSIGNED;
    keyboardAssignedToWindow[n] = nullptr;
    const LockStates locks = services.systemLockStates();
    kbCapsLockState[n] = locks.capsLock;
    kbNumLockState[n] = locks.numLock;
    kbScrollLockState[n] = locks.scrollLock;
    if (currentKeyboard == -1) {
        currentKeyboard = n;
    }
    keyboardCount = n + 1;
    pairNewKeyboard(n);
    if (viewKeyboardAssignmentsWindow != nullptr) {
        services.refreshKeyboardAssignmentsView();
    }
    return n;
}

// The keyboard-side watchdog; false when the event is to be dropped.
bool keyHookWatchdogAllows(KeyboardInputServices& services) {
    const WindowHandle front = services.foregroundWindow();
    if (!keyRawInputWatchdog(front != nullptr && front == guiWnd.load())) {
        return true;
    }
    services.keyHookPresumedDead();
    return false;
}

void detectTypingSwitch(int32_t k, int64_t now) {
    if (keyboardCount == 1) {
        lastKeyboardRawInput = k;
        lastKeyboardRawInputOccurred = now;
        return;
    }
    if (k != lastKeyboardRawInput) {
        if (now - MIXED_TYPING_WINDOW_MS <= lastKeyboardRawInputOccurred) {
            mixedKeyboardActions = true;
        }
        lastKeyboardSwitchOccurred = now;
    }
    lastKeyboardRawInputOccurred = now;
    lastKeyboardRawInput = k;
}

bool anotherKeyboardHoldsAKey(int32_t k) {
    const int32_t count = boundedCount(keyboardCount);
    for (int32_t other = 0; other < count; ++other) {
        if (other != k && kbIsAnyKeyDown[other]) {
            return true;
        }
    }
    return false;
}

LockStates lockStatesOf(int32_t k) {
    return LockStates{kbCapsLockState[k], kbNumLockState[k], kbScrollLockState[k]};
}

// Brings keyboard k's window forward when it must come; that window, or null when none must.
WindowHandle bringKeyboardWindowForward(int32_t k, KeyboardInputServices& services) {
    const int32_t pairing = keyboardAssignedToMouse[k];
    const WindowHandle own = keyboardAssignedToWindow[k];
    if (!multiMouseEnabled) {
        if (own != nullptr && own != services.foregroundWindow() && k != currentKeyboard) {
            services.bringToFrontSoon(own);
            return own;
        }
        return nullptr;
    }
    if (pairing >= 0 && pairing < MAX_DEVICES) {
        const int32_t cfm = currentFocusedMouse;
        const bool otherHasKeyboard = cfm >= 0 && cfm < MAX_DEVICES && mouseHasSomeKeyboard[cfm];
        if (((pairing != cfm && otherHasKeyboard) || currentMouseIsAmbiguous) &&
            !lastKeyWasScreenSwitch) {
            previousMouse = currentMouse.load();
            currentFocusedMouse = pairing;
            currentMouse = pairing;
            currentMouseChanged = true;
            const WindowHandle target = foregroundWindows[pairing];
            services.bringToFrontSoon(target);
            return target;
        }
        return nullptr;
    }
    if (pairing == WINDOW_ASSIGNED && own != nullptr && own != services.foregroundWindow()) {
        services.bringToFrontSoon(own);
        return own;
    }
    return nullptr;
}

// A sent copy comes back as raw input of its own: on Windows without a device, so it is never
// decided, but under Wine with the keyboard's device, as if typed again. The first key-down
// record of each copy's key is that copy's. Once a copy came back without a device, only such
// records are taken for copies, so no key typed on a keyboard is ever taken for one.
struct CopyOnItsWay {
    uint16_t virtualKey = 0;
    int64_t sentMs = 0;
};
std::mutex copiesOnTheirWayMutex;
std::deque<CopyOnItsWay> copiesOnTheirWay;
bool copiesComeBackWithoutADevice = false;

void noteCopyOnItsWay(uint16_t vk, int64_t now) {
    std::lock_guard<std::mutex> lock(copiesOnTheirWayMutex);
    copiesOnTheirWay.push_back(CopyOnItsWay{vk, now});
}

// True when the record is a copy's own, which it then no longer awaits.
bool takeRawInputOfACopy(const RawInputRecord& record, int64_t now) {
    if ((record.keyboard.flags & RawKey::KEY_BREAK) != 0) {
        return false;  // only the key-down is sent
    }
    std::lock_guard<std::mutex> lock(copiesOnTheirWayMutex);
    if (record.device != nullptr && copiesComeBackWithoutADevice) {
        return false;
    }
    while (!copiesOnTheirWay.empty() &&
           copiesOnTheirWay.front().sentMs < now - COPY_ECHO_LIFETIME_MS) {
        copiesOnTheirWay.pop_front();
    }
    const auto found = std::find_if(copiesOnTheirWay.begin(), copiesOnTheirWay.end(),
                                    [&record](const CopyOnItsWay& copy) {
                                        return copy.virtualKey == record.keyboard.virtualKey;
                                    });
    if (found == copiesOnTheirWay.end()) {
        return false;
    }
    copiesOnTheirWay.erase(found);
    copiesComeBackWithoutADevice = record.device == nullptr;
    return true;
}

// The key as the record gave it, to be sent again.
RedirectedKey redirectedKeyOf(const RawInputRecord& record) {
    return RedirectedKey{record.keyboard.virtualKey, record.keyboard.makeCode,
                         (record.keyboard.flags & RawKey::KEY_E0) != 0};
}

// A redirected key's copy, waiting for its turn and for its window.
struct PendingCopy {
    int32_t keyboard = -1;
    RedirectedKey key;
    WindowHandle target = nullptr;
    int64_t queuedMs = 0;
};

// Copies go out in the order their keys were typed. A key decided while an earlier copy waits for
// its window (its question is answered meanwhile) queues its copy behind that one. Keyboard-input
// thread only.
std::deque<PendingCopy> pendingCopies;
bool sendingCopies = false;

// The lock presses and the key, with the lock states turned from keyboard `shown`'s to the
// copy's keyboard's. Then the copy's own question finds a pass decision for the thread it goes
// to, and the original's decision stays for the original's thread.
void sendCopy(const PendingCopy& copy, int32_t shown, KeyboardInputServices& services) {
    if (shown < 0 || shown >= MAX_DEVICES ||
        refusesRedirectedKeys(services.foregroundClassName())) {
        return;
    }
    const std::vector<KeyInput> inputs =
        redirectInputs(lockStatesOf(shown), lockStatesOf(copy.keyboard), copy.key);
    if (inputs.empty()) {
        return;
    }
    if (!isLockKey(copy.key.virtualKey)) {
        const int64_t now = services.nowMs();
        KeyboardDecisionRecord pass{copy.key.virtualKey, 0, now, services.keyboardFocusThread()};
        pass.keyboard = copy.keyboard;
        queueKeyDecision(pass);
        noteCopyOnItsWay(copy.key.virtualKey, now);
    }
    services.sendKeys(inputs);
}

// Sends every queued copy once its window is in front; a copy whose window does not come is
// dropped (and logged), never sent to another window.
void sendPendingCopies(KeyboardInputServices& services) {
    sendingCopies = true;
    int32_t shown = currentKeyboard;
    while (!pendingCopies.empty()) {
        const PendingCopy copy = pendingCopies.front();
        if (waitForRedirectWindow(copy.target, copy.queuedMs, services)) {
            // Keys typed before the copy goes may already sit in an application's queue:
            // decided now, those of the copy's keyboard follow it.
            decideQueuedKeys(services);
            sendCopy(copy, shown, services);
            shown = copy.keyboard;
        }
        pendingCopies.pop_front();
    }
    currentKeyboard = shown;  // the system's lock states are the last copy's keyboard's
    sendingCopies = false;
}

void redirect(int32_t k, const RawInputRecord& record, uint32_t decidedFor,
              KeyboardInputServices& services) {
    if (returnFocusOnMouseChange && !dontReturnKeyboardFocusOnMouseMoveSameScreen) {
        currentFocusedMouse = currentMouse.load();
    }
    const WindowHandle target = bringKeyboardWindowForward(k, services);
    // The application that had the key may be waiting for this answer.
    answerQuestionOfRedirectedKey(decidedFor, record.keyboard.virtualKey, services);
    pendingCopies.push_back(PendingCopy{k, redirectedKeyOf(record), target, services.nowMs()});
    if (sendingCopies) {
        return;  // the copies before it are still waiting; it follows them
    }
    sendPendingCopies(services);
    services.sleepMs(1);
}

bool copyOfKeyboardQueued(int32_t k) {
    return std::any_of(pendingCopies.begin(), pendingCopies.end(),
                       [k](const PendingCopy& copy) { return copy.keyboard == k; });
}

// A key of a keyboard whose copy is still queued, or was sent to this thread and not yet asked
// about, may reach its application before that copy: it is swallowed there and follows the copy
// once its application asks. One that never asks keeps the key, so none arrives twice.
bool followsKeyboardsCopy(int32_t k, const RawInputRecord& record, int64_t now,
                          uint32_t decidedFor) {
    const RedirectedKey key = redirectedKeyOf(record);
    if (isLockKey(key.virtualKey) ||
        (!copyOfKeyboardQueued(k) && !keyboardDecisionWaits(k, decidedFor, now))) {
        return false;
    }
    KeyboardDecisionRecord follower{key.virtualKey, 1, now, decidedFor};
    follower.keyboard = k;
    follower.makeCode = key.makeCode;
    follower.extended = key.extended;
    queueKeyDecision(follower);
    return true;
}

// A key-down that is neither ignored nor part of mixed typing; true when it was redirected.
bool decideKeyDown(int32_t k, const RawInputRecord& record, int64_t now,
                   KeyboardInputServices& services) {
    const uint16_t vk = record.keyboard.virtualKey;
    kbIsAnyKeyDown[k] = true;
    if ((!multiMouseEnabled || keyboardAssignedToMouse[k] == WINDOW_ASSIGNED) &&
        switchWindowAssignedKeyboard) {
        const int32_t cm = currentMouse;
        if (cm >= 0 && cm < MAX_DEVICES) {
            keyboardAssignedToWindow[k] = foregroundWindows[cm].load();
        }
    }
    switchWindowAssignedKeyboard = false;
    // The decision belongs to the application the key went to: the one with the focus now.
    const uint32_t decidedFor = services.keyboardFocusThread();
    if (followsKeyboardsCopy(k, record, now, decidedFor)) {
        lastKeyWasScreenSwitch = false;
        return true;
    }
    const bool redirected = keyboardNeedsSimulatedEvent(k);
    queueKeyDecision(vk, redirected ? 1 : 0, now, decidedFor);
    // While another keyboard still holds a key the key is swallowed and not re-sent.
    if (redirected && !anotherKeyboardHoldsAKey(k)) {
        redirect(k, record, decidedFor, services);
        currentKeyboard = k;
    }
    lastKeyWasScreenSwitch = false;
    return redirected;
}

}  // namespace

void sendFollowingKey(const KeyboardDecisionRecord& record, KeyboardInputServices& services) {
    pendingCopies.push_back(PendingCopy{
        record.keyboard, RedirectedKey{record.virtualKeyCode, record.makeCode, record.extended},
        nullptr, services.nowMs()});
    if (!sendingCopies) {
        sendPendingCopies(services);
    }
}

bool processRawKeyboardInput(const RawInputRecord& record) {
    if (programPaused) {
        return false;
    }
    KeyboardInputServices& services = keyboardInputServices();
    // The low-level hook sees every key raw input sees, in every setup: keys without it mean
    // the system has removed the hook.
    const bool watchdogAllows = keyHookWatchdogAllows(services);
    if (takeRawInputOfACopy(record, services.nowMs()) || !multiKeyboardEnabled ||
        record.device == nullptr) {
        return false;
    }
    if (keyboardCount >= 2) {
        if (!dllKeyHookInstalled) {
            services.installKeyHookLibrary();  // sets dllKeyHookInstalled when it succeeds
        }
        if (!watchdogAllows) {
            return false;
        }
    }
    int32_t k = indexOfKeyboard(record.device);
    if (k < 0) {
        // Only an unknown handle costs the system call for its name. Names compare as C
        // strings: a name holds no NUL.
        const std::string name = services.rawDeviceName(record).c_str();
        k = indexOfReconnectedKeyboard(record, name);
        if (k < 0) {
            k = registerKeyboard(record, name);
        }
    }
    if (k < 0) {
        return false;  // a 65th keyboard is not registered
    }
    countProvisionalUse(k);
    const int64_t now = services.nowMs();
    detectTypingSwitch(k, now);

    const uint16_t vk = record.keyboard.virtualKey;
    const bool keyDown = (record.keyboard.flags & RawKey::KEY_BREAK) == 0;
    if (keyDown) {
        noteKeyDown(record.device, vk);
    } else {
        noteKeyUp(record.device, vk);
    }
    bool result = false;
    if (!ignoreThisKey(vk) && !mixedKeyboardActions) {
        if (keyDown) {
            result = decideKeyDown(k, record, now, services);
        }
        currentMouseIsAmbiguous = multiMouseEnabled ? keyboardAssignedToMouse[k] < 0 : true;
    }
    if (keyDown) {
        handleAssignmentKey(k, vk);
    }
    return result;
}

int64_t lastKeyboardRawInputTime() {
    return lastKeyboardRawInputOccurred.load();
}

void resetKeyboardRawInputTime() {
    lastKeyboardRawInputOccurred = 0;
}

void forgetCopiesOnTheirWay() {
    std::lock_guard<std::mutex> lock(copiesOnTheirWayMutex);
    copiesOnTheirWay.clear();
    copiesComeBackWithoutADevice = false;
}
