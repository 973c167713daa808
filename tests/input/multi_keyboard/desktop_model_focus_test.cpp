// The desktop model's focus changes: the program's own runner (FocusChangeRunner) runs on
// threads the model starts and steps, and the model plays only the system calls. A change comes
// in steps, as on Windows: the window in front moves at once, the window's thread takes
// activation and focus only when it next runs (a hung one never does), the foreground moves
// only for a thread attached to the one in front, and another change may come in between.
#include <algorithm>

#include "input/focus_return/focus_returns.h"
#include "state/globals.h"
#include "tests/input/multi_keyboard/desktop_model.h"
#include "tests/input/multi_keyboard/stepped_thread.h"

namespace desk {

namespace {

// The program's thread that calls without a thread of the model's own (the keyboard-input
// thread, the hooks).
constexpr uint32_t PROGRAM_THREAD = 0xF00;

}  // namespace

DesktopModel::~DesktopModel() {
    endProgramThreads();
}

void DesktopModel::startProgramThread(std::function<void()> job) {
    programThreads_.push_back(
        std::make_unique<SteppedThread>(nextProgramThread_++, std::move(job)));
}

void DesktopModel::stopHere(std::function<bool()> canGo) {
    if (runningThread_ == nullptr || draining_) {
        return;
    }
    SteppedThread* self = runningThread_;
    self->canGo = std::move(canGo);
    self->stop();
    self->canGo = [] { return true; };
    self->wakeMs = -1;
}

void DesktopModel::addFocusEvents(std::vector<std::function<void()>>& events) {
    for (const std::unique_ptr<SteppedThread>& thread : programThreads_) {
        if (!thread->canGo()) {
            continue;
        }
        SteppedThread* stepped = thread.get();
        events.emplace_back([this, stepped] {
            runningThread_ = stepped;
            stepped->resume();
            runningThread_ = nullptr;
            if (stepped->ended()) {
                programThreads_.erase(
                    std::find_if(programThreads_.begin(), programThreads_.end(),
                                 [stepped](const auto& t) { return t.get() == stepped; }));
            }
        });
    }
    for (const auto& [thread, activation] : activations_) {
        if (!hung(thread)) {
            const uint32_t id = thread;
            events.emplace_back([this, id] { takeActivation(id); });
        }
    }
    if (otherUserWindow_ != nullptr && !otherUserAsked_ && copyWindow_ != nullptr) {
        events.emplace_back([this] {
            otherUserAsked_ = true;
            previousMouse = currentMouse.load();
            currentMouse = otherUserMouse_;
            if (otherUserTouches_) {
                // As a touch's focus return does once its rules let the focus go back.
                startProgramThread(
                    [this] { runner_.setForegroundAndFocus(otherUserWindow_, true); });
                return;
            }
            // As the mouse hook does on a change of mouse.
            currentFocusedMouse = otherUserMouse_;
            runner_.setForegroundAndFocusSoon(otherUserWindow_);
        });
    }
}

int64_t DesktopModel::focusWakeMs() const {
    int64_t wake = -1;
    for (const std::unique_ptr<SteppedThread>& thread : programThreads_) {
        if (thread->wakeMs >= 0 && (wake < 0 || thread->wakeMs < wake)) {
            wake = thread->wakeMs;
        }
    }
    return wake;
}

// The thread runs: it takes the activation and the focus the system left for it, unless another
// change moved the front on meanwhile.
void DesktopModel::takeActivation(uint32_t thread) {
    const Activation activation = activations_[thread];
    activations_.erase(thread);
    note("thread " + std::to_string(thread) + " takes its activation");
    const auto focusOf = [this](WindowHandle window) {
        return windows_[window].focusChild != nullptr ? windows_[window].focusChild : window;
    };
    if (activation.activate != nullptr && windows_[activation.activate].alive &&
        front == activation.activate) {
        focus_ = focusOf(activation.activate);
    }
    const WindowHandle focus = activation.focus;
    if (focus != nullptr && windows_[focus].alive && front != nullptr &&
        rootOf(front) == rootOf(focus) && activationChoice(focus) == focus) {
        focus_ = focusOf(focus);
    }
}

void DesktopModel::moveFront(WindowHandle window) {
    const WindowHandle target = activationChoice(window);
    const WindowHandle root = rootOf(target);
    if (copyWindow_ != nullptr && copyWindowCame_ && root != copyWindow_) {
        violations.push_back("a focus change to " + nameOf(root) + " overtook the copy's to " +
                             nameOf(copyWindow_));
    }
    copyWindowCame_ = copyWindowCame_ || root == copyWindow_;
    otherUserWindowCame_ = otherUserWindowCame_ || root == otherUserWindow_;
    front = target;
    note(nameOf(target) + " comes to the front");
    activations_[threadOfWindow(target)].activate = target;
}

void DesktopModel::endProgramThreads() {
    draining_ = true;
    while (!programThreads_.empty()) {
        std::unique_ptr<SteppedThread>& thread = programThreads_.front();
        runningThread_ = thread.get();
        thread->resume();
        runningThread_ = nullptr;
        if (thread->ended()) {
            programThreads_.erase(programThreads_.begin());
        }
    }
}

void DesktopModel::otherUserAsksForFocus(WindowHandle window, int32_t mouse, bool byTouch) {
    otherUserWindow_ = window;
    otherUserMouse_ = mouse;
    otherUserTouches_ = byTouch;
}

void DesktopModel::bringToFrontSoon(WindowHandle window) {
    // It comes with the copy's own change: a change asked for before may still move the front
    // first.
    copyWindow_ = window;
    copyWindowCame_ = false;
    runner_.setForegroundAndFocusSoon(window, true);
}

void DesktopModel::copiesSent() {
    copyWindow_ = nullptr;
    runner_.copiesSent();
}

void DesktopModel::checkFocusChanges() {
    if (attachmentHoldersAtOnce_ > 1) {
        violations.push_back(std::to_string(attachmentHoldersAtOnce_) +
                             " focus changes ran at once");
    }
    if (otherUserAsked_ && !otherUserWindowCame_) {
        violations.push_back("the other user's window " + nameOf(otherUserWindow_) + " never came");
    }
}

// ---- the system calls ----

int64_t ModelFocusSystem::nowMs() {
    return model_.clock;
}

void ModelFocusSystem::sleepMs(int32_t ms) {
    if (model_.draining_ || model_.runningThread_ == nullptr) {
        model_.clock += ms;
        return;
    }
    const int64_t wake = model_.clock + ms;
    model_.runningThread_->wakeMs = wake;
    model_.stopHere([this, wake] { return model_.clock >= wake; });
}

void ModelFocusSystem::startThread(std::function<void()> job) {
    model_.startProgramThread(std::move(job));
}

uint32_t ModelFocusSystem::currentThread() {
    return model_.runningThread_ != nullptr ? model_.runningThread_->id() : PROGRAM_THREAD;
}

bool ModelFocusSystem::windowExists(WindowHandle window) {
    const auto found = model_.windows_.find(window);
    return found != model_.windows_.end() && found->second.alive;
}

uint32_t ModelFocusSystem::threadOf(WindowHandle window) {
    return windowExists(window) ? model_.threadOfWindow(window) : 0;
}

WindowHandle ModelFocusSystem::foregroundWindow() {
    return model_.front;
}

// A hung thread does not answer within the probe's limit.
bool ModelFocusSystem::threadAnswers(WindowHandle window) {
    model_.stopHere([] { return true; });
    return windowExists(window) && !model_.hung(model_.threadOfWindow(window));
}

bool ModelFocusSystem::attachInput(uint32_t from, uint32_t to, bool attach) {
    model_.stopHere([] { return true; });
    auto& attachments = model_.attachments_;
    if (!attach) {
        const auto found = attachments.find({from, to});
        if (found == attachments.end()) {
            return false;
        }
        attachments.erase(found);
        if (model_.system_ == System::Wine) {
            // Wine keeps the shared input with the thread that stays: a key sent into it is lost
            // to the thread that leaves.
            std::vector<QueuedKey>& queue = model_.queues_[to];
            queue.erase(
                std::remove_if(queue.begin(), queue.end(),
                               [from](const QueuedKey& key) { return key.attachedBy == from; }),
                queue.end());
        }
        return true;
    }
    if (to == 0 || from == to) {
        return false;
    }
    if (model_.hung(to)) {
        model_.violations.push_back("input attached to a hung thread (" + std::to_string(to) + ")");
    }
    attachments.insert({from, to});
    std::set<uint32_t> holders;
    for (const auto& [holder, attached] : attachments) {
        holders.insert(holder);
    }
    model_.attachmentHoldersAtOnce_ = std::max(model_.attachmentHoldersAtOnce_, holders.size());
    return true;
}

// The foreground lock: only a thread attached to the one in front moves it (a hung window's
// stand-in, on a thread that answers, lets it through too).
void ModelFocusSystem::setForegroundWindow(WindowHandle window) {
    model_.stopHere([] { return true; });
    if (!windowExists(window)) {
        return;
    }
    const uint32_t me = currentThread();
    const WindowHandle front = model_.front;
    const uint32_t foreground = windowExists(front) ? model_.threadOfWindow(front) : 0;
    const bool allowed = foreground == 0 || foreground == me || model_.hung(foreground) ||
                         model_.attachments_.count({me, foreground}) != 0 ||
                         model_.attachments_.count({foreground, me}) != 0;
    if (allowed) {
        model_.moveFront(window);
    }
}

// Another thread's window takes the focus only with its input shared; the call waits until that
// thread took it.
void ModelFocusSystem::setFocus(WindowHandle window) {
    model_.stopHere([] { return true; });
    const uint32_t me = currentThread();
    const uint32_t owner = threadOf(window);
    const bool shared = owner == me || model_.attachments_.count({me, owner}) != 0 ||
                        model_.attachments_.count({owner, me}) != 0;
    // A window whose dialog is open is disabled: the dialog keeps the focus.
    if (owner == 0 || !shared || model_.activationChoice(window) != window) {
        return;
    }
    model_.activations_[owner].focus = window;
    model_.stopHere([this, owner] {
        const auto pending = model_.activations_.find(owner);
        return pending == model_.activations_.end() || pending->second.focus == nullptr;
    });
}

// ---- the focus return's system calls ----

int64_t ModelFocusReturnSystem::nowMs() {
    return model_.clock;
}

void ModelFocusReturnSystem::sleepMs(int32_t ms) {
    model_.focusSystem_.sleepMs(ms);
}

void ModelFocusReturnSystem::startThread(std::function<void()> job) {
    model_.startProgramThread(std::move(job));
}

bool ModelFocusReturnSystem::windowMonitorTopLeft(WindowHandle window, PointI& topLeft) {
    return model_.windowMonitorTopLeft(window, topLeft);
}

std::wstring ModelFocusReturnSystem::foregroundClassName() {
    return model_.foregroundClassName();
}

void ModelFocusReturnSystem::setForegroundAndFocus(WindowHandle window, bool detachNow) {
    model_.runner_.setForegroundAndFocus(window, detachNow);
}

void ModelFocusReturnSystem::sendKeys(const std::vector<KeyInput>& keys) {
    model_.sendKeys(keys);
}

// A task that reads the window in front a moment later, as the program's foreground check does.
void ModelFocusReturnSystem::rememberForegroundWindowSoon() {
    model_.startProgramThread([this] {
        sleepMs(FOCUS_WAIT_MS);
        rememberForegroundWindow(model_.front, true);
    });
}

}  // namespace desk
