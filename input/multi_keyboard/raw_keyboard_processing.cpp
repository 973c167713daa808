// Keyboard raw input with several keyboards: registration, the typing-switch detection, the
// key decisions and the redirect of a key to its keyboard's window. Keyboard-input thread.
#include "input/multi_keyboard/raw_keyboard_processing.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

#include "input/focus_return/keyboard_focus_return_due.h"
#include "input/hooks/key_query.h"
#include "input/multi_keyboard/assignment_phase.h"
#include "input/multi_keyboard/held_keys.h"
#include "input/multi_keyboard/key_decisions.h"
#include "input/multi_keyboard/keyboard_focus_return.h"
#include "input/multi_keyboard/keyboard_input_services.h"
#include "input/multi_keyboard/keyboard_pairing.h"
#include "input/multi_keyboard/library_reach.h"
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

// The keys decided next see the mouse whose window a queued copy brings as the current one.
void makeMouseCurrent(int32_t mouse) {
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
            makeMouseCurrent(pairing);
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

// A redirected key's copy, waiting for its turn and for its window. A following key waits in
// its keyboard's order too: it goes out only once its application asked about it (and
// swallowed it there); until then it holds its keyboard's later keys back.
struct PendingCopy {
    int32_t keyboard = -1;
    RedirectedKey key;
    WindowHandle target = nullptr;
    bool follower = false;
    bool asked = false;
    int64_t decidedMs = 0;
    // The key's release, read before its copy went: it follows the copy into the copy's window,
    // or the copy's key would stay held there and in the system.
    bool release = false;
};

// Copies go out in the order their keys were typed, one focus change at a time: each copy brings
// its window forward when its turn comes. A key decided while an earlier copy waits for its
// window (its question is answered meanwhile) queues its copy behind that one. Keyboard-input
// thread only.
std::deque<PendingCopy> pendingCopies;
bool sendingCopies = false;

// The window of each keyboard's last copy and whether it was dropped: a key that follows the
// copy goes to the same window, or is dropped with it.
struct CopyFate {
    WindowHandle target = nullptr;
    bool dropped = false;
};
std::array<CopyFate, MAX_DEVICES> lastCopyOf;

// While the focus moves for a copy, the thread it had before: a key read meanwhile went there
// or to the new focus, so either one's question takes its decision. 0 while no change runs.
uint32_t focusBeforeChange = 0;

// The keyboard whose lock states the system shows, as the copies left them (-1: the current
// keyboard's). currentKeyboard moves to a keyboard as soon as its copy is queued, before that
// copy's lock presses went.
int32_t locksShownBy = -1;

int32_t keyboardShowingLocks() {
    const int32_t shown = locksShownBy;
    return shown >= 0 && shown < boundedCount(keyboardCount) ? shown : currentKeyboard.load();
}

// Keyboard k, whose copy is queued, is the current one for the keys decided next; the system
// still shows the lock states it showed.
void makeKeyboardCurrentWhileQueued(int32_t k) {
    locksShownBy = keyboardShowingLocks();
    currentKeyboard = k;
}

// Copies sent while their key is still held, and where they went: the key's release follows.
struct HeldCopy {
    int32_t keyboard = -1;
    uint16_t virtualKey = 0;
    WindowHandle target = nullptr;  // null: none is held
    int64_t sentMs = 0;
};
std::vector<HeldCopy> heldCopies;

// One entry per key of a keyboard: the latest copy's.
void noteHeldCopy(const PendingCopy& copy, int64_t now) {
    const HeldCopy held{copy.keyboard, copy.key.virtualKey, copy.target, now};
    const auto same =
        std::find_if(heldCopies.begin(), heldCopies.end(), [&held](const HeldCopy& h) {
            return h.keyboard == held.keyboard && h.virtualKey == held.virtualKey;
        });
    if (same != heldCopies.end()) {
        *same = held;
    } else {
        heldCopies.push_back(held);
    }
}

// Forgets the held copy of the key and tells where it went.
HeldCopy takeHeldCopy(int32_t keyboard, uint16_t vk) {
    const auto found =
        std::find_if(heldCopies.begin(), heldCopies.end(), [keyboard, vk](const HeldCopy& held) {
            return held.keyboard == keyboard && held.virtualKey == vk;
        });
    if (found == heldCopies.end()) {
        return HeldCopy{};
    }
    const HeldCopy held = *found;
    heldCopies.erase(found);
    return held;
}

// The lock presses and the key, with the lock states turned from keyboard `shown`'s to the
// copy's keyboard's. Then the copy's own question finds a pass decision for the thread it goes
// to, and the original's decision stays for the original's thread. True when the system now
// shows the copy's keyboard's lock states.
bool sendCopy(const PendingCopy& copy, int32_t shown, KeyboardInputServices& services) {
    if (shown < 0 || shown >= MAX_DEVICES ||
        refusesRedirectedKeys(services.foregroundClassName())) {
        return false;
    }
    if (copy.release) {
        takeHeldCopy(copy.keyboard, copy.key.virtualKey);
        services.sendKeys({releaseInput(copy.key)});
        return false;  // no lock presses go with it
    }
    const std::vector<KeyInput> inputs =
        redirectInputs(lockStatesOf(shown), lockStatesOf(copy.keyboard), copy.key);
    if (inputs.empty()) {
        return true;  // a lock key of a keyboard with the same states
    }
    if (!isLockKey(copy.key.virtualKey)) {
        const int64_t now = services.nowMs();
        noteHeldCopy(copy, now);
        KeyboardDecisionRecord pass{copy.key.virtualKey, 0, now, services.keyboardFocusThread()};
        pass.keyboard = copy.keyboard;
        queueKeyDecision(pass);
        noteCopyOnItsWay(copy.key.virtualKey, now);
    }
    services.sendKeys(inputs);
    return true;
}

// Brings the copy's window forward, unless it has the focus already, and waits for it. What
// waits in the queue is decided first: those keys went to the focus as it is now.
bool bringCopysWindow(const PendingCopy& copy, KeyboardInputServices& services) {
    decideQueuedKeys(services);
    if (copy.target == nullptr || services.keyboardFocusIn(copy.target)) {
        return true;
    }
    focusBeforeChange = services.keyboardFocusThread();
    services.bringToFrontSoon(copy.target);
    // A copy waits for its window from when its key was decided: copies queued behind a slow
    // one do not each wait anew. One whose turn came late still gets a change's usual time.
    const int64_t since =
        std::max(copy.decidedMs, services.nowMs() - REDIRECT_WAIT_LIMIT_MS + REDIRECT_TURN_WAIT_MS);
    const bool came = waitForRedirectWindow(copy.target, since, services);
    if (came) {
        decideQueuedKeys(services);  // read while the focus moved
    }
    focusBeforeChange = 0;
    return came;
}

bool sameKey(const PendingCopy& a, const PendingCopy& b) {
    return a.keyboard == b.keyboard && a.key.virtualKey == b.key.virtualKey;
}

// The copy at the head of the queue is dropped, its window did not come; it takes the queued
// copies of that window with it when their own second has passed too. A key typed since keeps
// its own wait, and a release goes with its key. Each dropped key is logged.
void dropHeadCopy(KeyboardInputServices& services) {
    const PendingCopy head = pendingCopies.front();
    pendingCopies.pop_front();
    lastCopyOf[head.keyboard].dropped = true;
    if (!head.release) {
        services.logWarning(redirectDroppedLine(head.key.virtualKey).c_str());
    }
    const WindowHandle target = head.target;
    const int64_t expired = services.nowMs() - REDIRECT_WAIT_LIMIT_MS;
    std::vector<PendingCopy> kept;
    std::deque<PendingCopy> left;
    for (const PendingCopy& copy : pendingCopies) {
        const bool keyKept = std::any_of(kept.begin(), kept.end(), [&copy](const PendingCopy& k) {
            return !k.release && sameKey(k, copy);
        });
        const bool ownTimeLeft = copy.release ? keyKept : copy.decidedMs > expired;
        if (copy.target != target || ownTimeLeft) {
            left.push_back(copy);
            kept.push_back(copy);
            continue;
        }
        lastCopyOf[copy.keyboard].dropped = true;
        if (!copy.release) {
            services.logWarning(redirectDroppedLine(copy.key.virtualKey).c_str());
        }
    }
    pendingCopies.swap(left);
}

void forgetReleaseOf(const PendingCopy& copy) {
    const auto release =
        std::find_if(pendingCopies.begin(), pendingCopies.end(),
                     [&copy](const PendingCopy& p) { return p.release && sameKey(p, copy); });
    if (release != pendingCopies.end()) {
        pendingCopies.erase(release);
    }
}

// A following key at the head of the queue waits for its application's question; false when
// that application did not ask within a swallow decision's life: the key stayed where it went.
bool followerAsked(KeyboardInputServices& services) {
    const int64_t decidedMs = pendingCopies.front().decidedMs;
    ElapsedTime elapsed(decidedMs);
    while (!pendingCopies.front().asked) {
        if (elapsed.advance(services.nowMs()) > SWALLOW_DECISION_LIFETIME_MS) {
            return false;
        }
        waitStep(services);
    }
    return true;
}

// Sends every queued copy once its window is in front; a copy whose window does not come is
// dropped (and logged), never sent to another window.
void sendPendingCopies(KeyboardInputServices& services) {
    sendingCopies = true;
    int32_t shown = keyboardShowingLocks();
    int32_t last = currentKeyboard;
    while (!pendingCopies.empty()) {
        if (pendingCopies.front().follower && !followerAsked(services)) {
            // The key stayed where it went, and so does its release.
            const PendingCopy stayed = pendingCopies.front();
            pendingCopies.pop_front();
            forgetReleaseOf(stayed);
            continue;
        }
        // The copy stays queued until it went: keys of its keyboard typed meanwhile follow it.
        const PendingCopy copy = pendingCopies.front();
        if (bringCopysWindow(copy, services)) {
            // The key's release may have come meanwhile: it then follows the copy.
            decideQueuedKeys(services);
            if (sendCopy(copy, shown, services)) {
                shown = copy.keyboard;
                locksShownBy = shown;
            }
            last = copy.keyboard;
            pendingCopies.pop_front();
        } else {
            dropHeadCopy(services);
        }
    }
    currentKeyboard = last;  // the keyboard of the last key re-sent, whether anything went
    sendingCopies = false;
    services.copiesSent();
}

// Restore Defaults, on another thread, asks to forget the queued copies; the keyboard-input
// thread, which alone uses them, does so at its next record.
std::atomic<bool> forgetQueuedCopies{false};

void forgetQueuedCopiesIfAsked() {
    if (!sendingCopies && forgetQueuedCopies.exchange(false)) {
        pendingCopies.clear();
        lastCopyOf.fill(CopyFate{});
        focusBeforeChange = 0;
        locksShownBy = -1;
        heldCopies.clear();
    }
}

void queueCopy(const PendingCopy& copy, KeyboardInputServices& services) {
    pendingCopies.push_back(copy);
    if (sendQueuedCopies(services)) {
        services.sleepMs(1);
    }
}

// The key's release follows its copy into the copy's window: when the copy still waits, behind
// it; when it went, and the release was typed before it or the focus has since left its window,
// the release brings that window back, or the window and the system would keep the key held.
// Message times are coarse: a release typed just after the copy may go twice, which holds
// nothing.
void queueReleaseOfCopy(int32_t k, const RawInputRecord& record, KeyboardInputServices& services) {
    PendingCopy release{k, redirectedKeyOf(record)};
    release.release = true;
    release.decidedMs = services.nowMs();
    if (isLockKey(release.key.virtualKey)) {
        return;
    }
    const auto last =
        std::find_if(pendingCopies.rbegin(), pendingCopies.rend(),
                     [&release](const PendingCopy& p) { return sameKey(p, release); });
    if (last != pendingCopies.rend()) {
        if (!last->release) {
            release.target = last->target;
            pendingCopies.push_back(release);
        }
        return;
    }
    const HeldCopy held = takeHeldCopy(k, release.key.virtualKey);
    const int64_t releasedMs = record.eventMs != 0 ? record.eventMs : release.decidedMs;
    if (held.target != nullptr &&
        (releasedMs <= held.sentMs || !services.keyboardFocusIn(held.target))) {
        release.target = held.target;
        queueCopy(release, services);
    }
}

void redirect(int32_t k, const RawInputRecord& record, const KeyboardDecisionRecord& decided,
              bool focusReturn, KeyboardInputServices& services) {
    if (returnFocusOnMouseChange && !dontReturnKeyboardFocusOnMouseMoveSameScreen) {
        currentFocusedMouse = currentMouse.load();
    }
    WindowHandle target = keyboardWindowToBring(k, focusReturn, services);
    if (target == nullptr) {
        // No window must come: the key belongs where the focus is now, whatever copies ahead
        // of it move.
        target = services.foregroundWindow();
    }
    // The application that had the key may be waiting for this answer.
    answerQuestionOfRedirectedKey(decided, services);
    lastCopyOf[k] = CopyFate{target, false};
    PendingCopy copy{k, redirectedKeyOf(record), target};
    copy.decidedMs = decided.timeMs;
    queueCopy(copy, services);
}

bool copyOfKeyboardQueued(int32_t k) {
    return std::any_of(pendingCopies.begin(), pendingCopies.end(),
                       [k](const PendingCopy& copy) { return copy.keyboard == k; });
}

// A key of a keyboard whose copy is still queued, or was sent to this thread and not yet asked
// about, may reach its application before that copy: it is swallowed there and follows the copy
// once its application asks. One that never asks keeps the key, so none arrives twice.
bool followsKeyboardsCopy(int32_t k, const RawInputRecord& record,
                          const KeyboardDecisionRecord& decided) {
    const RedirectedKey key = redirectedKeyOf(record);
    if (isLockKey(key.virtualKey) ||
        (!copyOfKeyboardQueued(k) && !keyboardDecisionWaits(k, decided))) {
        return false;
    }
    KeyboardDecisionRecord follower = decided;
    follower.decision = 1;
    follower.keyboard = k;
    follower.makeCode = key.makeCode;
    follower.extended = key.extended;
    queueKeyDecision(follower);
    PendingCopy place{k, key, lastCopyOf[k].target};
    place.follower = true;
    place.decidedMs = decided.timeMs;
    pendingCopies.push_back(place);
    // It brings its keyboard's window back behind whatever copies are queued before it.
    const int32_t pairing = pairedMouse(k);
    if (pairing >= 0 && lastCopyOf[k].target == foregroundWindows[pairing].load()) {
        makeMouseCurrent(pairing);
    }
    makeKeyboardCurrentWhileQueued(k);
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
    // while the focus moves for a copy, the one it had before.
    KeyboardDecisionRecord decided{vk, 0, now, services.keyboardFocusThread()};
    if (focusBeforeChange != decided.thread) {
        decided.otherThread = focusBeforeChange;
    }
    if (followsKeyboardsCopy(k, record, decided)) {
        lastKeyWasScreenSwitch = false;
        return true;
    }
    // Without the library no application swallows the key, nor does one the library's hook
    // cannot reach: a copy would type it twice. A start menu or shell flyout keeps the focus and
    // the key.
    const bool redirected = dllKeyHookInstalled && applicationCanAsk(decided.thread, services) &&
                            (keyboardNeedsSimulatedEvent(k) || focusReturn) &&
                            focusStep != KeyboardFocusReturnStep::ShellKeepsFocus;
    decided.decision = redirected ? 1 : 0;
    queueKeyDecision(decided);
    // While another keyboard still holds a key the key is swallowed and not re-sent.
    if (redirected && !anotherKeyboardHoldsAKey(k)) {
        redirect(k, record, decided, focusReturn, services);
        // Queued behind other copies, it is the current keyboard for the keys decided next; the
        // copies' loop leaves the keyboard of the last copy it sent.
        if (copyOfKeyboardQueued(k)) {
            makeKeyboardCurrentWhileQueued(k);
        }
    }
    lastKeyWasScreenSwitch = false;
    return redirected;
}

}  // namespace

void sendFollowingKey(const KeyboardDecisionRecord& record, KeyboardInputServices& services) {
    const auto place = std::find_if(
        pendingCopies.begin(), pendingCopies.end(), [&record](const PendingCopy& copy) {
            return copy.follower && !copy.asked && copy.keyboard == record.keyboard &&
                   copy.key.virtualKey == record.virtualKeyCode;
        });
    if (place == pendingCopies.end()) {
        return;  // dropped with its keyboard's copy, whose window did not come
    }
    place->asked = true;
    sendQueuedCopies(services);
}

bool copiesWaitToGo() {
    forgetQueuedCopiesIfAsked();
    return !sendingCopies && !pendingCopies.empty();
}

bool sendQueuedCopies(KeyboardInputServices& services) {
    // The copies before them are still going, or an application waits for its answer first.
    if (questionInHand() || !copiesWaitToGo()) {
        return false;
    }
    sendPendingCopies(services);
    return true;
}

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

void forgetKeyboardOfCopies(int32_t removed) {
    if (locksShownBy == removed) {
        locksShownBy = -1;
    } else if (locksShownBy > removed) {
        --locksShownBy;
    }
    heldCopies.erase(
        std::remove_if(heldCopies.begin(), heldCopies.end(),
                       [removed](const HeldCopy& held) { return held.keyboard == removed; }),
        heldCopies.end());
    for (HeldCopy& held : heldCopies) {
        if (held.keyboard > removed) {
            --held.keyboard;
        }
    }
}

void forgetCopiesOnTheirWay() {
    forgetQueuedCopies = true;
    std::lock_guard<std::mutex> lock(copiesOnTheirWayMutex);
    copiesOnTheirWay.clear();
    copiesComeBackWithoutADevice = false;
}
