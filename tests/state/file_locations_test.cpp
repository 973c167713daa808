/*
 * Checks where the log and settings files live. The log always goes in a Corvane folder under the
 * roaming folder. The settings go beside the program when it is portable, and otherwise in that
 * same Corvane folder.
 */
#include "state/file_locations.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

const std::wstring ROAMING = L"C:\\users\\u\\AppData\\Roaming";

TEST(FileLocations, LogIsAlwaysInTheProductFolder) {
    // A trailing backslash on the roaming folder must not double the separator. An empty roaming
    // folder leaves a relative path.
    const std::vector<std::tuple<std::wstring, std::wstring>> cases = {
        {ROAMING, ROAMING + L"\\Corvane\\logfile.txt"},
        {ROAMING + L"\\", ROAMING + L"\\Corvane\\logfile.txt"},
        {L"", L"Corvane\\logfile.txt"},
    };
    for (const auto& [roaming, expected] : cases) {
        EXPECT_EQ(logFilePathFor(roaming), expected);
    }
}

TEST(FileLocations, SettingsLiveBesideThePortableProgramElseInTheProductFolder) {
    const std::wstring program = L"D:\\tools\\corvane";
    EXPECT_EQ(settingsFilePathIn(settingsFolderFor(true, program, ROAMING)),
              program + L"\\CONFIG.ini");
    EXPECT_EQ(settingsFilePathIn(settingsFolderFor(false, program, ROAMING)),
              ROAMING + L"\\Corvane\\CONFIG.ini");
    EXPECT_EQ(settingsFilePathIn(settingsFolderFor(false, program, L"")), L"Corvane\\CONFIG.ini");
}

}  // namespace
