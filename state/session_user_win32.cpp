// File work as the session's user (see session_user_win32.h). Any thread.
#include "state/session_user_win32.h"

SessionUserFileAccess::SessionUserFileAccess(bool serviceMode) {
    if (!serviceMode) {
        return;
    }
    const SessionUserToken token;
    if (token) {
        asUser_.emplace(token.get());
    }
    allowed_ = asUser_ && asUser_->active();
}
