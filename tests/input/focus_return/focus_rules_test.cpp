/*
 * Table tests of the pure decisions behind giving the focus back. They cover when a touch or a
 * foreground change returns the focus, which shell window classes keep it, and when a mouse change
 * may move it. They also cover which threads are probed and attached around a foreground change,
 * how those attaches are undone, and when the keyboard listener comes or goes. Each table row
 * starts from a helper's baseline input, changes only the fields it is about and compares the
 * answer, naming the row on failure. Thread ids are plain numbers, with 1 as the calling thread
 * and 0 as an unread one.
 */
#include "input/focus_return/focus_rules.h"

#include <gtest/gtest.h>

namespace {

// The mouse and its window on screen 0 at (0, 0); screen 1 at (1920, 0).
FocusReturnInput afterTouch(int32_t touchedScreen) {
    // In the baseline the window's monitor and the mouse's screen share the top-left (0, 0), mouse
    // 0 is on screen 0, the last move came from the pen and the same-screen option is on; only the
    // touched screen varies.
    FocusReturnInput in;
    in.monitorReadable = true;
    in.monitorTopLeft = {0, 0};
    in.currentMouse = 0;
    in.mouseScreen = 0;
    in.mouseScreenTopLeft = {0, 0};
    in.lastMoveWasPen = true;
    in.dontReturnOnPenUpSameScreen = true;
    in.lastPenScreen = touchedScreen;
    return in;
}

TEST(FocusRules, FocusReturnDecisionTable) {
    // Each row starts from afterTouch(touchedScreen) and changes what `change` says.
    struct Case {
        const char* name;
        int32_t touchedScreen;
        // A plain function pointer is enough because no row's lambda captures anything.
        void (*change)(FocusReturnInput&);
        FocusReturnStep expected;
    };
    // In these rows, a touch on screen 1 returns the focus while a touch on the mouse's screen 0
    // only remembers the touched window, unless the same-screen option is off. A foreground change
    // event returns the focus in both cases.
    const Case cases[] = {
        {.name = "touch on the other screen",
         .touchedScreen = 1,
         .change = [](FocusReturnInput&) {},
         .expected = FocusReturnStep::ReturnFocus},
        {.name = "touch on the mouse's screen",
         .touchedScreen = 0,
         .change = [](FocusReturnInput&) {},
         .expected = FocusReturnStep::RememberTouchedWindow},
        {.name = "same screen, option off",
         .touchedScreen = 0,
         .change = [](FocusReturnInput& in) { in.dontReturnOnPenUpSameScreen = false; },
         .expected = FocusReturnStep::ReturnFocus},
        {.name = "no touch since",
         .touchedScreen = 1,
         .change = [](FocusReturnInput& in) { in.lastMoveWasPen = false; },
         .expected = FocusReturnStep::RememberTouchedWindow},
        {.name = "foreground change forces",
         .touchedScreen = 0,
         .change = [](FocusReturnInput& in) { in.foregroundChangeEventOccurred = true; },
         .expected = FocusReturnStep::ReturnFocus},
        {.name = "foreground change, no pen",
         .touchedScreen = 1,
         .change =
             [](FocusReturnInput& in) {
                 // With no pen move since, the event alone still returns the focus.
                 in.lastMoveWasPen = false;
                 in.foregroundChangeEventOccurred = true;
             },
         .expected = FocusReturnStep::ReturnFocus},
        {.name = "window on another screen",
         .touchedScreen = 1,
         .change =
             [](FocusReturnInput& in) {
                 // Although the touch was on screen 1, which would return the focus, the window's
                 // monitor at (1920, 0) differs from the mouse's screen at (0, 0), so
                 // NotOnMouseScreen is the answer.
                 in.monitorTopLeft = {1920, 0};
             },
         .expected = FocusReturnStep::NotOnMouseScreen},
        {.name = "monitor unreadable",
         .touchedScreen = 1,
         .change = [](FocusReturnInput& in) { in.monitorReadable = false; },
         .expected = FocusReturnStep::NotOnMouseScreen},
        {.name = "mouse on no screen",
         .touchedScreen = 1,
         .change = [](FocusReturnInput& in) { in.mouseScreen = -1; },
         .expected = FocusReturnStep::NotOnMouseScreen},
        {.name = "no current mouse",
         .touchedScreen = 1,
         .change = [](FocusReturnInput& in) { in.currentMouse = -1; },
         .expected = FocusReturnStep::NotOnMouseScreen},
        {.name = "top differs",
         .touchedScreen = 1,
         .change =
             [](FocusReturnInput& in) {
                 // Only y differs, (0, 200) against (0, 0), yet the answer is still
                 // NotOnMouseScreen: both coordinates are compared.
                 in.monitorTopLeft = {0, 200};
             },
         .expected = FocusReturnStep::NotOnMouseScreen},
    };
    for (const Case& c : cases) {
        // Each row starts from a fresh baseline, so no row's change carries into the next.
        FocusReturnInput in = afterTouch(c.touchedScreen);
        c.change(in);
        EXPECT_EQ(decideFocusReturn(in), c.expected) << "row: " << c.name;
    }
}

// Exact class names keep the focus, and so does a name that only starts with Shell_Flyout. A name
// cut short (Windows.UI.Cor) or Shell_TrayWnd does not keep it.
TEST(FocusRules, ShellWindowsKeepTheFocus) {
    struct Case {
        const wchar_t* className;
        bool keeps;
    };
    const Case cases[] = {
        {.className = L"OpenShell.CMenuContainer", .keeps = true},
        {.className = L"ClassicShell.CMenuContainer", .keeps = true},
        {.className = L"Windows.UI.Core.CoreWindow", .keeps = true},
        {.className = L"Shell_Flyout", .keeps = true},
        {.className = L"Shell_FlyoutX", .keeps = true},
        {.className = L"Shell_TrayWnd", .keeps = false},
        {.className = L"Windows.UI.Cor", .keeps = false},
        {.className = L"NOT FOUND", .keeps = false},
        {.className = L"", .keeps = false},
        {.className = L"Notepad", .keeps = false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shellKeepsFocus(c.className), c.keeps) << "row: class \"" << c.className << "\"";
    }
}

// A baseline in which every check passes: the target exists, the monitor is readable, the mouse is
// on a screen and both mice are valid.
MouseChangeFocusInput mouseChange() {
    MouseChangeFocusInput in;
    in.targetExists = true;
    in.monitorReadable = true;
    in.mouseOnScreen = true;
    in.bothMiceValid = true;
    return in;
}

TEST(FocusRules, FocusOnAMouseChange) {
    EXPECT_TRUE(allowFocusOnMouseChange(mouseChange()));
    auto noTarget = mouseChange();
    noTarget.targetExists = false;
    EXPECT_FALSE(allowFocusOnMouseChange(noTarget));
    auto elsewhere = mouseChange();
    // A window monitor at (1920, 0) away from the mouse's screen blocks the change while the
    // monitor can be read.
    elsewhere.monitorTopLeft = {1920, 0};
    EXPECT_FALSE(allowFocusOnMouseChange(elsewhere));
    elsewhere.monitorReadable = false;  // an unreadable monitor does not block
    EXPECT_TRUE(allowFocusOnMouseChange(elsewhere));
    auto sameMonitor = mouseChange();
    // The same-screen option blocks the change, unless the previous window was on the other
    // monitor; that exception still needs both mice to be valid.
    sameMonitor.dontReturnOnMouseMoveSameScreen = true;
    EXPECT_FALSE(allowFocusOnMouseChange(sameMonitor));
    sameMonitor.previousWindowOnOtherMonitor = true;
    EXPECT_TRUE(allowFocusOnMouseChange(sameMonitor));
    sameMonitor.bothMiceValid = false;
    EXPECT_FALSE(allowFocusOnMouseChange(sameMonitor));
}

// In every row, attachOwner equals ownerAnswers, and setForeground is false only when our own
// thread (1) is in front. setFocus holds when the owner answered or is our own thread, and is
// false when the owner could not be read (0).
TEST(FocusRules, OnlyThreadsThatAnswerTheProbeAreAttached) {
    struct Case {
        const char* name;
        uint32_t me, owner, foreground;
        bool ownerAnswers, foregroundAnswers;
        bool attachOwner, setForeground, attachForeground, setFocus;
    };
    // The foreground thread is attached only when it is another, nonzero thread that is not the
    // owner and answered, or when it is the owner and the owner answered (row 2). When the window
    // is our own, nothing is attached at all (row 3).
    const Case cases[] = {
        {.name = "window and foreground on other threads",
         .me = 1,
         .owner = 2,
         .foreground = 3,
         .ownerAnswers = true,
         .foregroundAnswers = true,
         .attachOwner = true,
         .setForeground = true,
         .attachForeground = true,
         .setFocus = true},
        {.name = "the window's thread is in front",
         .me = 1,
         .owner = 2,
         .foreground = 2,
         .ownerAnswers = true,
         .foregroundAnswers = false,
         .attachOwner = true,
         .setForeground = true,
         .attachForeground = true,
         .setFocus = true},
        {.name = "our own window, another thread in front",
         .me = 1,
         .owner = 1,
         .foreground = 3,
         .ownerAnswers = false,
         .foregroundAnswers = true,
         .attachOwner = false,
         .setForeground = true,
         .attachForeground = false,
         .setFocus = true},
        {.name = "we are in front",
         .me = 1,
         .owner = 2,
         .foreground = 1,
         .ownerAnswers = true,
         .foregroundAnswers = false,
         .attachOwner = true,
         .setForeground = false,
         .attachForeground = false,
         .setFocus = true},
        {.name = "nothing in front",
         .me = 1,
         .owner = 2,
         .foreground = 0,
         .ownerAnswers = true,
         .foregroundAnswers = false,
         .attachOwner = true,
         .setForeground = true,
         .attachForeground = false,
         .setFocus = true},
        {.name = "the owner could not be read",
         .me = 1,
         .owner = 0,
         .foreground = 3,
         .ownerAnswers = false,
         .foregroundAnswers = true,
         .attachOwner = false,
         .setForeground = true,
         .attachForeground = true,
         .setFocus = false},
        {.name = "a hung window in front: the healthy window is still attached",
         .me = 1,
         .owner = 2,
         .foreground = 3,
         .ownerAnswers = true,
         .foregroundAnswers = false,
         .attachOwner = true,
         .setForeground = true,
         .attachForeground = false,
         .setFocus = true},
        {.name = "a hung window asked for: only the foreground change, no focus from us",
         .me = 1,
         .owner = 2,
         .foreground = 3,
         .ownerAnswers = false,
         .foregroundAnswers = true,
         .attachOwner = false,
         .setForeground = true,
         .attachForeground = true,
         .setFocus = false},
        {.name = "both hung",
         .me = 1,
         .owner = 2,
         .foreground = 3,
         .ownerAnswers = false,
         .foregroundAnswers = false,
         .attachOwner = false,
         .setForeground = true,
         .attachForeground = false,
         .setFocus = false},
        {.name = "the hung window's thread is in front",
         .me = 1,
         .owner = 2,
         .foreground = 2,
         .ownerAnswers = false,
         .foregroundAnswers = true,
         .attachOwner = false,
         .setForeground = true,
         .attachForeground = false,
         .setFocus = false},
        {.name = "we are in front, the window hangs",
         .me = 1,
         .owner = 2,
         .foreground = 1,
         .ownerAnswers = false,
         .foregroundAnswers = true,
         .attachOwner = false,
         .setForeground = false,
         .attachForeground = false,
         .setFocus = false},
    };
    for (const Case& c : cases) {
        // The answers flags stand for probe results, so each row can state a hung thread without
        // starting one.
        const auto plan =
            planInputAttach(c.me, c.owner, c.foreground, c.ownerAnswers, c.foregroundAnswers);
        EXPECT_EQ(plan.attachOwner, c.attachOwner) << "row: " << c.name;
        EXPECT_EQ(plan.setForeground, c.setForeground) << "row: " << c.name;
        EXPECT_EQ(plan.attachForeground, c.attachForeground) << "row: " << c.name;
        EXPECT_EQ(plan.setFocus, c.setFocus) << "row: " << c.name;
    }
}

// A thread is probed only when it is neither ours nor 0. The foreground thread is not probed again
// when it is also the owner, whose probe then counts for both.
TEST(FocusRules, EachOtherThreadIsProbedOnce) {
    struct Case {
        const char* name;
        uint32_t me, owner, foreground;
        bool probeOwner, probeForeground;
    };
    const Case cases[] = {
        {.name = "window and foreground on other threads",
         .me = 1,
         .owner = 2,
         .foreground = 3,
         .probeOwner = true,
         .probeForeground = true},
        {.name = "the window's thread is in front",
         .me = 1,
         .owner = 2,
         .foreground = 2,
         .probeOwner = true,
         .probeForeground = false},
        {.name = "our own window",
         .me = 1,
         .owner = 1,
         .foreground = 3,
         .probeOwner = false,
         .probeForeground = true},
        {.name = "we are in front",
         .me = 1,
         .owner = 2,
         .foreground = 1,
         .probeOwner = true,
         .probeForeground = false},
        {.name = "nothing in front, the owner unreadable",
         .me = 1,
         .owner = 0,
         .foreground = 0,
         .probeOwner = false,
         .probeForeground = false},
    };
    for (const Case& c : cases) {
        const auto probes = planInputProbes(c.me, c.owner, c.foreground);
        EXPECT_EQ(probes.owner, c.probeOwner) << "row: " << c.name;
        EXPECT_EQ(probes.foreground, c.probeForeground) << "row: " << c.name;
    }
}

TEST(FocusRules, InputAttachIsUndoneFromTheCapturedIds) {
    // The detach names exactly the threads attached, in reverse order, whatever the threads
    // report later.
    const auto plan = planInputAttach(10, 20, 30, true, true);
    // Two entries are enough: a plan attaches at most the owner and the foreground thread, and
    // detachCalls returns how many entries it filled.
    InputAttachCall calls[2];
    // planInputAttach(10, 20, 30, ...) attached both threads; the foreground pair 10→30 is undone
    // first and the owner pair 10→20 second.
    ASSERT_EQ(detachCalls(plan, true, true, calls), 2);
    EXPECT_EQ(calls[0].from, 10u);
    EXPECT_EQ(calls[0].to, 30u);
    // Ours leaves the window's input, which stays the one in front.
    EXPECT_EQ(calls[1].from, 10u);
    EXPECT_EQ(calls[1].to, 20u);
    // With only the first flag set, only the owner pair 10→20 is undone; with neither set, nothing
    // is.
    ASSERT_EQ(detachCalls(plan, true, false, calls), 1);
    EXPECT_EQ(calls[0].from, 10u);
    EXPECT_EQ(calls[0].to, 20u);
    EXPECT_EQ(detachCalls(plan, false, false, calls), 0);
}

// In these rows, Remove comes only with our window in front, no keyboard assignment running, the
// assignments view closed and the listener on. Register comes with the listener off and several
// keyboards when another window is in front or the view is open. Every other row leaves the
// listener as it is.
TEST(FocusRules, KeyboardListenerFollowsTheWindowInFront) {
    using K = KeyboardListenerChange;
    struct Case {
        const char* name;
        bool ownWindowInFront, keyboardAssignmentRuns, viewAssignmentsOpen, listenerOn,
            multiKeyboard;
        K expected;
    };
    const Case cases[] = {
        {.name = "our window in front removes the listener",
         .ownWindowInFront = true,
         .keyboardAssignmentRuns = false,
         .viewAssignmentsOpen = false,
         .listenerOn = true,
         .multiKeyboard = true,
         .expected = K::Remove},
        {.name = "our window in front, listener already off",
         .ownWindowInFront = true,
         .keyboardAssignmentRuns = false,
         .viewAssignmentsOpen = false,
         .listenerOn = false,
         .multiKeyboard = true,
         .expected = K::None},
        {.name = "a running keyboard assignment keeps the listener",
         .ownWindowInFront = true,
         .keyboardAssignmentRuns = true,
         .viewAssignmentsOpen = false,
         .listenerOn = true,
         .multiKeyboard = true,
         .expected = K::None},
        {.name = "the open assignments view gets the listener",
         .ownWindowInFront = true,
         .keyboardAssignmentRuns = false,
         .viewAssignmentsOpen = true,
         .listenerOn = false,
         .multiKeyboard = true,
         .expected = K::Register},
        {.name = "another window in front gets the listener",
         .ownWindowInFront = false,
         .keyboardAssignmentRuns = false,
         .viewAssignmentsOpen = false,
         .listenerOn = false,
         .multiKeyboard = true,
         .expected = K::Register},
        {.name = "one keyboard: no listener",
         .ownWindowInFront = false,
         .keyboardAssignmentRuns = false,
         .viewAssignmentsOpen = false,
         .listenerOn = false,
         .multiKeyboard = false,
         .expected = K::None},
        {.name = "another window in front, listener already on",
         .ownWindowInFront = false,
         .keyboardAssignmentRuns = false,
         .viewAssignmentsOpen = false,
         .listenerOn = true,
         .multiKeyboard = true,
         .expected = K::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keyboardListenerChange(c.ownWindowInFront, c.keyboardAssignmentRuns,
                                         c.viewAssignmentsOpen, c.listenerOn, c.multiKeyboard),
                  c.expected)
            << "row: " << c.name;
    }
    // Shown pairs: (false, false) and (true, true) remember the window in front, while (true,
    // false) does not.
    EXPECT_TRUE(shouldRememberForeground(false, false));
    EXPECT_FALSE(shouldRememberForeground(true, false));
    EXPECT_TRUE(shouldRememberForeground(true, true));
}

}  // namespace
