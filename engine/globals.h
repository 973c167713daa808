// Program-wide state of the main program: per-device arrays, settings, runtime flags, time
// stamps, maps and queues. Read and written by every thread of the main program: single values
// are atomics; each container has a mutex named after it. Lock order: fileMutex first, then at
// most one container lock at a time.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/decision_records.h"
#include "engine/screen_info.h"
#include "support/geometry.h"
#include "support/handles.h"

// Size of every per-mouse, per-keyboard and per-screen array here; isValidIndex
// (engine/device_slots.h) accepts 0 to 63, and screenLastMouse has 64 × 64 entries.
constexpr int MAX_DEVICES = 64;

// ---- per mouse ----
extern std::atomic<DeviceHandle> mice[MAX_DEVICES];
// A plain std::string per slot: hold mouseNamesMutex to read or write it.
extern std::string mouseNames[MAX_DEVICES];
extern std::mutex mouseNamesMutex;
// Screen index per mouse slot; screenOfMouse reads it and gives -1 for a mouse index outside
// 0..63.
extern std::atomic<int32_t> onScreen[MAX_DEVICES];
// Indexed twice by a device-array index; each PointI is stored and loaded whole, as one atomic.
extern std::atomic<PointI> screenLastMouse[MAX_DEVICES][MAX_DEVICES];
extern std::atomic<WindowHandle> foregroundWindows[MAX_DEVICES];
// Each slot starts true after initialiseArrays.
extern std::atomic<bool> isGhostCursorVisible[MAX_DEVICES];
extern std::atomic<WindowHandle> ghostCursorWnds[MAX_DEVICES];
extern std::atomic<WindowHandle> ghostCursorWndsInv[MAX_DEVICES];
extern std::atomic<int32_t> hotspotX[MAX_DEVICES];
extern std::atomic<int32_t> hotspotY[MAX_DEVICES];
extern std::atomic<int32_t> iconWidth[MAX_DEVICES];
extern std::atomic<int32_t> iconHeight[MAX_DEVICES];
// Starts at 1.0f per slot.
extern std::atomic<float> mouseSpeedBenchmarks[MAX_DEVICES];
// 16 bits per mouse; starts at 0.
extern std::atomic<uint16_t> mouseButtonDownBits[MAX_DEVICES];
extern std::atomic<int64_t> mouseLastMoved[MAX_DEVICES];
extern std::atomic<bool> mouseHasSomeKeyboard[MAX_DEVICES];
// Counted by notMouseCount; initialiseArrays leaves it as it is.
extern std::atomic<DeviceHandle> notMice[MAX_DEVICES];
// ghostCursors (pointer shapes) holds a system record: see globals_win32.h.

// ---- per keyboard ----
extern std::atomic<DeviceHandle> keyboards[MAX_DEVICES];
// Hold keyboardNamesMutex for these strings.
extern std::string keyboardNames[MAX_DEVICES];
extern std::mutex keyboardNamesMutex;
// Mouse index per keyboard slot; -1 after initialiseArrays, which isValidIndex rejects.
extern std::atomic<int32_t> keyboardAssignedToMouse[MAX_DEVICES];
extern std::atomic<bool> keyboardAssignedToMouseSolid[MAX_DEVICES];
// Not reset by initialiseArrays.
extern std::atomic<WindowHandle> keyboardAssignedToWindow[MAX_DEVICES];
extern std::atomic<bool> kbIsAnyKeyDown[MAX_DEVICES];
extern std::atomic<bool> kbCapsLockState[MAX_DEVICES];
extern std::atomic<bool> kbNumLockState[MAX_DEVICES];
extern std::atomic<bool> kbScrollLockState[MAX_DEVICES];
extern std::atomic<int32_t> kbKeystrokeCount[MAX_DEVICES];

// ---- per screen ----
extern ScreenInfo screens[MAX_DEVICES];
extern std::mutex screensMutex;
// One map per screen, all under the single windowRestorePositionsMutex; initialiseArrays empties
// them.
extern std::unordered_map<WindowHandle, RectI> windowRestorePositions[MAX_DEVICES];
extern std::mutex windowRestorePositionsMutex;

// ---- counts, current indices and desktop bounds ----
extern std::atomic<int32_t> mouseCount;
extern std::atomic<int32_t> keyboardCount;
extern std::atomic<int32_t> screenCount;
extern std::atomic<int32_t> notMouseCount;
// Index into the per-mouse arrays; starts at 0.
extern std::atomic<int32_t> currentMouse;
// Starts at -1, outside 0..63.
extern std::atomic<int32_t> previousMouse;
extern std::atomic<int32_t> currentFocusedMouse;
extern std::atomic<int32_t> lastMouseMoved;
extern std::atomic<int32_t> lastMouseMoveRawInput;
// Starts at -1; once set, it is an index into the per-keyboard arrays.
extern std::atomic<int32_t> currentKeyboard;
extern std::atomic<int32_t> lastKeyboardRawInput;
// Screen index; starts at 0.
extern std::atomic<int32_t> defaultMonitor;
// These three start at -1, outside 0..63.
extern std::atomic<int32_t> lastPenScreen;
extern std::atomic<int32_t> lastTouchScreen;
extern std::atomic<int32_t> lastWindowPlacementScreen;
extern std::atomic<int32_t> assignKeyboardSelected;
// Four separate atomics: a rectangle read from them is consistent only if no writer stores between
// the loads.
extern std::atomic<int32_t> fullBoundsLeft;
extern std::atomic<int32_t> fullBoundsTop;
extern std::atomic<int32_t> fullBoundsRight;
extern std::atomic<int32_t> fullBoundsBottom;

// ---- settings (defaults; the settings reader and Restore Defaults change them) ----
extern std::atomic<bool> separateMouseAndTouch;
extern std::atomic<bool> returnKeyboardFocus;
extern std::atomic<bool> dontReturnKeyboardFocusOnPenUpSameScreen;
extern std::atomic<bool> keyFocusOnPenUp;
extern std::atomic<bool> confineMouseToCurrentScreen;
extern std::atomic<bool> openOnCurrentWorkScreen;
extern std::atomic<bool> runAtLogon;
extern std::atomic<bool> checkForUpdates;
extern std::atomic<bool> showTrayIconOn;
extern std::atomic<bool> multiMouseEnabled;
extern std::atomic<bool> returnFocusOnMouseChange;
extern std::atomic<bool> dontReturnKeyboardFocusOnMouseMoveSameScreen;
extern std::atomic<bool> hideInactiveCursors;
extern std::atomic<bool> multiKeyboardEnabled;
extern std::atomic<bool> enableLogging;
// An int32_t, not a bool, as is pauseMacroIsAltShiftPlus.
extern std::atomic<int32_t> screenSwitchMacroIsAltPlus;
extern std::atomic<bool> enableScreenSwitchMacro;
extern std::atomic<int32_t> pauseMacroIsAltShiftPlus;
extern std::atomic<bool> enablePauseMacro;
extern std::atomic<bool> runescapeMode;
extern std::atomic<int32_t> runescapeModeDelayMs;
extern std::atomic<bool> enableWhenMouseBounded;
extern std::atomic<bool> defaultInstallationMulti;
extern std::atomic<bool> foundDefaultInstallationType;

// ---- runtime flags and small state ----
extern std::atomic<bool> programPaused;
extern std::atomic<bool> exitOnNextEvent;
extern std::atomic<bool> tidyAndCloseDone;
extern std::atomic<bool> updateFound;
extern std::atomic<float> scaleMouseCursor;
// The keyboard-hook library's hook of the keyboard-input thread is in place
// (input/key_hook_binding.h).
extern std::atomic<bool> dllKeyHookInstalled;
extern std::atomic<bool> rawKeyInputListenerTempDisabled;
extern std::atomic<bool> onlyZeroOrOneScreen;
extern std::atomic<bool> lastMoveWasPen;
extern std::atomic<int32_t> keysUpSinceLastPen;
extern std::atomic<bool> hidTrackPenDown;
extern std::atomic<bool> lastKeyWasSysKey;
extern std::atomic<bool> lastKeyWasScreenSwitch;
extern std::atomic<bool> foregroundChangeEventOccurred;
extern std::atomic<bool> currentMouseChanged;
extern std::atomic<bool> currentMouseIsAmbiguous;
extern std::atomic<bool> mixedMouseMovement;
extern std::atomic<bool> mixedKeyboardActions;
extern std::atomic<bool> switchWindowAssignedKeyboard;
extern std::atomic<uint16_t> lastVirtualKeyCode;
extern std::atomic<bool> lastKeyPressedState;
// The keyboard-pairing phase: none, "select_kb", "assign_kb" or "kb_assigned".
enum class AssignKeyboardPhase : uint8_t { None, SelectKb, AssignKb, KbAssigned };
// Starts at None.
extern std::atomic<AssignKeyboardPhase> assignKeyboardPhase;
extern std::atomic<int32_t> keyboardAssignedMessageTimer;
extern std::atomic<int32_t> notificationTimer;

// ---- busy flags (a flag set more than 4 seconds ago counts as free) ----
extern std::atomic<bool> hookCallbackLock;
extern std::atomic<int64_t> hookCallbackLockLastSet;
extern std::atomic<bool> changeForegroundLock;
extern std::atomic<int64_t> changeForegroundLockLastSet;
extern std::atomic<bool> futCheckForegroundLock;
extern std::atomic<int64_t> futCheckForegroundLockLastSet;
// No LastSet partner is declared for runescapeLock.
extern std::atomic<bool> runescapeLock;

// ---- time stamps (ms of getTimeMillis) ----
extern std::atomic<int64_t> lastTouchDownEventTime;
extern std::atomic<int64_t> lastMouseWheelEvent;
extern std::atomic<int64_t> lastKeyPressedTime;
extern std::atomic<int64_t> lastPenEventOccurred;
extern std::atomic<int64_t> lastSetWindowPlacementTime;
extern std::atomic<int64_t> lastCheckedForBenchmarkSaveNeeded;
extern std::atomic<int64_t> lastAttemptedHookAndRawInputInstall;
extern std::atomic<int64_t> lastKeyboardSwitchOccurred;
extern std::atomic<int64_t> lastKeyboardRawInputOccurred;
extern std::atomic<int64_t> lastMouseSwitchOccurred;
extern std::atomic<int64_t> lastMouseMoveRawInputOccurred;
extern std::atomic<int64_t> noBlockMouseHookUntil;
extern std::atomic<int64_t> mouseBenchingSince;

// ---- watchdog counters and speed-measurement sums ----
extern std::atomic<int32_t> mouseHookEventsWithoutRawInput;
extern std::atomic<int32_t> mouseRawInputEventsWithoutHook;
extern std::atomic<int32_t> keyHookEventsWithoutRawInput;
extern std::atomic<int32_t> keyRawInputEventsWithoutHook;
extern std::atomic<int32_t> lowLevelKeyHookEventsWithoutDllHookEvent;
extern std::atomic<int32_t> mouseHookInputBenchDeltaX;
extern std::atomic<int32_t> mouseHookInputBenchDeltaY;
extern std::atomic<int32_t> rawInputBenchDeltaX;
extern std::atomic<int32_t> rawInputBenchDeltaY;

// ---- maps, queues and the file lock ----
extern std::map<std::string, std::string> savedKeyboardAssignments;
extern std::mutex savedKeyboardAssignmentsMutex;
extern std::map<std::string, float> lastSavedMouseBenchmarks;
extern std::mutex lastSavedMouseBenchmarksMutex;
extern std::map<std::string, std::string> mouseResidesOnMonitor;
extern std::mutex mouseResidesOnMonitorMutex;
extern std::unordered_map<std::string, bool> hidTouchStates;
extern std::mutex hidTouchStatesMutex;
// Keyed by DeviceHandle, so std::hash must accept DeviceHandle for this map to compile.
extern std::unordered_map<DeviceHandle, int32_t> mapHidDeviceHandlesToScreens;
extern std::mutex mapHidDeviceHandlesToScreensMutex;
extern std::unordered_map<DeviceHandle, std::string> mapHidDeviceHandlesToDescriptions;
extern std::mutex mapHidDeviceHandlesToDescriptionsMutex;
extern std::unordered_map<std::string, std::string> hidDeviceDescriptionToMonitorDescriptionMap;
extern std::mutex hidDeviceDescriptionToMonitorDescriptionMapMutex;
// A vector of (string, int32_t) pairs, guarded by monitorOrderingMutex.
extern std::vector<std::pair<std::string, int32_t>> monitorOrdering;
extern std::mutex monitorOrderingMutex;
// Each deque is guarded by its own mutex.
extern std::deque<KeyboardDecisionRecord> keyDecisionBuffer;
extern std::mutex keyDecisionBufferMutex;
extern std::deque<MouseDecisionRecord> mouseDecisionBuffer;
extern std::mutex mouseDecisionBufferMutex;
extern std::deque<NewWindowRecord> newWindowBuffer;
extern std::mutex newWindowBufferMutex;
extern std::mutex fileMutex;  // orders writers of CONFIG.ini

// ---- futures and thread objects (short tasks and the worker threads) ----
extern std::future<void> fut;
extern std::future<void> futMoveMouse;
extern std::future<void> futConfigurator;
extern std::future<void> futCheckForeground;
extern std::future<void> futNotificationRemover;
extern std::future<void> futKeyboardAssignedMessageTimer;
// Default-constructed and not joinable; a std::thread still joinable when destroyed or assigned to
// calls std::terminate.
extern std::thread pipeListenerThread;
extern std::thread mouseInputWindowThread;
extern std::thread keyboardInputWindowThread;
extern std::thread cursorCaptureThread;  // the ghost pointers' capture worker

// ---- window handles ----
extern std::atomic<WindowHandle> trayWnd;
extern std::atomic<WindowHandle> guiWnd;
extern std::atomic<WindowHandle> rawInputMouseWnd;
extern std::atomic<WindowHandle> rawInputKeyboardWnd;
extern std::atomic<WindowHandle> notificationWindow;
extern std::atomic<WindowHandle> assignKeyboardOverlayWindow;
extern std::atomic<WindowHandle> viewKeyboardAssignmentsWindow;
extern std::atomic<WindowHandle> hyperLink;
extern std::atomic<WindowHandle> blurbText1;
extern std::atomic<WindowHandle> modeTextLabel;
extern std::atomic<WindowHandle> manualHyperLink;
extern std::atomic<WindowHandle> faqHyperLink;
extern std::atomic<WindowHandle> tocHyperLink;
// Starts at 0.
extern std::atomic<uint32_t> s_uTaskbarRestart;

// ---- icons, bitmap and fonts (loaded at start-up, freed at shutdown) ----
extern std::atomic<IconHandle> cvnHandIcon;
extern std::atomic<IconHandle> cvnLogoIcon;
extern std::atomic<IconHandle> questionMarkIcon;
extern std::atomic<IconHandle> switchOnIcon;
extern std::atomic<IconHandle> switchOffIcon;
extern std::atomic<IconHandle> faviconIcon;
extern std::atomic<BitmapHandle> aboutBackgroundBitmap;
extern std::atomic<FontHandle> hFontSegoeM14;
extern std::atomic<FontHandle> hFontSegoeM15;
extern std::atomic<FontHandle> hFontSegoeM16;
extern std::atomic<FontHandle> hFontSegoeM18;
extern std::atomic<FontHandle> hFontSegoeP24;
extern std::atomic<FontHandle> hFontSegoeP30;
extern std::atomic<FontHandle> hFontSegoeSemiboldM16;
extern std::atomic<FontHandle> hFontSegoeBoldM28;
extern std::atomic<FontHandle> hFontHyperlinkM13;
extern std::atomic<FontHandle> hFontHyperlinkP24;

// ---- constant texts ----
extern const std::string APP_VERSION;

// Gives the per-device arrays their start values and empties the window-placement maps.
// Leaves ghostCursors, keyboardAssignedToWindow, notMice and all counts untouched.
void initialiseArrays();
