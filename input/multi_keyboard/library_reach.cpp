// Where Windows loads the keyboard-hook library's hook; see library_reach.h.
#include "input/multi_keyboard/library_reach.h"

#include <array>
#include <mutex>
#include <optional>

namespace {

// A thread's standing as read at readMs; nothing when it could not be read.
struct ThreadStanding {
    uint32_t thread = 0;  // 0: an unused slot
    std::optional<ProcessStanding> standing;
    int64_t readMs = 0;
};

// The last threads' standings. Only the lookup and the store hold the lock, never the system
// calls of a read.
std::mutex threadStandingsMutex;
std::array<ThreadStanding, THREAD_STANDINGS_KEPT> threadStandings;

// A clock set back makes every earlier read suspect.
bool stillServes(const ThreadStanding& kept, int64_t now) {
    const int64_t age = now - kept.readMs;
    return age >= 0 && age < THREAD_STANDING_KEPT_MS;
}

std::optional<ThreadStanding> keptStanding(uint32_t thread, int64_t now) {
    std::lock_guard<std::mutex> lock(threadStandingsMutex);
    for (const ThreadStanding& kept : threadStandings) {
        if (kept.thread == thread && stillServes(kept, now)) {
            return kept;
        }
    }
    return std::nullopt;
}

bool reusable(const ThreadStanding& kept, int64_t now) {
    return kept.thread == 0 || !stillServes(kept, now);
}

// A slot that no longer serves, else the one read longest ago. A thread read again has no
// slot that serves, so it never holds two that do.
ThreadStanding& roomAt(int64_t now) {
    ThreadStanding* room = &threadStandings.front();
    for (ThreadStanding& kept : threadStandings) {
        if (reusable(kept, now)) {
            return kept;
        }
        if (kept.readMs < room->readMs) {
            room = &kept;
        }
    }
    return *room;
}

void keepStanding(const ThreadStanding& read) {
    std::lock_guard<std::mutex> lock(threadStandingsMutex);
    roomAt(read.readMs) = read;
}

std::optional<ProcessStanding> standingOf(uint32_t thread, KeyboardInputServices& services) {
    const int64_t now = services.nowMs();
    if (const std::optional<ThreadStanding> kept = keptStanding(thread, now)) {
        return kept->standing;
    }
    const ThreadStanding read{thread, services.standingOfThread(thread), now};
    keepStanding(read);
    return read.standing;
}

}  // namespace

bool libraryHookReaches(const ProcessStanding& installer, const ProcessStanding& process) {
    return !process.appContainer && process.integrity <= installer.integrity;
}

bool applicationCanAsk(uint32_t thread, KeyboardInputServices& services) {
    if (thread == 0) {
        return true;
    }
    const std::optional<ProcessStanding> standing = standingOf(thread, services);
    return !standing || libraryHookReaches(services.ownStanding(), *standing);
}

void forgetThreadStandings() {
    std::lock_guard<std::mutex> lock(threadStandingsMutex);
    threadStandings.fill(ThreadStanding{});
}
