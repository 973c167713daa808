// The raw-input listener threads (mouse-input and keyboard-input) and their windows.
#pragma once

// Starts the two listener threads, each with its invisible raw-input window.
void rawInputListenerSetup();
