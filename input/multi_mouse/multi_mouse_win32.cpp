// The multi-mouse engine's entry points on the system's side: the hook's decision lookup with
// its pull of pending raw input, and the benchmark-save check. Mouse-input thread, and the short
// thread of the save check.
#include "input/multi_mouse/multi_mouse_win32.h"

#include <optional>

#include "input/multi_mouse/mouse_decision_queue.h"
#include "input/multi_mouse/speed_calibration.h"
#include "input/raw_input/raw_input_processing.h"
#include "input/raw_input/raw_input_win32.h"
#include "state/globals.h"
#include "state/settings_saver.h"
#include "support/input_predicates.h"
#include "support/time_and_text.h"

namespace {

constexpr int64_t PULL_LIMIT_MS = 50;

// Takes the mouse window's pending raw input off the queue and processes it, until the event
// that stands for the message is among it or 50 ms have passed (counting only forward steps of
// the clock, so a clock set back cannot hold every application's mouse longer).
bool pullPendingRawInput(uint16_t message) {
    const HWND window = static_cast<HWND>(rawInputMouseWnd.load());
    ElapsedTime elapsed(getTimeMillis());
    while (elapsed.advance(getTimeMillis()) < PULL_LIMIT_MS) {
        MSG pending{};
        if (!PeekMessageA(&pending, window, WM_INPUT, WM_INPUT, PM_REMOVE)) {
            continue;
        }
        const std::optional<RawInputRecord> record =
            readRawInputRecord(reinterpret_cast<HRAWINPUT>(pending.lParam));
        if (!record) {
            continue;
        }
        if (record->kind != RawInputKind::Mouse) {
            processRawInputRecord(*record);  // a digitizer's reports still count
            continue;
        }
        // Answered here, with only the record just queued for it: the records of events
        // processed before stay for their own hook events.
        const uint64_t mark = mouseDecisionMark();
        processRawMouseInput(*record);
        const std::optional<bool> answer = takeMouseDecisionQueuedSince(mark, message);
        if (answer) {
            return *answer;
        }
    }
    return false;
}

}  // namespace

bool determineMouseRawInputResult(WPARAM message, LPARAM) {
    const std::optional<bool> queued = takeMouseDecision(message, getTimeMillis());
    if (queued) {
        return *queued;
    }
    return pullPendingRawInput(static_cast<uint16_t>(message & 0xFFFF));
}

void checkForBenchmarkSaveNeeded() {
    runBenchmarkSaveCheck(getTimeMillis(), noteSettingsChange);
}
