// When the settings are saved while Corvane runs: a change a few seconds later, at most once per
// half minute; a session notice at once, at most once in a few seconds; a save that found no
// session user or was refused is logged and tried again; and the saves run on the saver's own
// thread, never on the thread that noted the change (a hook's).
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "state/globals.h"
#include "state/mouse_screen.h"
#include "state/settings_save_schedule.h"
#include "state/settings_saver.h"
#include "tests/common/wait_until.h"

namespace {

constexpr int64_t START = 1'000'000;

// Runs a day of events through the schedule and counts the saves it asks for, as the saver's
// thread would run them: every due save starts at once and ends with `result`.
struct Day {
    SettingsSaveSchedule schedule;
    int64_t now = START;
    std::vector<int64_t> saves;
    int failuresLogged = 0;
    SettingsSaveResult result = SettingsSaveResult::Written;

    void advanceTo(int64_t until) {
        while (schedule.dueAt() <= until) {
            now = std::max(now, schedule.dueAt());
            schedule.saveStarted(now);
            saves.push_back(now - START);
            failuresLogged += schedule.saveEnded(result, now) ? 1 : 0;
        }
        now = until;
    }
    void after(int64_t ms) { advanceTo(now + ms); }
};

TEST(SettingsSaveSchedule, AChangeIsSavedAFewSecondsLater) {
    Day day;
    day.schedule.changed(day.now);
    day.after(SETTINGS_CHANGE_SAVE_DELAY_MS - 1);
    EXPECT_TRUE(day.saves.empty());
    day.after(1);
    EXPECT_EQ(day.saves, (std::vector<int64_t>{SETTINGS_CHANGE_SAVE_DELAY_MS}));
}

TEST(SettingsSaveSchedule, ChangesAllDayMakeAtMostOneSaveEachHalfMinute) {
    Day day;
    // A mouse crossing monitors every 2 s for ten minutes.
    for (int i = 0; i < 300; ++i) {
        day.schedule.changed(day.now);
        day.after(2000);
    }
    day.after(60000);
    ASSERT_EQ(day.saves.size(), 21u);
    for (size_t i = 1; i < day.saves.size(); ++i) {
        EXPECT_GE(day.saves[i] - day.saves[i - 1], SETTINGS_SAVE_GAP_MS) << i;
    }
    // The last change is saved too.
    EXPECT_GE(day.saves.back(), 598000);
}

TEST(SettingsSaveSchedule, ManyChangesWithinHalfAMinuteMakeOneSave) {
    Day day;
    for (int i = 0; i < 1000; ++i) {
        day.schedule.changed(day.now);
        day.after(4);
    }
    day.after(SETTINGS_SAVE_GAP_MS);
    EXPECT_EQ(day.saves, (std::vector<int64_t>{SETTINGS_CHANGE_SAVE_DELAY_MS}));
}

TEST(SettingsSaveSchedule, AFloodOfSessionNoticesMakesOneSaveAtOnce) {
    Day day;
    int savedAtOnce = 0;
    for (int i = 0; i < 300; ++i) {
        savedAtOnce += day.schedule.sessionNotice(day.now) ? 1 : 0;
        day.after(10);
    }
    day.after(60000);
    EXPECT_EQ(savedAtOnce, 1);
    EXPECT_EQ(day.saves, (std::vector<int64_t>{0}));
    // A notice past the gap saves at once again.
    EXPECT_TRUE(day.schedule.sessionNotice(day.now));
    day.after(0);
    EXPECT_EQ(day.saves.size(), 2u);
}

TEST(SettingsSaveSchedule, ASessionNoticeSavesAPendingChangeAtOnce) {
    Day day;
    day.after(60000);
    day.schedule.changed(day.now);
    day.after(1000);
    EXPECT_TRUE(day.schedule.sessionNotice(day.now));
    day.after(SETTINGS_SAVE_GAP_MS);
    EXPECT_EQ(day.saves, (std::vector<int64_t>{61000}));
}

TEST(SettingsSaveSchedule, ASaveWithoutTheSessionUserIsLoggedOnceAndTriedAgain) {
    Day day;
    day.result = SettingsSaveResult::NoSessionUser;
    EXPECT_TRUE(day.schedule.sessionNotice(day.now));  // the user signed out
    day.after(0);
    EXPECT_EQ(day.failuresLogged, 1);
    EXPECT_TRUE(day.schedule.failing());
    // Tried again every half minute, logged only the first time.
    day.after(2 * SETTINGS_SAVE_GAP_MS);
    EXPECT_EQ(day.saves, (std::vector<int64_t>{0, 30000, 60000}));
    EXPECT_EQ(day.failuresLogged, 1);
    // The user is back: the save runs at once and succeeds; nothing more is due.
    day.after(10000);
    day.result = SettingsSaveResult::Written;
    day.schedule.userBack(day.now);
    day.after(0);
    EXPECT_EQ(day.saves.back(), 70000);
    EXPECT_FALSE(day.schedule.failing());
    day.after(10 * SETTINGS_SAVE_GAP_MS);
    EXPECT_EQ(day.saves.size(), 4u);
}

TEST(SettingsSaveSchedule, ARefusedSaveIsLoggedEachTimeAndTriedAgain) {
    Day day;
    day.result = SettingsSaveResult::Refused;
    day.schedule.changed(day.now);
    day.after(SETTINGS_CHANGE_SAVE_DELAY_MS + SETTINGS_SAVE_GAP_MS);
    EXPECT_EQ(day.saves, (std::vector<int64_t>{5000, 35000}));
    EXPECT_EQ(day.failuresLogged, 2);
    day.result = SettingsSaveResult::Unchanged;
    day.after(SETTINGS_SAVE_GAP_MS);
    EXPECT_EQ(day.saves.size(), 3u);
    day.after(10 * SETTINGS_SAVE_GAP_MS);
    EXPECT_EQ(day.saves.size(), 3u);
}

TEST(SettingsSaveSchedule, UserBackWithoutAFailedSaveAndSkippedSavesAskNothing) {
    Day day;
    day.schedule.userBack(day.now);
    day.after(SETTINGS_SAVE_GAP_MS);
    EXPECT_TRUE(day.saves.empty());
    day.result = SettingsSaveResult::Skipped;  // no installation type yet
    day.schedule.changed(day.now);
    day.after(10 * SETTINGS_SAVE_GAP_MS);
    EXPECT_EQ(day.saves.size(), 1u);
}

TEST(SettingsSaveSchedule, AFloodOfUnlockNoticesWhileNobodyIsThereTriesAtMostEveryFewSeconds) {
    Day day;
    day.result = SettingsSaveResult::NoSessionUser;
    day.schedule.changed(day.now);
    day.after(SETTINGS_CHANGE_SAVE_DELAY_MS);
    for (int i = 0; i < 300; ++i) {
        day.schedule.userBack(day.now);
        day.after(10);
    }
    // 3 s of notices right after the failed save at 5 s: the next try waits for the gap.
    EXPECT_EQ(day.saves, (std::vector<int64_t>{5000}));
    day.after(SESSION_SAVE_GAP_MS);
    EXPECT_EQ(day.saves, (std::vector<int64_t>{5000, 10000}));
}

// The saver with a clock the test moves and a save that notes its thread.
class SaverThread : public ::testing::Test {
  protected:
    std::atomic<int64_t> clock{START};
    std::mutex mutex;
    std::vector<std::thread::id> saveThreads;
    SettingsSaver saver{[this] { return clock.load(); },
                        [this] {
                            saver.saveEnded(SettingsSaveResult::Written);
                            std::lock_guard<std::mutex> lock(mutex);
                            saveThreads.push_back(std::this_thread::get_id());
                        }};

    size_t saves() {
        std::lock_guard<std::mutex> lock(mutex);
        return saveThreads.size();
    }
};

TEST_F(SaverThread, SavesRunOnTheSaversThreadNotOnTheThreadThatNotedTheChange) {
    saver.start();
    // This thread stands for a hook's: it notes the change and goes on.
    saver.changed();
    EXPECT_TRUE(saver.savePending());
    EXPECT_FALSE(waits::pollUntil([this] { return saves() > 0; }, 100));
    clock += SETTINGS_CHANGE_SAVE_DELAY_MS;
    // The saver's wait is measured in real time; any notice makes it look at the clock again.
    saver.userBack();
    ASSERT_TRUE(waits::pollUntil([this] { return saves() == 1; }, 5000));
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(saveThreads.front(), saver.threadId());
    EXPECT_NE(saveThreads.front(), std::this_thread::get_id());
    EXPECT_FALSE(saver.savePending());
}

TEST_F(SaverThread, ASessionNoticeSavesAtOnceAndAFloodOnce) {
    saver.start();
    int atOnce = 0;
    for (int i = 0; i < 300; ++i) {
        atOnce += saver.sessionNotice() ? 1 : 0;
    }
    EXPECT_EQ(atOnce, 1);
    ASSERT_TRUE(waits::pollUntil([this] { return saves() == 1; }, 5000));
    EXPECT_FALSE(waits::pollUntil([this] { return saves() > 1; }, 200));
}

// A mouse moving onto another monitor changes its home monitor in CONFIG.ini; staying, or
// leaving every monitor (a display change), does not.
TEST(MouseScreen, AMoveOntoAnotherMonitorIsNotedForSaving) {
    struct Case {
        const char* name;
        int32_t from;
        int32_t to;
        bool noted;
    };
    const Case cases[] = {
        {.name = "onto the second monitor", .from = 0, .to = 1, .noted = true},
        {.name = "back from no monitor", .from = -1, .to = 0, .noted = true},
        {.name = "staying", .from = 1, .to = 1, .noted = false},
        {.name = "onto no monitor", .from = 1, .to = -1, .noted = false},
    };
    for (const Case& c : cases) {
        onScreen[3] = c.from;
        settingsSaver().saveStarted();  // nothing pending
        setMouseScreen(3, c.to);
        EXPECT_EQ(onScreen[3], c.to) << c.name;
        EXPECT_EQ(settingsSaver().savePending(), c.noted) << c.name;
    }
    onScreen[3] = 0;
    settingsSaver().saveStarted();
}

}  // namespace
