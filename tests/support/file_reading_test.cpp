/*
 * Tests ReadFileByLine and ReadFile on files written byte for byte into a fresh temporary folder.
 * ReadFileByLine calls back once per line, with a zero-based index in one form and without it in
 * the other. It returns 0 on success, or -1 for a missing file after writing a message to
 * std::wcerr. ReadFile joins the non-empty lines, each ending in LF. The fixture captures wcerr so
 * that message can be compared.
 */
#include "support/file_reading.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

class ReadFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The seed and test name in the folder name keep tests apart, and remove_all first clears
        // anything left by an earlier run.
        folder_ = fs::temp_directory_path() /
                  ("cvn_read_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                   "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // TearDown must put the old buffer back before err_ is destroyed, or later writes to wcerr
        // would reach a freed buffer.
        savedErr_ = std::wcerr.rdbuf(err_.rdbuf());
    }
    void TearDown() override {
        std::wcerr.rdbuf(savedErr_);
        fs::remove_all(folder_);
    }
    std::wstring write(const std::string& bytes) {
        const fs::path file = folder_ / "file.txt";
        // Binary mode keeps the bytes on disk exactly as given, with no line-end translation.
        std::ofstream(file, std::ios::binary) << bytes;
        return file.wstring();
    }
    std::wstring missing() const { return (folder_ / "missing.txt").wstring(); }

    fs::path folder_;
    std::wostringstream err_;
    std::wstreambuf* savedErr_ = nullptr;
};

using Lines = std::vector<std::pair<uint64_t, std::string>>;

// Records each callback's index and line, and passes the return value out through result.
Lines readLines(const std::wstring& path, int32_t& result) {
    Lines lines;
    result = ReadFileByLine(path, [&lines](uint64_t index, const std::string& line) {
        lines.emplace_back(index, line);
    });
    return lines;
}

TEST_F(ReadFileTest, NumbersLinesFromZeroForLfAndCrLf) {
    const Lines expected = {{0, "first"}, {1, ""}, {2, "third"}};
    // All three give the same lines: CR LF and LF may be mixed, and a last line without a line end
    // still counts.
    for (const std::string& bytes :
         {std::string("first\n\nthird\n"), std::string("first\r\n\r\nthird\r\n"),
          std::string("first\r\n\nthird")}) {
        // result starts at 1, so the check proves the call set it to 0.
        int32_t result = 1;
        EXPECT_EQ(readLines(write(bytes), result), expected);
        EXPECT_EQ(result, 0);
    }
}

TEST_F(ReadFileTest, KeepsBytesOtherThanTheLineEnd) {
    // The explicit length 12 keeps the NUL byte. "a\0b\r\r\n" reads as "a\0b\r": only the CR
    // directly before the LF is removed.
    const std::string bytes("a\0b\r\r\n\x1a\xff\xc3\xa9\r\n", 12);
    int32_t result = 1;
    const Lines expected = {{0, std::string("a\0b\r", 4)}, {1, "\x1a\xff\xc3\xa9"}};
    EXPECT_EQ(readLines(write(bytes), result), expected);
}

TEST_F(ReadFileTest, EmptyFileGivesNoLines) {
    int32_t result = 1;
    EXPECT_TRUE(readLines(write(""), result).empty());
    EXPECT_EQ(result, 0);
}

TEST_F(ReadFileTest, MissingFileGivesMinusOneWithoutCallingBack) {
    int32_t result = 0;
    // result starts at 0 so the -1 must come from the call, and the empty list shows the callback
    // never ran.
    EXPECT_TRUE(readLines(missing(), result).empty());
    EXPECT_EQ(result, -1);
    EXPECT_EQ(err_.str(), L"Could not read file " + missing() + L". File does not exist.\n");
}

TEST_F(ReadFileTest, PlainFormGetsTheSameLines) {
    std::vector<std::string> lines;
    const int32_t result = ReadFileByLine(
        write("a\r\nb"), [&lines](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b"}));
}

TEST_F(ReadFileTest, ReadFileDropsEmptyLinesAndEndsEachWithLineFeed) {
    // The empty second line is dropped, and the last line gets an LF even when the file has none.
    EXPECT_EQ(ReadFile(write("one\r\n\r\nthree\r\n")), "one\nthree\n");
    EXPECT_EQ(ReadFile(write("one\n\nthree")), "one\nthree\n");
}

TEST_F(ReadFileTest, ReadFileOfMissingFileIsEmptyAndReportedOnce) {
    EXPECT_EQ(ReadFile(missing()), "");
    EXPECT_EQ(err_.str(), L"Could not read file " + missing() + L". File does not exist.\n");
}

}  // namespace
