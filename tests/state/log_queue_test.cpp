// The log's queue: lines reach the writer in the order they were added, also when several
// threads add while a writer writes; a hook that adds asks for a writer only when none is due.
#include "state/log_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

TEST(LogQueue, OnlyTheFirstLineSinceTheLastWriteAsksForAWriter) {
    LogQueue queue;
    EXPECT_TRUE(queue.add("a"));
    EXPECT_FALSE(queue.add("b"));
    std::vector<std::string> written;
    queue.writeAll([&written](const std::vector<std::string>& lines) {
        written.insert(written.end(), lines.begin(), lines.end());
        return true;
    });
    EXPECT_EQ(written, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(queue.add("c"));
}

TEST(LogQueue, LinesAddedWhileAWriterWritesAreWrittenByItInOrder) {
    LogQueue queue;
    queue.add("1");
    std::vector<std::string> written;
    int batches = 0;
    queue.writeAll([&](const std::vector<std::string>& lines) {
        ++batches;
        written.insert(written.end(), lines.begin(), lines.end());
        if (batches == 1) {
            EXPECT_FALSE(queue.add("2"));  // a writer is at work: none more is asked for
            queue.add("3");
        }
        return true;
    });
    EXPECT_EQ(written, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(queue.waiting(), 0u);
}

TEST(LogQueue, EachThreadsLinesStayInTheirOrderWithWritersOnSeveralThreads) {
    LogQueue queue;
    std::vector<std::string> written;  // only the one writer at a time appends
    const auto write = [&written](const std::vector<std::string>& lines) {
        written.insert(written.end(), lines.begin(), lines.end());
        return true;
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&queue, &write, t] {
            for (int i = 0; i < 500; ++i) {
                queue.add(std::to_string(t) + ":" + std::to_string(i));
                if (i % 7 == 0) {
                    queue.writeAll(write);
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    queue.writeAll(write);
    ASSERT_EQ(written.size(), 2000u);
    int next[4] = {0, 0, 0, 0};
    for (const std::string& line : written) {
        const int t = line[0] - '0';
        EXPECT_EQ(line, std::to_string(t) + ":" + std::to_string(next[t]));
        ++next[t];
    }
}

}  // namespace
