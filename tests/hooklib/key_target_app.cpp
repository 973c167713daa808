// A typing application for the keyboard-hook library's tests (never shipped): a window that
// takes the focus and appends every key message it receives to the file named on its command
// line, one line each ("down <vk>", "up <vk>", "char <code>"), and once the library is mapped
// into it, "library <path>". Before taking a message from its queue it looks at it without
// removing it, as many applications do, so the hook is also called with HC_NOREMOVE.
// Ends on WM_CLOSE, or after 50 s at the latest.
// Other roles, given before the file: "/install" installs the keyboard-hook library's hook for
// a window of its own, as another copy of the program would ("installed 1", or "installed 0
// <error>"), and then lives on; "/leave-record" makes the session's record naming a window of
// its own, as a copy whose account may write it (an earlier version's access list) and labelled
// at its own level ("left 1", or "left 0 <error>"), and lives on; "/probe" tries what another
// program of the same user might do to the session's record and writes each result
// ("<attempt> <error>", 0 when it was allowed), then ends. "/no-keys" never takes a key message
// from its queue, as an application without the library never asks, and goes on serving every
// other message (the focus leaving its window included).
#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <cstdio>
#include <string>

#include "hooklib/key_target_record.h"

namespace {

constexpr char WINDOW_CLASS[] = "CvnKeyTarget";
constexpr DWORD LONGEST_LIFE_MS = 50000;
std::wstring recordPath;
bool libraryReported = false;

void appendLine(const std::string& line) {
    FILE* file = _wfopen(recordPath.c_str(), L"ab");
    if (file != nullptr) {
        std::fputs((line + "\n").c_str(), file);
        std::fclose(file);
    }
}

void reportLibrary() {
    HMODULE library = GetModuleHandleW(L"CorvaneHelper.dll");
    if (libraryReported || library == nullptr) {
        return;
    }
    char path[MAX_PATH] = {};
    GetModuleFileNameA(library, path, MAX_PATH);
    appendLine(std::string("library ") + path);
    libraryReported = true;
}

// "key <vk> scan <scan code> extended <0|1> extra <extra information in hex>" of a key press.
std::string keyDetails(WPARAM key, LPARAM flags) {
    char extra[32] = {};
    std::snprintf(extra, sizeof(extra), "%llx",
                  static_cast<unsigned long long>(static_cast<ULONG_PTR>(GetMessageExtraInfo())));
    return "key " + std::to_string(key) + " scan " + std::to_string((flags >> 16) & 0xFF) +
           " extended " + std::to_string((flags >> 24) & 1) + " extra " + extra;
}

LRESULT CALLBACK TargetWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            reportLibrary();
            appendLine("down " + std::to_string(wParam));
            appendLine(keyDetails(wParam, lParam));
            return 0;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            reportLibrary();
            appendLine("up " + std::to_string(wParam));
            return 0;
        case WM_CHAR:
            appendLine("char " + std::to_string(wParam));
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

std::string errorOf(bool allowed) {
    return std::to_string(allowed ? 0 : GetLastError());
}

void installHook(HINSTANCE instance) {
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring library(program);
    library = library.substr(0, library.find_last_of(L'\\') + 1) + L"CorvaneHelper.dll";
    HMODULE helper = LoadLibraryW(library.c_str());
    using Install = BOOL(WINAPI*)(HWND);
    const auto install = helper == nullptr ? nullptr
                                           : reinterpret_cast<Install>(reinterpret_cast<void*>(
                                                 GetProcAddress(helper, "InstallKeyHookDLL")));
    HWND target = CreateWindowExA(0, "STATIC", "target", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  instance, nullptr);
    if (install != nullptr && install(target)) {
        appendLine("installed 1");
    } else {
        appendLine("installed 0 " + std::to_string(GetLastError()));
    }
}

std::wstring sidText(PSID sid) {
    LPWSTR text = nullptr;
    if (!ConvertSidToStringSidW(sid, &text)) {
        return L"";
    }
    std::wstring result(text);
    LocalFree(text);
    return result;
}

// The account's SID and the integrity level's SID of this process, as text.
void readIdentity(std::wstring& user, std::wstring& level) {
    HANDLE token = nullptr;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
    BYTE data[512] = {};
    DWORD size = 0;
    if (GetTokenInformation(token, TokenUser, data, sizeof(data), &size)) {
        user = sidText(reinterpret_cast<TOKEN_USER*>(data)->User.Sid);
    }
    if (GetTokenInformation(token, TokenIntegrityLevel, data, sizeof(data), &size)) {
        level = sidText(reinterpret_cast<TOKEN_MANDATORY_LABEL*>(data)->Label.Sid);
    }
    CloseHandle(token);
}

void leaveRecord(HINSTANCE instance) {
    std::wstring user;
    std::wstring level;
    readIdentity(user, level);
    const std::wstring sddl =
        L"D:P(A;;GA;;;SY)(A;;GA;;;" + user + L")(A;;GR;;;WD)S:(ML;;NW;;;" + level + L")";
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor,
                                                         nullptr);
    SECURITY_ATTRIBUTES attributes{sizeof(attributes), descriptor, FALSE};
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, &attributes, PAGE_READWRITE, 0,
                                        KEY_TARGET_MAPPING_BYTES, KEY_TARGET_MAPPING_LOCAL_NAME);
    const DWORD error = mapping == nullptr ? GetLastError() : 0;
    LocalFree(descriptor);
    auto* record = mapping == nullptr
                       ? nullptr
                       : static_cast<KeyTargetRecord*>(
                             MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(KeyTargetRecord)));
    if (record == nullptr) {
        appendLine("left 0 " + std::to_string(error != 0 ? error : GetLastError()));
        return;
    }
    HWND window = CreateWindowExA(0, "STATIC", "target", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  instance, nullptr);
    record->layout = KEY_TARGET_LAYOUT;
    record->processId = GetCurrentProcessId();
    record->threadId = GetCurrentThreadId();
    ProcessIdToSessionId(GetCurrentProcessId(), reinterpret_cast<DWORD*>(&record->sessionId));
    record->window = reinterpret_cast<uintptr_t>(window);
    appendLine("left 1");
}

void probeRecord() {
    HANDLE writing = OpenFileMappingW(FILE_MAP_WRITE, FALSE, KEY_TARGET_MAPPING_LOCAL_NAME);
    appendLine("write " + errorOf(writing != nullptr));
    HANDLE reading =
        OpenFileMappingW(FILE_MAP_READ | READ_CONTROL, FALSE, KEY_TARGET_MAPPING_LOCAL_NAME);
    appendLine("read " + errorOf(reading != nullptr));
    if (reading != nullptr) {
        // An access list that lets everyone write, set through the handle that may only read.
        EXPLICIT_ACCESSW everyone{};
        BuildExplicitAccessWithNameW(&everyone, const_cast<wchar_t*>(L"Everyone"), GENERIC_ALL,
                                     SET_ACCESS, NO_INHERITANCE);
        PACL open = nullptr;
        SetEntriesInAclW(1, &everyone, nullptr, &open);
        const DWORD error = SetSecurityInfo(reading, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION,
                                            nullptr, nullptr, open, nullptr);
        appendLine("set-dac " + std::to_string(error));
        LocalFree(open);
    }
    for (HANDLE handle : {writing, reading}) {
        if (handle != nullptr) {
            CloseHandle(handle);
        }
    }
}

constexpr DWORD KEY_LOOK_MS = 5;

// The next message to handle, with key messages left in the queue as the role says. False when
// none is due.
bool takeMessage(MSG& message, const std::wstring& role) {
    if (role != L"/no-keys") {
        PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
        return PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != FALSE;
    }
    if (PeekMessageA(&message, nullptr, 0, WM_KEYFIRST - 1, PM_REMOVE) ||
        PeekMessageA(&message, nullptr, WM_KEYLAST + 1, 0xFFFFFFFFu, PM_REMOVE)) {
        return true;
    }
    return false;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR arguments, int) {
    std::wstring line = arguments;
    std::wstring role;
    if (!line.empty() && line.front() == L'/') {
        role = line.substr(0, line.find(L' '));
        line = line.substr(role.size() < line.size() ? role.size() + 1 : line.size());
    }
    recordPath = line;
    if (!recordPath.empty() && recordPath.front() == L'"') {
        recordPath = recordPath.substr(1, recordPath.find(L'"', 1) - 1);
    }
    if (role == L"/probe") {
        probeRecord();
        appendLine("probed");
        return 0;
    }
    if (role == L"/install") {
        installHook(instance);
    } else if (role == L"/leave-record") {
        leaveRecord(instance);
    }
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = TargetWindowProc;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    windowClass.lpszClassName = WINDOW_CLASS;
    RegisterClassA(&windowClass);
    HWND window =
        CreateWindowExA(0, WINDOW_CLASS, "Typing target", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300,
                        300, 400, 300, nullptr, nullptr, instance, nullptr);
    SetForegroundWindow(window);
    SetFocus(window);
    appendLine("ready");

    const ULONGLONG end = GetTickCount64() + LONGEST_LIFE_MS;
    MSG message;
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        if (now >= end) {
            break;
        }
        // Keys held back stay in the queue: look again after a moment instead of at once.
        const bool keysHeldBack = role == L"/no-keys";
        MsgWaitForMultipleObjectsEx(0, nullptr,
                                    keysHeldBack ? KEY_LOOK_MS : static_cast<DWORD>(end - now),
                                    QS_ALLINPUT, keysHeldBack ? 0 : MWMO_INPUTAVAILABLE);
        if (!takeMessage(message, role)) {
            continue;
        }
        if (message.message == WM_QUIT) {
            break;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
