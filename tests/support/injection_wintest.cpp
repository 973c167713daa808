/*
 * Drives real mouse input and screen reads and checks the results. Injected moves and wheel turns
 * are caught by a MouseEventRecorder and found by message plus the INJECTED_INPUT_MARKER
 * extra-info value. The pointer-move task is checked through GetCursorPos, and isMostlyWhite is
 * checked against two solid top-most windows. Each input check polls with waits::waitUntil while
 * pumping messages.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "support/input_win32.h"
#include "tests/common/wait_checks.h"
#include "tests/driver/driver.h"
#include "tests/input/mouse_event_recorder.h"

namespace {

// Returns the first recorded event whose message and dwExtraInfo both match, or nullptr when none
// does. Matching on the mark skips any other input recorded meanwhile.
const RecordedMouseEvent* findMarked(WPARAM message, ULONG_PTR extraInfo) {
    for (const auto& e : MouseEventRecorder::events()) {
        if (e.message == message && e.record.dwExtraInfo == extraInfo) {
            return &e;
        }
    }
    return nullptr;
}

TEST(Injection, LaunchedInputUsesTheTruncatedFactorAndKeepsItsMark) {
    MouseEventRecorder recorder;
    ASSERT_TRUE(recorder.installed());
    const int width = GetSystemMetrics(SM_CXSCREEN);
    ASSERT_GT(width, 1000);
    LaunchMouseInputThread(width - 1, 300, 0, MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE,
                           static_cast<uint32_t>(INJECTED_INPUT_MARKER));
    ASSERT_TRUE(
        waits::waitUntil([] { return findMarked(WM_MOUSEMOVE, INJECTED_INPUT_MARKER) != nullptr; },
                         3000, "the marked move", driver::pumpMessages, 10));
    const auto* move = findMarked(WM_MOUSEMOVE, INJECTED_INPUT_MARKER);
    // (width - 1) * (65535 / width) lands short of the right edge, unlike the exact ratio.
    const double expected = (width - 1.0) * (65535 / width) * width / 65536.0;
    EXPECT_NEAR(move->record.pt.x, expected, 1.5);
    EXPECT_LT(move->record.pt.x, width - 3);
}

TEST(Injection, NegativeWheelAmountsStayNegative) {
    MouseEventRecorder recorder;
    ASSERT_TRUE(recorder.installed());
    MouseInputWorker(0, 0, -120, MOUSEEVENTF_WHEEL, static_cast<uint32_t>(INJECTED_INPUT_MARKER));
    ASSERT_TRUE(
        waits::waitUntil([] { return findMarked(WM_MOUSEWHEEL, INJECTED_INPUT_MARKER) != nullptr; },
                         3000, "the marked wheel turn", driver::pumpMessages, 10));
    const auto* wheel = findMarked(WM_MOUSEWHEEL, INJECTED_INPUT_MARKER);
    // The wheel delta sits in the high word of mouseData; reading it as short keeps -120, where an
    // unsigned read would give 65416.
    EXPECT_EQ(static_cast<short>(HIWORD(wheel->record.mouseData)), -120);
}

TEST(Injection, PointerMoveTaskSetsThePosition) {
    // Wine moves the display's pointer only once its display driver is loaded (the first read
    // loads it) and only when the position changes: start from a known place.
    driver::cursorPosition();
    moveMouseAsync(10, 10, false);
    moveMouseAsync(11, 11, false);
    // The two targets differ, so each request changes the position and has to be seen on its own.
    for (POINT target : {POINT{321, 234}, POINT{345, 267}}) {
        moveMouseAsync(target.x, target.y, true);
        POINT p{};
        EXPECT_TRUE(waits::waitUntil(
            [&] {
                GetCursorPos(&p);
                return p.x == target.x && p.y == target.y;
            },
            2000, "the pointer at the target", driver::pumpMessages, 10))
            << p.x << "," << p.y;
    }
}

// A top-most window of 96 by 96 pixels whose background is one colour.
HWND colourWindow(int x, int y, COLORREF colour) {
    // The colour is part of the class name, so each colour gets its own class and background
    // brush. A repeat registration of the same name fails, and the class already registered is
    // used.
    const std::string className = "CvnTestColourWindow" + std::to_string(colour);
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = CreateSolidBrush(colour);
    wc.lpszClassName = className.c_str();
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, className.c_str(), "",
                                  WS_POPUP | WS_VISIBLE, x, y, 96, 96, nullptr, nullptr,
                                  wc.hInstance, nullptr);
    // RDW_ERASENOW paints the background brush before returning, so the colour is drawn without
    // waiting for a paint message.
    RedrawWindow(window, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ERASENOW);
    return window;
}

TEST(Injection, MostlyWhiteTellsWhiteFromBlack) {
    HWND white = colourWindow(200, 200, RGB(255, 255, 255));
    HWND black = colourWindow(400, 200, RGB(0, 0, 0));
    driver::pumpUntil([] { return false; }, 300);  // erased again once exposed
    GdiFlush();
    // Each 32 by 32 sample starts 16 pixels inside its 96-pixel window, so it sees only that
    // window's colour. An empty area reports false.
    EXPECT_TRUE(isMostlyWhite(216, 216, 32, 32));
    EXPECT_FALSE(isMostlyWhite(416, 216, 32, 32));
    EXPECT_FALSE(isMostlyWhite(0, 0, 0, 0));
    DestroyWindow(white);
    DestroyWindow(black);
}

}  // namespace
