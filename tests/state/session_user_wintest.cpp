/*
 * Checks SessionUserFileAccess. In service mode it makes the thread impersonate the session user
 * while the scope lives and undoes that when the scope ends. Outside service mode it only reports
 * access allowed.
 */
#include "state/session_user_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

bool threadIsImpersonating() {
    HANDLE token = nullptr;
    // OpenThreadToken fails when the thread has no token of its own, that is, when it is not
    // impersonating. TRUE checks access against the process, so the query is not refused while
    // impersonating.
    if (!OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &token)) {
        return false;
    }
    CloseHandle(token);
    return true;
}

TEST(SessionUserFileAccess, OutsideServiceModeChangesNothing) {
    SessionUserFileAccess access(false);
    EXPECT_TRUE(access.allowed());
    EXPECT_FALSE(threadIsImpersonating());
}

TEST(SessionUserFileAccess, InServiceModeImpersonatesForTheScopeOnly) {
    {
        SessionUserFileAccess access(true);
        EXPECT_TRUE(access.allowed());
        EXPECT_TRUE(threadIsImpersonating());
    }
    EXPECT_FALSE(threadIsImpersonating());
}

// A save logs while it works as the user; the log's own scope must not end the save's.
TEST(SessionUserFileAccess, AnInnerScopeGivesBackTheOuterOnesImpersonation) {
    {
        SessionUserFileAccess save(true);
        ASSERT_TRUE(threadIsImpersonating());
        {
            SessionUserFileAccess log(true);
            EXPECT_TRUE(log.allowed());
        }
        EXPECT_TRUE(threadIsImpersonating());
    }
    EXPECT_FALSE(threadIsImpersonating());
}

}  // namespace
