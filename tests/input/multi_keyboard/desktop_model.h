// A model of the desktop for the keyboard path: windows with their threads and processes, each
// thread's queue of keys, the window in front and the keyboard focus, applications that ask the
// keyboard-hook library's question at once, late, never or not while hung, focus changes that
// take time and can hang, and two keyboards typing. It stands in for the system behind the
// keyboard-input thread's services, and a seeded scheduler plays the events that wait (keys
// typed, applications taking keys, focus changes ending) in many orders: at the top level, and
// at every point where the keyboard-input thread lets other threads' messages in.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "input/focus_return/focus_change_runner.h"
#include "input/focus_return/focus_returns.h"
#include "input/hooks/question_admission.h"
#include "tests/input/hooks/fake_key_hook_services.h"
#include "input/multi_keyboard/keyboard_input_services.h"
#include "tests/input/multi_keyboard/fake_keyboard_input_services.h"
#include "tests/input/raw_input/raw_input_player.h"

namespace desk {

// When an application takes a key from its queue and asks the library about it.
enum class Asks {
    AtOnce,  // as soon as it is scheduled
    Late,    // only once the key waited LATE_QUESTION_MS: a busy application
    // Takes its keys without asking: the library's hook is kept out of its process (a higher
    // integrity level than the program's), as the program can read.
    Never,
};

inline constexpr int64_t LATE_QUESTION_MS = 300;

// How the system treats keys, as Windows does or as Wine does.
enum class System {
    // A key a low-level hook swallowed makes no raw input; a sent key's raw input has no device.
    Windows,
    // A sent key's raw input carries the (one) keyboard's device.
    Wine,
};

struct ModelWindow {
    std::string name;
    uint32_t thread = 0;
    uint32_t process = 0;
    WindowHandle parent = nullptr;      // a child window: part of its parent's window
    WindowHandle owner = nullptr;       // an owned popup (a dialog) of a top-level window
    WindowHandle focusChild = nullptr;  // where the focus goes when the window is activated
    bool alive = true;
};

struct ModelThread {
    Asks asks = Asks::AtOnce;
    int64_t hungUntilMs = -1;  // takes no key and answers nothing before this time
    bool oldLibrary = false;   // asks with the question as an older library words it
    // A program of the other bitness: Windows runs the library's hook on the keyboard-input
    // thread, which the question then names.
    bool otherBitness = false;
};

// A key in an application's queue: a typed key (its number among the typed keys) or a copy the
// program sent (-1).
struct QueuedKey {
    uint16_t virtualKey = 0;
    bool keyUp = false;
    WindowHandle window = nullptr;  // the focus window when the key was posted
    int64_t postedMs = 0;
    // The program's thread whose input attachment to this thread was in place when the key
    // came: under Wine the key is lost when that attachment is undone.
    uint32_t attachedBy = 0;
    bool sent = false;  // a key a program sent, not one typed
};

// How the user strokes a key: pressed and released at once, or held down and released later by
// a stroke of its own.
enum class Stroke { Press, Down, Up };

// A key the user types: which keyboard, which key, and the window it belongs to.
struct TypedKey {
    const raw::Device* keyboard = nullptr;
    uint16_t virtualKey = 0;
    WindowHandle belongsTo = nullptr;  // null: the window with the focus when it is typed
    int64_t typedMs = -1;              // -1: not typed yet
    Stroke stroke = Stroke::Press;
    int64_t pauseBeforeMs = 0;  // the user pauses this long before typing it
};

// A key's name in a violation: its letter, or its virtual-key code.
std::string keyName(uint16_t virtualKey);

struct Delivery {
    uint16_t virtualKey = 0;
    bool keyUp = false;
    WindowHandle window = nullptr;
    int64_t atMs = 0;
    // A typed key its application took without asking the library (it never asks, or the
    // library's hook is not in place): nothing could keep it out, so it counts as arrived there.
    bool typedAndUnasked = false;
};

// A process that sends the library's question itself, as no application that types does.
struct ForeignQuestions {
    QuestionDelivery delivery = QuestionDelivery::Posted;
    // It names the thread with the keyboard focus and asks about the key typed last, to take
    // that thread's decision; else it floods: it names a thread of its own and asks about a key
    // nobody types, from several threads at once.
    bool namesFocusThread = true;
    int count = 0;  // how many questions it sends in all
    // Keys a program sends meanwhile (an on-screen keyboard): their raw input has no device, so a
    // question about one finds no decision and waits for a record that never comes.
    int sentKeys = 0;
};

class DesktopModel;
class SteppedThread;

// The system calls of the program's foreground changes, played by the model: the threads the
// program starts run one stretch at a time, stopping at each call that may wait for another
// thread (desktop_model_focus_test.cpp).
class ModelFocusSystem : public FocusChangeSystem {
  public:
    explicit ModelFocusSystem(DesktopModel& model) : model_(model) {}
    int64_t nowMs() override;
    void sleepMs(int32_t ms) override;
    void startThread(std::function<void()> job) override;
    uint32_t currentThread() override;
    bool windowExists(WindowHandle window) override;
    uint32_t threadOf(WindowHandle window) override;
    WindowHandle foregroundWindow() override;
    bool threadAnswers(WindowHandle window) override;
    bool attachInput(uint32_t from, uint32_t to, bool attach) override;
    void setForegroundWindow(WindowHandle window) override;
    void setFocus(WindowHandle window) override;

  private:
    DesktopModel& model_;
};

// The system calls of the program's focus return after a touch or a key press, played by the
// model: its threads are the model's stepped threads, its focus change the program's runner.
class ModelFocusReturnSystem : public FocusReturnSystem {
  public:
    explicit ModelFocusReturnSystem(DesktopModel& model) : model_(model) {}
    int64_t nowMs() override;
    void sleepMs(int32_t ms) override;
    void startThread(std::function<void()> job) override;
    bool windowMonitorTopLeft(WindowHandle window, PointI& topLeft) override;
    std::wstring foregroundClassName() override;
    void setForegroundAndFocus(WindowHandle window, bool detachNow) override;
    void sendKeys(const std::vector<KeyInput>& keys) override;
    void rememberForegroundWindowSoon() override;

  private:
    DesktopModel& model_;
};

// The low-level hook's services on the model: its focus return is the program's own, over the
// model's system; the rest records, as the hook tests' fake does.
class ModelKeyHookServices : public FakeKeyHookServices {
  public:
    explicit ModelKeyHookServices(DesktopModel& model) : model_(model) {}
    int64_t nowMs() override;
    bool returnFocusWithKey(WindowHandle window, const KeyInput& key) override;
    bool holdKeyForFocusReturn(const KeyInput& key) override;
    // The lock states the system shows.
    bool lockKeyOn(uint32_t virtualKey) override;
    // The hook's raw-input watchdog fired: a violation while the program works.
    void requestHookReset(const char* warning) override;

  private:
    DesktopModel& model_;
};

class DesktopModel : public FakeKeyboardInputServices {
  public:
    explicit DesktopModel(uint32_t seed, System system);

    // ---- the desktop ----
    WindowHandle topLevel(const std::string& name, uint32_t thread, uint32_t process);
    WindowHandle child(const std::string& name, WindowHandle parent, uint32_t thread,
                       uint32_t process);
    // An owned dialog, on its owner's thread: activating the owner activates it.
    WindowHandle dialog(const std::string& name, WindowHandle owner);
    ModelThread& thread(uint32_t id) { return threads_[id]; }
    void bringToFrontNow(WindowHandle window);
    void closeWindowAt(WindowHandle window, int atStep);
    std::string nameOf(WindowHandle window) const;
    // The window, or the top-level window it is part of, or the owner of that dialog.
    WindowHandle rootOf(WindowHandle window) const;

    // ---- the script ----
    void type(const raw::Device& keyboard, uint16_t vk, WindowHandle belongsTo,
              Stroke stroke = Stroke::Press);
    // Every key goes through the low-level hook first, as on the system: its focus return, its
    // lock-key tracking and its raw-input watchdog.
    bool throughLowLevelHook = true;
    // The program's keyboard listener is off (one of its own windows was in front) for this many
    // keys typed first: they make no raw input.
    size_t keysWithoutRawInput = 0;
    // Each keyboard's Caps, Num and Scroll Lock as its user set them; the system shows one
    // keyboard's (systemLocks). A keyboard not named here has them all off.
    std::map<const raw::Device*, LockStates> keyboardLocks;
    ModelKeyHookServices hookServices{*this};

    // Once a copy waits for its window, another user's mouse asks for a focus change to this
    // window, as the mouse hook does on a change of mouse (mouse becomes the current one); or,
    // byTouch, a touch's focus return gives it the focus on a thread of its own.
    void otherUserAsksForFocus(WindowHandle window, int32_t mouse, bool byTouch = false);

    // Questions another process sends whenever it is scheduled.
    ForeignQuestions foreign;

    // Plays the script to its end in one order; violations, empty when none.
    std::vector<std::string> play();
    ~DesktopModel() override;

    // ---- what happened ----
    std::vector<Delivery> deliveries;
    std::vector<TypedKey> typed;
    std::vector<std::string> violations;

    // ---- KeyboardInputServices, over the model ----
    int64_t nowMs() override { return clock; }
    WindowHandle foregroundWindow() override { return front; }
    uint32_t keyboardFocusThread() override;
    FocusFacts focusFacts() override;
    void bringToFrontSoon(WindowHandle window) override;
    void copiesSent() override;
    bool otherFocusChangeWaits() override { return runner_.otherChangeWaits(); }
    void sendKeys(const std::vector<KeyInput>& inputs) override;
    void serveQuestions(int32_t ms) override;
    void answerQuestionNow(int32_t answer) override;
    std::optional<RawInputRecord> takePendingKeyboardInput() override;
    void keyHookPresumedDead() override;
    bool threadOfOtherBitness(uint32_t thread) override;
    std::optional<ProcessStanding> standingOfThread(uint32_t thread) override;

  private:
    friend class ModelFocusSystem;
    friend class ModelFocusReturnSystem;
    friend class ModelKeyHookServices;
    struct Question {
        uint32_t thread = 0;
        bool replied = false;
        int64_t askedMs = 0;
        bool foreign = false;  // another process's: no key of an application waits for it
    };
    std::mt19937 random_;
    System system_;
    std::map<WindowHandle, ModelWindow> windows_;
    std::map<uint32_t, ModelThread> threads_;
    std::map<uint32_t, std::vector<QueuedKey>> queues_;
    std::map<WindowHandle, int> closeAt_;
    WindowHandle focus_ = nullptr;
    std::vector<Question> questions_;  // the questions being answered, innermost last
    std::set<uint32_t> asking_;
    size_t nextTyped_ = 0;
    int64_t nextTypingMs_ = 0;  // when the user types the next key
    void planNextKey();
    bool keyDue() const;
    int step_ = 0;
    int depth_ = 0;  // nested message handling on the keyboard-input thread

    // ---- focus changes (desktop_model_focus_test.cpp) ----
    // The activation and focus a thread takes in when it next runs.
    struct Activation {
        WindowHandle activate = nullptr;
        WindowHandle focus = nullptr;
    };
    ModelFocusSystem focusSystem_{*this};
    FocusChangeRunner runner_{focusSystem_};
    // The low-level hook's focus return.
    ModelFocusReturnSystem focusReturnSystem_{*this};
    FocusReturns focusReturns_{focusReturnSystem_};
    std::vector<std::unique_ptr<SteppedThread>> programThreads_;
    SteppedThread* runningThread_ = nullptr;
    uint32_t nextProgramThread_ = 0xC00;
    std::map<uint32_t, Activation> activations_;
    std::multiset<std::pair<uint32_t, uint32_t>> attachments_;  // (from, to)
    size_t attachmentHoldersAtOnce_ = 0;
    // The copy's window asked for by the keyboard-input thread, until its copies are sent;
    // whether it came to the front since.
    WindowHandle copyWindow_ = nullptr;
    bool copyWindowCame_ = false;
    // Another user's request, made once a copy waits.
    WindowHandle otherUserWindow_ = nullptr;
    int32_t otherUserMouse_ = -1;
    bool otherUserTouches_ = false;
    bool otherUserAsked_ = false;
    bool otherUserWindowCame_ = false;
    bool draining_ = false;

    void startProgramThread(std::function<void()> job);
    // On a program thread: stops until the scheduler resumes it, once canGo holds.
    void stopHere(std::function<bool()> canGo);
    // The events of the program's threads and of activation, for the scheduler.
    void addFocusEvents(std::vector<std::function<void()>>& events);
    // When a program thread that sleeps wakes; -1 when none sleeps.
    int64_t focusWakeMs() const;
    void takeActivation(uint32_t thread);
    void moveFront(WindowHandle window);
    void endProgramThreads();
    void checkFocusChanges();

    // Keys the system holds down (GetAsyncKeyState): set by a key-down it takes in, typed or
    // sent, cleared by a key-up.
    std::set<uint16_t> systemHeld_;

    // What happened, in order, shown with a failing order.
    std::vector<std::string> journal_;
    void note(const std::string& event);

    uint32_t threadOfWindow(WindowHandle window) const;
    // The system takes a key in: its held state, and a lock key's light.
    void systemTakes(uint16_t vk, bool keyUp);
    LockStates& locksOf(const raw::Device* keyboard);
    // After a copy went: the system shows its keyboard's lock states.
    void checkLocksAfterCopy(uint16_t vk);
    void checkHeldKeys();
    void checkQuestionTime(const Question& question);
    // While waiting, the keyboard-input thread reads the records that came.
    void checkReadTime();
    int64_t lastReadMs_ = 0;
    bool unreadWhileWaiting_ = false;
    // A log line names the key as dropped.
    bool dropLogged(uint16_t vk) const;
    bool hung(uint32_t thread) const;
    WindowHandle activationChoice(WindowHandle window) const;
    // keyUp: a key's release; sent: a key the program sent, not one typed.
    void post(uint16_t vk, bool keyUp, bool sent);
    void typeNext();
    bool appCanTake(uint32_t thread) const;
    void appTakes(uint32_t thread);
    // asked: the application asked the library's question about the key.
    void finishQuestion(uint32_t thread, int answer, bool asked = true);
    // Runs one event other threads may cause now; false when none can happen.
    bool runOtherThreadsEvent(bool questionsAllowed, bool typingAllowed);
    void closeDueWindows();
    // The library's question as it reaches the keyboard-input window.
    int ask(const KeyHookQuestion& question);
    // The other process sends one question.
    void foreignAsks();
    // A program sends a key press.
    void foreignSendsKey();
    void check();
};

}  // namespace desk
