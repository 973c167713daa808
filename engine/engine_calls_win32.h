// Functions of the other subsystems that start-up, the main loop, pause and shutdown call:
// window procedures of the classes registered at start-up, the configuration window, tray
// icon, first-run dialog, notifications, ghost pointers, hook reset, pointer moves and the
// monitor helpers.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "support/time_and_text.h"

// ---- window procedures of the classes registered by Corvane::Init ----
LRESULT CALLBACK TrayIconWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK GhostPointerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK NotificationWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK AssignmentOverlayWindowProc(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam);
LRESULT CALLBACK ViewKeyboardAssignmentsWndProc(HWND window, UINT message, WPARAM wParam,
                                                LPARAM lParam);
LRESULT CALLBACK RawInputMouseWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK RawInputKeyboardWindowProc(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
LRESULT CALLBACK GUIWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK AboutWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ---- user interface ----
// Timer procedure that adds the tray icon after start-up.
VOID CALLBACK showTrayIcon(HWND window, UINT message, UINT_PTR timerId, DWORD time);
void removeTrayIcon();
// Shows the open configuration window, or starts the configuration thread.
void openOrShowGUI();
// The configuration thread's body: creates the window and runs its message loop.
void showGUI();
// Runs the first-run dialog's own message loop until the dialog is destroyed.
void showDefaultInstallationTypeDialog(HINSTANCE instance, int showCommand);
void showNotification(const std::string& text);

// ---- input ----
void hideGhostCursor(int mouse);
void showGhostCursor(int mouse);
void resetHooksAndListeners();
void checkForegroundWindowAsync(bool force);
void moveMouseAsync(int x, int y, bool fromHook);

// ---- monitors ----
void setDefaultMonitor();
BOOL CALLBACK checkThenRecordPlacement(HWND window, LPARAM parameter);
