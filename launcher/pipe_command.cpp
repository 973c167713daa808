// Reading one launcher-pipe message into a command. Pipe thread.
#include "launcher/pipe_command.h"

#include <cstring>

namespace {

const std::string_view OPEN_SESSION_PREFIX = "opensession_";
constexpr size_t LONGEST_COMMAND = 255;

bool isCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

// Example readings: " +42" gives 42, "-1" gives 4294967295, "4294967296" gives 4294967295 by
// overflow, and "12x" is false. On false, session is left unwritten.
bool parseSessionNumber(std::string_view text, uint32_t& session) {
    if (text.empty()) {
        session = 0;  // strtoul reads nothing and stops at the end of the text
        return true;
    }
    size_t at = 0;
    while (at < text.size() && isCSpace(text[at])) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    if (at == text.size() || !isDigit(text[at])) {
        return false;  // no digits: strtoul stops at the very start
    }
    uint64_t value = 0;
    bool overflow = false;
    // Capping at UINT32_MAX on each step keeps value*10+9 well inside 64 bits.
    for (; at < text.size() && isDigit(text[at]); ++at) {
        value = value * 10 + static_cast<uint64_t>(text[at] - '0');
        if (value > UINT32_MAX) {
            overflow = true;
            value = UINT32_MAX;
        }
    }
    if (at != text.size()) {
        return false;
    }
    // Overflow ignores the sign: "-4294967296" also gives 4294967295.
    if (overflow) {
        session = UINT32_MAX;
    } else {
        const uint32_t magnitude = static_cast<uint32_t>(value);
        session = negative ? 0u - magnitude : magnitude;
    }
    return true;
}

// The NUL search stays within count. The text may have at most 255 characters, so a full 256-byte
// read with no NUL is no command.
PipeCommand parsePipeCommand(const char* bytes, size_t count) {
    PipeCommand command;
    if (count == 0) {
        return command;
    }
    const void* nul = std::memchr(bytes, '\0', count);
    const size_t length =
        nul != nullptr ? static_cast<size_t>(static_cast<const char*>(nul) - bytes) : count;
    const std::string_view text(bytes, length);
    if (text.size() > LONGEST_COMMAND) {
        return command;
    }
    // substr clamps for a text shorter than the prefix. A prefix with a bad number leaves the kind
    // Unknown.
    if (text.substr(0, OPEN_SESSION_PREFIX.size()) == OPEN_SESSION_PREFIX) {
        if (parseSessionNumber(text.substr(OPEN_SESSION_PREFIX.size()), command.session)) {
            command.kind = PipeCommandKind::OpenSession;
        }
    } else if (text == "ExitNow") {
        command.kind = PipeCommandKind::ExitNow;
    } else if (text == "CloseEverything") {
        command.kind = PipeCommandKind::CloseEverything;
    }
    return command;
}

// Writes the parsed number, so "opensession_-1" is logged as opensession_4294967295.
std::string describeCommand(const PipeCommand& command) {
    switch (command.kind) {
        case PipeCommandKind::OpenSession:
            return "opensession_" + std::to_string(command.session);
        case PipeCommandKind::ExitNow:
            return "ExitNow";
        case PipeCommandKind::CloseEverything:
            return "CloseEverything";
        case PipeCommandKind::Unknown:
            break;
    }
    return "unknown command";
}
