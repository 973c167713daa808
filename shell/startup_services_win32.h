// The services the layers below the shell reach through an installed interface.
#pragma once

// Installs the program's own: the shell's requests, the keyboard-assignment windows, the
// paired-window handler, the mouse and keyboard input services and the watchdogs' reporter.
// Main thread, before any other thread runs and before anything logs: the first statement of
// WinMain, and the start of every test program that links the program's code.
void installProgramServices();
