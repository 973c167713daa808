// Corvane's log file in the user's product folder, as the end-to-end scenarios read it. Corvane
// logs only into an existing product folder; the guard makes one and puts the folder and the
// log back as they were.
#pragma once

#include <windows.h>

#include <string>

#include "tests/driver/driver.h"

namespace e2e {

inline std::wstring logPath() {
    return driver::productFolder() + L"\\logfile.txt";
}

inline std::string logText() {
    return driver::readFile(logPath());
}

class ProductFolderForLog {
  public:
    ProductFolderForLog()
        : folderExisted_(driver::fileExists(driver::productFolder())),
          logExisted_(driver::fileExists(logPath())),
          logBefore_(logText()) {
        CreateDirectoryW(driver::productFolder().c_str(), nullptr);
    }
    ~ProductFolderForLog() {
        if (logExisted_) {
            driver::writeFile(logPath(), logBefore_);
        } else {
            DeleteFileW(logPath().c_str());
        }
        if (!folderExisted_) {
            RemoveDirectoryW(driver::productFolder().c_str());
        }
    }
    ProductFolderForLog(const ProductFolderForLog&) = delete;
    ProductFolderForLog& operator=(const ProductFolderForLog&) = delete;

    // What was logged since the guard was made.
    std::string loggedSince() const {
        const std::string now = logText();
        return now.size() > logBefore_.size() ? now.substr(logBefore_.size()) : std::string();
    }

  private:
    bool folderExisted_;
    bool logExisted_;
    std::string logBefore_;
};

}  // namespace e2e
