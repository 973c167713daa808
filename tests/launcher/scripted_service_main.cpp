// wWinMain of a test build of the launcher (never shipped) whose console sessions come from
// "sessions.txt" beside it, because Wine cannot tell a session's connect state. Each line is
// "<session id> <1 when active, else 0>"; each console poll takes the next line and the last
// line holds from then on. Everything else is the real launcher. Any launcher thread.
#include <windows.h>

#include <fstream>
#include <mutex>
#include <utility>
#include <vector>

#include "launcher/launcher_state.h"
#include "launcher/launcher_win32.h"
#include "launcher/session_system_win32.h"

namespace {

class ScriptedConsole : public Win32SessionSystem {
  public:
    explicit ScriptedConsole(const std::wstring& scriptPath) {
        std::ifstream in(scriptPath.c_str());
        uint32_t session = 0;
        int active = 0;
        while (in >> session >> active) {
            script_.emplace_back(session, active != 0);
        }
    }

    uint32_t activeConsoleSession() override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (script_.empty()) {
            return NO_SESSION;
        }
        if (next_ < script_.size()) {
            current_ = next_++;
        }
        return script_[current_].first;
    }

    bool isSessionActive(uint32_t session) override {
        std::lock_guard<std::mutex> lock(mutex_);
        return !script_.empty() && script_[current_].first == session && script_[current_].second;
    }

  private:
    std::mutex mutex_;
    std::vector<std::pair<uint32_t, bool>> script_;
    size_t next_ = 0;
    size_t current_ = 0;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int) {
    static ScriptedConsole* const sessions =
        new ScriptedConsole(GetServiceDirectory() + L"\\sessions.txt");
    return launcherMain(commandLine, *sessions);
}
