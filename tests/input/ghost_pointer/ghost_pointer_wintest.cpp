#include <windows.h>

#include <gtest/gtest.h>

#include <mutex>

#include "input/ghost_pointer/ghost_pointers.h"
#include "input/ghost_pointer/ghost_state.h"
#include "input/ghost_pointer/ghost_pointer_shape_win32.h"
#include "input/raw_input/listener_windows_win32.h"
#include "input/raw_input/listeners.h"
#include "state/globals.h"
#include "state/window_names.h"
#include "support/hook_scope.h"
#include "tests/input/mouse_event_recorder.h"
#include "tests/input/raw_input/listener_fixtures_win32.h"
#include "tests/state/program_state.h"

namespace {

void settle() {
    driver::pumpUntil([] { return false; }, 200);
}

class GhostPointerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProgramState();
        wintest::registerInputWindowClasses();
        ghostCursorWnds[0] = createHiddenToolWindow(GHOST_POINTER_CLASS, GHOST_POINTER_TITLE);
        ghostCursorWndsInv[0] = createHiddenToolWindow(GHOST_POINTER_CLASS, GHOST_POINTER_TITLE);
        SetWindowLongPtrA(static_cast<HWND>(ghostCursorWndsInv[0].load()), GWLP_USERDATA, -100);
        screenLastMouse[0][0] = PointI{500, 400};
    }
    void TearDown() override {
        for (auto* slot : {&ghostCursorWnds[0], &ghostCursorWndsInv[0]}) {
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
    EXPECT_EQ(r.left, 497);
    EXPECT_EQ(r.top, 394);
    EXPECT_EQ(r.right - r.left, 48);
    EXPECT_EQ(r.bottom - r.top, 48);
    hideGhostCursor(0);
    settle();
    EXPECT_FALSE(IsWindowVisible(normal));
    GetWindowRect(normal, &r);
    EXPECT_EQ(r.left, -100);
    EXPECT_EQ(r.top, -100);
}

// Inside the mouse hook, showing and hiding are left to the windows' own message loop (here the
// test's thread), and what was asked last is done; outside the hook they happen at once.
TEST_F(GhostPointerTest, InsideTheHookTheLastRequestIsCarriedOutAfterIt) {
    HWND normal = static_cast<HWND>(ghostCursorWnds[0].load());
    hideGhostCursor(0);
    ASSERT_FALSE(IsWindowVisible(normal));
    {
        const HookCallbackScope hook;
        showGhostCursor(0);
        EXPECT_FALSE(IsWindowVisible(normal));
    }
    settle();
    EXPECT_TRUE(IsWindowVisible(normal));
    {
        const HookCallbackScope hook;
        hideGhostCursor(0);
        showGhostCursor(0);
        hideGhostCursor(0);
        EXPECT_TRUE(IsWindowVisible(normal));
    }
    settle();
    EXPECT_FALSE(IsWindowVisible(normal));
    {
        const HookCallbackScope hook;
        showGhostCursor(0);
    }
    hideGhostCursor(0);  // at once, and the show the hook asked for is dropped
    settle();
    EXPECT_FALSE(IsWindowVisible(normal));
}

TEST_F(GhostPointerTest, AMouseWithoutScreenIsNotShown) {
    hideGhostCursor(0);
    onScreen[0] = -1;
    showGhostCursor(0);
    settle();
    EXPECT_FALSE(IsWindowVisible(static_cast<HWND>(ghostCursorWnds[0].load())));
    showGhostCursor(-1);
    hideGhostCursor(-1);
}

// A window of the test's own in front for the scope: Wine reports the pointer image of the
// thread whose window is in front, and the desktop's thread shows none.
class OwnWindowInFront {
  public:
    OwnWindowInFront() {
        wintest::registerClass("CvnCursorOwnerWindow", DefWindowProcA);
        window_ =
            CreateWindowExA(0, "CvnCursorOwnerWindow", "cursor owner", WS_POPUP | WS_VISIBLE, 100,
                            100, 200, 200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        SetForegroundWindow(window_);
    }
    ~OwnWindowInFront() { DestroyWindow(window_); }
    OwnWindowInFront(const OwnWindowInFront&) = delete;
    OwnWindowInFront& operator=(const OwnWindowInFront&) = delete;
    bool inFront() const {
        HWND window = window_;
        return driver::pumpUntil([window] { return GetForegroundWindow() == window; }, 2000);
    }

  private:
    HWND window_ = nullptr;
};

struct PointerImage {
    LONG width = 0;
    LONG height = 0;
    POINT hotspot{};
};

PointerImage imageOf(HCURSOR cursor) {
    PointerImage image;
    ICONINFO icon{};
    if (!GetIconInfo(cursor, &icon)) {
        return image;
    }
    BITMAP mask{};
    if (GetObjectA(icon.hbmMask, sizeof mask, &mask) != 0) {
        // A black-and-white pointer's mask holds its AND and XOR images one above the other.
        image.width = mask.bmWidth;
        image.height = icon.hbmColor != nullptr ? mask.bmHeight : mask.bmHeight / 2;
    }
    image.hotspot = POINT{static_cast<LONG>(icon.xHotspot), static_cast<LONG>(icon.yHotspot)};
    DeleteObject(icon.hbmMask);
    if (icon.hbmColor != nullptr) {
        DeleteObject(icon.hbmColor);
    }
    return image;
}

// The pointer on screen, once captured, gives the ghost its size and hotspot: the ghost covers
// the captured pointer's image with the hotspot on the remembered point.
TEST_F(GhostPointerTest, CaptureReadsTheCursorOnScreen) {
    const OwnWindowInFront front;
    ASSERT_TRUE(front.inFront());
    setCapturedCursor(0, nullptr);  // nothing captured yet
    isGhostCursorVisible[0] = false;
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    checkAndUpdateMouseCursor(0);
    CURSORINFO system{};
    system.cbSize = sizeof system;
    ASSERT_TRUE(GetCursorInfo(&system));
    ASSERT_NE(system.hCursor, nullptr);
    EXPECT_EQ(isGhostCursorVisible[0].load(), (system.flags & CURSOR_SHOWING) != 0);
    const HCURSOR captured = capturedCursor(0);
    ASSERT_EQ(captured, system.hCursor);
    const PointerImage image = imageOf(captured);
    ASSERT_GT(image.width, 0);
    ASSERT_GT(image.height, 0);

    showGhostCursor(0);
    settle();
    HWND normal = static_cast<HWND>(ghostCursorWnds[0].load());
    HWND inverted = static_cast<HWND>(ghostCursorWndsInv[0].load());
    HWND shown = IsWindowVisible(normal) ? normal : inverted;
    ASSERT_TRUE(IsWindowVisible(shown));
    RECT r{};
    GetWindowRect(shown, &r);
    EXPECT_EQ(r.left, 500 - image.hotspot.x);
    EXPECT_EQ(r.top, 400 - image.hotspot.y);
    EXPECT_EQ(r.right - r.left, image.width);
    EXPECT_EQ(r.bottom - r.top, image.height);
}

// A black-and-white pointer: a 32 by 32 mask with an 8 by 8 white square at the top left.
HCURSOR blackAndWhiteCursor() {
    BYTE andPlane[128];
    BYTE xorPlane[128];
    for (int row = 0; row < 32; ++row) {
        for (int column = 0; column < 4; ++column) {
            const bool square = row < 8 && column == 0;
            andPlane[row * 4 + column] = square ? 0x00 : 0xFF;
            xorPlane[row * 4 + column] = square ? 0xFF : 0x00;
        }
    }
    return CreateCursor(GetModuleHandleA(nullptr), 0, 0, 32, 32, andPlane, xorPlane);
}

// The capture worker looks at what lies under the pointer, so that showing the ghost later
// (from the mouse hook) picks the fitting window without reading the screen itself.
TEST_F(GhostPointerTest, ABlackAndWhitePointerOverWhiteUsesTheInvertedWindow) {
    HCURSOR cursor = blackAndWhiteCursor();
    ASSERT_NE(cursor, nullptr);
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = cursor;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "CvnGhostBackground";
    RegisterClassA(&wc);
    HWND page = CreateWindowExA(0, wc.lpszClassName, "page", WS_POPUP | WS_VISIBLE, 400, 300, 200,
                                200, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(page, nullptr);
    SetForegroundWindow(page);
    SetCursor(cursor);
    screenLastMouse[0][0] = PointI{480, 380};
    HWND normal = static_cast<HWND>(ghostCursorWnds[0].load());
    HWND inverted = static_cast<HWND>(ghostCursorWndsInv[0].load());
    // Captures as the hook does after a mouse event (the mouse's ghost hidden), then shows it.
    auto shownAfterCapture = [&](HWND expected) {
        return driver::pumpUntil(
            [&] {
                hideGhostCursor(0);
                requestCursorCapture(0);
                settle();
                showGhostCursor(0);
                return IsWindowVisible(expected) != FALSE;
            },
            5000);
    };
    EXPECT_TRUE(shownAfterCapture(inverted));
    EXPECT_FALSE(IsWindowVisible(normal));

    SetClassLongPtrA(page, GCLP_HBRBACKGROUND,
                     reinterpret_cast<LONG_PTR>(GetStockObject(BLACK_BRUSH)));
    InvalidateRect(page, nullptr, TRUE);
    UpdateWindow(page);
    EXPECT_TRUE(shownAfterCapture(normal));
    EXPECT_FALSE(IsWindowVisible(inverted));
    DestroyWindow(page);
    DestroyCursor(cursor);
}

}  // namespace
