// Per-event cost of the mouse-input thread's decisions: the low-level hook for a mouse move and
// a click, with one mouse and with two; raw-input records of a mouse move, a click and a
// digitizer's contact reports; two and three mice moving at once, and clicks of a mouse that is
// not the current one (raw side and the hook's lookup of its decision). Then the time each hook
// call takes (median, 99th percentile, longest) for moves, clicks and keys, with one mouse and
// with two taking turns, played through the raw-input seam.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <vector>

#include "input/hooks/key_hook_logic.h"
#include "input/hooks/mouse_hook_logic.h"
#include "input/multi_mouse/mouse_decision_queue.h"
#include "input/raw_input/raw_input_processing.h"
#include "input/touch/raw_touch_input.h"
#include "input/watchdogs/watchdogs.h"
#include "state/globals.h"
#include "tests/input/raw_input/raw_input_player.h"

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
    void startPointerMove(PointI) override {}
    void sleepMs(int32_t) override {}
    void showGhostCursor(int32_t) override {}
    void hideGhostCursor(int32_t) override {}
    void startCursorCapture(int32_t) override {}
    void createGhostPointers(int32_t) override {}
    void moveGhostWindows(int32_t, BoxI) override {}
    void startFocusReturn(WindowHandle) override {}
    void startInstantFocusReturn(WindowHandle) override {}
    void checkForegroundWindowAsync() override {}
    void focusOnMouseChange() override {}
    bool lookupMouseDecision(uintptr_t message, const MouseHookEvent&) override {
        return takeMouseDecision(message, clock).value_or(false);
    }
    void mouseRawInputPresumedLost() override {}
    void setWindowPlacements(int32_t) override {}
    void startDelayedClick(PointI, int32_t) override {}
    void startBenchmarkSaveCheck() override {}
    void mouseHookPresumedDead() override {}
    std::string rawDeviceName(const RawInputRecord& r) override { return r.deviceName; }
    bool rawDeviceInfoReadable(const RawInputRecord& r) override { return r.deviceInfoReadable; }
    uintptr_t rawMessageExtraInfo(const RawInputRecord&) override { return 0; }
    PointI primaryScreenSize() override { return PointI{1920, 1080}; }
    void replayMouseInput(PointI, uint32_t, int16_t) override {}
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
    setWatchdogCount(WatchdogCounter::MouseHookEventsWithoutRawInput, 0);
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
        setWatchdogCount(WatchdogCounter::MouseHookEventsWithoutRawInput, 0);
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

const raw::Device MICE[3] = {raw::device(0x20001, "\\\\?\\HID#VID_046D&PID_C077#first"),
                             raw::device(0x20002, "\\\\?\\HID#VID_046D&PID_C078#second"),
                             raw::device(0x20003, "\\\\?\\HID#VID_046D&PID_C079#third")};

// Registers the first `count` of MICE with positions on both screens; mouse 0 is current.
void registerMice(int32_t count) {
    startState(count, quietServices());
    for (int32_t m = 0; m < count; ++m) {
        mice[m] = MICE[m].handle;
        {
            std::lock_guard<std::mutex> lock(mouseNamesMutex);
            mouseNames[m] = MICE[m].name;
        }
        onScreen[m] = 0;
        screenLastMouse[m][0] = PointI{600 + 100 * m, 500};
        mouseSpeedBenchmarks[m] = 1.0f;
        mouseButtonDownBits[m] = 0;
    }
    multiMouseEnabled = true;
    clearMouseDecisions();
}

// The mice take turns, one count right then one left, all within 149 ms: mixed movement.
void mixedMovement(benchmark::State& state, int32_t count) {
    registerMice(count);
    std::vector<RawInputRecord> records;
    for (int32_t step = 0; step < 2; ++step) {
        for (int32_t m = 0; m < count; ++m) {
            records.push_back(raw::mouseMove(MICE[m], step == 0 ? 1 : -1, 0));
        }
    }
    for (auto _ : state) {
        for (const auto& record : records) {
            processRawInputRecord(record);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(records.size()));
}

void BM_RawMixedMovementTwoMice(benchmark::State& state) {
    mixedMovement(state, 2);
}
void BM_RawMixedMovementThreeMice(benchmark::State& state) {
    mixedMovement(state, 3);
}

// During mixed movement the two mice click in turn: every press comes from the mouse that is not
// current, takes over the pointer and is replayed; each raw event is followed by its hook event,
// whose decision is looked up in the queue.
void BM_ClickOfNonCurrentMouse(benchmark::State& state) {
    registerMice(2);
    QuietServices& services = quietServices();
    MouseHookEvent event;
    event.point = {700, 500};
    struct Turn {
        RawInputRecord move, press, release;
    };
    const Turn turns[2] = {
        {raw::mouseMove(MICE[1], 1, 0), raw::mouseButtons(MICE[1], 0x0001),
         raw::mouseButtons(MICE[1], 0x0002)},
        {raw::mouseMove(MICE[0], 1, 0), raw::mouseButtons(MICE[0], 0x0001),
         raw::mouseButtons(MICE[0], 0x0002)},
    };
    for (auto _ : state) {
        for (const Turn& turn : turns) {
            processRawInputRecord(turn.move);
            processRawInputRecord(turn.press);
            benchmark::DoNotOptimize(handleMouseHookEvent(HOOK_LBUTTONDOWN, event, services));
            processRawInputRecord(turn.release);
            benchmark::DoNotOptimize(handleMouseHookEvent(HOOK_LBUTTONUP, event, services));
            currentMouseChanged = false;  // the hook's next move would clear it
        }
    }
    state.SetItemsProcessed(state.iterations() * 10);
}

// ---- the time inside each hook call, played through the raw-input seam ----

// Key-hook services that answer like the system would but do no work.
class QuietKeyServices : public KeyHookServices {
  public:
    int64_t nowMs() override { return quietServices().clock; }
    int64_t nowSeconds() override { return quietServices().clock / 1000; }
    int32_t characterOfKey(uint32_t vk) override { return static_cast<int32_t>(vk); }
    bool shiftDown() override { return false; }
    bool controlDown() override { return false; }
    bool lockKeyOn(uint32_t) override { return false; }
    std::vector<std::string> screenDeviceIds() override { return {"MON-A", "MON-B"}; }
    void checkMonitors() override {}
    bool isMouseBounded() override { return false; }
    void setCursorPosNow(PointI) override {}
    void moveMouse(PointI) override {}
    void hideGhostCursor(int32_t) override {}
    void startCursorCapture(int32_t) override {}
    bool returnFocusWithKey(WindowHandle, const KeyInput&) override { return false; }
    bool holdKeyForFocusReturn(const KeyInput&) override { return false; }
    void checkForegroundWindowAsync() override {}
    void setProgramPaused(bool) override {}
    void startKeyUpCheck() override {}
    void requestHookReset(const char*) override {}
};

struct CallTimes {
    std::vector<double> us;
    template <typename Call>
    auto time(Call call) {
        const auto start = std::chrono::steady_clock::now();
        auto result = call();
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
        return result;
    }
};

void printCallTimes(const char* setup, const char* kind, CallTimes& times) {
    std::vector<double>& us = times.us;
    if (us.empty()) {
        return;
    }
    std::sort(us.begin(), us.end());
    const size_t n = us.size();
    std::printf(
        "  %-10s %-7s %6zu calls: median %7.3f us, 99th percentile %7.3f us, longest "
        "%8.3f us\n",
        setup, kind, n, us[(n - 1) / 2], us[(n * 99 + 99) / 100 - 1], us.back());
}

// The mice take turns every 50 events (a turn of another mouse takes the pointer over); a click
// every 100 events and a key press and release every 10, 4 ms apart as a quick hand makes them.
void hookCallTimes(int32_t count) {
    registerMice(count);
    QuietServices& services = quietServices();
    QuietKeyServices keyServices;
    CallTimes moves;
    CallTimes clicks;
    CallTimes keys;
    MouseHookEvent event;
    int32_t x = 700;
    for (int i = 0; i < 20000; ++i) {
        services.clock += 4;
        const int32_t m = (i / 50) % count;
        event.point = {x, 500};
        if (i % 100 == 50) {
            processRawInputRecord(raw::mouseButtons(MICE[m], RawMouseButton::LEFT_DOWN));
            clicks.time([&] { return handleMouseHookEvent(HOOK_LBUTTONDOWN, event, services); });
            processRawInputRecord(raw::mouseButtons(MICE[m], RawMouseButton::LEFT_UP));
            clicks.time([&] { return handleMouseHookEvent(HOOK_LBUTTONUP, event, services); });
        } else {
            const int32_t dx = (i % 2 == 0) ? 1 : -1;
            x += dx;
            event.point = {x, 500};
            processRawInputRecord(raw::mouseMove(MICE[m], dx, 0));
            moves.time([&] { return handleMouseHookEvent(HOOK_MOUSEMOVE, event, services); });
        }
        if (i % 10 == 0) {
            const KeyHookEvent key{0x41, 0, 0};
            keys.time([&] { return handleKeyHookEvent(true, HOOK_KEYDOWN, key, keyServices); });
            keys.time([&] { return handleKeyHookEvent(true, HOOK_KEYUP, key, keyServices); });
        }
    }
    const char* setup = count == 1 ? "one mouse" : "two mice";
    printCallTimes(setup, "moves", moves);
    printCallTimes(setup, "clicks", clicks);
    printCallTimes(setup, "keys", keys);
}

BENCHMARK(BM_HookMouseMove);
BENCHMARK(BM_HookClick);
BENCHMARK(BM_HookMouseMoveTwoMice);
BENCHMARK(BM_HookClickTwoMice);
BENCHMARK(BM_HookTouchMove);
BENCHMARK(BM_RawMouseMove);
BENCHMARK(BM_RawMouseClick);
BENCHMARK(BM_RawDigitizerReport);
BENCHMARK(BM_RawMixedMovementTwoMice);
BENCHMARK(BM_RawMixedMovementThreeMice);
BENCHMARK(BM_ClickOfNonCurrentMouse);

}  // namespace

int main(int argc, char** argv) {
    installMouseInputServices(quietServices());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    std::printf(
        "time inside each hook call (the rules, the system's calls left out), played "
        "through the raw-input seam:\n");
    hookCallTimes(1);
    hookCallTimes(2);
    return 0;
}
