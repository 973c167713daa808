// A portable copy of Corvane in a folder of its own, with a settings file that already knows the
// installation type, so that it starts its input threads at once. Ends the process it started.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "state/window_names.h"
#include "tests/common/wait_until.h"
#include "tests/driver/driver.h"

namespace e2e {

// The settings of a user who chose the classic installation in an earlier run.
inline std::string classicSettings() {
    return "default_installation_type=CLASSIC\ninstalled_version=221\n";
}

struct OwnWindow {
    HWND window = nullptr;
    DWORD threadId = 0;
};

class PortableCorvane {
  public:
    explicit PortableCorvane(const std::wstring& scenario,
                             const std::string& settings = classicSettings())
        : folder_(driver::folderOfItsOwn(scenario)) {
        const std::wstring bin = driver::folderOfThisProgram();
        copied_ = driver::copyInto(bin + L"\\CorvaneHelper.dll", folder_) &&
                  driver::copyInto(bin + L"\\Corvane.exe", folder_, L"Corvaneportable.exe") &&
                  driver::writeFile(settingsPath(), settings);
    }
    ~PortableCorvane() {
        kill();
        driver::removeTree(folder_);
    }
    PortableCorvane(const PortableCorvane&) = delete;
    PortableCorvane& operator=(const PortableCorvane&) = delete;

    // False, saying why, when the copy is incomplete or the process cannot be created.
    bool start(const std::wstring& arguments = L"") {
        if (!copied_) {
            std::fprintf(stderr, "the copy of Corvane in %s is incomplete\n",
                         driver::narrow(folder_).c_str());
            return false;
        }
        process_ = driver::startProcess(folder_ + L"\\Corvaneportable.exe", arguments);
        const DWORD error = GetLastError();
        processId_ = process_ != nullptr ? GetProcessId(process_) : 0;
        if (process_ == nullptr) {
            std::fprintf(stderr, "Corvane in %s not started: error %lu\n",
                         driver::narrow(folder_).c_str(), error);
        }
        return process_ != nullptr;
    }

    // For a failure that found none of its windows: whether it runs, where its windows are, and
    // whether the desktop's own thread answers (every program's first window waits for it).
    std::string describeWindows() const {
        return driver::describeProgramWindows(process_) +
               "; the desktop: " + driver::describeDesktopWindow();
    }

    bool running() const {
        return process_ != nullptr && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
    }

    // The program's top-level windows of a class, in z-order.
    std::vector<OwnWindow> windowsOfClass(const std::string& className) const {
        struct Search {
            DWORD process;
            const std::string* className;
            std::vector<OwnWindow> found;
        } search{processId_, &className, {}};
        EnumWindows(
            [](HWND window, LPARAM data) -> BOOL {
                auto* s = reinterpret_cast<Search*>(data);
                DWORD process = 0;
                const DWORD thread = GetWindowThreadProcessId(window, &process);
                char name[256] = {};
                GetClassNameA(window, name, sizeof(name));
                if (process == s->process && *s->className == name) {
                    s->found.push_back(OwnWindow{window, thread});
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    // Waits until the program has `count` windows of the class.
    std::vector<OwnWindow> waitForWindows(const std::string& className, size_t count,
                                          DWORD timeoutMs) const {
        std::vector<OwnWindow> found;
        waits::pollUntil([&] { return (found = windowsOfClass(className)).size() >= count; },
                         timeoutMs, waits::sleepFor, 50);
        return found;
    }

    // A value that the program's first window of the class shows in one of its properties (see
    // window_names.h); 0 while there is no such window or property.
    uintptr_t shownBy(const std::string& className, const char* property) const {
        const std::vector<OwnWindow> found = windowsOfClass(className);
        return found.empty()
                   ? 0
                   : reinterpret_cast<uintptr_t>(GetPropA(found.front().window, property));
    }

    uintptr_t mouseListenerCount(const char* property) const {
        return shownBy(MOUSE_LISTENER_CLASS, property);
    }

    // The waits below serve the calling thread's windows meanwhile.
    // Waits until the property a window of the class shows has the value.
    bool waitUntilShown(const std::string& className, const char* property, uintptr_t value,
                        DWORD timeoutMs) const {
        return waits::pollUntil([&] { return shownBy(className, property) == value; }, timeoutMs,
                                driver::pumpMessages, 10);
    }

    // Waits until the property a window of the class shows counts more than `before`.
    bool waitUntilCounted(const std::string& className, const char* property, uintptr_t before,
                          DWORD timeoutMs) const {
        return waits::pollUntil([&] { return shownBy(className, property) > before; }, timeoutMs,
                                driver::pumpMessages, 10);
    }

    // Waits until the mouse listener has been set up to listen, with its raw input and its
    // low-level mouse hook, more than `before` times: at start, and after each reset of hooks
    // and listeners.
    bool waitForMouseListenerSetUps(uintptr_t before, DWORD timeoutMs) const {
        return waitUntilCounted(MOUSE_LISTENER_CLASS, MOUSE_LISTENER_SET_UPS_PROPERTY, before,
                                timeoutMs);
    }

    // Waits until the mouse-input thread has registered this many mice from their input.
    bool waitForMiceRegistered(uintptr_t count, DWORD timeoutMs) const {
        return waits::pollUntil(
            [&] { return mouseListenerCount(MICE_REGISTERED_PROPERTY) >= count; }, timeoutMs,
            driver::pumpMessages, 10);
    }

    // Asks the running program for its configuration window, as a second start does, and waits
    // until the window is shown, which it is once its controls exist; null at the time limit.
    HWND openConfigWindow(DWORD timeoutMs) const {
        const std::wstring pipe = driver::instancePipeName();
        if (!driver::waitForPipe(pipe, timeoutMs) ||
            !driver::sendToPipe(pipe, std::string("ShowConfig", sizeof("ShowConfig")))) {
            return nullptr;
        }
        const std::vector<OwnWindow> found = waitForWindows(CONFIG_WINDOW_CLASS, 1, timeoutMs);
        if (found.empty()) {
            return nullptr;
        }
        HWND window = found.front().window;
        return driver::pumpUntil([window] { return IsWindowVisible(window) != FALSE; }, timeoutMs)
                   ? window
                   : nullptr;
    }

    // Closes the hidden tray window, which ends the program in order; false at the time limit.
    bool closeThroughTray(DWORD timeoutMs) {
        const std::vector<OwnWindow> tray = windowsOfClass(TRAY_WINDOW_CLASS);
        if (tray.empty()) {
            return false;
        }
        PostMessageA(tray.front().window, WM_CLOSE, 0, 0);
        const driver::ProcessResult result = driver::finishProcess(process_, timeoutMs);
        process_ = nullptr;
        return result.finished;
    }

    // Waits until the program has ended by itself; kills it at the time limit.
    driver::ProcessResult waitForExit(DWORD timeoutMs) {
        const driver::ProcessResult result = driver::finishProcess(process_, timeoutMs);
        process_ = nullptr;
        return result;
    }

    void kill() {
        driver::killProcess(process_);
        process_ = nullptr;
    }

    std::wstring settingsPath() const { return folder_ + L"\\CONFIG.ini"; }
    std::wstring folder() const { return folder_; }
    DWORD processId() const { return processId_; }

  private:
    std::wstring folder_;
    bool copied_ = false;
    HANDLE process_ = nullptr;
    DWORD processId_ = 0;
};

}  // namespace e2e
