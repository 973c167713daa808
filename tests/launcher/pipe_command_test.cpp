/*
 * Checks parsePipeCommand against a table of byte strings and checks describeCommand's log form.
 * Each parse runs on a vector holding exactly the given bytes, so no NUL is added past them. The
 * table shows the accepted forms. "opensession_" may take leading whitespace and one sign before
 * decimal digits. Numbers too large saturate at 4294967295, and negative values wrap modulo 2^32.
 * Any byte after the digits other than NUL makes the command Unknown. Names are case-sensitive,
 * bytes after the first NUL are ignored, and a full buffer without any NUL is never a command.
 */
#include "launcher/pipe_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Parses from a heap block of exactly the bytes read, so a read past them is caught.
PipeCommand parse(const std::string& bytes) {
    std::vector<char> exact(bytes.begin(), bytes.end());
    return parsePipeCommand(exact.data(), exact.size());
}

std::string withNul(const std::string& text) {
    return text + '\0';
}

// One table row gives the bytes and the expected kind and session. The session is 0 for every kind
// but OpenSession.
struct CommandCase {
    std::string bytes;
    PipeCommandKind kind;
    uint32_t session;
};

TEST(PipeCommand, ReadsTheTable) {
    using K = PipeCommandKind;
    // A worked example: "opensession_-4294967295" gives 1 because the negation wraps as 2^32 -
    // 4294967295 = 1. The value 4294967296 is out of range and saturates to 4294967295.
    const CommandCase cases[] = {
        {withNul("opensession_3"), K::OpenSession, 3},
        {withNul("opensession_12345"), K::OpenSession, 12345},
        {withNul("opensession_ 3"), K::OpenSession, 3},
        {withNul("opensession_\t\n\v\f\r 7"), K::OpenSession, 7},
        {withNul("opensession_+3"), K::OpenSession, 3},
        {withNul("opensession_-1"), K::OpenSession, 4294967295u},
        {withNul("opensession_-4294967295"), K::OpenSession, 1},
        {withNul("opensession_-0"), K::OpenSession, 0},
        {withNul("opensession_"), K::OpenSession, 0},
        {withNul("opensession_0"), K::OpenSession, 0},
        {withNul("opensession_4294967295"), K::OpenSession, 4294967295u},
        {withNul("opensession_4294967296"), K::OpenSession, 4294967295u},
        {withNul("opensession_99999999999999999999999999"), K::OpenSession, 4294967295u},
        {withNul("opensession_-99999999999999999999999999"), K::OpenSession, 4294967295u},
        {withNul("opensession_00000000000000000000000003"), K::OpenSession, 3},
        {withNul("opensession_3 "), K::Unknown, 0},
        {withNul("opensession_3a"), K::Unknown, 0},
        {withNul("opensession_0x10"), K::Unknown, 0},
        {withNul("opensession_ "), K::Unknown, 0},
        {withNul("opensession_+"), K::Unknown, 0},
        {withNul("opensession_-"), K::Unknown, 0},
        {withNul("opensession_+-3"), K::Unknown, 0},
        {std::string("opensession_3\0"
                     "9",
                     15),
         K::OpenSession, 3},
        {withNul("opensession3"), K::Unknown, 0},
        {withNul("OpenSession_3"), K::Unknown, 0},
        {withNul("OPENSESSION_3"), K::Unknown, 0},
        {withNul("ExitNow"), K::ExitNow, 0},
        {"ExitNow", K::ExitNow, 0},
        {std::string("ExitNow\0junk", 12), K::ExitNow, 0},
        {withNul("exitnow"), K::Unknown, 0},
        {withNul("EXITNOW"), K::Unknown, 0},
        {withNul("ExitNow "), K::Unknown, 0},
        {withNul(" ExitNow"), K::Unknown, 0},
        {withNul("CloseEverything"), K::CloseEverything, 0},
        {withNul("closeeverything"), K::Unknown, 0},
        {withNul("CloseEverythingX"), K::Unknown, 0},
        {"", K::Unknown, 0},
        {withNul(""), K::Unknown, 0},
        {withNul("ShowConfig"), K::Unknown, 0},
    };
    for (const CommandCase& c : cases) {
        // Labels any failure with the row's bytes and their length, which tells apart rows that
        // differ only in a trailing NUL.
        SCOPED_TRACE("bytes \"" + c.bytes + "\" (" + std::to_string(c.bytes.size()) + ")");
        const PipeCommand command = parse(c.bytes);
        EXPECT_EQ(command.kind, c.kind);
        EXPECT_EQ(command.session, c.session);
    }
}

// "opensession_" (12 bytes) plus PIPE_READ_BYTES - 13 zeros plus "1" fills the buffer exactly with
// no NUL, so it is Unknown. Dropping one zero and adding a NUL keeps the same size, and the
// leading zeros still parse as session 1.
TEST(PipeCommand, AFullBufferWithoutNulIsNoCommand) {
    EXPECT_EQ(parse(std::string(PIPE_READ_BYTES, 'A')).kind, PipeCommandKind::Unknown);
    // The same number, with one byte less and a NUL in the buffer, is a command.
    const std::string digits(PIPE_READ_BYTES - 13, '0');
    EXPECT_EQ(parse("opensession_" + digits + "1").kind, PipeCommandKind::Unknown);
    const PipeCommand command = parse(withNul("opensession_" + digits.substr(1) + "1"));
    EXPECT_EQ(command.kind, PipeCommandKind::OpenSession);
    EXPECT_EQ(command.session, 1u);
}

TEST(PipeCommand, DescribesCommandsForLogLines) {
    // The description is built from the parsed kind and session, not from the raw bytes, so " +7"
    // comes out as "7".
    EXPECT_EQ(describeCommand(parse(withNul("opensession_ +7"))), "opensession_7");
    EXPECT_EQ(describeCommand(parse(withNul("ExitNow"))), "ExitNow");
    EXPECT_EQ(describeCommand(parse(withNul("CloseEverything"))), "CloseEverything");
}

}  // namespace
