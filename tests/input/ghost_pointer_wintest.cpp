/*
 * Drives the ghost pointer of mouse 0 through real windows. Each test gets a hidden normal ghost
 * window, a hidden inverted one and a last pointer position of (500, 400). It calls
 * showGhostCursor or hideGhostCursor, pumps messages, and then reads the windows' visibility and
 * rectangles. The tests cover the scaled size and hotspot offset, the off-screen parking on hide,
 * a mouse with no screen, and a ghost sized from the pointer actually on screen.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "engine/globals.h"
#include "engine/window_names.h"
#include "input/ghost_pointers.h"
#include "input/listener_windows_win32.h"
#include "input/listeners.h"
#include "tests/input/listener_fixtures_win32.h"
#include "tests/input/mouse_event_recorder.h"
#include "tests/engine/program_state.h"

namespace {

// The predicate never holds, so this pumps messages for the whole 200 ms, letting queued window
// moves and shows take effect before the checks.
void settle() {
    MouseEventRecorder::pumpUntil([] { return false; }, 200);
}

class GhostPointerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProgramState();
        wintest::registerInputWindowClasses();
        ghostCursorWnds[0] = createHiddenToolWindow(GHOST_POINTER_CLASS, GHOST_POINTER_TITLE);
        ghostCursorWndsInv[0] = createHiddenToolWindow(GHOST_POINTER_CLASS, GHOST_POINTER_TITLE);
        // Marks this window as the inverted ghost of mouse 0, the value ghostWindowUserData(0,
        // true) gives.
        SetWindowLongPtrA(static_cast<HWND>(ghostCursorWndsInv[0].load()), GWLP_USERDATA, -100);
        screenLastMouse[0][0] = PointI{500, 400};
    }
    void TearDown() override {
        for (auto* slot : {&ghostCursorWnds[0], &ghostCursorWndsInv[0]}) {
            // exchange empties the shared slot before the window is destroyed, so no later code
            // finds a dead handle there.
            DestroyWindow(static_cast<HWND>(slot->exchange(nullptr)));
        }
    }
};

TEST_F(GhostPointerTest, ShownAtTheScaledGeometryAndHiddenOffScreen) {
    hotspotX[0] = 2;
    hotspotY[0] = 4;
    scaleMouseCursor = 1.5f;
    showGhostCursor(0);
    settle();
    HWND normal = static_cast<HWND>(ghostCursorWnds[0].load());
    HWND inverted = static_cast<HWND>(ghostCursorWndsInv[0].load());
    EXPECT_TRUE(IsWindowVisible(normal));
    EXPECT_FALSE(IsWindowVisible(inverted));
    RECT r{};
    GetWindowRect(normal, &r);
    // The hotspot is scaled by 1.5: 500 - 2 * 1.5 = 497 and 400 - 4 * 1.5 = 394, and the 32-pixel
    // icon becomes 48 pixels.
    EXPECT_EQ(r.left, 497);
    EXPECT_EQ(r.top, 394);
    EXPECT_EQ(r.right - r.left, 48);
    EXPECT_EQ(r.bottom - r.top, 48);
    hideGhostCursor(0);
    settle();
    EXPECT_FALSE(IsWindowVisible(normal));
    GetWindowRect(normal, &r);
    // Hiding also parks the window off screen at (-100, -100).
    EXPECT_EQ(r.left, -100);
    EXPECT_EQ(r.top, -100);
}

TEST_F(GhostPointerTest, AMouseWithoutScreenIsNotShown) {
    hideGhostCursor(0);
    onScreen[0] = -1;
    showGhostCursor(0);
    settle();
    EXPECT_FALSE(IsWindowVisible(static_cast<HWND>(ghostCursorWnds[0].load())));
    // Mouse -1 names no slot, and both calls must return without failing the test.
    showGhostCursor(-1);
    hideGhostCursor(-1);
}

// The pointer on screen, once captured, gives the ghost its size and hotspot: the ghost covers
// the pointer's image with the hotspot on the remembered point. Wine reports the pointer image
// of the thread whose window is in front, so the test puts a window of its own there first.
TEST_F(GhostPointerTest, CaptureReadsTheCursorOnScreen) {
    wintest::registerClass("CvnCursorOwnerWindow", DefWindowProcA);
    HWND front =
        CreateWindowExA(0, "CvnCursorOwnerWindow", "cursor owner", WS_POPUP | WS_VISIBLE, 100, 100,
                        200, 200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    SetForegroundWindow(front);
    ASSERT_TRUE(
        MouseEventRecorder::pumpUntil([front] { return GetForegroundWindow() == front; }, 2000));
    // Cleared so that the check below passes only if the capture writes the flag.
    isGhostCursorVisible[0] = false;
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    checkAndUpdateMouseCursor(0);
    CURSORINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetCursorInfo(&info));
    EXPECT_EQ(isGhostCursorVisible[0].load(), (info.flags & CURSOR_SHOWING) != 0);
    ICONINFO icon{};
    ASSERT_TRUE(GetIconInfo(info.hCursor, &icon));
    BITMAP mask{};
    ASSERT_NE(GetObjectA(icon.hbmMask, sizeof mask, &mask), 0);
    // A black-and-white pointer's mask holds its AND and XOR images one above the other.
    const LONG width = mask.bmWidth;
    // A colour pointer's mask is only the AND image, so its full height counts.
    const LONG height = icon.hbmColor != nullptr ? mask.bmHeight : mask.bmHeight / 2;
    const POINT hotspot = {static_cast<LONG>(icon.xHotspot), static_cast<LONG>(icon.yHotspot)};
    // GetIconInfo hands over new bitmaps, which the caller must delete.
    DeleteObject(icon.hbmMask);
    if (icon.hbmColor != nullptr) {
        DeleteObject(icon.hbmColor);
    }
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0);

    showGhostCursor(0);
    settle();
    HWND normal = static_cast<HWND>(ghostCursorWnds[0].load());
    HWND inverted = static_cast<HWND>(ghostCursorWndsInv[0].load());
    // Either ghost window may be the one shown, so the test takes whichever is visible.
    HWND shown = IsWindowVisible(normal) ? normal : inverted;
    ASSERT_TRUE(IsWindowVisible(shown));
    RECT r{};
    GetWindowRect(shown, &r);
    // The captured hotspot lands on the remembered point (500, 400), and the window takes the size
    // of the pointer's image.
    EXPECT_EQ(r.left, 500 - hotspot.x);
    EXPECT_EQ(r.top, 400 - hotspot.y);
    EXPECT_EQ(r.right - r.left, width);
    EXPECT_EQ(r.bottom - r.top, height);
    DestroyWindow(front);
}

}  // namespace
