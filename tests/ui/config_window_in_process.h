// The configuration window inside the test process: the program's window classes, a scratch
// roaming folder for the CONFIG.ini it saves, and bounded opening and closing.
#pragma once

#include <windows.h>

#include <chrono>
#include <future>

#include "state/globals.h"
#include "tests/driver/driver.h"
#include "tests/state/settings_wine_fixture.h"
#include "ui/config_window_win32.h"
#include "ui/window_classes_win32.h"

namespace configtest {

constexpr DWORD CONFIG_WAIT_MS = 5000;

inline HWND configWindow() {
    return static_cast<HWND>(guiWnd.load());
}

}  // namespace configtest

class ConfigWindowInProcessTest : public ScratchRoamingTest {
  protected:
    void SetUp() override {
        ScratchRoamingTest::SetUp();
        static HWND tray = registerClassesAndCreateTrayWindow(GetModuleHandleA(nullptr), nullptr);
        (void)tray;
        foundDefaultInstallationType = true;
        programPaused = false;
        assignKeyboardPhase = AssignKeyboardPhase::None;
    }
    void TearDown() override {
        if (HWND window = configtest::configWindow()) {
            PostMessageA(window, WM_CLOSE, 0, 0);
            waitUntilClosed();
        }
        ScratchRoamingTest::TearDown();
    }

    static HWND open() {
        openOrShowGUI();
        driver::pumpUntil([] { return configtest::configWindow() != nullptr; },
                          configtest::CONFIG_WAIT_MS);
        return configtest::configWindow();
    }
    // The configuration thread has left its loop once its task is done.
    static bool waitUntilClosed() {
        return waitConfigThreadIdle(configtest::CONFIG_WAIT_MS) &&
               configtest::configWindow() == nullptr;
    }
};
