// Keyboard pairing rules and the interactive assignment. Keyboard-input and mouse-input threads;
// the key-up check on a short task of its own. One container lock at a time.
#include "input/multi_keyboard/keyboard_pairing.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "input/multi_keyboard/assignment_phase.h"
#include "input/multi_keyboard/assignment_texts.h"
#include "input/multi_keyboard/held_keys.h"
#include "input/multi_keyboard/keyboard_input_services.h"
#include "state/device_slots.h"
#include "state/globals.h"
#include "state/settings_saver.h"
#include "support/windows_values.h"

namespace {

// Pairing values below zero mean no mouse: -1 is paired with nothing and -2 is given a window of
// its own. Mouse indices start at 0, so any test for `>= 0` means paired with a mouse.
constexpr int32_t NON_ASSIGNED = -1;
constexpr int32_t WINDOW_ASSIGNED = -2;
constexpr int32_t CONFIRMING_COUNT = 1000;  // events counted before the one that confirms
constexpr int32_t RESULT_DISPLAY_MS = 3000;
constexpr int64_t MIXED_TYPING_END_MS = 100;
constexpr int32_t KEY_UP_CHECK_WAIT_MS = 10;

int32_t registeredKeyboards() {
    return boundedCount(keyboardCount);
}

int32_t registeredMice() {
    return boundedCount(mouseCount);
}

// Returns a copy taken under the lock, so the caller never reads the shared array unlocked. k must
// be a registered index, since nothing here checks it.
std::string keyboardName(int32_t k) {
    std::lock_guard<std::mutex> lock(keyboardNamesMutex);
    return keyboardNames[k];
}

std::string mouseName(int32_t m) {
    std::lock_guard<std::mutex> lock(mouseNamesMutex);
    return mouseNames[m];
}

// Reads mouseNames directly rather than through mouseName, because that would take the same
// non-recursive mutex a second time. Returns the first index with that name, or -1 when no
// registered mouse has it.
int32_t mouseNamed(const std::string& name) {
    std::lock_guard<std::mutex> lock(mouseNamesMutex);
    const int32_t count = registeredMice();
    for (int32_t m = 0; m < count; ++m) {
        if (mouseNames[m] == name) {
            return m;
        }
    }
    return -1;
}

// The first registered keyboard with that name whose pairing is still provisional.
int32_t provisionalKeyboardNamed(const std::string& name) {
    const int32_t count = registeredKeyboards();
    for (int32_t k = 0; k < count; ++k) {
        if (!keyboardAssignedToMouseSolid[k] && keyboardName(k) == name) {
            return k;
        }
    }
    return -1;
}

// The saved-assignments lock is released before noteSettingsChange runs, so no second lock is ever
// taken while it is held.
void saveAssignment(const std::string& keyboard, const std::string& value) {
    {
        std::lock_guard<std::mutex> lock(savedKeyboardAssignmentsMutex);
        savedKeyboardAssignments[keyboard] = value;
    }
    noteSettingsChange();
}

// Counts provisional and confirmed mouse pairings alike. Window-assigned (-2) and non-assigned
// (-1) keyboards are not counted.
int32_t keyboardsPairedWithAMouse() {
    const int32_t count = registeredKeyboards();
    int32_t paired = 0;
    for (int32_t k = 0; k < count; ++k) {
        if (keyboardAssignedToMouse[k] >= 0) {
            ++paired;
        }
    }
    return paired;
}

bool someKeyboardPairedWith(int32_t m) {
    const int32_t count = registeredKeyboards();
    for (int32_t k = 0; k < count; ++k) {
        if (keyboardAssignedToMouse[k] == m) {
            return true;
        }
    }
    return false;
}

// The last provisional keyboard whose mouse an earlier provisional keyboard holds as well.
int32_t lastProvisionalSharingItsMouse() {
    const int32_t count = registeredKeyboards();
    for (int32_t k = count - 1; k > 0; --k) {
        const int32_t a = keyboardAssignedToMouse[k];
        if (keyboardAssignedToMouseSolid[k] || a < 0) {
            continue;
        }
        for (int32_t earlier = 0; earlier < k; ++earlier) {
            if (!keyboardAssignedToMouseSolid[earlier] && keyboardAssignedToMouse[earlier] == a) {
                return k;
            }
        }
    }
    return -1;
}

// The selected keyboard takes its new pairing for good; the overlay shows the result.
void completeAssignment(int32_t k, int32_t pairing, const std::string& saved) {
    KeyboardInputServices& services = keyboardInputServices();
    keyboardAssignedToMouse[k] = pairing;
    keyboardAssignedToMouseSolid[k] = true;
    if (!saved.empty()) {
        saveAssignment(keyboardName(k), saved);
    }
    setKeyboardAssignmentPhase(PHASE_KEYBOARD_ASSIGNED);
    removeSameMouseProvisionalAssignments();
    checkIfMiceHaveKeyboard();
    services.showOverlayMessage("", DRAW_TEXT_WORDBREAK | DRAW_TEXT_CENTER, 1);
    keyboardAssignedMessageTimer = RESULT_DISPLAY_MS;
    services.startAssignedMessageRemover();
}

// The -1 set by askForAnotherKeyboard fails this test, so W, N or a click before a new Space does
// nothing.
bool validSelection(int32_t k) {
    return k >= 0 && k < registeredKeyboards();
}

}  // namespace

// A stored pairing counts only while multi-mouse is enabled, and the upper bound keeps it usable
// as an index into the per-mouse arrays.
int32_t pairedMouse(int32_t k) {
    const int32_t pairing = keyboardAssignedToMouse[k];
    return multiMouseEnabled && pairing >= 0 && pairing < MAX_DEVICES ? pairing : -1;
}

// The saved map is copied under its lock and walked without it, so provisionalKeyboardNamed and
// mouseNamed can take their own locks. Confirmed keyboards are never overwritten. The map holds
// one entry per name, so only the first provisional keyboard with a given name takes it.
void assignPendingKeyboards() {
    std::map<std::string, std::string> saved;
    {
        std::lock_guard<std::mutex> lock(savedKeyboardAssignmentsMutex);
        saved = savedKeyboardAssignments;
    }
    for (const auto& [name, value] : saved) {
        const int32_t k = provisionalKeyboardNamed(name);
        if (k < 0) {
            continue;
        }
        int32_t pairing = NON_ASSIGNED;
        if (value == "window") {
            pairing = WINDOW_ASSIGNED;
        } else if (value != "none") {
            pairing = mouseNamed(value);
            if (pairing < 0) {
                continue;  // the mouse is not here yet: the pairing stays pending
            }
        }
        keyboardAssignedToMouse[k] = pairing;
        keyboardAssignedToMouseSolid[k] = true;
    }
    removeSameMouseProvisionalAssignments();
    checkIfMiceHaveKeyboard();
}

// Values compare exactly, negative ones included. For example, a confirmed window-assigned
// keyboard (-2) turns every provisional keyboard still at -2 into -1.
void removeSameMouseProvisionalAssignments() {
    const int32_t count = registeredKeyboards();
    std::set<int32_t> solidValues;
    for (int32_t k = 0; k < count; ++k) {
        if (keyboardAssignedToMouseSolid[k]) {
            solidValues.insert(keyboardAssignedToMouse[k].load());
        }
    }
    for (int32_t k = 0; k < count; ++k) {
        if (!keyboardAssignedToMouseSolid[k] &&
            solidValues.count(keyboardAssignedToMouse[k].load()) != 0) {
            keyboardAssignedToMouse[k] = NON_ASSIGNED;
        }
    }
}

// Only registered mouse indices are rewritten, and both provisional and confirmed pairings count.
void checkIfMiceHaveKeyboard() {
    const int32_t mice = registeredMice();
    for (int32_t m = 0; m < mice; ++m) {
        mouseHasSomeKeyboard[m] = someKeyboardPairedWith(m);
    }
}

// Example: with 2 mice, keyboard 0 provisionally on mouse 0 and keyboard 1 new, the counts give 2
// <= 2 and 1 < 2, so keyboard 1 takes mouse 1. A third keyboard fails 3 <= 2 and keeps the -2 it
// was registered with.
void pairNewKeyboard(int32_t k) {
    assignPendingKeyboards();
    const int32_t mice = registeredMice();
    if (!keyboardAssignedToMouseSolid[k] && registeredKeyboards() <= mice &&
        keyboardsPairedWithAMouse() < mice) {
        for (int32_t m = 0; m < mice; ++m) {
            if (!someKeyboardPairedWith(m)) {
                keyboardAssignedToMouse[k] = m;
                break;
            }
        }
    }
    checkIfMiceHaveKeyboard();
}

// Only one keyboard is moved per new mouse. The first choice is the first provisional keyboard
// paired with no mouse, which includes the -2 default. Failing that, a provisional keyboard
// sharing its mouse with an earlier one is moved, splitting the shared mouse.
void pairKeyboardsWithNewMouse(int32_t m) {
    assignPendingKeyboards();
    const int32_t count = registeredKeyboards();
    if (count > 0 && keyboardsPairedWithAMouse() < registeredMice()) {
        int32_t chosen = -1;
        for (int32_t k = 0; k < count && chosen < 0; ++k) {
            if (!keyboardAssignedToMouseSolid[k] && keyboardAssignedToMouse[k] < 0) {
                chosen = k;
            }
        }
        if (chosen < 0) {
            chosen = lastProvisionalSharingItsMouse();
        }
        if (chosen >= 0) {
            keyboardAssignedToMouse[chosen] = m;
        }
    }
    if (viewKeyboardAssignmentsWindow != nullptr) {
        keyboardInputServices().refreshKeyboardAssignmentsView();
    }
    checkIfMiceHaveKeyboard();
}

// Only provisional mouse pairings are counted, and counting stops once the pairing is confirmed.
// fetch_add returns the previous count, so counts 0 to 1000 return early and 1001 confirms. The
// pairing is saved only for a named keyboard, and `a < MAX_DEVICES` keeps mouseName in range.
void countProvisionalUse(int32_t k) {
    const int32_t a = keyboardAssignedToMouse[k];
    if (a < 0 || keyboardAssignedToMouseSolid[k]) {
        return;
    }
    const int32_t before = kbKeystrokeCount[k].fetch_add(1);
    if (before <= CONFIRMING_COUNT) {
        return;
    }
    keyboardAssignedToMouseSolid[k] = true;
    const std::string name = keyboardName(k);
    if (!name.empty() && a < MAX_DEVICES) {
        saveAssignment(name, mouseName(a));
    }
    if (viewKeyboardAssignmentsWindow != nullptr) {
        keyboardInputServices().refreshKeyboardAssignmentsView();
    }
    removeSameMouseProvisionalAssignments();
    checkIfMiceHaveKeyboard();
}

// The phase is read once into a copy. In the select phase, Space selects whichever keyboard typed
// it. Other keys are ignored in both phases, and a mouse pairing comes only from the click handled
// in assignSelectedKeyboardToMouse.
void handleAssignmentKey(int32_t k, uint16_t virtualKey) {
    KeyboardInputServices& services = keyboardInputServices();
    const std::string phase = keyboardAssignmentPhase();
    if (phase == PHASE_SELECT_KEYBOARD) {
        if (virtualKey == VK_SPACE_KEY) {
            assignKeyboardSelected = k;
            services.showOverlayMessage(assignKeyboardChoices(k), DRAW_TEXT_WORDBREAK, 9);
            setKeyboardAssignmentPhase(PHASE_ASSIGN_KEYBOARD);
        } else if (virtualKey == VK_ESCAPE_KEY) {
            services.closeOverlayAndRestoreConfigWindow();
            setKeyboardAssignmentPhase("");
        }
        return;
    }
    if (phase != PHASE_ASSIGN_KEYBOARD) {
        return;
    }
    const int32_t selected = assignKeyboardSelected;
    if (virtualKey == VK_ESCAPE_KEY) {
        askForAnotherKeyboard();
    } else if (virtualKey == VK_W_KEY && validSelection(selected)) {
        completeAssignment(selected, WINDOW_ASSIGNED, "window");
    } else if (virtualKey == VK_N_KEY && validSelection(selected)) {
        completeAssignment(selected, NON_ASSIGNED, "none");
    }
}

void askForAnotherKeyboard() {
    assignKeyboardSelected = -1;
    keyboardInputServices().showOverlayMessage(SELECT_KEYBOARD_PROMPT,
                                               DRAW_TEXT_WORDBREAK | DRAW_TEXT_CENTER, 4);
    setKeyboardAssignmentPhase(PHASE_SELECT_KEYBOARD);
}

// The click arrives on the mouse-input thread at any moment, so the phase, the selection and the
// mouse index are all checked again here.
void assignSelectedKeyboardToMouse(int32_t m) {
    const int32_t selected = assignKeyboardSelected;
    if (keyboardAssignmentPhase() != PHASE_ASSIGN_KEYBOARD || !validSelection(selected) || m < 0 ||
        m >= registeredMice()) {
        return;
    }
    // A keyboard without a name cannot be found again in a later run.
    completeAssignment(selected, m, keyboardName(selected).empty() ? "" : mouseName(m));
}

// This check only clears kbIsAnyKeyDown, never sets it. When the keyboard state cannot be read,
// every flag is left as it is.
bool checkIsAnyKeyDown(bool wait) {
    KeyboardInputServices& services = keyboardInputServices();
    if (wait) {
        services.sleepMs(KEY_UP_CHECK_WAIT_MS);
    }
    if (services.keyboardStateReadable()) {
        // Only the keyboards that hold no key any more are done typing.
        const auto heldNow = [&services](uint16_t vk) { return services.keyHeldNow(vk); };
        const int32_t count = registeredKeyboards();
        for (int32_t k = 0; k < count; ++k) {
            if (!keyboardHoldsAKey(keyboards[k], heldNow)) {
                kbIsAnyKeyDown[k] = false;
            }
        }
    }
    // Mixed typing ends only once more than 100 ms pass from the last switch or from the last
    // check that moved it forward. Example: a switch at 1000, a check at 1050 moves it to 1050,
    // and a check at 1160 ends it because 1060 > 1050.
    if (mixedKeyboardActions) {
        const int64_t now = services.nowMs();
        if (now - MIXED_TYPING_END_MS > lastKeyboardSwitchOccurred) {
            mixedKeyboardActions = false;
        } else {
            lastKeyboardSwitchOccurred = now;
        }
    }
    return false;
}
