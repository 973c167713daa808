// Driver verbs: reading and using the child controls of another process's window, and answering
// its message boxes. Every call that waits on the other process is bounded.
#include "tests/driver/driver.h"

namespace driver {

namespace {

// Reads another process's child controls into ControlInfo records, acts on them with BM_CLICK,
// combo-box messages and WM_COMMAND, and finds and answers its message boxes. Reads and clicks go
// through SendMessageTimeout with SMTO_ABORTIFHUNG and this 3-second limit, so a hung target costs
// at most that per message. Waits for a box to appear or vanish pump this thread's messages
// through pumpUntil. A failed send leaves the result at 0, which callers take as the answer.
constexpr DWORD SEND_LIMIT_MS = 3000;

// The buffer starts zeroed, so a failed GetClassNameA gives an empty name.
std::string className(HWND window) {
    char name[256] = {};
    GetClassNameA(window, name, sizeof(name));
    return name;
}

LRESULT sendBounded(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    SendMessageTimeoutA(window, message, wParam, lParam, SMTO_ABORTIFHUNG, SEND_LIMIT_MS, &result);
    return static_cast<LRESULT>(result);
}

bool isComboBox(const std::string& name) {
    return _stricmp(name.c_str(), "ComboBox") == 0;
}

}  // namespace

ControlInfo readControl(HWND parent, HWND control) {
    ControlInfo info;
    info.window = control;
    info.id = GetDlgCtrlID(control);
    info.className = className(control);
    info.text = windowText(control, SEND_LIMIT_MS);
    GetWindowRect(control, &info.rect);
    // Two points: both corners go from screen coordinates to the parent's client area.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&info.rect), 2);
    info.style = static_cast<DWORD>(GetWindowLongPtrA(control, GWL_STYLE));
    info.visible = IsWindowVisible(control) != FALSE;
    info.enabled = IsWindowEnabled(control) != FALSE;
    // Only buttons are asked; every other class keeps check at -1.
    if (_stricmp(info.className.c_str(), "Button") == 0) {
        info.check = static_cast<int>(sendBounded(control, BM_GETCHECK, 0, 0));
    }
    if (isComboBox(info.className)) {
        const LRESULT count = sendBounded(control, CB_GETCOUNT, 0, 0);
        // The wide form: the system carries it across processes as it is.
        for (LRESULT i = 0; i < count; ++i) {
            wchar_t item[256] = {};
            DWORD_PTR length = 0;
            // An item whose length cannot be read, or needs more than 255 characters plus the
            // terminator, is still pushed as an empty string, so items keeps the list's indices.
            if (SendMessageTimeoutW(control, CB_GETLBTEXTLEN, i, 0, SMTO_ABORTIFHUNG, SEND_LIMIT_MS,
                                    &length) &&
                length < 256) {
                DWORD_PTR copied = 0;
                SendMessageTimeoutW(control, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item),
                                    SMTO_ABORTIFHUNG, SEND_LIMIT_MS, &copied);
            }
            info.items.push_back(narrow(item));
        }
        info.selection = static_cast<int>(sendBounded(control, CB_GETCURSEL, 0, 0));
    }
    return info;
}

ControlInfo readControl(HWND parent, int id) {
    HWND control = GetDlgItem(parent, id);
    // No such control: a default record, whose null window tells the caller.
    if (control == nullptr) {
        return ControlInfo{};
    }
    return readControl(parent, control);
}

std::vector<ControlInfo> readControls(HWND parent) {
    std::vector<ControlInfo> found;
    // Direct children only; grandchildren are not read.
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        found.push_back(readControl(parent, child));
    }
    return found;
}

bool clickControl(HWND parent, int id) {
    HWND control = GetDlgItem(parent, id);
    DWORD_PTR result = 0;
    return control != nullptr && SendMessageTimeoutA(control, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG,
                                                     SEND_LIMIT_MS, &result) != 0;
}

bool postClick(HWND parent, int id) {
    HWND control = GetDlgItem(parent, id);
    // Posting returns at once, so a modal box the click opens cannot hold this thread.
    return control != nullptr && PostMessageA(control, BM_CLICK, 0, 0) != 0;
}

bool chooseListItem(HWND parent, int id, int index) {
    HWND list = GetDlgItem(parent, id);
    if (list == nullptr ||
        sendBounded(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0) != index) {
        return false;
    }
    // What the list tells its parent when the user picks an item.
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(parent, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                               reinterpret_cast<LPARAM>(list), SMTO_ABORTIFHUNG, SEND_LIMIT_MS,
                               &result) != 0;
}

HWND waitForMessageBox(DWORD processId, const std::string& title, DWORD timeoutMs) {
    HWND found = nullptr;
    pumpUntil(
        [&] {
            // Several top-level dialogs may carry this exact title, so each is walked until one of
            // the process's visible ones turns up.
            for (HWND box = FindWindowExA(nullptr, nullptr, "#32770", title.c_str()); box;
                 box = FindWindowExA(nullptr, box, "#32770", title.c_str())) {
                DWORD owner = 0;
                GetWindowThreadProcessId(box, &owner);
                if (owner == processId && IsWindowVisible(box)) {
                    found = box;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

bool answerMessageBox(DWORD processId, const std::string& title, int button, DWORD timeoutMs) {
    HWND box = waitForMessageBox(processId, title, timeoutMs);
    if (box == nullptr) {
        return false;
    }
    HWND control = GetDlgItem(box, button);
    if (control == nullptr) {
        return false;
    }
    // Posted, so this thread waits only for the box to close. Each of the two waits may take up to
    // timeoutMs: with 5000 ms the whole call can run about 10 s.
    return PostMessageA(control, BM_CLICK, 0, 0) != 0 &&
           pumpUntil([&] { return !IsWindow(box); }, timeoutMs);
}

}  // namespace driver
