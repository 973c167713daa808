// The key path's state with several keyboards; see key_path.h. Keyboard-input thread.
#include "input/multi_keyboard/key_path.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <iterator>
#include <vector>

#include "input/multi_keyboard/copies_on_their_way.h"
#include "input/multi_keyboard/key_decision_queue.h"
#include "input/multi_keyboard/key_decisions.h"
#include "input/multi_keyboard/pending_copies.h"
#include "input/multi_keyboard/window_readiness.h"
#include "state/device_slots.h"
#include "state/globals.h"
#include "state/log_messages.h"
#include "support/time_and_text.h"

namespace {

constexpr int32_t WAIT_STEP_MS = 1;

KeyRecordDecider recordDecider = nullptr;

// ---- the question in hand ----

// The question the pull loop is answering (key 0: none), and its answer once a decision gave it
// (-1 until then).
struct QuestionInHand {
    uint32_t thread = 0;
    uint16_t virtualKey = 0;
    int answer = -1;
};
QuestionInHand inHand;

// The pull loop's question for the time of one pull; a question answered while waiting nests its
// own.
class QuestionInPull {
  public:
    QuestionInPull(uint32_t thread, uint16_t vk) : outer_(inHand) {
        inHand = QuestionInHand{thread, vk, -1};
    }
    ~QuestionInPull() { inHand = outer_; }
    QuestionInPull(const QuestionInPull&) = delete;
    QuestionInPull& operator=(const QuestionInPull&) = delete;

  private:
    QuestionInHand outer_;
};

// Gives the question in hand its answer (at once with replyNow, for a question whose pull waits
// further up) and sends on a following key whose decision it took.
void answerInHand(const std::optional<KeyboardDecisionRecord>& decision, int answer, bool replyNow,
                  KeyboardInputServices& services) {
    inHand.answer = answer;
    if (replyNow) {
        services.answerQuestionNow(answer);
    }
    sendIfFollowing(decision, inHand.thread, services);
}

// Answers the question in hand from its decision in the queue; false when none waits there. A
// question answered while a pull read (the system lets sent messages in with it) may have read
// and decided the key that pull waits for.
bool answerFromQueue(bool replyNow, KeyboardInputServices& services) {
    const std::optional<KeyboardDecisionRecord> decision =
        takeDecision(inHand.thread, inHand.virtualKey, services.nowMs());
    if (!decision) {
        return false;
    }
    answerInHand(decision, decision->decision != 0 ? 1 : 0, replyNow, services);
    return true;
}

// Decides one keyboard record taken from the queue. When the decision answers the question in
// hand, the answer is kept for it. The asked key's own decision answers even when the focus had
// moved to another thread when it was decided.
void decideRecord(const RawInputRecord& record, bool replyNow, KeyboardInputServices& services) {
    // A record without a device (injected, a sent copy's too) is only told apart as such.
    const bool redirected = recordDecider(record);
    if (record.device == nullptr || inHand.virtualKey == 0 || inHand.answer >= 0) {
        return;
    }
    if (!answerFromQueue(replyNow, services) && record.keyboard.virtualKey == inHand.virtualKey) {
        answerInHand(takeNewestDecision(inHand.virtualKey), redirected ? 1 : 0, replyNow, services);
    }
}

// Inside the question of this very key from the thread the key was decided for, answers it now
// (swallow) and takes its decision: the application waits for the answer while the key's window
// comes forward.
void answerQuestionOfRedirectedKey(const KeyboardDecisionRecord& decided,
                                   KeyboardInputServices& services) {
    if (inHand.virtualKey != decided.virtualKeyCode || inHand.answer >= 0 ||
        !decisionMadeFor(decided, inHand.thread)) {
        return;
    }
    const uint16_t vk = decided.virtualKeyCode;
    takeDecision(inHand.thread, vk, services.nowMs());
    services.answerQuestionNow(1);
    inHand.answer = 1;
}

// ---- the waits ----

// Decides the keyboard records still queued; one that decides the key of the question in hand
// answers that question at once.
void decideQueuedKeys(KeyboardInputServices& services) {
    while (const std::optional<RawInputRecord> record = services.takePendingKeyboardInput()) {
        decideRecord(*record, true, services);
    }
}

// One step of a wait of the keyboard-input thread: the keyboard records that came are decided,
// the library's questions answered.
void waitStep(KeyboardInputServices& services) {
    // Keys typed meanwhile are read as they come: the low-level hook takes a long silence of
    // raw input for its loss.
    decideQueuedKeys(services);
    services.serveQuestions(WAIT_STEP_MS);
}

// Waits until `target` (when not null) is in front with the keyboard focus, answering the
// library's questions meanwhile, at most until REDIRECT_WAIT_LIMIT_MS after queuedMs. False when
// it did not come.
bool waitForRedirectWindow(WindowHandle target, int64_t queuedMs, KeyboardInputServices& services) {
    ElapsedTime elapsed(queuedMs);
    for (;;) {
        if (target == nullptr || services.keyboardFocusIn(target)) {
            return true;
        }
        if (elapsed.advance(services.nowMs()) > REDIRECT_WAIT_LIMIT_MS) {
            return false;
        }
        waitStep(services);
    }
}

// ---- the copies ----

// The key as the record gave it, to be sent again.
RedirectedKey redirectedKeyOf(const RawInputRecord& record) {
    return RedirectedKey{record.keyboard.virtualKey, record.keyboard.makeCode,
                         (record.keyboard.flags & RawKey::KEY_E0) != 0};
}

// The copies' loop is sending the queued copies.
bool sendingCopies = false;

// While the focus moves for a copy, the thread it had before: a key read meanwhile went there
// or to the new focus, so either one's question takes its decision. 0 while no change runs.
uint32_t focusBeforeChange = 0;
WindowHandle windowBeforeChange = nullptr;

// The thread the key path last found with the keyboard focus, the one it found before, and when
// it first found the focus there. Another part or another program may move the focus between two
// looks: a key typed before the first look at the new focus may have gone to the old one.
struct FocusSeen {
    uint32_t thread = 0;
    uint32_t before = 0;
    int64_t sinceMs = 0;
    // The top-level windows of those focuses.
    WindowHandle window = nullptr;
    WindowHandle beforeWindow = nullptr;
};
FocusSeen focusSeen;

uint32_t lookAtFocus(KeyboardInputServices& services) {
    const uint32_t thread = services.keyboardFocusThread();
    const WindowHandle window = focusTopLevel(services.focusFacts());
    if (thread != focusSeen.thread) {
        focusSeen = FocusSeen{thread, focusSeen.thread, services.nowMs(), window, focusSeen.window};
    }
    focusSeen.window = window;
    return thread;
}

// The top-level window of the focus that focusTheKeyMayHaveLeft names.
WindowHandle windowTheKeyMayHaveLeft() {
    return focusBeforeChange != 0 ? windowBeforeChange : focusSeen.beforeWindow;
}

// The thread a key typed at typedMs (0: not known, taken as typed now) may have gone to besides
// the focus it is decided with. Message times are coarse: a key stamped with the tick of the
// first look may have come before it.
uint32_t focusTheKeyMayHaveLeft(int64_t typedMs, uint32_t focus) {
    if (focusBeforeChange != 0) {
        return focusBeforeChange;
    }
    const bool typedBeforeTheLook = typedMs != 0 && typedMs <= focusSeen.sinceMs;
    return typedBeforeTheLook && focus == focusSeen.thread ? focusSeen.before : 0;
}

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

LockStates lockStatesOf(int32_t k) {
    return LockStates{kbCapsLockState[k], kbNumLockState[k], kbScrollLockState[k]};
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
        noteHeldCopy(HeldCopy{copy.keyboard, copy.key.virtualKey, copy.target, now});
        KeyboardDecisionRecord pass{copy.key.virtualKey, 0, now, lookAtFocus(services)};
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
    windowBeforeChange = focusTopLevel(services.focusFacts());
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

// The head copy's window did not come: it is dropped, with the copies it takes along, and each
// dropped key is logged.
void dropAndLogHeadCopy(KeyboardInputServices& services) {
    for (const uint16_t vk : dropHeadCopy(services.nowMs() - REDIRECT_WAIT_LIMIT_MS)) {
        services.logWarning(redirectDroppedLine(vk).c_str());
    }
}

// A following key at the head of the queue waits for its application's question; false when
// that application did not ask within a swallow decision's life: the key stayed where it went.
bool followerAsked(KeyboardInputServices& services) {
    const int64_t decidedMs = pendingCopies().front().decidedMs;
    ElapsedTime elapsed(decidedMs);
    while (!pendingCopies().front().asked) {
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
    while (!pendingCopies().empty()) {
        if (pendingCopies().front().follower && !followerAsked(services)) {
            // The key stayed where it went, and so does its release.
            const PendingCopy stayed = pendingCopies().front();
            pendingCopies().pop_front();
            forgetReleaseOf(stayed);
            continue;
        }
        // The copy stays queued until it went: keys of its keyboard typed meanwhile follow it.
        const PendingCopy copy = pendingCopies().front();
        if (bringCopysWindow(copy, services)) {
            // The key's release may have come meanwhile: it then follows the copy.
            decideQueuedKeys(services);
            if (sendCopy(copy, shown, services)) {
                shown = copy.keyboard;
                locksShownBy = shown;
            }
            last = copy.keyboard;
            pendingCopies().pop_front();
        } else {
            dropAndLogHeadCopy(services);
        }
    }
    currentKeyboard = last;  // the keyboard of the last key re-sent, whether anything went
    sendingCopies = false;
    services.copiesSent();
}

// Restore Defaults, on another thread, asks to forget the queued copies; the keyboard-input
// thread, which alone uses them, does so at its next record.
std::atomic<bool> forgetQueuedCopies{false};

// Copies are queued and no loop sends them: they were queued while a question was answered.
bool copiesWaitToGo() {
    forgetQueuedCopiesIfAsked();
    return !sendingCopies && !pendingCopies().empty();
}

// Sends them, in order, each once its window has come, unless a question of the library waits
// for its answer first; true when it sent them.
bool sendQueuedCopies(KeyboardInputServices& services) {
    // The copies before them are still going, or an application waits for its answer first.
    if (questionInHand() || !copiesWaitToGo()) {
        return false;
    }
    sendPendingCopies(services);
    return true;
}

void queueCopy(const PendingCopy& copy, KeyboardInputServices& services) {
    pendingCopies().push_back(copy);
    if (sendQueuedCopies(services)) {
        services.sleepMs(1);
    }
}

// The following key goes to `target` after all, and its release, queued behind it, with it.
void retargetFollower(PendingCopy& follower, WindowHandle target) {
    follower.target = target;
    std::deque<PendingCopy>& queue = pendingCopies();
    auto it = std::find_if(queue.begin(), queue.end(),
                           [&follower](const PendingCopy& copy) { return &copy == &follower; });
    const auto itsRelease = [&follower](const PendingCopy& copy) {
        return copy.release && copy.keyboard == follower.keyboard &&
               copy.key.virtualKey == follower.key.virtualKey;
    };
    it = it == queue.end() ? it : std::find_if(std::next(it), queue.end(), itsRelease);
    if (it != queue.end()) {
        it->target = target;
    }
}

// A following key's application asked about it and swallowed it: it goes out again in its
// keyboard's order, behind the keys typed before it.
void sendFollowingKey(const KeyboardDecisionRecord& record, uint32_t askedBy,
                      KeyboardInputServices& services) {
    PendingCopy* place = waitingFollower(record.keyboard, record.virtualKeyCode);
    if (place == nullptr) {
        return;  // dropped with its keyboard's copy, whose window did not come
    }
    place->asked = true;
    if (place->otherThread != 0 && askedBy == place->otherThread) {
        retargetFollower(*place, place->otherTarget);  // the key had gone there
    }
    sendQueuedCopies(services);
}

}  // namespace

void decideKeyRecordsWith(KeyRecordDecider decider) {
    recordDecider = decider;
}

bool questionInHand() {
    return inHand.virtualKey != 0;
}

PulledAnswer pullAnswer(uint32_t thread, uint16_t vk, int64_t startMs, int64_t limitMs,
                        KeyboardInputServices& services) {
    const QuestionInPull question(thread, vk);
    ElapsedTime elapsed(startMs);
    for (;;) {
        const std::optional<RawInputRecord> record = services.takePendingKeyboardInput();
        if (!record) {
            if (answerFromQueue(false, services)) {
                return PulledAnswer{inHand.answer, 0};
            }
            const int64_t waited = elapsed.advance(services.nowMs());
            if (waited > limitMs) {
                return PulledAnswer{std::nullopt, waited};
            }
            continue;
        }
        decideRecord(*record, false, services);
        if (inHand.answer >= 0) {
            return PulledAnswer{inHand.answer, 0};
        }
    }
}

void sendIfFollowing(const std::optional<KeyboardDecisionRecord>& decision, uint32_t askedBy,
                     KeyboardInputServices& services) {
    if (decision && followsACopy(*decision)) {
        // The application is told first: it must not wait while the keys before this one go,
        // since one of them may be its own next key.
        services.answerQuestionNow(1);
        sendFollowingKey(*decision, askedBy, services);
    }
}

void sendCopiesQueuedWhileAnswering(int answer, KeyboardInputServices& services) {
    // Its next key may be one of those that follow them.
    if (!questionInHand() && copiesWaitToGo()) {
        services.answerQuestionNow(answer);
        sendQueuedCopies(services);
    }
}

void forgetQueuedCopiesIfAsked() {
    if (!sendingCopies && forgetQueuedCopies.exchange(false)) {
        forgetPendingCopies();
        focusBeforeChange = 0;
        locksShownBy = -1;
        forgetHeldCopies();
        focusSeen = FocusSeen{};
    }
}

KeyboardDecisionRecord newKeyDecision(uint16_t vk, int64_t typedMs, int64_t now,
                                      KeyboardInputServices& services) {
    KeyboardDecisionRecord decided{vk, 0, now, lookAtFocus(services)};
    const uint32_t left = focusTheKeyMayHaveLeft(typedMs, decided.thread);
    if (left != decided.thread) {
        decided.otherThread = left;
    }
    return decided;
}

namespace {

// The key is swallowed where it went and goes again once its application asked: to its
// keyboard's window, or, for a keyboard that types where the focus is, to the window of the
// thread that asked.
void queueKeyForItsQuestion(int32_t k, const RedirectedKey& key,
                            const KeyboardDecisionRecord& decided, bool typesWhereTheFocusIs) {
    KeyboardDecisionRecord follower = decided;
    follower.decision = 1;
    follower.keyboard = k;
    follower.makeCode = key.makeCode;
    follower.extended = key.extended;
    queueKeyDecision(follower);
    PendingCopy place{k, key, lastCopyTarget(k)};
    if (typesWhereTheFocusIs) {
        place.target = focusSeen.window;
        place.otherThread = decided.otherThread;
        place.otherTarget = windowTheKeyMayHaveLeft();
    }
    place.follower = true;
    place.decidedMs = decided.timeMs;
    pendingCopies().push_back(place);
    makeKeyboardCurrentWhileQueued(k);
}

}  // namespace

bool queueFollowingKey(int32_t k, const RawInputRecord& record,
                       const KeyboardDecisionRecord& decided, bool typesWhereTheFocusIs) {
    const RedirectedKey key = redirectedKeyOf(record);
    if (isLockKey(key.virtualKey) ||
        (!copyOfKeyboardQueued(k) && !keyboardDecisionWaits(k, decided))) {
        return false;
    }
    queueKeyForItsQuestion(k, key, decided, typesWhereTheFocusIs);
    return true;
}

WindowHandle focusWindowOfLastDecision() {
    return focusSeen.window;
}

bool queueKeyWhereItWent(int32_t k, const RawInputRecord& record,
                         const KeyboardDecisionRecord& decided) {
    const RedirectedKey key = redirectedKeyOf(record);
    if (isLockKey(key.virtualKey)) {
        return false;
    }
    queueKeyForItsQuestion(k, key, decided, true);
    return true;
}

void queueRedirectedCopy(int32_t k, const RawInputRecord& record, WindowHandle target,
                         const KeyboardDecisionRecord& decided, KeyboardInputServices& services) {
    // The application that had the key may be waiting for this answer.
    answerQuestionOfRedirectedKey(decided, services);
    noteLastCopy(k, target);
    PendingCopy copy{k, redirectedKeyOf(record), target};
    copy.decidedMs = decided.timeMs;
    queueCopy(copy, services);
    // Queued behind other copies, it is the current keyboard for the keys decided next; the
    // copies' loop leaves the keyboard of the last copy it sent.
    if (copyOfKeyboardQueued(k)) {
        makeKeyboardCurrentWhileQueued(k);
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
    const PendingCopy* last = lastQueuedOfKey(release);
    if (last != nullptr) {
        if (!last->release) {
            release.target = last->target;
            pendingCopies().push_back(release);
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

void forgetKeyboardOfCopies(int32_t removed) {
    if (locksShownBy == removed) {
        locksShownBy = -1;
    } else if (locksShownBy > removed) {
        --locksShownBy;
    }
    forgetKeyboardOfHeldCopies(removed);
}

void forgetCopiesOnTheirWay() {
    forgetQueuedCopies = true;
    clearCopiesOnTheirWay();
}

std::string redirectDroppedLine(uint16_t virtualKey) {
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", virtualKey);
    return std::string(LOG_REDIRECT_DROPPED_PREFIX) + code + LOG_REDIRECT_DROPPED_SUFFIX;
}
