// Reading one launcher-pipe message into a command. Pipe thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The server reads at most this many bytes per connection.
constexpr size_t PIPE_READ_BYTES = 256;

enum class PipeCommandKind { Unknown, OpenSession, ExitNow, CloseEverything };

struct PipeCommand {
    PipeCommandKind kind = PipeCommandKind::Unknown;
    uint32_t session = 0;  // for OpenSession
};

// The command is the text up to the first NUL of the bytes read, or all of them when none is
// a NUL; a text longer than 255 characters is no command.
PipeCommand parsePipeCommand(const char* bytes, size_t count);

// Reads a session number the way strtoul does in base 10 with a 32-bit unsigned long: leading
// white space and one sign, then digits; beyond 32 bits gives 4294967295, a minus sign
// negates modulo 2^32, and an empty text is 0. True only when the reading takes the whole text.
bool parseSessionNumber(std::string_view text, uint32_t& session);

// How a command is written in log lines.
std::string describeCommand(const PipeCommand& command);
