// The hidden tray window leaves none of the values it shows from outside behind when it goes.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "state/window_names.h"
#include "support/window_properties_win32.h"
#include "tests/driver/driver.h"
#include "ui/tray_win32.h"

namespace {

const char* const SHOWN[] = {MOVE_ENDS_TAKEN_PROPERTY, REHOMED_MONITOR_PROPERTY,
                             TRAY_ICON_ATTEMPTS_PROPERTY};

int propertiesOn(HWND window) {
    int count = 0;
    for (const char* property : SHOWN) {
        count += GetPropA(window, property) != nullptr ? 1 : 0;
    }
    return count;
}

// How many of the values the window still showed once it had handled WM_DESTROY.
std::atomic<int> leftAtDestroy{-1};

LRESULT CALLBACK WatchedTrayWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = TrayIconWndProc(window, message, wParam, lParam);
    if (message == WM_DESTROY) {
        leftAtDestroy = propertiesOn(window);
    }
    return result;
}

TEST(TrayWindow, RemovesTheValuesItShowsWhenItIsDestroyed) {
    driver::registerWindowClass("CvnWatchedTrayWindow", WatchedTrayWindowProc);
    int shown = 0;
    // On a thread of its own: the window ends its thread's message loop when it goes.
    std::thread([&shown] {
        HWND tray = CreateWindowExA(0, "CvnWatchedTrayWindow", "", 0, 0, 0, 0, 0, nullptr, nullptr,
                                    GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(tray, nullptr);
        countShown(tray, MOVE_ENDS_TAKEN_PROPERTY);
        showValue(tray, REHOMED_MONITOR_PROPERTY, 0x10001);
        countShown(tray, TRAY_ICON_ATTEMPTS_PROPERTY);
        shown = propertiesOn(tray);
        DestroyWindow(tray);
    }).join();
    ASSERT_EQ(shown, 3);
    EXPECT_EQ(leftAtDestroy.load(), 0);
}

}  // namespace
