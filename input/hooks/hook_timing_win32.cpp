// Timing of the hook callbacks in shared memory, when asked for; see hook_timing_win32.h. The
// hooks' threads (mouse-input and main).
#include "input/hooks/hook_timing_win32.h"

#include <cstdlib>
#include <string>

namespace {

struct Timing {
    HookTimeTable* table = nullptr;
    double ticksPerMicrosecond = 0.0;
};

Timing openTiming() {
    Timing timing;
    if (std::getenv("CORVANE_HOOK_TIMES") == nullptr) {
        return timing;
    }
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    timing.ticksPerMicrosecond = static_cast<double>(frequency.QuadPart) / 1e6;
    const std::string name = hookTimesSharedName(GetCurrentProcessId());
    // Kept for the process's life; fresh memory is all zeros.
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                        sizeof(HookTimeTable), name.c_str());
    if (mapping != nullptr) {
        timing.table = static_cast<HookTimeTable*>(
            MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(HookTimeTable)));
    }
    return timing;
}

// Opened at start, so that the benchmark finds the table before the first event.
const Timing sharedTiming = openTiming();

const Timing& timing() {
    return sharedTiming;
}

}  // namespace

HookTimer::HookTimer(HookEventKind kind) : kind_(kind) {
    if (timing().table != nullptr) {
        QueryPerformanceCounter(&start_);
    }
}

HookTimer::~HookTimer() {
    const Timing& t = timing();
    if (t.table == nullptr) {
        return;
    }
    LARGE_INTEGER end;
    QueryPerformanceCounter(&end);
    const double micros =
        static_cast<double>(end.QuadPart - start_.QuadPart) / t.ticksPerMicrosecond;
    recordHookTime(*t.table, kind_, micros >= 4e9 ? 4000000000u : static_cast<uint32_t>(micros));
}

HookEventKind mouseHookEventKind(WPARAM message) {
    return message == WM_MOUSEMOVE ? HookEventKind::Move : HookEventKind::Click;
}
