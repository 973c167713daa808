// A scratch roaming folder for tests of the files the program writes under Wine: APPDATA points
// into a fresh folder for the test, and the program-wide state starts from its defaults.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "engine/corvane.h"
#include "engine/globals.h"
#include "engine/settings_globals.h"
#include "tests/driver/driver.h"
#include "tests/engine/program_state.h"

class ScratchRoamingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        scratch_ = driver::scratchFolder(L"files_" + driver::widen(name));
        roaming_ = scratch_ + L"\\roaming";
        product_ = roaming_ + L"\\Corvane";
        savedAppData_ = driver::roamingFolder();
        SetEnvironmentVariableW(L"APPDATA", roaming_.c_str());
        Corvane* program = Corvane::Instance();
        program->serviceMode = false;
        program->portableMode = false;
        program->userSid.clear();
        resetProgramState();
    }
    void TearDown() override {
        SetEnvironmentVariableW(L"APPDATA", savedAppData_.c_str());
        driver::removeTree(scratch_);
    }

    static bool folderExists(const std::wstring& path) {
        const DWORD attributes = GetFileAttributesW(path.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    }
    static std::vector<std::wstring> filesIn(const std::wstring& folder) {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW entry;
        HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &entry);
        if (find == INVALID_HANDLE_VALUE) {
            return names;
        }
        do {
            if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
                names.push_back(entry.cFileName);
            }
        } while (FindNextFileW(find, &entry));
        FindClose(find);
        return names;
    }
    // True when every LF of the bytes is preceded by a CR and the bytes end with CR LF.
    static bool allLinesEndWithCrLf(const std::string& bytes) {
        if (bytes.size() < 2 || bytes.compare(bytes.size() - 2, 2, "\r\n") != 0) {
            return false;
        }
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) {
                return false;
            }
        }
        return true;
    }

    std::wstring scratch_;
    std::wstring roaming_;
    std::wstring product_;
    std::wstring savedAppData_;
};
