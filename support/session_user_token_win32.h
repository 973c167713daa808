// Working as the user of this process's session while the program runs with the service's
// account: that user's token, and impersonation for one scope. Any thread (impersonation
// belongs to the calling thread).
#pragma once

#include <windows.h>

// The token of the user logged on to this process's session, closed with the object; empty when
// the session has no user or this process may not take the token (only the service's account
// may).
class SessionUserToken {
  public:
    SessionUserToken();
    ~SessionUserToken();
    SessionUserToken(const SessionUserToken&) = delete;
    SessionUserToken& operator=(const SessionUserToken&) = delete;

    HANDLE get() const { return token_; }
    explicit operator bool() const { return token_ != nullptr; }

  private:
    HANDLE token_ = nullptr;
};

// The calling thread acts as the token's user until the scope ends; then the identity it had
// before (its own, or an impersonation already under way) comes back.
class ImpersonationScope {
  public:
    explicit ImpersonationScope(HANDLE token);
    ~ImpersonationScope();
    ImpersonationScope(const ImpersonationScope&) = delete;
    ImpersonationScope& operator=(const ImpersonationScope&) = delete;

    // False when the user could not be impersonated: the thread keeps its identity.
    bool active() const { return active_; }

  private:
    HANDLE previous_ = nullptr;
    bool active_ = false;
};
