// File work as the session's user. In service mode the program has the service's rights but
// reads and writes in the user's own folder, where a planted link could redirect a privileged
// write and a folder redirected to a share admits only the user; there the file work of one
// scope runs impersonating the user of this process's session. Any thread (impersonation
// belongs to the calling thread and ends with the scope).
#pragma once

#include <optional>

#include "support/session_user_token_win32.h"

class SessionUserFileAccess {
  public:
    // Outside service mode nothing changes and the access is always allowed.
    explicit SessionUserFileAccess(bool serviceMode);
    SessionUserFileAccess(const SessionUserFileAccess&) = delete;
    SessionUserFileAccess& operator=(const SessionUserFileAccess&) = delete;

    // False in service mode when the session's user could not be impersonated: then the
    // caller must not change the user's files with the service's rights.
    bool allowed() const { return allowed_; }

  private:
    std::optional<ImpersonationScope> asUser_;
    bool allowed_ = true;
};
