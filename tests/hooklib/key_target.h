// The typing application of the keyboard-hook tests (key_target_app.exe beside the tests), seen
// from the test: started with its record file in a scratch folder, in front, and read back.
#pragma once

#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/driver/driver.h"

namespace keytarget {

class KeyTarget {
  public:
    explicit KeyTarget(const std::wstring& scenario) : folder_(driver::scratchFolder(scenario)) {}
    ~KeyTarget() {
        driver::killProcess(process_);
        driver::removeTree(folder_);
    }
    KeyTarget(const KeyTarget&) = delete;
    KeyTarget& operator=(const KeyTarget&) = delete;

    // Starts the application and waits until its window is in front with the keyboard focus. A
    // role (key_target_app.cpp) comes first on its command line.
    bool start(const std::wstring& role = L"") {
        process_ =
            driver::startProcess(driver::folderOfThisProgram() + L"\\key_target_app.exe",
                                 (role.empty() ? L"" : role + L" ") + L"\"" + recordPath() + L"\"");
        if (process_ == nullptr || !waitForLine("ready", 10000)) {
            return false;
        }
        return driver::pumpUntil([this] { return hasKeyboardFocus(); }, 5000);
    }

    // Puts the application's window in front again and waits until it has the keyboard focus.
    bool bringToFront() {
        const DWORD process = GetProcessId(process_);
        HWND window = nullptr;
        for (HWND candidate = FindWindowA("CvnKeyTarget", nullptr); candidate != nullptr;
             candidate = FindWindowExA(nullptr, candidate, "CvnKeyTarget", nullptr)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(candidate, &owner);
            if (owner == process) {
                window = candidate;
            }
        }
        return window != nullptr && SetForegroundWindow(window) &&
               driver::pumpUntil([this] { return hasKeyboardFocus(); }, 5000);
    }

    // The lines recorded so far: "down <vk>", "up <vk>", "char <code>", "key <vk> scan <scan>
    // extended <0|1> extra <hex>", "library <path>".
    std::vector<std::string> lines() const {
        std::istringstream text(driver::readFile(recordPath()));
        std::vector<std::string> result;
        for (std::string line; std::getline(text, line);) {
            result.push_back(line);
        }
        return result;
    }

    bool has(const std::string& line) const {
        for (const std::string& seen : lines()) {
            if (seen == line) {
                return true;
            }
        }
        return false;
    }

    bool waitForLine(const std::string& line, DWORD timeoutMs) const {
        return driver::pumpUntil([&] { return has(line); }, timeoutMs);
    }

    // How many recorded lines are the line.
    int count(const std::string& line) const {
        int found = 0;
        for (const std::string& seen : lines()) {
            found += seen == line ? 1 : 0;
        }
        return found;
    }

    // The application's window; null while it has none.
    HWND window() const {
        struct Search {
            DWORD process;
            HWND found;
        } search{GetProcessId(process_), nullptr};
        EnumWindows(
            [](HWND candidate, LPARAM data) -> BOOL {
                auto* s = reinterpret_cast<Search*>(data);
                DWORD process = 0;
                GetWindowThreadProcessId(candidate, &process);
                if (process == s->process && IsWindowVisible(candidate)) {
                    s->found = candidate;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    // The path the keyboard-hook library was mapped from; empty while it is not mapped.
    std::string libraryPath() const {
        static const std::string prefix = "library ";
        for (const std::string& seen : lines()) {
            if (seen.compare(0, prefix.size(), prefix) == 0) {
                return seen.substr(prefix.size());
            }
        }
        return {};
    }

    // The application's window is in front and has the keyboard focus (the window in front's
    // thread has a focus window, of the application). Wine queues no keyboard raw input while the
    // window in front has no focus yet, as during an activation.
    bool hasKeyboardFocus() const {
        GUITHREADINFO info{};
        info.cbSize = sizeof(info);
        DWORD process = 0;
        return inFront() && GetGUIThreadInfo(0, &info) && info.hwndFocus != nullptr &&
               GetWindowThreadProcessId(info.hwndFocus, &process) != 0 &&
               process == GetProcessId(process_);
    }

  private:
    bool inFront() const {
        DWORD process = 0;
        GetWindowThreadProcessId(GetForegroundWindow(), &process);
        return process == GetProcessId(process_);
    }
    std::wstring recordPath() const { return folder_ + L"\\keys.txt"; }

    std::wstring folder_;
    HANDLE process_ = nullptr;
};

}  // namespace keytarget
