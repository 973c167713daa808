// The low-level keyboard hook's work for one event. Main thread.
#include "input/hooks/key_hook_logic.h"

#include <atomic>
#include <mutex>
#include <optional>

#include "input/focus_return/focus_return_keys.h"
#include "input/focus_return/keyboard_focus_return_due.h"
#include "input/macros/macro_rules.h"
#include "input/watchdogs/watchdogs.h"
#include "state/busy_flags.h"
#include "state/device_slots.h"
#include "state/globals.h"
#include "state/log_messages.h"
#include "state/mouse_screen.h"
#include "state/thread_messages.h"
#include "support/input_predicates.h"
#include "support/windows_values.h"

namespace {

// A key was released while Alt was held (a window switch); the next key release remembers the
// window in front. Main thread.
std::atomic<bool> lastKeyWasSysKey{false};

bool multiKeyboardActive() {
    return multiKeyboardEnabled.load() && keyboardCount.load() >= 2;
}

MacroSettings macroSettings() {
    MacroSettings settings;
    settings.screenSwitchKey = screenSwitchMacroIsAltPlus.load();
    settings.screenSwitchOn = enableScreenSwitchMacro.load();
    settings.pauseKey = pauseMacroIsAltShiftPlus.load();
    settings.pauseOn = enablePauseMacro.load();
    return settings;
}

MacroKeyEvent macroKeyEvent(const KeyHookEvent& event, KeyHookServices& services) {
    MacroKeyEvent key;
    key.altFlag = (event.flags & HOOK_FLAG_ALTDOWN) != 0;
    if (key.altFlag) {
        key.character = services.characterOfKey(event.virtualKey);
        key.shift = services.shiftDown();
        key.control = services.controlDown();
    }
    return key;
}

// The keyboard raw-input watchdog; true when the event is only to be passed on.
bool keyWatchdogPassThrough(KeyHookServices& services) {
    if (!multiKeyboardActive() || programPaused.load()) {
        keyRawInputEventsWithoutHook = 0;
        return false;
    }
    if (!keyHookWatchdog(!rawKeyInputListenerTempDisabled.load())) {
        return false;
    }
    services.requestHookReset(LOG_KEY_RAW_INPUT_FAILURE);
    return true;
}

void startKeyUpCheckIfDue(uintptr_t message, const KeyHookEvent& event, KeyHookServices& services) {
    if ((message == HOOK_KEYUP || message == HOOK_SYSKEYUP) && multiKeyboardActive() &&
        !ignoreThisKey(static_cast<int32_t>(event.virtualKey)) && !programPaused.load()) {
        services.startKeyUpCheck();
    }
}

// Whether the key typed belongs to the current mouse. Keyboards told apart without multi mouse
// are paired with no mouse, from the start on: the keyboard-input thread marks the mouse
// ambiguous only once it heard a key. Once keyboards are no longer told apart, what that thread
// last left no longer counts.
bool keyBelongsToCurrentMouse() {
    if (!multiKeyboardEnabled.load()) {
        return true;
    }
    return multiMouseEnabled.load() && !currentMouseIsAmbiguous.load();
}

// The key as a focus return holds it and sends it again: marked, so that it passes here then.
KeyInput heldKeyOf(uintptr_t message, const KeyHookEvent& event) {
    KeyInput key;
    key.virtualKey = static_cast<uint16_t>(event.virtualKey);
    key.scanCode = static_cast<uint16_t>(event.scanCode);
    key.keyUp = message == HOOK_KEYUP || message == HOOK_SYSKEYUP;
    key.extended = (event.flags & HOOK_FLAG_EXTENDED) != 0;
    key.extraInfo = RETURNED_KEY_MARKER;
    return key;
}

// The first key press after a touch, or after another program came to the front on another
// monitor, gives focus back to the current mouse's window. A system key press (no macro) also
// does so for the foreground change while another program confines the pointer. The window gets
// the key once it has the focus: Swallow here means the key goes along with the focus. With
// several keyboards and the library's hook the key's own keyboard decides where it goes, on the
// keyboard-input thread; without the library no application would swallow the key's copy, so
// the key goes along with the focus as with one keyboard.
KeyVerdict returnFocusOnKeyDown(bool systemKey, uintptr_t message, const KeyHookEvent& event,
                                KeyHookServices& services) {
    const int32_t cm = currentMouse.load();
    const bool keyboardDecides = multiKeyboardActive() && dllKeyHookInstalled.load();
    if (programPaused.load() || !returnKeyboardFocus.load() ||
        !(keyboardDecides || keyBelongsToCurrentMouse()) || !isValidIndex(cm) ||
        event.extraInfo == RETURNED_KEY_MARKER) {
        return KeyVerdict::Pass;
    }
    const bool afterTouch = lastMoveWasPen.load() && keysUpSinceLastPen.load() <= 1;
    const bool afterForegroundChange = foregroundChangeEventOccurred.load();
    if (!afterTouch && !afterForegroundChange) {
        return KeyVerdict::Pass;
    }
    const bool bounded = services.isMouseBounded();
    const bool returns =
        (afterTouch && !bounded) || (afterForegroundChange && (systemKey || !bounded));
    if (!returns) {
        return KeyVerdict::Pass;
    }
    if (keyboardDecides) {
        // Injected keys, this program's copies among them, make raw input of no keyboard.
        if ((event.flags & HOOK_FLAG_INJECTED) == 0) {
            noteKeyboardFocusReturnDue(KeyboardFocusReturnDue{
                static_cast<uint16_t>(event.virtualKey), services.nowMs(), lastMoveWasPen.load(),
                afterForegroundChange, lastPenScreen.load()});
        }
        return KeyVerdict::Pass;
    }
    if (services.returnFocusWithKey(foregroundWindows[cm].load(), heldKeyOf(message, event))) {
        return KeyVerdict::Swallow;
    }
    return KeyVerdict::Pass;
}

std::vector<bool> excludedFromSwitch(KeyHookServices& services) {
    std::lock_guard<std::mutex> lock(monitorOrderingMutex);
    return excludedScreens(services.screenDeviceIds(), monitorOrdering);
}

// Moves the pointer of the mouse that moved last to the next screen in the user's order.
void switchScreen(KeyHookServices& services) {
    if (onlyZeroOrOneScreen.load() || currentMouse.load() < 0 || services.isMouseBounded()) {
        return;
    }
    int32_t m = lastMouseMoved.load();
    lastKeyWasScreenSwitch = true;
    const int32_t cm = currentMouse.load();
    if (cm != m) {
        currentMouseChanged = true;
        previousMouse = cm;
        if (m < 0) {
            m = 0;
        }
        currentMouse = m;
    }
    if (!isValidIndex(m)) {
        return;
    }
    const int32_t s =
        nextSwitchScreen(onScreen[m].load(), screenCount.load(), excludedFromSwitch(services));
    setMouseScreen(m, s);
    if (isValidIndex(s)) {
        const PointI target = screenLastMouse[m][s].load();
        services.setCursorPosNow(target);
        services.moveMouse(target);
    }
    services.hideGhostCursor(currentMouse.load());
    // The speed measurement starts again from here.
    rawInputBenchDeltaX = 0;
    rawInputBenchDeltaY = 0;
    mouseHookInputBenchDeltaX = 0;
    mouseHookInputBenchDeltaY = 0;
    mouseBenchingSince = services.nowMs();
}

// A system key press: a macro or, failing that, an ordinary Alt combination.
KeyVerdict systemKeyDown(const KeyHookEvent& event, KeyHookServices& services) {
    switch (classifyMacroKeyDown(macroKeyEvent(event, services), macroSettings())) {
        case Macro::ScreenSwitch:
            switchScreen(services);
            services.checkMonitors();
            return KeyVerdict::Swallow;
        case Macro::PauseToggle:
            // Works while paused too: this hook stays installed.
            services.setProgramPaused(!programPaused.load());
            if (currentMouse.load() < 1) {
                currentMouse = 0;
            }
            return KeyVerdict::Swallow;
        case Macro::None:
            break;
    }
    lastKeyWasSysKey = false;
    return returnFocusOnKeyDown(true, HOOK_SYSKEYDOWN, event, services);
}

KeyVerdict systemKeyUp(const KeyHookEvent& event, KeyHookServices& services) {
    const bool swallow = multiKeyboardActive() && !programPaused.load() &&
                         swallowMacroKeyUp(macroKeyEvent(event, services), macroSettings());
    ++keysUpSinceLastPen;
    lastMoveWasPen = false;
    if (!programPaused.load() && returnKeyboardFocus.load()) {
        lastKeyWasSysKey = true;
    }
    return swallow ? KeyVerdict::Swallow : KeyVerdict::Pass;
}

// The lock states of the keyboard in use follow its own lock keys, not the ones this program
// sends to switch them between keyboards.
void trackLockKey(const KeyHookEvent& event, KeyHookServices& services) {
    const int32_t k = currentKeyboard.load();
    if (!isValidIndex(k) || event.extraInfo == INJECTED_INPUT_MARKER) {
        return;
    }
    if (event.virtualKey == VK_CAPS_LOCK) {
        kbCapsLockState[k] = services.lockKeyOn(event.virtualKey);
    } else if (event.virtualKey == VK_NUM_LOCK) {
        kbNumLockState[k] = services.lockKeyOn(event.virtualKey);
    } else if (event.virtualKey == VK_SCROLL_LOCK) {
        kbScrollLockState[k] = services.lockKeyOn(event.virtualKey);
    }
}

KeyVerdict keyUp(const KeyHookEvent& event, KeyHookServices& services) {
    ++keysUpSinceLastPen;
    // The window that Alt+Tab or a similar switch brought to the front becomes the mouse's.
    if (!programPaused.load() && (returnKeyboardFocus.load() || returnFocusOnMouseChange.load()) &&
        lastKeyWasSysKey.load() && !services.isMouseBounded()) {
        services.checkForegroundWindowAsync();
    }
    lastKeyWasSysKey = false;
    trackLockKey(event, services);
    return KeyVerdict::Pass;
}

KeyVerdict handleMessage(uintptr_t message, const KeyHookEvent& event, KeyHookServices& services) {
    switch (message) {
        case HOOK_KEYDOWN:
            keyDownWithoutLibraryQuestion();
            lastKeyWasSysKey = false;
            return returnFocusOnKeyDown(false, HOOK_KEYDOWN, event, services);
        case HOOK_SYSKEYDOWN:
            return systemKeyDown(event, services);
        case HOOK_KEYUP:
            return keyUp(event, services);
        case HOOK_SYSKEYUP:
            return systemKeyUp(event, services);
        default:
            return KeyVerdict::Pass;
    }
}

// The key's own steps, made while holding the hooks' lock; nothing when the lock is held already.
std::optional<KeyVerdict> handleHoldingTheLock(uintptr_t message, const KeyHookEvent& event,
                                               int64_t nowSeconds, KeyHookServices& services) {
    const BusyFlagHold lock(hookCallbackLock, hookCallbackLockLastSet, nowSeconds);
    if (!lock.taken()) {
        return std::nullopt;
    }
    if (isValidIndex(currentMouse.load())) {
        services.startCursorCapture(currentMouse.load());
    }
    const KeyVerdict verdict = handleMessage(message, event, services);
    foregroundChangeEventOccurred = false;  // the foreground change counts for one key only
    return verdict;
}

}  // namespace

KeyVerdict handleKeyHookEvent(bool action, uintptr_t message, const KeyHookEvent& event,
                              KeyHookServices& services) {
    if (keyWatchdogPassThrough(services)) {
        return KeyVerdict::Pass;
    }
    const int64_t nowSeconds = services.nowSeconds();
    releaseStaleBusyFlag(hookCallbackLock, hookCallbackLockLastSet, nowSeconds);
    if (!action) {
        return KeyVerdict::Pass;
    }
    // Keys typed while the focus goes back follow the key that sent it back; they are handled
    // here when they come again.
    if (event.extraInfo != RETURNED_KEY_MARKER &&
        services.holdKeyForFocusReturn(heldKeyOf(message, event))) {
        return KeyVerdict::Swallow;
    }
    // While the mouse hook holds the lock the key passes unprocessed.
    const KeyVerdict verdict =
        handleHoldingTheLock(message, event, nowSeconds, services).value_or(KeyVerdict::Pass);
    startKeyUpCheckIfDue(message, event, services);
    return verdict;
}

void forgetSystemKeyRelease() {
    lastKeyWasSysKey = false;
}
