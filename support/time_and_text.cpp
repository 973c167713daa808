// Clock, date, random fraction, number and trimming helpers. Stateless; any thread.
#include "support/time_and_text.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>

int64_t getTimeMillis() {
    using std::chrono::nanoseconds;
    // Both readings in the clocks' fine units, cut to milliseconds only at the end, so the
    // result agrees with the wall clock's own milliseconds while the two clocks run together.
    static const nanoseconds wallAtStart = std::chrono::duration_cast<nanoseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    static const std::chrono::steady_clock::time_point steadyAtStart =
        std::chrono::steady_clock::now();
    const nanoseconds now = wallAtStart + std::chrono::duration_cast<nanoseconds>(
                                              std::chrono::steady_clock::now() - steadyAtStart);
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

int64_t getTimeSeconds() {
    return getTimeMillis() / 1000;
}

uint32_t doublingWaitMs(uint32_t firstMs, uint32_t longestMs, int failedAttempts) {
    if (failedAttempts < 1) {
        return 0;
    }
    uint32_t wait = firstMs;
    for (int i = 1; i < failedAttempts && wait < longestMs; ++i) {
        wait *= 2;
    }
    return wait < longestMs ? wait : longestMs;
}

std::string currentDateTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    if (localtime_s(&local, &now) != 0) {
        return "";
    }
#else
    if (localtime_r(&now, &local) == nullptr) {
        return "";
    }
#endif
    char buffer[80] = {};
    const size_t length = std::strftime(buffer, sizeof(buffer), "%Y-%m-%d %X", &local);
    return std::string(buffer, length);
}

float randZeroToOne() {
    // RAND_MAX differs between C libraries (32767 on Windows, 2^31 - 1 elsewhere).
    return static_cast<float>(static_cast<double>(std::rand()) / static_cast<double>(RAND_MAX));
}

namespace {

// The whole text as one number of the parser's type; 0 when it is not exactly one number or
// out of range.
template <typename T, T (*parse)(const char*, char**)>
T wholeNumber(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const T value = parse(begin, &end);
    if (end == begin || errno == ERANGE) {
        return 0;
    }
    // Anything after the number (even a blank or an embedded NUL) rejects the text.
    if (static_cast<size_t>(end - begin) != text.size()) {
        return 0;
    }
    return value;
}

}  // namespace

float safeStringToFloat(const std::string& text) {
    return wholeNumber<float, std::strtof>(text);
}

double safeStringToDouble(const std::string& text) {
    return wholeNumber<double, std::strtod>(text);
}

bool isNumeric(const std::string& text) {
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

bool parseDecimalInt32(const std::string& text, int32_t& value) {
    if (!isNumeric(text)) {
        return false;
    }
    int64_t result = 0;
    for (const char c : text) {
        result = result * 10 + (c - '0');
        if (result > INT32_MAX) {
            return false;
        }
    }
    value = static_cast<int32_t>(result);
    return true;
}

std::string& rightTrim(std::string& str, const std::string& chars) {
    str.erase(str.find_last_not_of(chars) + 1);
    return str;
}

std::string& leftTrim(std::string& str, const std::string& chars) {
    str.erase(0, str.find_first_not_of(chars));
    return str;
}

std::string& trimString(std::string& str, const std::string& chars) {
    return leftTrim(rightTrim(str, chars), chars);
}

void eraseAllSubStr(std::wstring& str, const std::wstring& part) {
    if (part.empty()) {
        return;
    }
    for (size_t position = str.find(part); position != std::wstring::npos;
         position = str.find(part)) {
        str.erase(position, part.size());
    }
}
