// Names of a save's new copies and the rule for stale ones; see file_copy_names.h. Any thread.
#include "state/file_copy_names.h"

#include <cwctype>

namespace {

constexpr wchar_t COPY_SUFFIX[] = L".tmp";
// The suffix's length without the terminating null: 4 for ".tmp".
constexpr size_t COPY_SUFFIX_LENGTH = sizeof(COPY_SUFFIX) / sizeof(wchar_t) - 1;

// Case-insensitive comparison of expected against text from position at; false when text is too
// short to hold it.
bool sameLetters(const std::wstring& text, size_t at, const std::wstring& expected) {
    if (text.size() < at + expected.size()) {
        return false;
    }
    for (size_t i = 0; i < expected.size(); ++i) {
        if (std::towlower(text[at + i]) != std::towlower(expected[i])) {
            return false;
        }
    }
    return true;
}

bool isDecimal(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

bool isSerialDigit(wchar_t c) {
    // Accepts upper-case hex too, though newCopyName writes only lower case, so a copy renamed in
    // another letter case is still recognised.
    return isDecimal(c) || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}

}  // namespace

std::wstring newCopyName(const std::wstring& target, uint32_t processId, uint64_t serial) {
    static const wchar_t digits[] = L"0123456789abcdef";
    std::wstring hex;
    // A do-while loop so that serial 0 still yields one digit, "0"; serial 63 gives "3f".
    do {
        hex.insert(hex.begin(), digits[serial & 0xF]);
        serial >>= 4;
    } while (serial != 0);
    // For example, target "C:\p\CONFIG.ini", process 1234 and serial 63 give
    // "C:\p\CONFIG.ini.1234-3f.tmp".
    return target + L"." + std::to_wstring(processId) + L"-" + hex + COPY_SUFFIX;
}

std::optional<uint32_t> copyWriter(const std::wstring& targetName, const std::wstring& fileName) {
    // start is where the process id begins, just past the target's name and its dot.
    const size_t start = targetName.size() + 1;
    if (!sameLetters(fileName, 0, targetName) || fileName.size() <= start ||
        fileName[targetName.size()] != L'.' ||
        !sameLetters(fileName, fileName.size() - COPY_SUFFIX_LENGTH, COPY_SUFFIX) ||
        fileName.size() < start + COPY_SUFFIX_LENGTH) {
        return std::nullopt;
    }
    // For target "CONFIG.ini" and file "config.ini.1234-3f.tmp" (22 letters), start is 11 and
    // middle is the 7 letters "1234-3f".
    const std::wstring middle =
        fileName.substr(start, fileName.size() - COPY_SUFFIX_LENGTH - start);
    const size_t dash = middle.find(L'-');
    // The id needs one to ten decimal digits, since UINT32_MAX has ten, and the serial needs at
    // least one digit.
    if (dash == 0 || dash == std::wstring::npos || dash > 10 || dash + 1 == middle.size()) {
        return std::nullopt;
    }
    uint64_t id = 0;
    for (size_t i = 0; i < dash; ++i) {
        if (!isDecimal(middle[i])) {
            return std::nullopt;
        }
        // Ten digits cannot overflow a uint64_t; any value above UINT32_MAX is rejected below.
        id = id * 10 + static_cast<uint64_t>(middle[i] - L'0');
    }
    for (size_t i = dash + 1; i < middle.size(); ++i) {
        if (!isSerialDigit(middle[i])) {
            return std::nullopt;
        }
    }
    if (id > UINT32_MAX) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(id);
}

std::vector<std::wstring> staleCopies(const std::wstring& targetName,
                                      const std::vector<std::wstring>& fileNames,
                                      uint32_t ownProcessId,
                                      const std::function<bool(uint32_t)>& processRunning) {
    std::vector<std::wstring> stale;
    for (const std::wstring& name : fileNames) {
        const std::optional<uint32_t> writer = copyWriter(targetName, name);
        // A copy carrying this process's own id is stale as well; processRunning is called only
        // for other writers.
        if (writer && (*writer == ownProcessId || !processRunning(*writer))) {
            stale.push_back(name);
        }
    }
    return stale;
}
