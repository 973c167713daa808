// Replacing a file's whole content through a flushed copy beside it. Any thread.
#include "engine/file_replace_win32.h"

#include <windows.h>

#include <algorithm>

namespace {

// A name of our own beside target; CREATE_NEW never opens what is already there.
HANDLE createNewCopy(const std::wstring& target, std::wstring& name) {
    // With process id 1234 and target CONFIG.ini, the names tried are CONFIG.ini.1234-0.tmp up to
    // CONFIG.ini.1234-15.tmp.
    const std::wstring stem = target + L"." + std::to_wstring(GetCurrentProcessId()) + L"-";
    for (int attempt = 0; attempt < 16; ++attempt) {
        name = stem + std::to_wstring(attempt) + L".tmp";
        HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        // Only a taken name moves on to the next attempt; any other failure returns
        // INVALID_HANDLE_VALUE at once.
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) {
            return file;
        }
    }
    return INVALID_HANDLE_VALUE;
}

bool writeAll(HANDLE file, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // Each call writes at most 2^30 bytes, so the DWORD cast cannot wrap; 3 GiB takes three
        // calls.
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        // A call that succeeds but writes nothing would loop forever, so it counts as failure.
        if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) {
            return false;
        }
        done += written;
    }
    return true;
}

}  // namespace

// One ready-made replace step: it overwrites target and returns only once the move has been
// written through to disk.
bool moveOverTarget(const std::wstring& newCopy, const std::wstring& target) {
    return MoveFileExW(newCopy.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool replaceFileContents(const std::wstring& target, const std::string& bytes,
                         const ReplaceFileStep& replace) {
    std::wstring newCopy;
    HANDLE file = createNewCopy(target, newCopy);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool written = writeAll(file, bytes) && FlushFileBuffers(file);
    // The copy is opened with no sharing, so it is closed before the step moves it or DeleteFileW
    // removes it.
    const bool closed = CloseHandle(file) != 0;
    if (written && closed && replace(newCopy, target)) {
        return true;
    }
    // Reached after any failed write, flush, close or step, so no temporary copy is left behind.
    DeleteFileW(newCopy.c_str());
    return false;
}
