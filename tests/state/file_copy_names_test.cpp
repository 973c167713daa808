/*
 * Checks how temporary copies of a settings file are named and recognised. newCopyName appends a
 * dot, the writer's decimal id, a dash, a hex serial and .tmp. copyWriter reads the writer back
 * only from a name of exactly that shape built on the target's name. staleCopies picks, from a
 * folder listing, the copies whose writer has stopped running or is this process.
 */
#include "state/file_copy_names.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(FileCopyNames, NameTheWriterAndAHexSerial) {
    // 0x1f becomes 1f, so the serial is lowercase hex with no prefix, while the writer 4242 stays
    // decimal.
    EXPECT_EQ(newCopyName(L"C:\\cfg\\CONFIG.ini", 4242, 0x1f), L"C:\\cfg\\CONFIG.ini.4242-1f.tmp");
    EXPECT_EQ(newCopyName(L"CONFIG.ini", 7, 0), L"CONFIG.ini.7-0.tmp");
    // Both fields at their largest show there is no padding or width cap: 4294967295 is the
    // largest uint32_t, and UINT64_MAX prints as sixteen f's.
    EXPECT_EQ(newCopyName(L"CONFIG.ini", 4294967295u, UINT64_MAX),
              L"CONFIG.ini.4294967295-ffffffffffffffff.tmp");
}

struct WriterCase {
    const wchar_t* name;
    std::optional<uint32_t> writer;
};

TEST(FileCopyNames, OnlyCopiesOfTheTargetHaveAWriter) {
    // Matching ignores case, as the TMP and INI row shows. No writer is returned for an id over
    // 4294967295, an empty or non-hex serial, a missing dot or dash, text after .tmp, or another
    // target's name.
    const WriterCase cases[] = {
        {.name = L"CONFIG.ini.4242-1f.tmp", .writer = 4242u},
        {.name = L"CONFIG.ini.4242-15.tmp", .writer = 4242u},  // as earlier versions named them
        {.name = L"config.INI.12-a.TMP", .writer = 12u},
        {.name = L"CONFIG.ini.4294967295-0.tmp", .writer = 4294967295u},
        {.name = L"CONFIG.ini", .writer = std::nullopt},
        {.name = L"CONFIG.ini.tmp", .writer = std::nullopt},
        {.name = L"CONFIG.ini.4242.tmp", .writer = std::nullopt},
        {.name = L"CONFIG.ini.-1.tmp", .writer = std::nullopt},
        {.name = L"CONFIG.ini.4242-.tmp", .writer = std::nullopt},
        {.name = L"CONFIG.ini.4242-1g.tmp", .writer = std::nullopt},
        {.name = L"CONFIG.ini.42x2-1.tmp", .writer = std::nullopt},
        {.name = L"CONFIG.ini.4294967296-0.tmp", .writer = std::nullopt},
        {.name = L"CONFIG.ini.99999999999-0.tmp", .writer = std::nullopt},
        {.name = L"CONFIG.ini.4242-1.tmp.bak", .writer = std::nullopt},
        {.name = L"OTHER.ini.4242-1.tmp", .writer = std::nullopt},
        {.name = L"CONFIG.ini4242-1.tmp", .writer = std::nullopt},
    };
    for (const WriterCase& c : cases) {
        EXPECT_EQ(copyWriter(L"CONFIG.ini", c.name), c.writer)
            << std::string(c.name, c.name + std::char_traits<wchar_t>::length(c.name));
    }
}

TEST(FileCopyNames, CopiesOfGoneWritersAndOfThisProcessAreStale) {
    const std::set<uint32_t> running = {10, 30};
    // Worked case: this process is 30, and 10 and 30 are running. The copy by 10 is kept, the
    // copies by 20 and 40 are stale because their writers are gone, and 30's is stale because it
    // is this process's own. The target, logfile.txt and the malformed 20-x are not copies at all.
    const auto stale = staleCopies(
        L"CONFIG.ini",
        {L"CONFIG.ini", L"CONFIG.ini.10-0.tmp", L"CONFIG.ini.20-3.tmp", L"CONFIG.ini.30-ab.tmp",
         L"CONFIG.ini.40-1.tmp", L"logfile.txt", L"CONFIG.ini.20-x.tmp"},
        30, [&running](uint32_t id) { return running.count(id) > 0; });
    EXPECT_EQ(stale, (std::vector<std::wstring>{L"CONFIG.ini.20-3.tmp", L"CONFIG.ini.30-ab.tmp",
                                                L"CONFIG.ini.40-1.tmp"}));
}

}  // namespace
