// The raw-input listener threads (mouse-input and keyboard-input), their invisible windows and
// the raw-input registrations. Started from the main thread; the reset of hooks and listeners
// calls the same operations again.
#pragma once

#include <string>

#include "support/handles.h"

// Starts the mouse-input and keyboard-input threads, each with its listener window, and
// detaches them; does not wait for the windows.
void rawInputListenerSetup();
// Starts one of the two input threads with its listener window, detached.
void startMouseInputThread();
void startKeyboardInputThread();
// The listener window of the kind ("mouse" or "keyboard"), created on the calling thread when
// it does not exist. An existing mouse window without a mouse hook is asked to install it.
WindowHandle getInputWindow(const std::string& className, const std::string& title,
                            const std::string& kind);
// Makes sure the mouse listener window exists, registers mouse and touch-screen raw input for
// it and makes sure mouse 0 (and every other registered mouse) has its ghost-pointer windows.
void setupMouseInputWindow(const std::string& className, const std::string& title);
// Registers mouse raw input (not touch) for the mouse listener window; the system's answer.
bool registerMouseRawInputListener();
// Registers keyboard raw input for the keyboard listener window.
void registerKeyboardRawInputListener();
void unregisterKeyboardRawInputListener();
void unregisterMouseRawInputListener();
// Removes mouse, keyboard and touch-screen raw input.
void unregisterAllListeners();
