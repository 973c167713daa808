// A low-level mouse hook in the test process that records the events it sees. Used on the
// test's main thread.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "tests/driver/driver.h"

// One recorded event: the mouse message the hook received and a copy of its low-level record.
struct RecordedMouseEvent {
    WPARAM message = 0;
    MSLLHOOKSTRUCT record{};
};

// Installs a global low-level mouse hook for its lifetime. As with any low-level hook, the
// callback runs only while the installing thread handles its messages.
class MouseEventRecorder {
  public:
    MouseEventRecorder() {
        // Clears the shared list first, so each new recorder starts from no events.
        events().clear();
        hook_ =
            SetWindowsHookExA(WH_MOUSE_LL, &MouseEventRecorder::proc, GetModuleHandleA(nullptr), 0);
    }
    ~MouseEventRecorder() {
        if (hook_ != nullptr) {
            UnhookWindowsHookEx(hook_);
        }
    }
    // Not copyable, so that a copy cannot unhook the same hook a second time.
    MouseEventRecorder(const MouseEventRecorder&) = delete;
    MouseEventRecorder& operator=(const MouseEventRecorder&) = delete;

    bool installed() const { return hook_ != nullptr; }

    // The list is static because the hook callback has no instance, so all recorders share it.
    static std::vector<RecordedMouseEvent>& events() {
        static std::vector<RecordedMouseEvent> list;
        return list;
    }

  private:
    static LRESULT CALLBACK proc(int code, WPARAM message, LPARAM event) {
        // Only HC_ACTION events are recorded. Each event is then passed on, so the system and any
        // other hooks still see it.
        if (code == HC_ACTION) {
            events().push_back({message, *reinterpret_cast<const MSLLHOOKSTRUCT*>(event)});
        }
        return CallNextHookEx(nullptr, code, message, event);
    }
    HHOOK hook_ = nullptr;
};
