// A scratch roaming folder for tests of the files the program writes under Wine: APPDATA points
// into a fresh folder for the test (and, when a test asks, the user's shell folder too), and the
// program-wide state starts from its defaults.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "state/corvane.h"
#include "state/globals.h"
#include "state/logfile.h"
#include "state/settings_globals.h"
#include "tests/driver/driver.h"
#include "tests/state/program_state.h"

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
        refreshLogFolder();  // the log's folder is looked up once: this test's is another
    }
    void TearDown() override {
        for (auto it = savedShellFolders_.rbegin(); it != savedShellFolders_.rend(); ++it) {
            it->restore();
        }
        savedShellFolders_.clear();
        SetEnvironmentVariableW(L"APPDATA", savedAppData_.c_str());
        driver::removeTree(scratch_);
    }

    // Points the user's roaming folder, as the shell resolves it from the user's token, at
    // value (which may name variables) until the test ends, and creates that folder; returns
    // the value expanded. Service mode takes the folder from there, not from APPDATA.
    std::wstring redirectUsersRoamingFolder(const std::wstring& value) {
        // The shell also notes the expanded path under "Shell Folders".
        savedShellFolders_.emplace_back(SHELL_FOLDERS_KEY);
        savedShellFolders_.emplace_back(USER_SHELL_FOLDERS_KEY);
        HKEY key = nullptr;
        RegCreateKeyExW(HKEY_CURRENT_USER, USER_SHELL_FOLDERS_KEY, 0, nullptr, 0, KEY_SET_VALUE,
                        nullptr, &key, nullptr);
        RegSetValueExW(key, L"AppData", 0, REG_EXPAND_SZ,
                       reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
        wchar_t expanded[MAX_PATH] = {};
        ExpandEnvironmentStringsW(value.c_str(), expanded, MAX_PATH);
        SHCreateDirectoryExW(nullptr, expanded, nullptr);
        return expanded;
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

    static constexpr const wchar_t* SHELL_FOLDERS_KEY =
        L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
    static constexpr const wchar_t* USER_SHELL_FOLDERS_KEY =
        L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

    // A value of the user's "AppData" entry under a key, put back as it was at the end.
    class SavedShellFolder {
      public:
        explicit SavedShellFolder(const wchar_t* key) : key_(key) {
            DWORD size = 0;
            existed_ = RegGetValueW(HKEY_CURRENT_USER, key_, L"AppData", RRF_RT_ANY | RRF_NOEXPAND,
                                    &type_, nullptr, &size) == ERROR_SUCCESS;
            if (existed_) {
                data_.resize(size);
                RegGetValueW(HKEY_CURRENT_USER, key_, L"AppData", RRF_RT_ANY | RRF_NOEXPAND, &type_,
                             data_.data(), &size);
                data_.resize(size);
            }
        }
        void restore() const {
            HKEY key = nullptr;
            if (RegOpenKeyExW(HKEY_CURRENT_USER, key_, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) {
                return;
            }
            if (existed_) {
                RegSetValueExW(key, L"AppData", 0, type_, data_.data(),
                               static_cast<DWORD>(data_.size()));
            } else {
                RegDeleteValueW(key, L"AppData");
            }
            RegCloseKey(key);
        }

      private:
        const wchar_t* key_;
        bool existed_ = false;
        DWORD type_ = 0;
        std::vector<BYTE> data_;
    };

    std::vector<SavedShellFolder> savedShellFolders_;
    std::wstring scratch_;
    std::wstring roaming_;
    std::wstring product_;
    std::wstring savedAppData_;
};
