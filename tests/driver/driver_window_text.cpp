// Driver verbs: reading the texts of windows and controls of another process, and pressing a
// window's command ids as its buttons would.
#include "tests/driver/driver.h"

namespace driver {

std::string windowText(HWND window, DWORD timeoutMs) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, timeoutMs,
                             &length)) {
        return "";
    }
    std::string text(static_cast<size_t>(length) + 1, '\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]),
                             SMTO_ABORTIFHUNG, timeoutMs, &copied)) {
        return "";
    }
    text.resize(static_cast<size_t>(copied));
    return text;
}

std::string controlText(HWND parent, int id, DWORD timeoutMs) {
    HWND control = GetDlgItem(parent, id);
    return control != nullptr ? windowText(control, timeoutMs) : "";
}

bool pressCommand(HWND parent, int id) {
    HWND control = GetDlgItem(parent, id);
    return PostMessageA(parent, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                        reinterpret_cast<LPARAM>(control)) != FALSE;
}

}  // namespace driver
