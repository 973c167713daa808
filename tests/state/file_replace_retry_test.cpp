/*
 * Checks fileRetryDelayMs. It takes a failed file step, the system error code and the number of
 * attempts made so far. It returns a wait in milliseconds, or -1 to give up.
 */
#include "state/file_replace_retry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Which refusals are tried again, and after how long.
TEST(FileRetryDelay, OnlyABriefHoldByAnotherProgramIsWaitedFor) {
    // These two errors are named because waiting cannot cure either of them.
    constexpr uint32_t FILE_NOT_FOUND = 2;
    constexpr uint32_t DISK_FULL = 112;
    struct Row {
        const char* name;
        FileStep step;
        uint32_t error;
        bool retried;
    };
    // Access denied is retried on a replace, where it means another program holds the file open
    // while sharing it. On a read it means no rights and is final. An error of 0 is never retried.
    const Row rows[] = {
        {.name = "replace, held without sharing",
         .step = FileStep::Replace,
         .error = FILE_ERROR_SHARING_VIOLATION,
         .retried = true},
        {.name = "replace, held open while shared",
         .step = FileStep::Replace,
         .error = FILE_ERROR_ACCESS_DENIED,
         .retried = true},
        {.name = "replace, a locked range",
         .step = FileStep::Replace,
         .error = FILE_ERROR_LOCK_VIOLATION,
         .retried = true},
        {.name = "replace, disk full",
         .step = FileStep::Replace,
         .error = DISK_FULL,
         .retried = false},
        {.name = "replace, no error told", .step = FileStep::Replace, .error = 0, .retried = false},
        {.name = "read, held without sharing",
         .step = FileStep::Read,
         .error = FILE_ERROR_SHARING_VIOLATION,
         .retried = true},
        {.name = "read, a locked range",
         .step = FileStep::Read,
         .error = FILE_ERROR_LOCK_VIOLATION,
         .retried = true},
        {.name = "read, no rights",
         .step = FileStep::Read,
         .error = FILE_ERROR_ACCESS_DENIED,
         .retried = false},
        {.name = "read, no file",
         .step = FileStep::Read,
         .error = FILE_NOT_FOUND,
         .retried = false},
    };
    for (const Row& row : rows) {
        // Only the sign matters here: a delay of zero or more means try again.
        EXPECT_EQ(fileRetryDelayMs(row.step, row.error, 1) >= 0, row.retried) << row.name;
    }
}

TEST(FileRetryDelay, WaitsLongerEachTimeAndGivesUpAfterTheLastAttempt) {
    std::vector<int32_t> delays;
    for (int made = 1; made <= FILE_STEP_ATTEMPTS; ++made) {
        delays.push_back(fileRetryDelayMs(FileStep::Replace, FILE_ERROR_SHARING_VIOLATION, made));
    }
    // Worked case: the delay doubles from 50 ms (50, 100, 200, 400). The call after the last of
    // the FILE_STEP_ATTEMPTS attempts returns -1, so five entries come out.
    EXPECT_EQ(delays, (std::vector<int32_t>{50, 100, 200, 400, -1}));
    // Zero attempts made lies outside the range and also gives up.
    EXPECT_EQ(fileRetryDelayMs(FileStep::Read, FILE_ERROR_SHARING_VIOLATION, 0), -1);
}

}  // namespace
