// Raw-input device names cut at their terminating NUL. Any thread.
#include "support/device_names.h"

#include <cstring>

std::string deviceNameFromBuffer(const char* buffer, size_t size) {
    if (buffer == nullptr) {
        return std::string();
    }
    const void* nul = std::memchr(buffer, '\0', size);
    const size_t length =
        nul == nullptr ? size : static_cast<size_t>(static_cast<const char*>(nul) - buffer);
    return std::string(buffer, length);
}
