// The keyboard listener window ("CorvaneRawInput_keyboard"): keyboard raw input, the keyboard-
// hook library's questions and keyboard removal. Keyboard-input thread.
#include <windows.h>

#include "hooklib/key_hook.h"
#include "input/hooks/key_hook_binding.h"
#include "input/hooks/key_query.h"
#include "input/hooks/question_admission.h"
#include "input/input_messages.h"
#include "input/multi_keyboard/keyboard_listener_watch_win32.h"
#include "input/raw_input/device_changes.h"
#include "input/raw_input/device_changes_win32.h"
#include "input/raw_input/listener_windows_win32.h"
#include "input/raw_input/raw_input_win32.h"
#include "state/corvane.h"
#include "state/device_slots.h"
#include "state/globals.h"
#include "state/window_names.h"
#include "support/window_properties_win32.h"

namespace {

// The keyboards registered, shown on the window (window_names.h): a property is set in a round
// trip to the window server, so only when the count changed, never read for each key.
thread_local uintptr_t keyboardsShown = 0;

void showKeyboardsRegistered(HWND window) {
    showChangedValue(window, KEYBOARDS_REGISTERED_PROPERTY,
                     static_cast<uintptr_t>(boundedCount(keyboardCount)), keyboardsShown);
}

QuestionDelivery questionDelivery() {
    const DWORD how = InSendMessageEx(nullptr);
    if ((how & (ISMEX_NOTIFY | ISMEX_CALLBACK)) != 0) {
        return QuestionDelivery::SentWithoutWaiting;
    }
    // The listener threads' loops drop a posted question: one seen here without a sender is
    // this thread's own call.
    return (how & ISMEX_SEND) != 0 ? QuestionDelivery::SentAndWaiting : QuestionDelivery::OwnCall;
}

QuestionFacts questionFactsOf(const KeyHookQuestion& question) {
    QuestionFacts facts;
    facts.delivery = questionDelivery();
    facts.namedThread = question.thread;
    facts.ownThread = GetCurrentThreadId();
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    facts.namedThreadHasQueue = facts.delivery == QuestionDelivery::SentAndWaiting &&
                                question.thread != 0 &&
                                GetGUIThreadInfo(question.thread, &info) != FALSE;
    return facts;
}

}  // namespace

LRESULT CALLBACK RawInputKeyboardWindowProc(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
    // Only the program ends this window (its thread's end); a close posted by another program
    // would leave it deaf to the keyboards.
    if (message == WM_CLOSE) {
        return 0;
    }
    // The thread is known in every setup, whatever multi keyboard and the pause say: shutdown
    // must be able to end it.
    if (message == WM_CREATE) {
        Corvane::Instance()->keyboardInputThreadId = GetCurrentThreadId();
        return DefWindowProcA(window, message, wParam, lParam);
    }
    if (message == WM_DESTROY) {
        RemovePropA(window, KEYBOARD_LISTENING_PROPERTY);
        RemovePropA(window, KEYBOARDS_REGISTERED_PROPERTY);
        keyboardsShown = 0;
        Corvane::Instance()->keyboardInputThreadId = 0;
        return DefWindowProcA(window, message, wParam, lParam);
    }
    // Served also while multi keyboard is off or the program paused: a removal must not wait.
    if (message == WM_KEY_HOOK_LIBRARY) {
        serveDllKeyHookRequest(wParam != 0);
        return 0;
    }
    if (message == WM_TIMER && wParam == KEY_HOOK_RETRY_TIMER_ID) {
        serveDllKeyHookRetry();
        return 0;
    }
    if (message == WM_CHECK_KEYBOARD_LISTENER) {
        checkForRawKeyInputDisableDuringGUI();
        return 0;
    }
    // Raw keys reach the watchdog in every setup; the keyboard rules look at multi keyboard and
    // the pause themselves.
    if (message == WM_INPUT) {
        const LRESULT result = processRawInput(window, message, wParam, lParam);
        showKeyboardsRegistered(window);
        return result;
    }
    // Without multi keyboard, or paused, every key passes (the default answer is 0).
    if (!multiKeyboardEnabled || programPaused) {
        return DefWindowProcA(window, message, wParam, lParam);
    }
    switch (message) {
        case WM_KEY_HOOK_QUERY: {
            const KeyHookQuestion question =
                readKeyHookQuestion(wParam, static_cast<uint64_t>(lParam));
            return answerAdmittedQuestion(question, questionFactsOf(question));
        }
        case WM_INPUT_DEVICE_CHANGE:
            if (wParam == GIDC_REMOVAL) {
                removeKeyboard(reinterpret_cast<DeviceHandle>(lParam), win32DeviceChangeSystem());
                showKeyboardsRegistered(window);
            }
            break;
        default:
            break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
