// Driver verbs: files, folders and text conversion.
#include "tests/driver/driver.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace driver {

// Small helpers for files, folders and text: paths of this program, %APPDATA% and the product
// folder, whole-file reads and writes, recursive removal, and folders below the temporary folder.
// A scratch folder is emptied on each use. A folder of its own carries this program's mark
// (process id and creation time), so folders left by earlier programs can be told apart and
// removed. widen copies each byte into a wide character; narrow keeps characters below 128 and
// writes '?' for the rest.
std::wstring widen(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

std::string narrow(const std::wstring& text) {
    std::string result;
    for (wchar_t c : text) {
        result.push_back(c < 128 ? static_cast<char>(c) : '?');
    }
    return result;
}

// A file that cannot be opened yields an empty string.
std::string readFile(const std::wstring& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool writeFile(const std::wstring& path, const std::string& content) {
    std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
    out << content;
    // False when opening or writing failed.
    return static_cast<bool>(out);
}

bool samePath(const std::wstring& a, const std::wstring& b) {
    // Lengths of -1 read both strings up to their terminators; TRUE ignores letter case.
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

bool fileExists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring folderOfThisProgram() {
    wchar_t buffer[MAX_PATH * 4] = {};
    GetModuleFileNameW(nullptr, buffer, MAX_PATH * 4);
    std::wstring path = buffer;
    // A path with no separator comes back whole, since substr up to npos keeps everything.
    return path.substr(0, path.find_last_of(L"\\/"));
}

std::wstring roamingFolder() {
    wchar_t buffer[MAX_PATH * 4] = {};
    GetEnvironmentVariableW(L"APPDATA", buffer, MAX_PATH * 4);
    return buffer;
}

std::wstring productFolder() {
    return roamingFolder() + L"\\Corvane";
}

void removeTree(const std::wstring& folder) {
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            // The entries for the folder itself and its parent are skipped, or the recursion would
            // never end.
            if (name == L"." || name == L"..") {
                continue;
            }
            const std::wstring path = folder + L"\\" + name;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                removeTree(path);
            } else {
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(find, &entry));
        FindClose(find);
    }
    // Fails quietly when something inside could not be deleted.
    RemoveDirectoryW(folder.c_str());
}

std::wstring scratchFolder(const std::wstring& name) {
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"cvn_" + name;
    // Emptied first, so a scenario starts from nothing, whatever an earlier run left.
    removeTree(folder);
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

namespace {

// This program among all that ran in the prefix: Wine hands out the same process ids again soon.
std::wstring thisProgramsMark() {
    FILETIME created{}, exited{}, kernel{}, user{};
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    // Process id, a dash, the 64-bit creation time and a dot: id 36 with high word 1 and low word
    // 2 gives "36-4294967298.".
    return std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring((static_cast<uint64_t>(created.dwHighDateTime) << 32) |
                           created.dwLowDateTime) +
           L".";
}

// Folders "<stem><mark>.<n>" that earlier test programs left: removed as far as nothing holds
// them any more. This program's own are kept.
void removeFoldersLeftByOthers(const std::wstring& parent, const std::wstring& stem,
                               const std::wstring& ours) {
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((parent + stem + L"*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        const std::wstring name = entry.cFileName;
        const bool folder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // The characters right after the stem decide: with stem "cvn_x." and mark
        // "36-4294967298.", folder cvn_x.36-4294967298.1 is kept and cvn_x.12-99.3 is removed;
        // plain files are skipped.
        if (folder && name.compare(stem.size(), ours.size(), ours) != 0) {
            removeTree(parent + name);
        }
    } while (FindNextFileW(find, &entry));
    FindClose(find);
}

}  // namespace

std::wstring folderOfItsOwn(const std::wstring& name) {
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring stem = L"cvn_" + name + L".";
    const std::wstring ours = thisProgramsMark();
    removeFoldersLeftByOthers(temp, stem, ours);
    // Counts across calls, so each folder of this program gets the next number.
    static std::atomic<unsigned> made{0};
    for (;;) {
        const std::wstring folder = std::wstring(temp) + stem + ours + std::to_wstring(++made);
        if (CreateDirectoryW(folder.c_str(), nullptr)) {
            return folder;
        }
        const DWORD error = GetLastError();
        // An existing folder means the next number is tried; any other error is printed and the
        // uncreated path returned.
        if (error != ERROR_ALREADY_EXISTS) {
            std::fprintf(stderr, "the folder %s could not be made: error %lu\n",
                         narrow(folder).c_str(), error);
            return folder;
        }
    }
}

bool copyInto(const std::wstring& file, const std::wstring& folder, const std::wstring& as) {
    // Without a new name, the part after the last separator; a bare name has no separator, npos +
    // 1 wraps to 0 and the name stays whole. FALSE lets the copy overwrite.
    const std::wstring name = as.empty() ? file.substr(file.find_last_of(L"\\/") + 1) : as;
    return CopyFileW(file.c_str(), (folder + L"\\" + name).c_str(), FALSE) != 0;
}

}  // namespace driver
