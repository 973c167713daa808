// Every Wine test starts on the session's desktop, even when Wine gave its program a desktop it
// was closing.
#include <gtest/gtest.h>
#include <windows.h>

#include <thread>

#include "tests/driver/driver.h"

namespace {

// A thread put on another desktop, as a program started while Wine closed the session's desktop
// is left on that one, moves back; on the session's desktop it stays.
TEST(SessionDesktop, AThreadOnAnotherDesktopMovesToTheSessionsOne) {
    bool movedFromOther = false;
    bool movedAgain = true;
    bool desktopInFront = false;
    std::thread([&] {
        HDESK other =
            CreateDesktopW(L"CvnClosingDesktop", nullptr, nullptr, 0, GENERIC_ALL, nullptr);
        ASSERT_NE(other, nullptr);
        ASSERT_TRUE(SetThreadDesktop(other));
        movedFromOther = driver::joinTheSessionsDesktop();
        movedAgain = driver::joinTheSessionsDesktop();
        desktopInFront = driver::putDesktopInFront(2000);
        CloseDesktop(other);
    }).join();
    EXPECT_TRUE(movedFromOther);
    EXPECT_FALSE(movedAgain);
    EXPECT_TRUE(desktopInFront) << driver::describeForegroundWindow();
}

}  // namespace
