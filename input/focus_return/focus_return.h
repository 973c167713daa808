// Focus return: giving keyboard focus back to the window last used with the mouse after a
// touch or a change of mouse, and remembering which window that is. Runs on the mouse-input
// thread (hook, raw input), the main thread (keyboard hook) and short tasks.
#pragma once

#include <string>

#include "input/focus_return/focus_return_keys.h"
#include "support/handles.h"

// Returns focus to the window after the touch tests; with wait, 50 ms first and the input
// detach at once. A call while another runs does nothing; one that hangs on a hung application
// holds the others back for FOCUS_RETURN_HANG_LIMIT_MS at most.
void changeForegroundWindow(WindowHandle window, bool wait);
// The same without the wait, for a caller that must answer at once (the mouse hook): the tests
// run now, the focus change runs on a thread of its own. Never waits.
void changeForegroundWindowAsync(WindowHandle window);
// The instant return at a touch's release: the tests and the change, with the wait, on a thread
// of their own. Never waits.
void changeForegroundWindowSoon(WindowHandle window);
// The keyboard hook's focus return for a key press: the tests run now; when focus goes back the
// key is taken (true) and sent again, with every key typed meanwhile, by the thread that gives
// the focus back, once the window has it (focus_return_keys.h). Never waits.
bool returnFocusWithKey(WindowHandle window, const KeyInput& key);
// While a focus return holds keys, a key typed joins them (true). Never waits.
bool holdKeyForFocusReturn(const KeyInput& key);
// Brings the window to the front with keyboard focus, attaching thread input for the change.
// Waits for the threads whose windows lose and gain the focus.
void setForegroundAndFocus(WindowHandle window, bool detachNow);
// The same on a thread of its own, the input detached at once. Never waits. The calling thread's
// input stays its own: under Wine input that arrives for a thread while its input is attached is
// lost at the detach, and a hung application would hold the thread.
// forCopy: a redirected key's copy waits for the window; no later request takes the window away
// before copiesSentToFront.
void setForegroundAndFocusSoon(WindowHandle window, bool forCopy = false);
// The copies the window was brought forward for are out, or dropped.
void copiesSentToFront();
// A focus change another part asked for waits until the copies are out, to bring its window.
bool focusChangeWaitsForCopies();
// A foreground change asked for has not yet undone its input attachment (one that hangs counts
// for FOCUS_RETURN_HANG_LIMIT_MS at most): a key sent now could be lost.
bool foregroundChangeRunning();
// Starts checkForegroundWindow(force) as a task unless one is pending.
void checkForegroundWindowAsync(bool force);
// Remembers the window in front for the current mouse; switches the keyboard listener off
// while one of the program's own windows is in front.
void checkForegroundWindow(bool force);
// After a change of current mouse: focus to the new mouse's window when the rules allow. Decides
// at once; the focus change runs on a thread of its own. Never waits.
void focusOnMouseChange();
// Class name of the window in front; "NOT FOUND" when there is none or it cannot be read.
std::wstring foregroundClassName();
