// The session user's token and impersonation scopes (see session_user_token_win32.h). Any thread.
#include "support/session_user_token_win32.h"

#include <wtsapi32.h>

SessionUserToken::SessionUserToken() {
    DWORD session = 0;
    if (!ProcessIdToSessionId(GetCurrentProcessId(), &session)) {
        return;
    }
    HANDLE token = nullptr;
    if (WTSQueryUserToken(session, &token)) {
        token_ = token;
    }
}

SessionUserToken::~SessionUserToken() {
    if (token_ != nullptr) {
        CloseHandle(token_);
    }
}

ImpersonationScope::ImpersonationScope(HANDLE token) {
    if (token == nullptr) {
        return;
    }
    // An impersonation already under way on this thread is taken back at the end.
    if (!OpenThreadToken(GetCurrentThread(), TOKEN_IMPERSONATE, TRUE, &previous_)) {
        previous_ = nullptr;
    }
    active_ = ImpersonateLoggedOnUser(token) != 0;
}

ImpersonationScope::~ImpersonationScope() {
    if (active_ && (previous_ == nullptr || !SetThreadToken(nullptr, previous_))) {
        RevertToSelf();
    }
    if (previous_ != nullptr) {
        CloseHandle(previous_);
    }
}
