/*
 * Checks the launcher's text helpers: the quoted program path followed by /servicemode and /sid=,
 * then /showconfig for a pipe request or /hideconfig /startuprun for a logon start; where the
 * program lies; the folder part of a path; and executable name matching.
 */
#include "launcher/launch_command.h"

#include <gtest/gtest.h>

namespace {

TEST(LaunchCommand, CommandLinesForAPipeRequestAndALogonStart) {
    const std::wstring path = L"C:\\Program Files\\Corvane\\Corvane.exe";
    EXPECT_EQ(launchCommandLine(path, L"S-1-5-21-1-2-3-1001", true),
              L"\"C:\\Program Files\\Corvane\\Corvane.exe\" /servicemode "
              L"/sid=S-1-5-21-1-2-3-1001 /showconfig");
    EXPECT_EQ(launchCommandLine(path, L"S-1-5-21-1-2-3-1001", false),
              L"\"C:\\Program Files\\Corvane\\Corvane.exe\" /servicemode "
              L"/sid=S-1-5-21-1-2-3-1001 /hideconfig /startuprun");
}

// An empty folder falls back to the fixed install folder; a given folder gets the program name
// appended after a backslash.
TEST(LaunchCommand, TheProgramLiesBesideTheServiceOrInTheFallBackFolder) {
    EXPECT_EQ(programPathIn(programFolder(L"D:\\Tools\\Corvane")),
              L"D:\\Tools\\Corvane\\Corvane.exe");
    EXPECT_EQ(programFolder(L""), L"C:\\Program Files\\Corvane");
    EXPECT_STREQ(LAUNCH_DESKTOP, L"winsta0\\default");
}

// Either slash counts as a separator and only the last one splits; a path with none, or an empty
// path, has an empty folder.
TEST(LaunchCommand, FolderIsTheTextBeforeTheLastSeparator) {
    EXPECT_EQ(folderOfPath(L"C:\\a\\CVN_LauncherService.exe"), L"C:\\a");
    EXPECT_EQ(folderOfPath(L"C:/a/b/x.exe"), L"C:/a/b");
    EXPECT_EQ(folderOfPath(L"C:\\a/b\\x.exe"), L"C:\\a/b");
    EXPECT_EQ(folderOfPath(L"x.exe"), L"");
    EXPECT_EQ(folderOfPath(L""), L"");
}

// The directory part is ignored and case does not matter, but any extra text before or after the
// name fails, and so does an empty name.
TEST(LaunchCommand, ExecutableNamesMatchInAnyCase) {
    EXPECT_TRUE(sameExecutableName(L"Corvane.exe", L"Corvane.exe"));
    EXPECT_TRUE(sameExecutableName(L"CORVANE.EXE", L"Corvane.exe"));
    EXPECT_TRUE(sameExecutableName(L"C:\\x\\corvane.exe", L"Corvane.exe"));
    EXPECT_TRUE(sameExecutableName(L"Explorer.EXE", SHELL_FILE_NAME));
    EXPECT_FALSE(sameExecutableName(L"Corvane.exe.bak", L"Corvane.exe"));
    EXPECT_FALSE(sameExecutableName(L"xCorvane.exe", L"Corvane.exe"));
    EXPECT_FALSE(sameExecutableName(L"", L"Corvane.exe"));
}

}  // namespace
