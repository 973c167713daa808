// Replacing a file's whole content through a flushed copy beside it, and file steps tried again
// while another program holds the file. Any thread.
#include "state/file_replace_win32.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "state/file_copy_names.h"

namespace {

// A serial nobody can foresee: the high-resolution counter, which moves on between attempts.
uint64_t unforeseenSerial(int attempt) {
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    // Multiplying by an odd constant maps different counter readings to different serials, and
    // adding attempt separates two tries that read the same counter.
    return static_cast<uint64_t>(counter.QuadPart) * 0x9E3779B97F4A7C15ull +
           static_cast<uint64_t>(attempt);
}

// A name of our own beside target; CREATE_NEW never opens what is already there.
HANDLE createNewCopy(const std::wstring& target, std::wstring& name) {
    // Only ERROR_FILE_EXISTS moves on to another name; after 16 taken names, or on any other
    // error, the call gives up and leaves GetLastError for the caller. Share mode 0 keeps others
    // out while the copy is written.
    for (int attempt = 0; attempt < 16; ++attempt) {
        name = newCopyName(target, GetCurrentProcessId(), unforeseenSerial(attempt));
        HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) {
            return file;
        }
    }
    return INVALID_HANDLE_VALUE;
}

// Whether a process of that id runs; one of another user that we may not open runs too.
bool processRunning(uint32_t id) {
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
    if (process == nullptr) {
        // Any other failure, such as an id no process has, counts as not running.
        return GetLastError() == ERROR_ACCESS_DENIED;
    }
    // With a zero timeout, WAIT_TIMEOUT means the process is not yet signalled, so it still runs;
    // an ended process is signalled.
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}

std::vector<std::wstring> namesMatching(const std::wstring& pattern) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    // No match returns an empty list; cFileName holds only the name, without the folder.
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            names.emplace_back(found.cFileName);
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

bool writeAll(HANDLE file, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // Each write is capped at 1 GiB so the count fits in a DWORD.
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        // A zero-byte write counts as failure, so the loop cannot spin without progress.
        if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) {
            return false;
        }
        done += written;
    }
    return true;
}

}  // namespace

bool retryFileStep(FileStep step, const std::function<bool()>& attempt) {
    for (int attemptsMade = 1;; ++attemptsMade) {
        // The error is cleared first so that an attempt failing without setting one reads as 0,
        // which is never retried.
        SetLastError(ERROR_SUCCESS);
        if (attempt()) {
            return true;
        }
        // fileRetryDelayMs returns -1 once five attempts are made, so the loop makes at most five,
        // with waits of 50, 100, 200 and 400 ms between them.
        const int32_t delayMs = fileRetryDelayMs(step, GetLastError(), attemptsMade);
        if (delayMs < 0) {
            return false;
        }
        Sleep(static_cast<DWORD>(delayMs));
    }
}

bool moveOverTarget(const std::wstring& newCopy, const std::wstring& target) {
    // With WRITE_THROUGH the call returns only after the move is flushed to disk.
    return MoveFileExW(newCopy.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

void removeStaleCopies(const std::wstring& target) {
    const size_t slash = target.find_last_of(L"\\/");
    // folder keeps its trailing separator so that folder + name is a full path; a target without
    // one leaves folder empty and names relative to the current folder.
    const std::wstring folder = slash == std::wstring::npos ? L"" : target.substr(0, slash + 1);
    const std::wstring targetName = target.substr(folder.size());
    for (const std::wstring& name : staleCopies(targetName, namesMatching(target + L".*.tmp"),
                                                GetCurrentProcessId(), processRunning)) {
        DeleteFileW((folder + name).c_str());
    }
}

bool replaceFileContents(const std::wstring& target, const std::string& bytes,
                         const ReplaceFileStep& replace) {
    // Clears leftovers first, so old copies do not pile up beside the target from one save to the
    // next.
    removeStaleCopies(target);
    std::wstring newCopy;
    HANDLE file = createNewCopy(target, newCopy);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    // The flush runs only when the whole write succeeded, so a copy counts as written only once
    // its bytes reach the disk.
    const bool written = writeAll(file, bytes) && FlushFileBuffers(file);
    const bool closed = CloseHandle(file) != 0;
    // The caller's replace step runs only on a complete, closed copy and is retried while another
    // program holds the target.
    if (written && closed &&
        retryFileStep(FileStep::Replace, [&] { return replace(newCopy, target); })) {
        return true;
    }
    // Reached after any failed step: the target keeps its old content and the copy is removed. A
    // successful move has already consumed the copy.
    DeleteFileW(newCopy.c_str());
    return false;
}
