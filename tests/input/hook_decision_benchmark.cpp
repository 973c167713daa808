// Per-event cost of the mouse-input thread's decisions: the low-level hook for a mouse move and
// a click, with one mouse and with two; raw-input records of a mouse move, a click and a
// digitizer's contact reports.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <mutex>

#include "engine/globals.h"
#include "input/mouse_hook_logic.h"
#include "input/raw_input_processing.h"
#include "input/raw_touch_input.h"
#include "tests/input/raw_input_player.h"

namespace {

// Services that answer like the system would but do no work, so only the decision is timed.
class QuietServices : public MouseInputServices {
  public:
    int64_t clock = 1'000'000'000;
    ScreenInfo list[2] = {{0, 0, 1920, 1080, 1.0f}, {1920, 0, 1920, 1080, 1.0f}};

    int64_t nowMs() override { return clock; }
    int64_t nowSeconds() override { return clock / 1000; }
    int32_t screenFromPoint(PointI p) override {
        for (int32_t s = 0; s < 2; ++s) {
            if (p.x >= list[s].left && p.x < list[s].left + list[s].width && p.y >= list[s].top &&
                p.y < list[s].top + list[s].height) {
                return s;
            }
        }
        return -1;
    }
    int32_t copyScreens(ScreenInfo* out, int32_t maxCount) override {
        const int32_t n = std::min(maxCount, 2);
        std::copy(list, list + n, out);
        return n;
    }
    bool isMouseBounded() override { return false; }
    void moveMouse(PointI) override {}
    void setCursorPosNow(PointI) override {}
    void startPointerRestore(PointI) override {}
    void sleepMs(int32_t) override {}
    void showGhostCursor(int32_t) override {}
    void hideGhostCursor(int32_t) override {}
    void startCursorCapture(int32_t) override {}
    void startFocusReturn(WindowHandle) override {}
    void startInstantFocusReturn(WindowHandle) override {}
    void checkForegroundWindowAsync() override {}
    void focusOnMouseChange() override {}
    bool lookupMouseDecision(uintptr_t, const MouseHookEvent&) override { return false; }
    void mouseRawInputPresumedLost() override {}
    void setWindowPlacements(int32_t) override {}
    void startDelayedClick(PointI, int32_t) override {}
    void startBenchmarkSaveCheck() override {}
    void searchForHidToMonitorAssociations() override {}
    void startHidMonitorLearning(DeviceHandle) override {}
};

void startState(int32_t mice, QuietServices& services) {
    initialiseArrays();
    screenCount = 2;
    onlyZeroOrOneScreen = false;
    {
        std::lock_guard<std::mutex> lock(screensMutex);
        screens[0] = services.list[0];
        screens[1] = services.list[1];
    }
    mouseCount = mice;
    currentMouse = 0;
    onScreen[0] = 0;
    onScreen[1] = 1;
    lastMoveWasPen = false;
    hookCallbackLock = false;
    runescapeMode = false;
    programPaused = false;
    lastMouseMoveRawInputOccurred = services.clock;
    mouseHookEventsWithoutRawInput = 0;
    noBlockMouseHookUntil = 0;
}

void hookEvents(benchmark::State& state, int32_t mice, bool click) {
    QuietServices services;
    startState(mice, services);
    MouseHookEvent event;
    int32_t x = 400;
    for (auto _ : state) {
        x = x >= 1500 ? 400 : x + 1;
        event.point = {x, 500};
        lastMouseMoveRawInputOccurred = services.clock;
        mouseHookEventsWithoutRawInput = 0;
        if (click) {
            benchmark::DoNotOptimize(handleMouseHookEvent(HOOK_LBUTTONDOWN, event, services));
            benchmark::DoNotOptimize(handleMouseHookEvent(HOOK_LBUTTONUP, event, services));
        } else {
            benchmark::DoNotOptimize(handleMouseHookEvent(HOOK_MOUSEMOVE, event, services));
        }
    }
    state.SetItemsProcessed(state.iterations() * (click ? 2 : 1));
}

void BM_HookMouseMove(benchmark::State& state) {
    hookEvents(state, 1, false);
}
void BM_HookClick(benchmark::State& state) {
    hookEvents(state, 1, true);
}
void BM_HookMouseMoveTwoMice(benchmark::State& state) {
    hookEvents(state, 2, false);
}
void BM_HookClickTwoMice(benchmark::State& state) {
    hookEvents(state, 2, true);
}

void BM_HookTouchMove(benchmark::State& state) {
    QuietServices services;
    startState(1, services);
    MouseHookEvent event;
    event.extraInfo = PEN_SIGNATURE;
    event.point = {2500, 500};
    for (auto _ : state) {
        benchmark::DoNotOptimize(handleMouseHookEvent(HOOK_MOUSEMOVE, event, services));
    }
    state.SetItemsProcessed(state.iterations());
}

QuietServices& quietServices() {
    static QuietServices services;
    return services;
}

const raw::Device MOUSE = raw::device(0x10003, "\\\\?\\HID#VID_046D&PID_C077#mouse");
const raw::Device DIGITIZER = raw::device(0x10007, "\\\\?\\HID#VID_0EEF&PID_C002#touch");

void rawRecords(benchmark::State& state, const std::vector<RawInputRecord>& records) {
    startState(1, quietServices());
    for (auto _ : state) {
        for (const auto& record : records) {
            processRawInputRecord(record);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(records.size()));
}

void BM_RawMouseMove(benchmark::State& state) {
    rawRecords(state, {raw::mouseMove(MOUSE, 3, -2)});
}
void BM_RawMouseClick(benchmark::State& state) {
    rawRecords(state, {raw::mouseButtons(MOUSE, 0x0001), raw::mouseButtons(MOUSE, 0x0002)});
}
// A held contact's reports, with a release and a new contact every 100th report.
void BM_RawDigitizerReport(benchmark::State& state) {
    std::vector<RawInputRecord> records(100, raw::touch(DIGITIZER, 1, true));
    records.back() = raw::touch(DIGITIZER, 1, false);
    rawRecords(state, records);
}

BENCHMARK(BM_HookMouseMove);
BENCHMARK(BM_HookClick);
BENCHMARK(BM_HookMouseMoveTwoMice);
BENCHMARK(BM_HookClickTwoMice);
BENCHMARK(BM_HookTouchMove);
BENCHMARK(BM_RawMouseMove);
BENCHMARK(BM_RawMouseClick);
BENCHMARK(BM_RawDigitizerReport);

const bool quietServicesInstalled = (installMouseInputServices(quietServices()), true);

}  // namespace

BENCHMARK_MAIN();
