// Every redirected key reaches the window it belongs to, whatever the applications do: each row
// sets up a desktop and a script of keys, and the explorer plays it in many seeded orders of the
// events that wait (keys typed, applications taking keys and asking, focus changes ending). A
// failing order prints its row and seed; a seed kept in a row's `kept` list is played every run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <sstream>

#include "input/hooks/key_hook_binding.h"
#include "input/hooks/key_query.h"
#include "input/multi_keyboard/held_keys.h"
#include "input/multi_keyboard/key_path.h"
#include "input/multi_keyboard/keyboard_pairing.h"
#include "input/multi_keyboard/raw_keyboard_processing.h"
#include "state/globals.h"
#include "tests/input/multi_keyboard/desktop_model.h"
#include "tests/input/multi_keyboard/keyboard_test_devices.h"
#include "tests/state/program_state.h"

namespace {

using desk::Asks;
using desk::DesktopModel;
using desk::System;

// How many seeds each row plays unless CORVANE_MODEL_SEEDS says otherwise.
constexpr uint32_t DEFAULT_SEEDS_PER_ROW = 300;

// A whole number from the environment, or `otherwise` when it is unset or not one.
uint32_t numberFromEnvironment(const char* name, uint32_t otherwise) {
    const char* wanted = std::getenv(name);
    if (wanted == nullptr || *wanted == 0) {
        return otherwise;
    }
    char* end = nullptr;
    const unsigned long count = std::strtoul(wanted, &end, 10);
    return *end == 0 ? static_cast<uint32_t>(count) : otherwise;
}

uint32_t seedsPerRow() {
    return numberFromEnvironment("CORVANE_MODEL_SEEDS", DEFAULT_SEEDS_PER_ROW);
}

// The first seed each row plays: CORVANE_MODEL_FIRST_SEED lets several processes share a long
// run, each playing its own range.
uint32_t firstSeed() {
    return numberFromEnvironment("CORVANE_MODEL_FIRST_SEED", 1);
}

// The windows every row has: WA and WB, the windows of mice 0 and 1, with which keyboards A and
// B are paired; X, another application in front when the row begins.
struct Desk {
    WindowHandle wa = nullptr;
    WindowHandle wb = nullptr;
    WindowHandle x = nullptr;
};

// Who types what: each letter on the keyboard, and the window it belongs to. A key after '+' is
// held down, one after '-' released; one after '.' typed after a pause of PAUSE_MS.
// Focus: the window with the keyboard focus when the key is typed, as for a keyboard paired
// with no mouse.
enum class Home { WA, WB, X, Focus };
constexpr int64_t PAUSE_MS = 1200;
struct Typing {
    const raw::Device* keyboard;
    Home home;
    const char* letters;
};
// A and B in turn, each on its own window: A types two keys, B one.
const std::vector<Typing> IN_TURN = {{&kb::A, Home::WA, "HI"}, {&kb::B, Home::WB, "X"}};

struct Row {
    std::string name;
    System system = System::Windows;
    // The library beside the program is an older one: it reports another layout, and its
    // question is worded as that library words it.
    bool olderLibrary = false;
    // Changes the standard desktop before the keys are typed.
    std::function<void(DesktopModel&, Desk&)> scene = [](DesktopModel&, Desk&) {};
    std::vector<Typing> typing = IN_TURN;
    std::vector<uint32_t> kept = {};
    // Only keyboard A is plugged in.
    bool oneKeyboard = false;
};

void forgetKeyPath() {
    resetProgramState();
    forgetAllHeldKeys();
    forgetCopiesOnTheirWay();
    forgetLastQueriedKey();
    resetKeyboardRawInputTime();
    std::lock_guard<std::mutex> lock(keyDecisionBufferMutex);
    keyDecisionBuffer.clear();
}

// The program as it runs with two keyboards and two mice, keyboard B the last one used, and
// another application, X, in front.
Desk standardDesk(DesktopModel& model, bool oneKeyboard) {
    Desk desk;
    desk.wa = model.topLevel("WA", 0xA0, 0xA);
    desk.wb = model.topLevel("WB", 0xB0, 0xB);
    desk.x = model.topLevel("X", 0xE0, 0xE);
    mouseCount = 2;
    {
        std::lock_guard<std::mutex> lock(mouseNamesMutex);
        mouseNames[0] = "MOUSE-0";
        mouseNames[1] = "MOUSE-1";
    }
    foregroundWindows[0] = desk.wa;
    foregroundWindows[1] = desk.wb;
    // The library comes with the first key after the second keyboard, long before the row.
    const std::vector<const raw::Device*> keyboards =
        oneKeyboard ? std::vector<const raw::Device*>{&kb::A}
                    : std::vector<const raw::Device*>{&kb::A, &kb::B, &kb::A};
    for (const raw::Device* keyboard : keyboards) {
        model.clock += 100;
        keyRawInputEventsWithoutHook = 0;
        processRawKeyboardInput(raw::key(*keyboard, 0x41, false));
    }
    model.clock += 100;
    currentKeyboard = oneKeyboard ? 0 : 1;
    currentMouse = 1;
    currentFocusedMouse = 1;
    // Whichever keyboard types first, its mouse's window is not yet the one it types in.
    currentMouseIsAmbiguous = true;
    // Keyboard raw input is registered: a window of another program is in front.
    rawKeyInputListenerTempDisabled = false;
    model.bringToFrontNow(desk.x);
    return desk;
}

WindowHandle windowOf(const Desk& desk, Home home) {
    switch (home) {
        case Home::WA:
            return desk.wa;
        case Home::WB:
            return desk.wb;
        case Home::X:
            return desk.x;
        case Home::Focus:
            break;
    }
    return nullptr;
}

std::vector<std::string> playOnce(const Row& row, uint32_t seed) {
    forgetKeyPath();
    DesktopModel model(seed, row.system);
    installKeyboardInputServices(model);
    if (row.olderLibrary) {
        model.library.reportedLayout = PROGRAM_KEY_HOOK_LAYOUT - 1;
    }
    Desk desk = standardDesk(model, row.oneKeyboard);
    if (row.olderLibrary) {
        for (const uint32_t thread : {0xA0u, 0xB0u, 0xE0u}) {
            model.thread(thread).oldLibrary = true;
        }
    }
    row.scene(model, desk);
    for (const Typing& typing : row.typing) {
        for (const char* letter = typing.letters; *letter != 0; ++letter) {
            int64_t pause = 0;
            if (*letter == '.') {
                pause = PAUSE_MS;
                ++letter;
            }
            desk::Stroke stroke = desk::Stroke::Press;
            if (*letter == '+' || *letter == '-') {
                stroke = *letter == '+' ? desk::Stroke::Down : desk::Stroke::Up;
                ++letter;
            }
            // A key past 0x7F is written as its code ("\xAF"); char may be signed.
            model.type(*typing.keyboard, static_cast<uint16_t>(static_cast<unsigned char>(*letter)),
                       windowOf(desk, typing.home), stroke);
            model.typed.back().pauseBeforeMs = pause;
        }
    }
    std::vector<std::string> violations = model.play();
    installKeyboardInputServices(installedFakeKeyboardServices());
    return violations;
}

// Plays each row's kept seeds, then seedsPerRow() more; a row stops at its first failing order.
void explore(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        std::vector<uint32_t> seeds = row.kept;
        const uint32_t first = firstSeed();
        const uint32_t count = seedsPerRow();
        for (uint32_t seed = first; seed - first < count; ++seed) {
            seeds.push_back(seed);
        }
        for (const uint32_t seed : seeds) {
            const std::vector<std::string> violations = playOnce(row, seed);
            if (!violations.empty()) {
                std::ostringstream line;
                line << row.name << ", seed " << seed << ":";
                for (const std::string& violation : violations) {
                    line << " " << violation << ";";
                }
                ADD_FAILURE() << line.str();
                break;
            }
        }
    }
}

// The scene of a focus return after a touch: mouse 0 and keyboard A were in use, a touch made
// X the window in front, and the low-level hook sees each key first.
void afterATouch(DesktopModel& m, Desk&) {
    m.throughLowLevelHook = true;
    currentKeyboard = 0;
    currentMouse = 0;
    currentFocusedMouse = 0;
    currentMouseIsAmbiguous = false;
    lastMoveWasPen = true;
    keysUpSinceLastPen = 0;
}

// Two users type in turn, more than 32 ms apart, each on the keyboard paired with their mouse,
// with the applications' questions coming in every order.
TEST(DesktopModel, TwoKeyboardsTypingInTurn) {
    explore({
        {.name = "two keyboards in turn",
         .typing = {{&kb::A, Home::WA, "H"},
                    {&kb::B, Home::WB, "X"},
                    {&kb::A, Home::WA, "I"},
                    {&kb::B, Home::WB, "Y"}},
         .kept = {12225}},
        {.name = "two keyboards in turn, two keys each",
         .typing = {{&kb::A, Home::WA, "HI"}, {&kb::B, Home::WB, "XY"}, {&kb::A, Home::WA, "J"}},
         .kept = {14992, 45334, 60320}},
        {.name = "two keyboards in turn, under Wine", .system = System::Wine},
    });
}

// Keyboard B is paired with no mouse: its keys belong where the focus is when they are typed,
// while A's copies move the focus to WA, and a key of B may be read only after the focus moved.
TEST(DesktopModel, AKeyboardPairedWithNoMouse) {
    const auto bUnpaired = [](DesktopModel&, Desk&) {
        keyboardAssignedToMouse[1] = -1;
        checkIfMiceHaveKeyboard();
    };
    explore({
        {.name = "keyboard B paired with no mouse types while A's copies bring WA",
         .scene = bUnpaired,
         .typing = {{&kb::A, Home::WA, "H"},
                    {&kb::B, Home::Focus, "XY"},
                    {&kb::A, Home::WA, "I"},
                    {&kb::B, Home::Focus, "J"}},
         .kept = {20, 228, 322, 80852}},
        {.name = "keyboard B paired with no mouse, the application in front asking late",
         .scene =
             [bUnpaired](DesktopModel& m, Desk& d) {
                 bUnpaired(m, d);
                 m.thread(0xE0).asks = Asks::Late;
             },
         .typing = {{&kb::A, Home::WA, "HI"}, {&kb::B, Home::Focus, "XY"}}},
    });
}

// The window a keyboard's key belongs to takes the focus in another thread or process than its
// own: a framed application, a child window on another thread, a dialog in front of its owner.
TEST(DesktopModel, WindowsWhoseFocusIsInAnotherThread) {
    explore({
        {.name = "a framed window whose focus is in another process's child",
         .scene = [](DesktopModel& m, Desk& d) { m.child("WA content", d.wa, 0xA1, 0xA1); }},
        {.name = "a child window on another thread",
         .scene = [](DesktopModel& m, Desk& d) { m.child("WB editor", d.wb, 0xB1, 0xB); },
         .typing = {{&kb::B, Home::WB, "XY"}, {&kb::A, Home::WA, "H"}}},
        {.name = "an owned dialog in front of its owner",
         .scene = [](DesktopModel& m, Desk& d) { m.dialog("WA dialog", d.wa); }},
    });
}

// The application in front when a key comes asks late, never, or is hung for a while; keys still
// wait in its queue when the focus moves.
TEST(DesktopModel, TheApplicationInFrontAsksLateNeverOrHangs) {
    explore({
        {.name = "the application in front asks late",
         .scene = [](DesktopModel& m, Desk&) { m.thread(0xE0).asks = Asks::Late; }},
        {.name = "the application in front never asks",
         .scene = [](DesktopModel& m, Desk&) { m.thread(0xE0).asks = Asks::Never; },
         .kept = {4083}},
        {.name = "the application in front hangs for 600 ms",
         .scene = [](DesktopModel& m, Desk&) { m.thread(0xE0).hungUntilMs = m.clock + 600; }},
        {.name = "keys still in the old application's queue when the focus moves",
         .scene =
             [](DesktopModel& m, Desk& d) {
                 m.thread(0xB0).asks = Asks::Late;
                 m.bringToFrontNow(d.wb);
             },
         .typing = {{&kb::A, Home::WA, "HIJ"}, {&kb::B, Home::WB, "X"}}},
        {.name = "both users type into WA while the application in front asks late",
         .scene =
             [](DesktopModel& m, Desk& d) {
                 m.thread(0xE0).asks = Asks::Late;
                 foregroundWindows[1] = d.wa;
             },
         .typing = {{&kb::A, Home::WA, "H"}, {&kb::B, Home::WA, "J"}, {&kb::A, Home::WA, "K"}},
         .kept = {2352}},
    });
}

// A copy whose window closes while it waits is dropped and logged, and so is every key of its
// keyboard that follows it: none goes to the other user's window.
TEST(DesktopModel, ACopyWhoseWindowClosesWhileItWaits) {
    explore({
        {.name = "a copy whose window closes while it waits",
         .scene =
             [](DesktopModel& m, Desk& d) {
                 m.thread(0xA0).hungUntilMs = m.clock + 5000;
                 m.closeWindowAt(d.wa, 3);
                 m.bringToFrontNow(d.wb);
             },
         .typing = {{&kb::A, Home::WA, "HIJ"}}},
    });
}

// After a touch the first key press gives the focus back: with two keyboards the key's own
// keyboard decides where it goes, under Windows' raw-input rules (a key the low-level hook
// swallowed makes no raw input, a sent key has no device).
TEST(DesktopModel, AFocusReturnAfterATouchWithTwoKeyboards) {
    explore({
        {.name = "a focus return after a touch, typed on the other mouse's keyboard",
         .scene = afterATouch,
         .typing = {{&kb::B, Home::WB, "XY"}}},
        {.name = "a focus return after a touch, typed on the current mouse's keyboard",
         .scene = afterATouch},
    });
}

// A copy is a key-down; its key's release, typed before the copy went, follows it into its
// window. Shift, Ctrl, Alt and Win held on either keyboard are released where their copies went
// and in the system, and the keys typed while they are held arrive with them.
TEST(DesktopModel, KeysAndModifiersAreReleasedWhereTheirCopiesWent) {
    explore({
        {.name = "Shift held on keyboard A while it types",
         .typing = {{&kb::A, Home::WA, "+\x10H-\x10"}, {&kb::B, Home::WB, "X"}}},
        {.name = "Ctrl held on keyboard B, released after A types",
         .typing = {{&kb::B, Home::WB, "+\x11X"},
                    {&kb::A, Home::WA, "H"},
                    {&kb::B, Home::WB, "-\x11"}}},
        {.name = "Alt and Win held on either keyboard",
         .typing = {{&kb::A, Home::WA, "+\x12H"},
                    {&kb::B, Home::WB, "+\x5BX-\x5B"},
                    {&kb::A, Home::WA, "-\x12"}}},
    });
}

// Each keyboard keeps its own Caps, Num and Scroll Lock: every copy goes with its keyboard's
// lock states shown, whether its question came before the key was read or copies were ahead.
TEST(DesktopModel, EachCopyGoesWithItsKeyboardsLockStates) {
    const auto locksOnA = [](DesktopModel& m, Desk&) {
        kbCapsLockState[0] = true;
        kbNumLockState[0] = true;
        m.keyboardLocks[&kb::A] = LockStates{true, true, false};
    };
    explore({
        {.name = "Caps and Num Lock on keyboard A only",
         .scene = locksOnA,
         .typing = {{&kb::A, Home::WA, "HI"}, {&kb::B, Home::WB, "X"}, {&kb::A, Home::WA, "J"}}},
        {.name = "Caps and Num Lock on keyboard A only, the application in front asks late",
         .scene =
             [locksOnA](DesktopModel& m, Desk& d) {
                 locksOnA(m, d);
                 m.thread(0xE0).asks = Asks::Late;
             },
         .typing = {{&kb::A, Home::WA, "H"}, {&kb::B, Home::WB, "XY"}, {&kb::A, Home::WA, "I"}}},
    });
}

// While a copy waits long for its window, its keyboard types on into an application that never
// asks: the keyboard-input thread reads the keys as they come, and no watchdog fires.
TEST(DesktopModel, LongWaitsKeepReadingRawInput) {
    explore({
        {.name = "the copy's window hangs while its keyboard types on",
         .scene =
             [](DesktopModel& m, Desk&) {
                 m.thread(0xE0).asks = Asks::Never;
                 m.thread(0xA0).hungUntilMs = m.clock + 900;
             },
         .typing = {{&kb::A, Home::WA, "HIJKLMNOPQRS"}},
         .kept = {578}},
        {.name = "the copy's window hangs while its keyboard types on, the application in front "
                 "asking late",
         .scene =
             [](DesktopModel& m, Desk&) {
                 m.thread(0xE0).asks = Asks::Late;
                 m.thread(0xA0).hungUntilMs = m.clock + 900;
             },
         .typing = {{&kb::A, Home::WA, "HIJKLMNOPQRS"}},
         .kept = {140}},
        {.name = "both windows hang past the limit: each copy waits from when it was typed",
         .scene =
             [](DesktopModel& m, Desk&) {
                 m.thread(0xA0).hungUntilMs = m.clock + 1300;
                 m.thread(0xB0).hungUntilMs = m.clock + 1900;
             },
         .typing = {{&kb::A, Home::WA, "H"}, {&kb::B, Home::WB, "X"}}},
    });
}

// A program beside a library of another version: the library is refused and logged, and the
// keys stay where the focus is, once each.
TEST(DesktopModel, ALibraryOfAnotherVersion) {
    explore({
        {.name = "a library of another version",
         .olderLibrary = true,
         .typing = {{&kb::A, Home::X, "HI"}, {&kb::B, Home::X, "X"}}},
    });
}

// A second user's mouse or touch asks for its window while a copy of the first user's key waits
// for its own: the copy's window comes and stays in front until the copy went, then the other
// user's window comes; nothing is lost, and no focus change overtakes the copy's.
TEST(DesktopModel, AnotherUsersFocusChangeWhileACopyWaits) {
    const auto otherUserOnWB = [](DesktopModel& m, Desk& d) { m.otherUserAsksForFocus(d.wb, 1); };
    explore({
        {.name = "another user's mouse asks for its window while a copy waits",
         .scene = otherUserOnWB,
         .typing = {{&kb::A, Home::WA, "HI"}},
         .kept = {509, 293}},
        {.name = "another user's mouse asks for its window while a copy waits, under Wine",
         .system = System::Wine,
         .scene = otherUserOnWB,
         .typing = {{&kb::A, Home::WA, "HI"}},
         .kept = {509, 293}},
        {.name = "another user's mouse asks while a copy waits for a window that is slow",
         .scene =
             [otherUserOnWB](DesktopModel& m, Desk& d) {
                 otherUserOnWB(m, d);
                 m.thread(0xA0).hungUntilMs = m.clock + 300;
             },
         .typing = {{&kb::A, Home::WA, "HIJ"}},
         .kept = {581, 5777}},
        {.name = "another user's touch gives its window the focus while a copy waits",
         .scene = [](DesktopModel& m, Desk& d) { m.otherUserAsksForFocus(d.wb, 1, true); },
         .typing = {{&kb::A, Home::WA, "HI"}},
         .kept = {3131, 2655}},
    });
}

// The focus changes of copies under Wine, where a key sent while a change still has input
// attached is lost when it is undone: a window whose focus is in a child of another thread, and
// a dialog in front of its owner.
TEST(DesktopModel, CopiesWaitForTheirFocusChangeToEndUnderWine) {
    explore({
        {.name = "a child window on another thread, under Wine",
         .system = System::Wine,
         .scene = [](DesktopModel& m, Desk& d) { m.child("WB editor", d.wb, 0xB1, 0xB); },
         .typing = {{&kb::B, Home::WB, "XY"}, {&kb::A, Home::WA, "H"}}},
        {.name = "an owned dialog in front of its owner, under Wine",
         .system = System::Wine,
         .scene = [](DesktopModel& m, Desk& d) { m.dialog("WA dialog", d.wa); }},
    });
}

}  // namespace

// After a touch the focus return's rules hold for the key's own keyboard as they do with one
// keyboard: a touch on the mouse's own screen keeps the key in the touched window, a window off
// its mouse's screen does not come back, a shell window in front keeps the key; without the
// library's hook the low-level hook gives the focus back itself.
TEST(DesktopModel, TheFocusReturnsRulesWithTwoKeyboards) {
    explore({
        {.name = "a touch on the mouse's own screen, typed on its keyboard",
         .scene =
             [](DesktopModel& m, Desk& d) {
                 afterATouch(m, d);
                 lastPenScreen = 0;
             },
         .typing = {{&kb::A, Home::X, "HI"}, {&kb::B, Home::WB, "X"}}},
        {.name = "a touch, the keyboard's window off its mouse's screen",
         .scene =
             [](DesktopModel& m, Desk& d) {
                 afterATouch(m, d);
                 lastPenScreen = 1;
                 m.monitorOf[d.wa] = PointI{1920, 0};
             },
         .typing = {{&kb::A, Home::X, "HI"}}},
        {.name = "a touch, a shell flyout in front that never asks",
         .scene =
             [](DesktopModel& m, Desk& d) {
                 afterATouch(m, d);
                 lastPenScreen = 1;
                 m.frontClass = L"Shell_Flyout";
                 m.thread(0xE0).asks = Asks::Never;
             },
         .typing = {{&kb::A, Home::X, "H"}}},
        {.name = "a touch, the library's hook refused",
         .scene =
             [](DesktopModel& m, Desk& d) {
                 // A reset removed it, and it is refused since.
                 m.library.refuses = true;
                 dllKeyHookInstalled = false;
                 afterATouch(m, d);
                 lastPenScreen = 1;
             },
         .typing = {{&kb::A, Home::WA, "HI"}}},
    });
}

// A program of the other bitness asks on the keyboard-input thread, under its id: its question
// takes its own key's decision, in front as in a keyboard's window.
TEST(DesktopModel, AnApplicationOfTheOtherBitness) {
    explore({
        {.name = "an application of the other bitness in front",
         .scene = [](DesktopModel& m, Desk&) { m.thread(0xE0).otherBitness = true; }},
        {.name = "a keyboard's window of the other bitness",
         .scene = [](DesktopModel& m, Desk&) { m.thread(0xA0).otherBitness = true; },
         .typing = {{&kb::A, Home::WA, "HIJ"}, {&kb::B, Home::WB, "X"}, {&kb::A, Home::WA, "K"}}},
    });
}

namespace {

// One keyboard, A, with mouse 0 and its window WA, types after a touch made X the window in
// front: each case of the focus return with the library's hook kept from when a second keyboard
// was plugged in (the applications ask and are let through), and without it (none asks).
std::vector<Row> oneKeyboardAfterATouch(std::initializer_list<Row> cases) {
    std::vector<Row> rows;
    for (const Row& one : cases) {
        for (const bool library : {true, false}) {
            Row row = one;
            row.name = one.name + (library ? ", the library's hook kept" : ", no library");
            row.oneKeyboard = true;
            row.scene = [library, scene = one.scene](DesktopModel& m, Desk& d) {
                afterATouch(m, d);
                dllKeyHookInstalled = library;
                scene(m, d);
            };
            rows.push_back(row);
        }
    }
    return rows;
}

}  // namespace

// With one keyboard the low-level hook gives the focus back after a touch: it holds the key and
// every key typed meanwhile, and sends them again once the mouse's window has the focus; a touch
// on the mouse's own screen, a window off its mouse's screen and a shell flyout in front keep
// the keys where the focus is.
TEST(DesktopModel, TheFocusReturnsRulesWithOneKeyboard) {
    explore(oneKeyboardAfterATouch({
        {.name = "one keyboard: a touch, then keys go back to the mouse's window",
         .scene = [](DesktopModel&, Desk&) { lastPenScreen = 1; },
         .typing = {{&kb::A, Home::WA, "HI"}}},
        {.name = "one keyboard: a touch on the mouse's own screen",
         .scene = [](DesktopModel&, Desk&) { lastPenScreen = 0; },
         .typing = {{&kb::A, Home::X, "HI"}}},
        {.name = "one keyboard: a touch, the mouse's window off its screen",
         .scene =
             [](DesktopModel& m, Desk& d) {
                 lastPenScreen = 1;
                 m.monitorOf[d.wa] = PointI{1920, 0};
             },
         .typing = {{&kb::A, Home::X, "HI"}}},
        {.name = "one keyboard: a touch, a shell flyout in front",
         .scene =
             [](DesktopModel& m, Desk&) {
                 lastPenScreen = 1;
                 m.frontClass = L"Shell_Flyout";
             },
         .typing = {{&kb::A, Home::X, "HI"}}},
    }));
}

// Another process sends the library's question itself. Naming the thread a key went to, posted
// or sent without waiting for the answer, it takes no decision of that thread's; flooding
// questions about a key nobody typed, from several threads at once, it holds no application's
// question past the library's limit, not even one about a key another program sent, whose raw
// input Corvane waits for in vain.
TEST(DesktopModel, QuestionsFromAnotherProcess) {
    const auto asks = [](QuestionDelivery delivery, bool namesFocusThread, int count,
                         int sentKeys = 0) {
        return [=](DesktopModel& m, Desk&) {
            m.foreign = {delivery, namesFocusThread, count, sentKeys};
        };
    };
    explore({
        {.name = "another process posts the question for the thread a key went to",
         .scene = asks(QuestionDelivery::Posted, true, 20)},
        {.name = "another process sends the question for the thread a key went to, not waiting",
         .scene = asks(QuestionDelivery::SentWithoutWaiting, true, 20)},
        {.name = "another process floods questions about a key nobody typed",
         .scene = asks(QuestionDelivery::SentAndWaiting, false, 200),
         .kept = {27}},
        {.name = "another process floods questions while an on-screen keyboard types",
         .scene = asks(QuestionDelivery::SentAndWaiting, false, 200, 4),
         .kept = {44, 3}},
    });
}

// After a touch the focus return noted for a key is that key's own: an ignored key's raw input
// uses it up, a key another program sends notes none, and one whose raw input never came lasts
// a second, so the key after each gives the focus back for itself.
TEST(DesktopModel, TheFocusReturnNotedForAKeyIsItsOwn) {
    explore({
        {.name = "a touch, a key an on-screen keyboard sends, then a key of the touch's keyboard",
         .scene =
             [](DesktopModel& m, Desk& d) {
                 afterATouch(m, d);
                 lastPenScreen = 1;
                 m.foreign.sentKeys = 1;
             },
         .typing = {{&kb::A, Home::WA, "H"}}},
        {.name = "a touch, an ignored key, then a key of the touch's keyboard",
         .scene =
             [](DesktopModel& m, Desk& d) {
                 afterATouch(m, d);
                 lastPenScreen = 1;
             },
         .typing = {{&kb::A, Home::X, "\xAF"}, {&kb::A, Home::WA, "H"}}},
        {.name = "a touch, a key without raw input, then a key typed more than a second later",
         .scene =
             [](DesktopModel& m, Desk& d) {
                 afterATouch(m, d);
                 lastPenScreen = 1;
                 m.keysWithoutRawInput = 1;
             },
         .typing = {{&kb::A, Home::X, "H"}, {&kb::A, Home::WA, ".I"}}},
    });
}
