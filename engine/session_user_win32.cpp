// File work as the session's user (see session_user_win32.h). Any thread.
#include "engine/session_user_win32.h"

#include <windows.h>
#include <wtsapi32.h>

SessionUserFileAccess::SessionUserFileAccess(bool serviceMode) {
    if (!serviceMode) {
        return;
    }
    allowed_ = false;
    DWORD session = 0;
    if (!ProcessIdToSessionId(GetCurrentProcessId(), &session)) {
        return;
    }
    HANDLE token = nullptr;
    if (!WTSQueryUserToken(session, &token)) {
        return;
    }
    impersonating_ = ImpersonateLoggedOnUser(token) != 0;
    CloseHandle(token);
    allowed_ = impersonating_;
}

SessionUserFileAccess::~SessionUserFileAccess() {
    if (impersonating_) {
        RevertToSelf();
    }
}
