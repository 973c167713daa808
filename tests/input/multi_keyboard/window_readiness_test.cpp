// When a key sent now reaches a window: its window or its dialog in front, the focus inside the
// window in front, and no foreground change still attached.
#include <gtest/gtest.h>

#include "input/multi_keyboard/window_readiness.h"

namespace {

WindowHandle w(int number) {
    return reinterpret_cast<WindowHandle>(static_cast<intptr_t>(number));
}

TEST(WindowReadiness, AKeySentNowReachesTheWindowOnlyWhenTheFocusIsInsideItAndNoChangeRuns) {
    // 1: the window the key is for; 2: a dialog it owns; 3: its child (another thread's
    // content); 4: another application; 5: a dialog of that application; 6: a grandchild of 1.
    struct Case {
        const char* name;
        FocusFacts facts;
        bool ready;
    };
    const Case cases[] = {
        {"in front with the focus", {w(1), {}, w(1), {}, false}, true},
        {"in front, the focus in its child of another thread",
         {w(1), {}, w(3), {w(1)}, false},
         true},
        {"in front, the focus in a grandchild", {w(1), {}, w(6), {w(3), w(1)}, false}, true},
        {"its dialog in front with the focus", {w(2), {w(1)}, w(2), {}, false}, true},
        {"a dialog of its dialog in front", {w(7), {w(2), w(1)}, w(7), {}, false}, true},
        {"in front, its thread has not taken the focus yet", {w(1), {}, nullptr, {}, false}, false},
        {"in front, the focus still in the window before", {w(1), {}, w(4), {}, false}, false},
        {"in front, the focus in a child of another window",
         {w(1), {}, w(6), {w(4)}, false},
         false},
        {"in front with the focus, a change still attached", {w(1), {}, w(1), {}, true}, false},
        {"another application in front", {w(4), {}, w(4), {}, false}, false},
        {"another application's dialog in front", {w(5), {w(4)}, w(5), {}, false}, false},
        {"nothing in front", {nullptr, {}, nullptr, {}, false}, false},
        {"the focus in its child, the window behind", {w(4), {}, w(3), {w(1)}, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(windowReadyForKeys(w(1), c.facts), c.ready);
    }
    EXPECT_FALSE(windowReadyForKeys(nullptr, FocusFacts{nullptr, {}, nullptr, {}, false}))
        << "no window is never ready";
}

TEST(WindowReadiness, AKeyTypedNowGoesToTheTopLevelWindowOfTheFocus) {
    struct Case {
        const char* name;
        FocusFacts facts;
        WindowHandle topLevel;
    };
    const Case cases[] = {
        {"the focus in the window in front", {w(1), {}, w(1), {}, false}, w(1)},
        {"the focus in a grandchild", {w(1), {}, w(6), {w(3), w(1)}, false}, w(1)},
        {"the front moved, its thread has not taken the focus yet",
         {w(1), {}, w(4), {}, false},
         w(4)},
        {"no window has the focus", {w(1), {}, nullptr, {}, false}, w(1)},
        {"nothing in front", {nullptr, {}, nullptr, {}, false}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(focusTopLevel(c.facts), c.topLevel);
    }
}

}  // namespace
