// Keyboard raw input with several keyboards: registration, the typing-switch detection, the
// key decisions and the redirect of a key to its keyboard's window. Keyboard-input thread.
#include "input/multi_keyboard/raw_keyboard_processing.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <string>

#include "input/focus_return/keyboard_focus_return_due.h"
#include "input/multi_keyboard/assignment_phase.h"
#include "input/multi_keyboard/copies_on_their_way.h"
#include "input/multi_keyboard/held_keys.h"
#include "input/multi_keyboard/key_decision_queue.h"
#include "input/multi_keyboard/key_decisions.h"
#include "input/multi_keyboard/key_path.h"
#include "input/multi_keyboard/keyboard_focus_return.h"
#include "input/multi_keyboard/keyboard_input_services.h"
#include "input/multi_keyboard/keyboard_pairing.h"
#include "input/multi_keyboard/library_reach.h"
#include "input/multi_keyboard/pending_copies.h"
#include "input/watchdogs/watchdogs.h"
#include "state/device_slots.h"
#include "state/globals.h"
#include "state/log_messages.h"
#include "support/input_predicates.h"
#include "support/time_and_text.h"

namespace {

constexpr int32_t WINDOW_ASSIGNED = -2;
constexpr int64_t MIXED_TYPING_WINDOW_MS = 32;

// When the keyboard of lastKeyboardRawInput was last heard (ms of the services' clock).
std::atomic<int64_t> lastKeyboardRawInputOccurred{0};

// The key path's waits decide the records that come meanwhile by these same rules.
[[maybe_unused]] const bool keyPathDecidesByTheseRules =
    (decideKeyRecordsWith(&processRawKeyboardInput), true);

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

// The keys decided next see the mouse whose window a queued copy brings as the current one,
// unless another user's mouse or touch waits to bring its window once the copies are out: that
// mouse stays the current one, and the next key of this keyboard brings its window back.
void makeMouseCurrent(int32_t mouse, KeyboardInputServices& services) {
    if (services.otherFocusChangeWaits()) {
        return;
    }
    previousMouse = currentMouse.load();
    currentFocusedMouse = mouse;
    currentMouse = mouse;
    currentMouseChanged = true;
}

// Keyboard k's window when it must come forward, or null when none must. The change itself waits
// for the copy's turn: one focus change at a time.
WindowHandle keyboardWindowToBring(int32_t k, bool focusReturn, KeyboardInputServices& services) {
    const WindowHandle own = keyboardAssignedToWindow[k];
    if (!multiMouseEnabled) {
        if (own != nullptr && own != services.foregroundWindow() && k != currentKeyboard) {
            return own;
        }
        return nullptr;
    }
    const int32_t pairing = pairedMouse(k);
    if (pairing >= 0) {
        const int32_t cfm = currentFocusedMouse;
        const bool otherHasKeyboard = cfm >= 0 && cfm < MAX_DEVICES && mouseHasSomeKeyboard[cfm];
        if (((pairing != cfm && otherHasKeyboard) || currentMouseIsAmbiguous || focusReturn) &&
            !lastKeyWasScreenSwitch) {
            makeMouseCurrent(pairing, services);
            return foregroundWindows[pairing];
        }
        return nullptr;
    }
    if (keyboardAssignedToMouse[k] == WINDOW_ASSIGNED && own != nullptr &&
        own != services.foregroundWindow()) {
        return own;
    }
    return nullptr;
}

// A keyboard paired with no mouse and assigned no window types where the focus is.
bool typesWhereTheFocusIs(int32_t k) {
    if (multiMouseEnabled && keyboardAssignedToMouse[k] >= 0) {
        return false;
    }
    const bool ownWindow = (!multiMouseEnabled || keyboardAssignedToMouse[k] == WINDOW_ASSIGNED) &&
                           keyboardAssignedToWindow[k] != nullptr;
    return !ownWindow;
}

// The window the redirected key's copy goes to; null when the key is to stay where it went: no
// window must come, and it was read after the focus moved, so it may have gone to either thread.
WindowHandle copyTarget(int32_t k, const KeyboardDecisionRecord& decided, bool focusReturn,
                        KeyboardInputServices& services) {
    if (returnFocusOnMouseChange && !dontReturnKeyboardFocusOnMouseMoveSameScreen) {
        currentFocusedMouse = currentMouse.load();
    }
    const WindowHandle bring = keyboardWindowToBring(k, focusReturn, services);
    if (bring != nullptr) {
        return bring;
    }
    // No window must come: the key belongs where the focus was when it was typed, whatever
    // copies ahead of it move.
    return decided.otherThread == 0 ? focusWindowOfLastDecision() : nullptr;
}

// A key of a keyboard whose copy has not yet been asked about follows it; it brings its
// keyboard's window back behind whatever copies are queued before it.
bool followsKeyboardsCopy(int32_t k, const RawInputRecord& record,
                          const KeyboardDecisionRecord& decided, KeyboardInputServices& services) {
    if (!queueFollowingKey(k, record, decided, typesWhereTheFocusIs(k))) {
        return false;
    }
    const int32_t pairing = pairedMouse(k);
    if (pairing >= 0 && lastCopyTarget(k) == foregroundWindows[pairing].load()) {
        makeMouseCurrent(pairing, services);
    }
    return true;
}

// A key-down that is neither ignored nor part of mixed typing; true when it was redirected.
bool decideKeyDown(int32_t k, const RawInputRecord& record, int64_t now,
                   const std::optional<KeyboardFocusReturnDue>& focusReturnDue,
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
    // A focus return the low-level hook left to the key's own keyboard.
    const KeyboardFocusReturnStep focusStep =
        focusReturnDue ? applyKeyboardFocusReturn(k, *focusReturnDue, services)
                       : KeyboardFocusReturnStep::None;
    const bool focusReturn = focusStep == KeyboardFocusReturnStep::BringWindow;
    // The decision belongs to the application the key went to: the one with the focus now, or,
    // while the focus moves or when the key was typed before it was last found moved, the one it
    // had before too.
    KeyboardDecisionRecord decided = newKeyDecision(vk, record.eventMs, now, services);
    if (followsKeyboardsCopy(k, record, decided, services)) {
        lastKeyWasScreenSwitch = false;
        return true;
    }
    // Without the library no application swallows the key, nor does one the library's hook
    // cannot reach: a copy would type it twice. A start menu or shell flyout keeps the focus and
    // the key.
    bool redirected = dllKeyHookInstalled && applicationCanAsk(decided.thread, services) &&
                      (keyboardNeedsSimulatedEvent(k) || focusReturn) &&
                      focusStep != KeyboardFocusReturnStep::ShellKeepsFocus;
    // While another keyboard still holds a key the key is swallowed and not re-sent.
    WindowHandle target = nullptr;
    if (redirected && !anotherKeyboardHoldsAKey(k)) {
        target = copyTarget(k, decided, focusReturn, services);
        if (target == nullptr && queueKeyWhereItWent(k, record, decided)) {
            lastKeyWasScreenSwitch = false;
            return true;
        }
        redirected = target != nullptr;  // a lock key stays where it went
    }
    decided.decision = redirected ? 1 : 0;
    queueKeyDecision(decided);
    if (target != nullptr) {
        queueRedirectedCopy(k, record, target, decided, services);
    }
    lastKeyWasScreenSwitch = false;
    return redirected;
}

}  // namespace

bool processRawKeyboardInput(const RawInputRecord& record) {
    forgetQueuedCopiesIfAsked();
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
    // Raw input read late comes in a burst: keys typed apart are told apart by when they were
    // typed.
    detectTypingSwitch(k, record.eventMs != 0 ? record.eventMs : now);

    const uint16_t vk = record.keyboard.virtualKey;
    const bool keyDown = (record.keyboard.flags & RawKey::KEY_BREAK) == 0;
    if (keyDown) {
        noteKeyDown(record.device, vk);
    } else {
        noteKeyUp(record.device, vk);
        queueReleaseOfCopy(k, record, services);
        // Its release came before whatever is read next: raw input read late, behind the
        // key-up check, must not count the keyboard as still typing when another one types.
        if (!keyboardHoldsAKey(record.device, [](uint16_t) { return true; })) {
            kbIsAnyKeyDown[k] = false;
        }
    }
    // The focus return noted for this key is its own, whether the key is decided or not.
    const std::optional<KeyboardFocusReturnDue> focusReturnDue =
        keyDown ? takeKeyboardFocusReturnDue(vk, now) : std::nullopt;
    bool result = false;
    if (!ignoreThisKey(vk) && !mixedKeyboardActions) {
        if (keyDown) {
            result = decideKeyDown(k, record, now, focusReturnDue, services);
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
