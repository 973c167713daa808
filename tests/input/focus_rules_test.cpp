/*
 * Checks the pure decision functions behind focus moves. It covers when a touch or a foreground
 * change gives the focus back to the mouse's window, which front window classes keep the focus,
 * and when a mouse change may move the focus. It also covers how thread input attaching is planned
 * and undone, and when the keyboard listener is registered or removed. Each test starts from one
 * baseline input, changes a field or two per case, and names the case in the failure message, so a
 * failing row shows which rule broke.
 */
#include "input/focus_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The mouse and its window on screen 0 at (0, 0); screen 1 at (1920, 0).
FocusReturnInput afterTouch(int32_t touchedScreen) {
    FocusReturnInput in;
    in.monitorReadable = true;
    in.monitorTopLeft = {0, 0};
    in.currentMouse = 0;
    in.mouseScreen = 0;
    in.mouseScreenTopLeft = {0, 0};
    in.lastMoveWasPen = true;
    in.dontReturnOnPenUpSameScreen = true;
    // With touchedScreen 0 the touch lands on the mouse's own screen (mouseScreen 0); with 1 it
    // lands on the other screen.
    in.lastPenScreen = touchedScreen;
    return in;
}

TEST(FocusRules, FocusReturnDecisionTable) {
    struct Case {
        const char* name;
        FocusReturnInput in;
        FocusReturnStep expected;
    };
    std::vector<Case> cases;
    cases.push_back({"touch on the other screen", afterTouch(1), FocusReturnStep::ReturnFocus});
    cases.push_back(
        {"touch on the mouse's screen", afterTouch(0), FocusReturnStep::RememberTouchedWindow});
    // afterTouch(0) with the same-screen option still set gives RememberTouchedWindow, so turning
    // the option off alone must switch the result to ReturnFocus.
    auto optionOff = afterTouch(0);
    optionOff.dontReturnOnPenUpSameScreen = false;
    cases.push_back({"same screen, option off", optionOff, FocusReturnStep::ReturnFocus});
    auto noPen = afterTouch(1);
    noPen.lastMoveWasPen = false;
    // The touched screen is 1 here, yet the focus is not returned: the touched screen only matters
    // after a pen move.
    cases.push_back({"no touch since", noPen, FocusReturnStep::RememberTouchedWindow});
    auto foreground = afterTouch(0);
    foreground.foregroundChangeEventOccurred = true;
    // A foreground change returns the focus even where the same-screen option would otherwise
    // remember the touched window, and, in the next case, even without a pen move.
    cases.push_back({"foreground change forces", foreground, FocusReturnStep::ReturnFocus});
    auto foregroundNoPen = noPen;
    foregroundNoPen.foregroundChangeEventOccurred = true;
    cases.push_back({"foreground change, no pen", foregroundNoPen, FocusReturnStep::ReturnFocus});
    auto elsewhere = afterTouch(1);
    elsewhere.monitorTopLeft = {1920, 0};
    // The screen check wins over every touch rule: each of these cases uses afterTouch(1), which
    // alone would return the focus.
    cases.push_back({"window on another screen", elsewhere, FocusReturnStep::NotOnMouseScreen});
    auto unreadable = afterTouch(1);
    unreadable.monitorReadable = false;
    cases.push_back({"monitor unreadable", unreadable, FocusReturnStep::NotOnMouseScreen});
    auto noScreen = afterTouch(1);
    noScreen.mouseScreen = -1;
    cases.push_back({"mouse on no screen", noScreen, FocusReturnStep::NotOnMouseScreen});
    auto noMouse = afterTouch(1);
    noMouse.currentMouse = -1;
    cases.push_back({"no current mouse", noMouse, FocusReturnStep::NotOnMouseScreen});
    auto topDiffers = afterTouch(1);
    topDiffers.monitorTopLeft = {0, 200};
    // Only y differs from the mouse screen's top left here (0 against 200), and that is enough to
    // fail the match, so both coordinates are compared.
    cases.push_back({"top differs", topDiffers, FocusReturnStep::NotOnMouseScreen});
    for (const auto& c : cases) {
        EXPECT_EQ(decideFocusReturn(c.in), c.expected) << c.name;
    }
}

TEST(FocusRules, ShellWindowsKeepTheFocus) {
    // Shell_FlyoutX keeps the focus while the shortened Windows.UI.Cor does not: Shell_Flyout is
    // matched as a prefix, the core window's name is not. Empty, NOT FOUND and the taskbar class
    // give false.
    const std::vector<std::pair<std::wstring, bool>> cases = {
        {L"OpenShell.CMenuContainer", true},
        {L"ClassicShell.CMenuContainer", true},
        {L"Windows.UI.Core.CoreWindow", true},
        {L"Shell_Flyout", true},
        {L"Shell_FlyoutX", true},
        {L"Shell_TrayWnd", false},
        {L"Windows.UI.Cor", false},
        {L"NOT FOUND", false},
        {L"", false},
        {L"Notepad", false},
    };
    for (const auto& [name, keeps] : cases) {
        EXPECT_EQ(shellKeepsFocus(name), keeps);
    }
}

MouseChangeFocusInput mouseChange() {
    // The baseline allows the focus change; each following check turns one field off or on against
    // it.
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
    elsewhere.monitorTopLeft = {1920, 0};
    // A readable monitor other than the mouse's blocks the change, while the next line shows an
    // unreadable one lets it through.
    EXPECT_FALSE(allowFocusOnMouseChange(elsewhere));
    elsewhere.monitorReadable = false;  // an unreadable monitor does not block
    EXPECT_TRUE(allowFocusOnMouseChange(elsewhere));
    auto sameMonitor = mouseChange();
    sameMonitor.dontReturnOnMouseMoveSameScreen = true;
    // The same-screen option blocks the change unless the previous window was on another monitor.
    // That exception is only honoured when both mice are valid.
    EXPECT_FALSE(allowFocusOnMouseChange(sameMonitor));
    sameMonitor.previousWindowOnOtherMonitor = true;
    EXPECT_TRUE(allowFocusOnMouseChange(sameMonitor));
    sameMonitor.bothMiceValid = false;
    EXPECT_FALSE(allowFocusOnMouseChange(sameMonitor));
}

TEST(FocusRules, InputAttachIsUndoneFromTheCapturedIds) {
    struct Case {
        uint32_t me, owner, fg;
        bool attachOwner, setForeground, attachForeground;
    };
    // In these rows attachForeground is true only where the front thread is neither this thread
    // nor 0 and the owner is not this thread. The owner-is-me row attaches nothing although
    // another thread is in front.
    const std::vector<Case> cases = {
        {1, 2, 3, true, true, true},    // window and foreground on other threads
        {1, 2, 2, true, true, true},    // the window's thread is in front
        {1, 1, 3, false, true, false},  // our own window, another thread in front
        {1, 2, 1, true, false, false},  // we are in front
        {1, 2, 0, true, true, false},   // nothing in front
        {1, 0, 3, false, true, true},   // the owner could not be read
    };
    for (const auto& c : cases) {
        const auto plan = planInputAttach(c.me, c.owner, c.fg);
        EXPECT_EQ(plan.attachOwner, c.attachOwner) << c.owner << "/" << c.fg;
        EXPECT_EQ(plan.setForeground, c.setForeground) << c.owner << "/" << c.fg;
        EXPECT_EQ(plan.attachForeground, c.attachForeground) << c.owner << "/" << c.fg;
    }
    // The detach names exactly the threads attached, in reverse order, whatever the threads
    // report later.
    const auto plan = planInputAttach(10, 20, 30);
    InputAttachCall calls[2];
    // With both flags set the two detaches come out as 10 to 30 and then 20 to 10. The flags
    // choose which attaches are undone: the first alone leaves the single call from 20, and none
    // leaves zero calls.
    ASSERT_EQ(detachCalls(plan, true, true, calls), 2);
    EXPECT_EQ(calls[0].from, 10u);
    EXPECT_EQ(calls[0].to, 30u);
    EXPECT_EQ(calls[1].from, 20u);
    EXPECT_EQ(calls[1].to, 10u);
    ASSERT_EQ(detachCalls(plan, true, false, calls), 1);
    EXPECT_EQ(calls[0].from, 20u);
    EXPECT_EQ(detachCalls(plan, false, false, calls), 0);
}

TEST(FocusRules, KeyboardListenerFollowsTheWindowInFront) {
    using K = KeyboardListenerChange;
    struct Case {
        bool own, assigning, view, on, multi;
        K expected;
    };
    // In these rows Remove needs the own window in front with the listener on, not assigning and
    // no view. Register comes from the own window with the view and the listener off, or from
    // another window in front with the listener off and multi set. Everything else is None.
    const std::vector<Case> cases = {
        {true, false, false, true, true, K::Remove},
        {true, false, false, false, true, K::None},
        {true, true, false, true, true, K::None},
        {true, false, true, false, true, K::Register},
        {false, false, false, false, true, K::Register},
        {false, false, false, false, false, K::None},
        {false, false, false, true, true, K::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keyboardListenerChange(c.own, c.assigning, c.view, c.on, c.multi), c.expected);
    }
    // Only the combination true, false gives false.
    EXPECT_TRUE(shouldRememberForeground(false, false));
    EXPECT_FALSE(shouldRememberForeground(true, false));
    EXPECT_TRUE(shouldRememberForeground(true, true));
}

}  // namespace
