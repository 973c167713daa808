// Reading a text file line by line or whole. Stateless; any thread.
#include "support/file_reading.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

namespace {

void reportUnreadable(const std::wstring& path) {
    std::wcerr << L"Could not read file " << path << L". File does not exist." << std::endl;
    // A name the console cannot show would leave the stream failed for every later message.
    std::wcerr.clear();
}

}  // namespace

int32_t ReadFileByLine(const std::wstring& path, const LineWithIndexCallback& callback) {
    std::ifstream file;
    try {
        // Binary, so that the same bytes give the same lines on every platform (text mode on
        // Windows would also stop at a Ctrl+Z byte); a CR before the LF is dropped below.
        file.open(std::filesystem::path(path), std::ios::in | std::ios::binary);
    } catch (const std::exception&) {
        file.setstate(std::ios::failbit);
    }
    if (!file.is_open()) {
        reportUnreadable(path);
        return -1;
    }
    std::string line;
    for (uint64_t index = 0; std::getline(file, line); ++index) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        callback(index, line);
    }
    return 0;
}

int32_t ReadFileByLine(const std::wstring& path, const LineCallback& callback) {
    return ReadFileByLine(path, [&callback](uint64_t, const std::string& line) { callback(line); });
}

std::string ReadFile(const std::wstring& path) {
    std::string buffer;
    ReadFileByLine(path, [&buffer](const std::string& line) {
        if (!line.empty()) {
            buffer += line;
            buffer += '\n';
        }
    });
    return buffer;
}
