// The keyboard-hook library. Runs in the main program (the two exports, on the thread that
// installs the hook) and in every hooked application (KeyHookProc, on the thread that takes the
// keystroke from its queue).
#define CORVANE_HELPER_BUILD
#include "hooklib/key_hook.h"

#include <aclapi.h>
#include <sddl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "hooklib/key_target_record.h"
#include "hooklib/key_target_rules.h"

// Nothing is shared between processes but the session's record, which only its creator may
// write. Per process: the library's module, and in the installing process the hook, the record's
// mapping and the window it names.
static HINSTANCE dllInstance = nullptr;
static HHOOK keyHook = nullptr;
static HANDLE targetMapping = nullptr;
static KeyTargetRecord* targetView = nullptr;
static HWND publishedWindow = nullptr;
// The exports may be called from several threads of the installing program.
static SRWLOCK installLock = SRWLOCK_INIT;
// Per thread of a hooked application: the keystroke this library's hook is passing on down the
// chain, while it does.
static DWORD passingOnSlot = TLS_OUT_OF_INDEXES;

namespace {

// A hung or slow answering thread holds the typing application no longer than this; the key
// then passes.
constexpr UINT QUESTION_TIME_LIMIT_MS = 200;
// A reader that has just opened the previous record holds its name for a moment.
constexpr int CREATE_ATTEMPTS = 3;
constexpr DWORD CREATE_RETRY_MS = 5;

class InstallLockHeld {
  public:
    InstallLockHeld() { AcquireSRWLockExclusive(&installLock); }
    ~InstallLockHeld() { ReleaseSRWLockExclusive(&installLock); }
    InstallLockHeld(const InstallLockHeld&) = delete;
    InstallLockHeld& operator=(const InstallLockHeld&) = delete;
};

std::vector<BYTE> tokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS kind) {
    DWORD size = 0;
    GetTokenInformation(token, kind, nullptr, 0, &size);
    std::vector<BYTE> data(size);
    if (size == 0 || !GetTokenInformation(token, kind, data.data(), size, &size)) {
        data.clear();
    }
    return data;
}

std::wstring folderOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

std::wstring moduleFolder(HMODULE module) {
    std::vector<wchar_t> path(KEY_TARGET_FOLDER_UNITS);
    const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0 || length >= path.size()) {
        return std::wstring();
    }
    return folderOf(std::wstring(path.data(), length));
}

uint32_t integrityOfLabel(PSID label) {
    const UCHAR parts = *GetSidSubAuthorityCount(label);
    return parts == 0 ? INTEGRITY_UNTRUSTED : *GetSidSubAuthority(label, parts - 1);
}

uint32_t tokenIntegrity(HANDLE token) {
    const std::vector<BYTE> label = tokenInformation(token, TokenIntegrityLevel);
    if (label.empty()) {
        return INTEGRITY_MEDIUM;
    }
    return integrityOfLabel(
        reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(label.data())->Label.Sid);
}

// What this process is, read once: its account, the owner its objects get, its integrity
// level, its session, whether it runs in an app container, and the library's folder.
struct Caller {
    std::vector<BYTE> user;   // TOKEN_USER
    std::vector<BYTE> owner;  // TOKEN_OWNER
    uint32_t integrity = INTEGRITY_MEDIUM;
    bool appContainer = false;
    DWORD session = 0;
    std::wstring libraryFolder;

    PSID userSid() const {
        return user.empty() ? nullptr : reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid;
    }
    PSID ownerSid() const {
        return owner.empty() ? nullptr : reinterpret_cast<const TOKEN_OWNER*>(owner.data())->Owner;
    }
};

Caller readCaller() {
    Caller caller;
    HANDLE token = nullptr;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        caller.user = tokenInformation(token, TokenUser);
        caller.owner = tokenInformation(token, TokenOwner);
        caller.integrity = tokenIntegrity(token);
        DWORD isAppContainer = 0;
        DWORD size = 0;
        caller.appContainer = GetTokenInformation(token, TokenIsAppContainer, &isAppContainer,
                                                  sizeof(isAppContainer), &size) &&
                              isAppContainer != 0;
        CloseHandle(token);
    }
    ProcessIdToSessionId(GetCurrentProcessId(), &caller.session);
    caller.libraryFolder = moduleFolder(dllInstance);
    return caller;
}

const Caller& caller() {
    static const Caller once = readCaller();
    return once;
}

HWND windowFromRecord(uint64_t value) {
    if (value > UINTPTR_MAX) {
        return nullptr;
    }
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(value));
}

DWORD windowProcess(HWND window) {
    DWORD process = 0;
    if (window == nullptr || !IsWindow(window) || GetWindowThreadProcessId(window, &process) == 0) {
        return 0;
    }
    return process;
}

// --- reading, in any hooked application ---

HANDLE openTargetMapping(const Caller& self) {
    constexpr DWORD access = FILE_MAP_READ | READ_CONTROL;
    HANDLE mapping = OpenFileMappingW(access, FALSE, KEY_TARGET_MAPPING_LOCAL_NAME);
    if (mapping == nullptr && self.appContainer) {
        const std::wstring name =
            L"Session\\" + std::to_wstring(self.session) + L"\\" + KEY_TARGET_MAPPING_BASE_NAME;
        mapping = OpenFileMappingW(access, FALSE, name.c_str());
    }
    return mapping;
}

MappingOwner ownerKind(PSID owner, const Caller& self) {
    if (owner == nullptr || !IsValidSid(owner)) {
        return MappingOwner::Unreadable;
    }
    if (IsWellKnownSid(owner, WinLocalSystemSid)) {
        return MappingOwner::LocalSystem;
    }
    // The caller's own first: an elevated administrator's, and SYSTEM's, objects belong to the
    // administrators.
    const PSID user = self.userSid();
    const PSID defaultOwner = self.ownerSid();
    if ((user != nullptr && EqualSid(owner, user)) ||
        (defaultOwner != nullptr && EqualSid(owner, defaultOwner))) {
        return MappingOwner::CallerAccount;
    }
    if (IsWellKnownSid(owner, WinBuiltinAdministratorsSid)) {
        return MappingOwner::Administrators;
    }
    return MappingOwner::Other;
}

uint32_t labelIntegrity(PACL sacl) {
    if (sacl == nullptr) {
        return INTEGRITY_MEDIUM;
    }
    for (DWORD i = 0; i < sacl->AceCount; ++i) {
        void* ace = nullptr;
        if (!GetAce(sacl, i, &ace) ||
            static_cast<ACE_HEADER*>(ace)->AceType != SYSTEM_MANDATORY_LABEL_ACE_TYPE) {
            continue;
        }
        return integrityOfLabel(&static_cast<SYSTEM_MANDATORY_LABEL_ACE*>(ace)->SidStart);
    }
    return INTEGRITY_MEDIUM;
}

void readCreator(HANDLE mapping, const Caller& self, KeyTargetFacts& facts) {
    PSID owner = nullptr;
    PACL sacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(mapping, SE_KERNEL_OBJECT,
                        OWNER_SECURITY_INFORMATION | LABEL_SECURITY_INFORMATION, &owner, nullptr,
                        nullptr, &sacl, &descriptor) != ERROR_SUCCESS) {
        facts.owner = MappingOwner::Unreadable;
        return;
    }
    facts.owner = ownerKind(owner, self);
    facts.labelIntegrity = labelIntegrity(sacl);
    LocalFree(descriptor);
}

bool sameFolder(const KeyTargetRecord& record, const std::wstring& folder) {
    if (record.folderLength == 0 || record.folderLength > KEY_TARGET_FOLDER_UNITS ||
        folder.empty()) {
        return false;
    }
    return CompareStringOrdinal(reinterpret_cast<const wchar_t*>(record.installerFolder),
                                static_cast<int>(record.folderLength), folder.c_str(),
                                static_cast<int>(folder.size()), TRUE) == CSTR_EQUAL;
}

KeyTargetFacts gatherKeyTargetFacts() {
    const Caller& self = caller();
    KeyTargetFacts facts;
    facts.callerSession = self.session;
    HANDLE mapping = openTargetMapping(self);
    if (mapping == nullptr) {
        return facts;
    }
    facts.mappingFound = true;
    readCreator(mapping, self, facts);
    if (const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, sizeof(KeyTargetRecord))) {
        facts.record = readKeyTarget(static_cast<const KeyTargetRecord*>(view));
        UnmapViewOfFile(view);
    }
    CloseHandle(mapping);
    if (facts.record) {
        facts.installerBesideLibrary = sameFolder(*facts.record, self.libraryFolder);
        facts.windowProcess = windowProcess(windowFromRecord(facts.record->window));
    }
    return facts;
}

// --- writing, in the installing program ---

// Whether the process a record names has ended. One that cannot be looked at (another
// account's, at a higher level) counts as running.
bool processEnded(uint32_t processId) {
    if (processId == GetCurrentProcessId()) {
        return true;  // this program let its earlier record go
    }
    if (processId == 0) {
        return false;
    }
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == nullptr) {
        return GetLastError() == ERROR_INVALID_PARAMETER;  // no such process
    }
    DWORD code = 0;
    const bool ended = GetExitCodeProcess(process, &code) && code != STILL_ACTIVE;
    CloseHandle(process);
    return ended;
}

ExistingKeyTargetFacts existingRecordFacts(HANDLE readable, bool writable) {
    const Caller& self = caller();
    ExistingKeyTargetFacts facts;
    facts.installerIntegrity = self.integrity;
    facts.writable = writable;
    KeyTargetFacts creator;
    readCreator(readable, self, creator);
    facts.owner = creator.owner;
    facts.labelIntegrity = creator.labelIntegrity;
    if (const void* view = MapViewOfFile(readable, FILE_MAP_READ, 0, 0, sizeof(KeyTargetRecord))) {
        const std::optional<KeyTargetRecord> record =
            readKeyTarget(static_cast<const KeyTargetRecord*>(view));
        UnmapViewOfFile(view);
        facts.namedProcessEnded =
            record && record->layout == KEY_TARGET_LAYOUT && processEnded(record->processId);
    }
    return facts;
}

// The session's record that exists already: taken over (its handle returned), or nothing with
// the last error ERROR_BUSY (in use; try later) or ERROR_ALREADY_EXISTS (never ours).
// existing is the handle the creation returned, with full access, or null when that was
// refused.
HANDLE takeOverExistingRecord(HANDLE existing) {
    HANDLE writable = existing != nullptr
                          ? existing
                          : OpenFileMappingW(FILE_MAP_READ | FILE_MAP_WRITE | READ_CONTROL, FALSE,
                                             KEY_TARGET_MAPPING_LOCAL_NAME);
    HANDLE readable = writable != nullptr ? writable
                                          : OpenFileMappingW(FILE_MAP_READ | READ_CONTROL, FALSE,
                                                             KEY_TARGET_MAPPING_LOCAL_NAME);
    if (readable == nullptr) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return nullptr;
    }
    const ExistingKeyTargetStep step =
        decideExistingKeyTarget(existingRecordFacts(readable, writable != nullptr));
    if (step == ExistingKeyTargetStep::TakeOver) {
        return writable;
    }
    CloseHandle(readable);
    SetLastError(step == ExistingKeyTargetStep::TryLater ? ERROR_BUSY : ERROR_ALREADY_EXISTS);
    return nullptr;
}

// A new record, or the existing one taken over; see takeOverExistingRecord for the last error.
HANDLE createMappingOnce(SECURITY_ATTRIBUTES& attributes) {
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, &attributes, PAGE_READWRITE, 0,
                                        KEY_TARGET_MAPPING_BYTES, KEY_TARGET_MAPPING_LOCAL_NAME);
    const DWORD error = GetLastError();
    if (mapping != nullptr && error != ERROR_ALREADY_EXISTS) {
        return mapping;
    }
    if (mapping == nullptr && error != ERROR_ACCESS_DENIED) {
        return nullptr;
    }
    return takeOverExistingRecord(mapping);
}

// Creates the session's record, labelled at this program's own level, or takes over the one an
// ended copy of this program left. A record still in use is tried again a few times (a reader
// that has just opened the previous record holds its name for a moment).
bool createTargetMapping() {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(
            keyTargetMappingSddl(caller().integrity).c_str(), SDDL_REVISION_1, &descriptor,
            nullptr)) {
        return false;
    }
    SECURITY_ATTRIBUTES attributes{sizeof(attributes), descriptor, FALSE};
    HANDLE mapping = createMappingOnce(attributes);
    for (int attempt = 1;
         mapping == nullptr && GetLastError() == ERROR_BUSY && attempt < CREATE_ATTEMPTS;
         ++attempt) {
        Sleep(CREATE_RETRY_MS);
        mapping = createMappingOnce(attributes);
    }
    const DWORD error = GetLastError();
    LocalFree(descriptor);
    if (mapping == nullptr) {
        SetLastError(error);
        return false;
    }
    void* view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(KeyTargetRecord));
    if (view == nullptr) {
        const DWORD viewError = GetLastError();
        CloseHandle(mapping);
        SetLastError(viewError);
        return false;
    }
    targetMapping = mapping;
    targetView = static_cast<KeyTargetRecord*>(view);
    return true;
}

void closeTargetMapping() {
    if (targetView != nullptr) {
        withdrawKeyTarget(targetView);
        UnmapViewOfFile(targetView);
        targetView = nullptr;
    }
    if (targetMapping != nullptr) {
        CloseHandle(targetMapping);
        targetMapping = nullptr;
    }
}

KeyTargetRecord recordFor(HWND target) {
    KeyTargetRecord record;
    record.processId = GetCurrentProcessId();
    record.threadId = GetCurrentThreadId();
    record.sessionId = caller().session;
    record.window = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(target));
    const std::wstring folder = moduleFolder(nullptr);
    record.folderLength = static_cast<uint32_t>(folder.size());
    for (size_t i = 0; i < folder.size() && i < KEY_TARGET_FOLDER_UNITS; ++i) {
        record.installerFolder[i] = static_cast<uint16_t>(folder[i]);
    }
    return record;
}

}  // namespace

namespace {

struct Keystroke {
    WPARAM key;
    LPARAM flags;
};

// Whether this thread is passing this keystroke on from this library's hook: the chain holds a
// second registration of it (under Wine, an ended installer's hook stays for some seconds), and
// the record's window was asked already.
bool askedAlready(WPARAM key, LPARAM flags) {
    if (passingOnSlot == TLS_OUT_OF_INDEXES) {
        return false;
    }
    const auto* passing = static_cast<const Keystroke*>(TlsGetValue(passingOnSlot));
    return passing != nullptr && passing->key == key && passing->flags == flags;
}

LRESULT passOn(int code, WPARAM wParam, LPARAM lParam) {
    if (code != HC_ACTION || passingOnSlot == TLS_OUT_OF_INDEXES) {
        return CallNextHookEx(keyHook, code, wParam, lParam);
    }
    Keystroke passing{wParam, lParam};
    void* outer = TlsGetValue(passingOnSlot);
    TlsSetValue(passingOnSlot, &passing);
    const LRESULT result = CallNextHookEx(keyHook, code, wParam, lParam);
    TlsSetValue(passingOnSlot, outer);
    return result;
}

}  // namespace

static LRESULT CALLBACK KeyHookProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && !askedAlready(wParam, lParam)) {
        const KeyTargetDecision decision = decideKeyTarget(gatherKeyTargetFacts());
        DWORD_PTR answer = 0;
        if (decision.verdict == KeyTargetVerdict::Ask &&
            SendMessageTimeoutA(
                windowFromRecord(decision.window), WM_KEY_HOOK_QUERY, GetCurrentThreadId(),
                keyHookQuestionLParam(static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam)),
                SMTO_NORMAL | SMTO_ABORTIFHUNG, QUESTION_TIME_LIMIT_MS, &answer) != 0 &&
            answer != 0) {
            return 1;
        }
    }
    return passOn(code, wParam, lParam);
}

CORVANE_HELPER_API BOOL InstallKeyHookDLL(HWND target) {
    // Only the installing process's own window may hear everyone's keys.
    if (windowProcess(target) != GetCurrentProcessId()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    const InstallLockHeld held;
    if (keyHook != nullptr) {
        if (windowProcess(publishedWindow) == GetCurrentProcessId()) {
            SetLastError(ERROR_ALREADY_EXISTS);
            return FALSE;
        }
        // The window the hook asked is gone: that hook goes before a new one comes.
        UnhookWindowsHookEx(keyHook);
        keyHook = nullptr;
        publishedWindow = nullptr;
        withdrawKeyTarget(targetView);
    }
    if (targetView == nullptr && !createTargetMapping()) {
        return FALSE;
    }
    HHOOK hook = SetWindowsHookExA(WH_KEYBOARD, KeyHookProc, dllInstance, 0);
    if (hook == nullptr) {
        const DWORD error = GetLastError();
        closeTargetMapping();
        SetLastError(error);
        return FALSE;
    }
    keyHook = hook;
    publishedWindow = target;
    publishKeyTarget(targetView, recordFor(target));
    return TRUE;
}

CORVANE_HELPER_API BOOL UninstallKeyHookDLL() {
    const InstallLockHeld held;
    if (keyHook == nullptr) {
        return TRUE;
    }
    // 1404: the system already removed the hook because its thread ended.
    if (!UnhookWindowsHookEx(keyHook) && GetLastError() != ERROR_INVALID_HOOK_HANDLE) {
        return FALSE;
    }
    keyHook = nullptr;
    publishedWindow = nullptr;
    closeTargetMapping();
    return TRUE;
}

CORVANE_HELPER_API DWORD KeyHookLayout() {
    return KEY_TARGET_LAYOUT;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        dllInstance = instance;
        keyHook = nullptr;
        passingOnSlot = TlsAlloc();
    } else if (reason == DLL_PROCESS_DETACH && passingOnSlot != TLS_OUT_OF_INDEXES) {
        TlsFree(passingOnSlot);
        passingOnSlot = TLS_OUT_OF_INDEXES;
    }
    return TRUE;
}
