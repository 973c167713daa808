// The desktop model's system: windows, queues, focus changes and the scheduler that plays the
// other threads' events in a seeded order.
#include "input/multi_keyboard/key_decision_queue.h"
#include "input/multi_keyboard/key_path.h"
#include "tests/input/multi_keyboard/desktop_model.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>

#include "input/focus_return/focus_rules.h"
#include "input/hooks/key_hook_logic.h"
#include "input/hooks/key_query.h"
#include "input/hooks/question_admission.h"
#include "input/multi_keyboard/keyboard_pairing.h"
#include "input/multi_keyboard/raw_keyboard_processing.h"
#include "state/globals.h"
#include "support/input_predicates.h"
#include "tests/input/multi_keyboard/stepped_thread.h"

namespace desk {

namespace {

// Nested message handling deeper than this lets no further question in.
constexpr int QUESTION_DEPTH = 3;
// A process flooding questions sends them from this many threads more, each waiting for its
// answer inside the one before.
constexpr int FOREIGN_DEPTH = QUESTION_DEPTH + 3;
// The thread of the process that sends questions itself.
constexpr uint32_t FOREIGN_THREAD = 0x1F0;
// The key it asks about when it floods: a key nobody types.
constexpr uint16_t UNTYPED_KEY = 'Q';
// The key another program sends, and what it marks its keys with.
constexpr uint16_t SENT_KEY = 'Z';
constexpr uint64_t OTHER_PROGRAMS_MARKER = 0x777;
// Each wait step of the keyboard-input thread lets another thread act with this chance (1 in).
constexpr uint32_t EVENT_CHANCE = 4;
// Keys typed in turn are more than 32 ms apart: not mixed typing.
constexpr int64_t TYPING_GAP_MS = 40;
constexpr int64_t TYPING_GAP_SPREAD_MS = 60;
constexpr int STEP_LIMIT = 20000;
// The library waits this long for an answer; past it the key passes.
constexpr int64_t QUESTION_TIME_LIMIT_MS = 200;
// While it waits, the keyboard-input thread reads the keyboard records that came at least this
// often: the low-level hook counts the keys it sees while raw input stays silent.
constexpr int64_t RAW_INPUT_READ_LIMIT_MS = 250;
constexpr uint32_t KEY_RELEASE = 0x80000000;

bool isModelLockKey(uint16_t vk) {
    return vk == VK_CAPS_LOCK || vk == VK_NUM_LOCK || vk == VK_SCROLL_LOCK;
}

void toggleLock(LockStates& locks, uint16_t vk) {
    if (vk == VK_CAPS_LOCK) {
        locks.capsLock = !locks.capsLock;
    } else if (vk == VK_NUM_LOCK) {
        locks.numLock = !locks.numLock;
    } else if (vk == VK_SCROLL_LOCK) {
        locks.scrollLock = !locks.scrollLock;
    }
}

std::string locksText(const LockStates& locks) {
    return std::string(locks.capsLock ? "Caps" : "caps") + (locks.numLock ? " Num" : " num") +
           (locks.scrollLock ? " Scroll" : " scroll");
}

}  // namespace

std::string keyName(uint16_t virtualKey) {
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9')) {
        return std::string(1, static_cast<char>(virtualKey));
    }
    char text[16];
    std::snprintf(text, sizeof text, "VK 0x%02X", virtualKey);
    return text;
}

DesktopModel::DesktopModel(uint32_t seed, System system) : random_(seed), system_(system) {
    clock = 1'000'000;
}

WindowHandle DesktopModel::topLevel(const std::string& name, uint32_t thread, uint32_t process) {
    const auto handle =
        reinterpret_cast<WindowHandle>(static_cast<uintptr_t>(0x1000 + windows_.size()));
    ModelWindow window;
    window.name = name;
    window.thread = thread;
    window.process = process;
    windows_[handle] = window;
    threads_[thread];
    return handle;
}

WindowHandle DesktopModel::child(const std::string& name, WindowHandle parent, uint32_t thread,
                                 uint32_t process) {
    const WindowHandle handle = topLevel(name, thread, process);
    windows_[handle].parent = parent;
    windows_[parent].focusChild = handle;
    return handle;
}

WindowHandle DesktopModel::dialog(const std::string& name, WindowHandle owner) {
    const WindowHandle handle = topLevel(name, windows_[owner].thread, windows_[owner].process);
    windows_[handle].owner = owner;
    return handle;
}

void DesktopModel::bringToFrontNow(WindowHandle window) {
    front = activationChoice(window);
    focus_ = windows_[front].focusChild != nullptr ? windows_[front].focusChild : front;
}

void DesktopModel::closeWindowAt(WindowHandle window, int atStep) {
    closeAt_[window] = atStep;
}

std::string DesktopModel::nameOf(WindowHandle window) const {
    const auto found = windows_.find(window);
    return found == windows_.end() ? "(none)" : found->second.name;
}

WindowHandle DesktopModel::rootOf(WindowHandle window) const {
    for (;;) {
        const auto found = windows_.find(window);
        if (found == windows_.end()) {
            return window;
        }
        if (found->second.parent != nullptr) {
            window = found->second.parent;
        } else if (found->second.owner != nullptr) {
            window = found->second.owner;
        } else {
            return window;
        }
    }
}

void DesktopModel::type(const raw::Device& keyboard, uint16_t vk, WindowHandle belongsTo,
                        Stroke stroke) {
    typed.push_back(TypedKey{&keyboard, vk, belongsTo, -1, stroke});
}

uint32_t DesktopModel::threadOfWindow(WindowHandle window) const {
    const auto found = windows_.find(window);
    return found == windows_.end() ? 0 : found->second.thread;
}

bool DesktopModel::hung(uint32_t thread) const {
    const auto found = threads_.find(thread);
    return found != threads_.end() && clock < found->second.hungUntilMs;
}

// Activating an owner whose dialog is open activates the dialog.
WindowHandle DesktopModel::activationChoice(WindowHandle window) const {
    for (const auto& [handle, candidate] : windows_) {
        if (candidate.owner == window && candidate.alive) {
            return handle;
        }
    }
    return window;
}

uint32_t DesktopModel::keyboardFocusThread() {
    const WindowHandle window = focus_ != nullptr ? focus_ : front;
    return window != nullptr ? threadOfWindow(window) : 0;
}

// What the system records: the window in front with its owners, the focus with its parents.
FocusFacts DesktopModel::focusFacts() {
    FocusFacts facts;
    facts.front = front;
    facts.focus = focus_;
    for (WindowHandle owner = front != nullptr ? windows_[front].owner : nullptr; owner != nullptr;
         owner = windows_[owner].owner) {
        facts.frontOwners.push_back(owner);
    }
    for (WindowHandle parent = focus_ != nullptr ? windows_[focus_].parent : nullptr;
         parent != nullptr; parent = windows_[parent].parent) {
        facts.focusParents.push_back(parent);
    }
    facts.changeRunning = runner_.running();
    return facts;
}

// A key posted now goes to the thread whose window has the focus; a key-up too, wherever its
// key-down went.
void DesktopModel::post(uint16_t vk, bool keyUp, bool sent) {
    const WindowHandle window = focus_ != nullptr ? focus_ : front;
    if (window == nullptr || !windows_[window].alive) {
        return;
    }
    const uint32_t thread = threadOfWindow(window);
    QueuedKey key{vk, keyUp, window, clock};
    key.sent = sent;
    for (const auto& [from, to] : attachments_) {
        if (sent && to == thread) {
            key.attachedBy = from;
        }
    }
    queues_[thread].push_back(key);
}

void DesktopModel::systemTakes(uint16_t vk, bool keyUp) {
    if (keyUp) {
        systemHeld_.erase(vk);
        return;
    }
    if (isModelLockKey(vk)) {
        toggleLock(systemLocks, vk);
    }
    systemHeld_.insert(vk);
}

LockStates& DesktopModel::locksOf(const raw::Device* keyboard) {
    return keyboardLocks[keyboard];
}

// The copy's keyboard is the one that typed that key last.
void DesktopModel::checkLocksAfterCopy(uint16_t vk) {
    const raw::Device* keyboard = nullptr;
    for (const TypedKey& key : typed) {
        if (key.typedMs >= 0 && key.virtualKey == vk && key.stroke != Stroke::Up) {
            keyboard = key.keyboard;
        }
    }
    if (keyboard == nullptr) {
        return;
    }
    const LockStates wanted = locksOf(keyboard);
    if (wanted.capsLock != systemLocks.capsLock || wanted.numLock != systemLocks.numLock ||
        wanted.scrollLock != systemLocks.scrollLock) {
        violations.push_back("the copy of " + keyName(vk) + " went with the lock states " +
                             locksText(systemLocks) + ", not " + keyboard->name + "'s " +
                             locksText(wanted));
    }
}

void DesktopModel::sendKeys(const std::vector<KeyInput>& inputs) {
    sent.push_back(inputs);
    for (const KeyInput& input : inputs) {
        note("sent " + keyName(input.virtualKey) + (input.keyUp ? " up" : " down"));
        systemTakes(input.virtualKey, input.keyUp);
        if (input.extraInfo == INJECTED_INPUT_MARKER) {
            continue;  // lock presses: they move no key
        }
        if (throughLowLevelHook) {
            KeyHookEvent event;
            event.virtualKey = input.virtualKey;
            event.flags = HOOK_FLAG_INJECTED;
            event.extraInfo = input.extraInfo;
            handleKeyHookEvent(true, input.keyUp ? HOOK_KEYUP : HOOK_KEYDOWN, event, hookServices);
        }
        post(input.virtualKey, input.keyUp, true);
        if (input.keyUp) {
            continue;
        }
        if (input.extraInfo == 0) {
            checkLocksAfterCopy(input.virtualKey);
        }
        static const raw::Device injected = raw::device(0, "");
        const raw::Device& from = system_ == System::Wine ? *typed.front().keyboard : injected;
        RawInputRecord record =
            raw::key(from, input.virtualKey, true, input.scanCode, input.extended);
        record.eventMs = clock;
        pending.push_back(record);
    }
}

void DesktopModel::typeNext() {
    TypedKey& key = typed[nextTyped_++];
    if (key.belongsTo == nullptr) {
        // A keyboard paired with no mouse types where the focus is.
        const WindowHandle focus = focus_ != nullptr ? focus_ : front;
        key.belongsTo = rootOf(focus);
    }
    const bool makesRawInput = nextTyped_ > keysWithoutRawInput;
    rawKeyInputListenerTempDisabled = !makesRawInput;
    key.typedMs = clock;
    // The last key's release was checked 10 ms after it, long before this key.
    checkIsAnyKeyDown(false);
    const auto stroke = [this, &key, makesRawInput](bool keyUp) {
        note(key.keyboard->name + " types " + keyName(key.virtualKey) + (keyUp ? " up" : " down"));
        bool swallowedByHook = false;
        if (throughLowLevelHook) {
            KeyHookEvent event;
            event.virtualKey = key.virtualKey;
            swallowedByHook = handleKeyHookEvent(true, keyUp ? HOOK_KEYUP : HOOK_KEYDOWN, event,
                                                 hookServices) == KeyVerdict::Swallow;
        }
        if (!swallowedByHook) {
            systemTakes(key.virtualKey, keyUp);
            post(key.virtualKey, keyUp, false);
        }
        if (!keyUp && isModelLockKey(key.virtualKey)) {
            toggleLock(locksOf(key.keyboard), key.virtualKey);
        }
        RawInputRecord record = raw::key(*key.keyboard, key.virtualKey, !keyUp);
        record.eventMs = clock;
        if ((!swallowedByHook || system_ == System::Wine) && makesRawInput) {
            pending.push_back(record);
        }
    };
    if (key.stroke != Stroke::Up) {
        stroke(false);
    }
    if (key.stroke != Stroke::Down) {
        stroke(true);
    }
    planNextKey();
}

// The user types the next key a gap after this one, whatever the other threads do meanwhile.
void DesktopModel::planNextKey() {
    if (nextTyped_ < typed.size()) {
        nextTypingMs_ = clock + typed[nextTyped_].pauseBeforeMs + TYPING_GAP_MS +
                        static_cast<int64_t>(random_() % TYPING_GAP_SPREAD_MS);
    }
}

bool DesktopModel::keyDue() const {
    return nextTyped_ < typed.size() && clock >= nextTypingMs_;
}

bool DesktopModel::appCanTake(uint32_t thread) const {
    const auto queue = queues_.find(thread);
    if (queue == queues_.end() || queue->second.empty() || hung(thread) ||
        asking_.count(thread) != 0) {
        return false;
    }
    const ModelThread& facts = threads_.at(thread);
    return facts.asks != Asks::Late || clock - queue->second.front().postedMs >= LATE_QUESTION_MS;
}

void DesktopModel::finishQuestion(uint32_t thread, int answer, bool asked) {
    std::vector<QueuedKey>& queue = queues_[thread];
    const QueuedKey key = queue.front();
    queue.erase(queue.begin());
    asking_.erase(thread);
    const std::string stroke = keyName(key.virtualKey) + (key.keyUp ? " up" : " down");
    if (answer != 0 || !windows_[key.window].alive) {
        note(nameOf(key.window) + " swallows " + stroke);
        return;
    }
    note(nameOf(key.window) + " takes " + stroke);
    deliveries.push_back(
        Delivery{key.virtualKey, key.keyUp, key.window, clock, !asked && !key.sent});
}

void DesktopModel::checkQuestionTime(const Question& question) {
    if (clock - question.askedMs > QUESTION_TIME_LIMIT_MS) {
        violations.push_back("thread " + std::to_string(question.thread) + " waited " +
                             std::to_string(clock - question.askedMs) + " ms for its answer");
    }
}

void DesktopModel::appTakes(uint32_t thread) {
    const ModelThread& facts = threads_[thread];
    // Without the library's hook no application asks.
    if (facts.asks == Asks::Never || !dllKeyHookInstalled) {
        finishQuestion(thread, 0, false);
        return;
    }
    const uint16_t vk = queues_[thread].front().virtualKey;
    asking_.insert(thread);
    questions_.push_back(Question{thread, false, clock});
    constexpr uint32_t REPEAT_COUNT_ONE = 0x00000001;
    const uint32_t flags = REPEAT_COUNT_ONE | (queues_[thread].front().keyUp ? KEY_RELEASE : 0);
    // An older library words its question as wParam = key, lParam = the hook's flags.
    const KeyHookQuestion question =
        facts.oldLibrary
            ? readKeyHookQuestion(vk, flags)
            : KeyHookQuestion{facts.otherBitness ? answeringThread() : thread, vk, flags};
    ++depth_;
    const int answer = ask(question);
    --depth_;
    const Question asked = questions_.back();
    questions_.pop_back();
    if (!asked.replied) {
        checkQuestionTime(asked);
        finishQuestion(thread, answer);
    }
}

bool DesktopModel::threadOfOtherBitness(uint32_t thread) {
    return threads_[thread].otherBitness;
}

// An application that never asks runs at a higher integrity level than the program.
std::optional<ProcessStanding> DesktopModel::standingOfThread(uint32_t thread) {
    constexpr uint32_t HIGH_INTEGRITY = 0x3000;
    ProcessStanding standing;
    if (threads_[thread].asks == Asks::Never) {
        standing.integrity = HIGH_INTEGRITY;
    }
    return standing;
}

void DesktopModel::answerQuestionNow(int32_t answer) {
    if (questions_.empty() || questions_.back().replied) {
        return;
    }
    questions_.back().replied = true;
    if (!questions_.back().foreign) {
        checkQuestionTime(questions_.back());
        finishQuestion(questions_.back().thread, answer);
    }
}

void DesktopModel::foreignAsks() {
    --foreign.count;
    uint16_t vk = UNTYPED_KEY;
    uint32_t named = FOREIGN_THREAD;
    if (foreign.namesFocusThread) {
        named = keyboardFocusThread();
        for (size_t i = nextTyped_; i > 0; --i) {
            if (typed[i - 1].stroke != Stroke::Up) {
                vk = typed[i - 1].virtualKey;
                break;
            }
        }
    }
    note("another process asks about " + keyName(vk) + " for thread " + std::to_string(named));
    QuestionFacts facts;
    facts.delivery = foreign.delivery;
    facts.namedThread = named;
    facts.ownThread = answeringThread();
    facts.namedThreadHasQueue = true;
    questions_.push_back(Question{FOREIGN_THREAD, false, clock, true});
    ++depth_;
    answerAdmittedQuestion(KeyHookQuestion{named, vk, 1}, facts);
    --depth_;
    questions_.pop_back();
}

void DesktopModel::foreignSendsKey() {
    --foreign.sentKeys;
    clock += TYPING_GAP_MS;
    KeyInput key;
    key.virtualKey = SENT_KEY;
    key.extraInfo = OTHER_PROGRAMS_MARKER;
    KeyInput release = key;
    release.keyUp = true;
    sendKeys({key, release});
}

// Sent by another thread, which waits for the answer. The hook run on the keyboard-input thread
// for a program of the other bitness asks inside the hook's call, which Windows delivers to that
// thread as a sent message: it looks sent too. Every thread of the model has a message queue.
int DesktopModel::ask(const KeyHookQuestion& question) {
    QuestionFacts facts;
    facts.delivery = QuestionDelivery::SentAndWaiting;
    facts.namedThread = question.thread;
    facts.ownThread = answeringThread();
    facts.namedThreadHasQueue =
        threads_.count(question.thread) != 0 || question.thread == answeringThread();
    return answerAdmittedQuestion(question, facts);
}

int64_t ModelKeyHookServices::nowMs() {
    return model_.clock;
}

bool ModelKeyHookServices::returnFocusWithKey(WindowHandle window, const KeyInput& key) {
    return model_.focusReturns_.returnWithKey(window, key);
}

bool ModelKeyHookServices::holdKeyForFocusReturn(const KeyInput& key) {
    return model_.focusReturns_.holdKey(key);
}

bool ModelKeyHookServices::lockKeyOn(uint32_t virtualKey) {
    const LockStates& shown = model_.systemLocks;
    return virtualKey == VK_CAPS_LOCK     ? shown.capsLock
           : virtualKey == VK_NUM_LOCK    ? shown.numLock
           : virtualKey == VK_SCROLL_LOCK ? shown.scrollLock
                                          : false;
}

void ModelKeyHookServices::requestHookReset(const char* warning) {
    model_.violations.push_back(std::string("the low-level hook asked for a reset: ") + warning);
}

void DesktopModel::keyHookPresumedDead() {
    violations.push_back("the keyboard-input thread presumed the low-level hook dead");
}

void DesktopModel::closeDueWindows() {
    for (auto& [window, atStep] : closeAt_) {
        if (step_ >= atStep && windows_[window].alive) {
            windows_[window].alive = false;
            if (rootOf(front) == window) {
                front = nullptr;
                focus_ = nullptr;
            }
        }
    }
}

bool DesktopModel::runOtherThreadsEvent(bool questionsAllowed, bool typingAllowed) {
    // A second's pause lets every application that runs take the keys waiting for it: a key
    // after a pause is typed only once none can take one now.
    const auto takes = [this, questionsAllowed](uint32_t thread) {
        return appCanTake(thread) && (questionsAllowed || threads_.at(thread).asks == Asks::Never ||
                                      !dllKeyHookInstalled);
    };
    const bool someAppTakes = std::any_of(
        queues_.begin(), queues_.end(), [&takes](const auto& queue) { return takes(queue.first); });
    const bool pauseNext = nextTyped_ < typed.size() && typed[nextTyped_].pauseBeforeMs > 0;
    typingAllowed = typingAllowed && !(pauseNext && (!questions_.empty() || someAppTakes));
    std::vector<std::function<void()>> events;
    if (keyDue() && typingAllowed) {
        events.emplace_back([this] { typeNext(); });
    }
    for (const auto& [thread, queue] : queues_) {
        if (takes(thread)) {
            const uint32_t id = thread;
            events.emplace_back([this, id] { appTakes(id); });
        }
    }
    if (foreign.count > 0 && depth_ < FOREIGN_DEPTH) {
        events.emplace_back([this] { foreignAsks(); });
    }
    if (foreign.sentKeys > 0 && typingAllowed) {
        events.emplace_back([this] { foreignSendsKey(); });
    }
    addFocusEvents(events);
    if (events.empty()) {
        return false;
    }
    ++step_;
    events[random_() % events.size()]();
    closeDueWindows();
    return true;
}

void DesktopModel::serveQuestions(int32_t ms) {
    clock += ms;
    checkReadTime();
    closeDueWindows();
    if (random_() % EVENT_CHANCE == 0) {
        runOtherThreadsEvent(depth_ < QUESTION_DEPTH, true);
    }
}

std::optional<RawInputRecord> DesktopModel::takePendingKeyboardInput() {
    // The other threads run beside this one: a change of focus may end before it reads on.
    if (!pending.empty() && random_() % EVENT_CHANCE == 0) {
        runOtherThreadsEvent(depth_ < QUESTION_DEPTH, true);
    }
    if (!pending.empty()) {
        RawInputRecord record = pending.front();
        pending.pop_front();
        lastReadMs_ = clock;
        return record;
    }
    lastReadMs_ = clock;
    serveQuestions(1);
    return std::nullopt;
}

std::vector<std::string> DesktopModel::play() {
    planNextKey();
    while (step_ < STEP_LIMIT) {
        closeDueWindows();
        const bool keyboardThreadHasWork = !pending.empty();
        const bool otherEvent = random_() % 2 == 0 || !keyboardThreadHasWork;
        // An idle keyboard-input thread reads its input at once: keys pile up unread only
        // while it is busy.
        if (otherEvent && runOtherThreadsEvent(true, !keyboardThreadHasWork)) {
            continue;
        }
        if (keyboardThreadHasWork) {
            ++step_;
            const RawInputRecord record = pending.front();
            pending.pop_front();
            lastReadMs_ = clock;
            const int64_t before = clock;
            processRawKeyboardInput(record);
            // A wait for a window and one for a following key's question, each bounded, and the
            // keys typed meanwhile; questions are answered all along.
            if (clock - before > REDIRECT_WAIT_LIMIT_MS + SWALLOW_DECISION_LIFETIME_MS +
                                     2 * (TYPING_GAP_MS + TYPING_GAP_SPREAD_MS)) {
                violations.push_back("the keyboard-input thread stood still for " +
                                     std::to_string(clock - before) + " ms");
            }
            continue;
        }
        // Nothing can happen now but a hung thread waking up or a late one asking.
        int64_t wake = -1;
        const auto wakeAt = [&wake](int64_t at) {
            if (wake < 0 || at < wake) {
                wake = at;
            }
        };
        for (const auto& [id, facts] : threads_) {
            if (facts.hungUntilMs > clock) {
                wakeAt(facts.hungUntilMs);
            }
            const auto queue = queues_.find(id);
            if (facts.asks == Asks::Late && queue != queues_.end() && !queue->second.empty()) {
                wakeAt(std::max(clock + 1, queue->second.front().postedMs + LATE_QUESTION_MS));
            }
        }
        if (nextTyped_ < typed.size()) {
            wakeAt(std::max(clock + 1, nextTypingMs_));
        }
        if (const int64_t sleeper = focusWakeMs(); sleeper >= 0) {
            wakeAt(std::max(clock + 1, sleeper));
        }
        if (wake < 0) {
            break;
        }
        clock = wake;
    }
    if (step_ >= STEP_LIMIT) {
        violations.push_back("the play did not end");
    }
    check();
    if (!violations.empty()) {
        std::string events = "what happened:";
        for (const std::string& event : journal_) {
            events += " " + event + ",";
        }
        violations.push_back(events);
    }
    // What the program's threads do after the end is no part of this order.
    const std::vector<std::string> found = violations;
    endProgramThreads();
    return found;
}

void DesktopModel::note(const std::string& event) {
    journal_.push_back(std::to_string(clock % 100000) + " " + event);
}

void DesktopModel::checkReadTime() {
    if (!pending.empty() && !unreadWhileWaiting_ && clock - lastReadMs_ > RAW_INPUT_READ_LIMIT_MS) {
        unreadWhileWaiting_ = true;
        violations.push_back("the keyboard-input thread waited " +
                             std::to_string(clock - lastReadMs_) +
                             " ms with keyboard records unread");
    }
}

// Every key-down a window took is followed there by its key-up, and the system holds no key
// the user released.
void DesktopModel::checkHeldKeys() {
    std::map<WindowHandle, std::set<uint16_t>> heldBy;
    for (const Delivery& delivery : deliveries) {
        if (delivery.keyUp) {
            heldBy[delivery.window].erase(delivery.virtualKey);
        } else {
            heldBy[delivery.window].insert(delivery.virtualKey);
        }
    }
    for (const auto& [window, held] : heldBy) {
        if (!windows_[window].alive || hung(threadOfWindow(window))) {
            continue;
        }
        for (const uint16_t vk : held) {
            violations.push_back(nameOf(window) + " took " + keyName(vk) + " down and never up");
        }
    }
    std::set<uint16_t> userHolds;
    for (const TypedKey& key : typed) {
        if (key.typedMs >= 0 && key.stroke == Stroke::Down) {
            userHolds.insert(key.virtualKey);
        } else if (key.typedMs >= 0 && key.stroke == Stroke::Up) {
            userHolds.erase(key.virtualKey);
        }
    }
    for (const uint16_t vk : systemHeld_) {
        if (userHolds.count(vk) == 0) {
            violations.push_back("the system still holds " + keyName(vk) + " after its release");
        }
    }
}

bool DesktopModel::dropLogged(uint16_t vk) const {
    const std::string line = redirectDroppedLine(vk);
    return std::find(warnings.begin(), warnings.end(), line) != warnings.end();
}

void DesktopModel::check() {
    constexpr int64_t KEY_WAIT_LIMIT_MS = REDIRECT_WAIT_LIMIT_MS + LATE_QUESTION_MS + 200;
    std::vector<Delivery> downs;
    std::copy_if(deliveries.begin(), deliveries.end(), std::back_inserter(downs),
                 [](const Delivery& delivery) { return !delivery.keyUp; });
    std::vector<TypedKey> pressed;
    std::copy_if(typed.begin(), typed.end(), std::back_inserter(pressed),
                 [](const TypedKey& key) { return key.stroke != Stroke::Up; });
    // Where each key counts as arrived: its own window, or the window of an application that
    // took it typed, without asking.
    const auto arrivedAt = [this](const TypedKey& key, const Delivery& delivery) {
        return rootOf(delivery.window) == key.belongsTo || delivery.typedAndUnasked;
    };
    // Each window takes a keyboard's keys in the order typed; keys that went to two applications
    // come out as each application takes them, with one keyboard as with two.
    std::map<std::pair<const raw::Device*, WindowHandle>, std::vector<uint16_t>> arrivedInOrder;
    for (const Delivery& delivery : downs) {
        for (const TypedKey& key : pressed) {
            if (key.virtualKey == delivery.virtualKey && arrivedAt(key, delivery)) {
                arrivedInOrder[{key.keyboard, rootOf(delivery.window)}].push_back(key.virtualKey);
            }
        }
    }
    for (const TypedKey& key : pressed) {
        const std::string name = keyName(key.virtualKey);
        std::vector<Delivery> own;
        std::vector<Delivery> elsewhere;
        for (const Delivery& delivery : downs) {
            if (delivery.virtualKey != key.virtualKey) {
                continue;
            }
            if (arrivedAt(key, delivery)) {
                own.push_back(delivery);
            } else {
                elsewhere.push_back(delivery);
            }
        }
        for (const Delivery& delivery : elsewhere) {
            violations.push_back(name + " arrived in " + nameOf(delivery.window) + ", not in " +
                                 nameOf(key.belongsTo));
        }
        if (own.size() > 1) {
            std::string windows;
            for (const Delivery& delivery : own) {
                windows += " " + nameOf(delivery.window);
            }
            violations.push_back(name + " arrived " + std::to_string(own.size()) + " times, in" +
                                 windows);
        }
        if (own.empty() && elsewhere.empty()) {
            const bool windowGone = !windows_[key.belongsTo].alive;
            const bool windowHung = threads_[threadOfWindow(key.belongsTo)].hungUntilMs >
                                    key.typedMs + REDIRECT_WAIT_LIMIT_MS;
            if (!(windowGone || windowHung)) {
                violations.push_back(name + " was lost");
            } else if (!dropLogged(key.virtualKey)) {
                violations.push_back(name + " was dropped without a log line for it");
            }
        }
        for (const Delivery& delivery : own) {
            if (delivery.atMs - key.typedMs > KEY_WAIT_LIMIT_MS) {
                violations.push_back(name + " waited " +
                                     std::to_string(delivery.atMs - key.typedMs) + " ms");
            }
        }
    }
    for (const auto& [keyboardAndWindow, arrived] : arrivedInOrder) {
        const auto& [keyboard, window] = keyboardAndWindow;
        std::vector<uint16_t> typedOrder;
        for (const TypedKey& key : pressed) {
            if (key.keyboard == keyboard &&
                std::find(arrived.begin(), arrived.end(), key.virtualKey) != arrived.end()) {
                typedOrder.push_back(key.virtualKey);
            }
        }
        std::vector<uint16_t> firstArrivals;
        for (const uint16_t vk : arrived) {
            if (std::find(firstArrivals.begin(), firstArrivals.end(), vk) == firstArrivals.end()) {
                firstArrivals.push_back(vk);
            }
        }
        if (firstArrivals != typedOrder) {
            const auto names = [](const std::vector<uint16_t>& keys) {
                std::string text;
                for (const uint16_t vk : keys) {
                    text += (text.empty() ? "" : " ") + keyName(vk);
                }
                return text;
            };
            violations.push_back("keys of " + keyboard->name + " arrived in " + nameOf(window) +
                                 " as " + names(firstArrivals) + ", typed as " + names(typedOrder));
        }
    }
    for (const auto& [thread, queue] : queues_) {
        if (!queue.empty() && !hung(thread)) {
            violations.push_back(std::to_string(queue.size()) + " keys never taken by thread " +
                                 std::to_string(thread));
        }
    }
    checkHeldKeys();
    checkFocusChanges();
}

}  // namespace desk
