// Definitions and start values of the program-wide state.
#include "engine/globals.h"

#include "engine/settings_state.h"

// ---- per mouse ----
std::atomic<DeviceHandle> mice[MAX_DEVICES];
// Plain strings, unlike the atomics around them: read or write them only while holding
// mouseNamesMutex, as resetMice does.
std::string mouseNames[MAX_DEVICES];
std::mutex mouseNamesMutex;
// Starts at 0 for every slot (resetMice); screenOfMouse in device_slots.h reads it.
std::atomic<int32_t> onScreen[MAX_DEVICES];
// 64 × 64 = 4096 atomic points; resetScreens stores {400, 400} into every one, whatever the screen
// and mouse counts.
std::atomic<PointI> screenLastMouse[MAX_DEVICES][MAX_DEVICES];
std::atomic<WindowHandle> foregroundWindows[MAX_DEVICES];
// Starts true for every slot, set by resetMice.
std::atomic<bool> isGhostCursorVisible[MAX_DEVICES];
std::atomic<WindowHandle> ghostCursorWnds[MAX_DEVICES];
std::atomic<WindowHandle> ghostCursorWndsInv[MAX_DEVICES];
std::atomic<int32_t> hotspotX[MAX_DEVICES];
std::atomic<int32_t> hotspotY[MAX_DEVICES];
std::atomic<int32_t> iconWidth[MAX_DEVICES];
std::atomic<int32_t> iconHeight[MAX_DEVICES];
// Starts at 1.0f for every slot, set by resetMice.
std::atomic<float> mouseSpeedBenchmarks[MAX_DEVICES];
// Starts at 0 for every slot (resetMice); 16 bits per mouse.
std::atomic<uint16_t> mouseButtonDownBits[MAX_DEVICES];
std::atomic<int64_t> mouseLastMoved[MAX_DEVICES];
std::atomic<bool> mouseHasSomeKeyboard[MAX_DEVICES];
// No reset function touches notMice, so its slots keep the zero value every static object gets
// before any code runs.
std::atomic<DeviceHandle> notMice[MAX_DEVICES];

// ---- per keyboard ----
std::atomic<DeviceHandle> keyboards[MAX_DEVICES];
std::string keyboardNames[MAX_DEVICES];
std::mutex keyboardNamesMutex;
// Starts at -1 for every slot (resetKeyboards), a value isValidIndex rejects.
std::atomic<int32_t> keyboardAssignedToMouse[MAX_DEVICES];
std::atomic<bool> keyboardAssignedToMouseSolid[MAX_DEVICES];
// Left out of resetKeyboards, so it keeps its zero-initialised value.
std::atomic<WindowHandle> keyboardAssignedToWindow[MAX_DEVICES];
std::atomic<bool> kbIsAnyKeyDown[MAX_DEVICES];
std::atomic<bool> kbCapsLockState[MAX_DEVICES];
std::atomic<bool> kbNumLockState[MAX_DEVICES];
std::atomic<bool> kbScrollLockState[MAX_DEVICES];
// Starts at 0 for every slot (resetKeyboards).
std::atomic<int32_t> kbKeystrokeCount[MAX_DEVICES];

// ---- per screen ----
ScreenInfo screens[MAX_DEVICES];
// Guards screens, which are plain ScreenInfo values rather than atomics.
std::mutex screensMutex;
// One map per screen index, all 64 guarded by the single windowRestorePositionsMutex.
std::unordered_map<WindowHandle, RectI> windowRestorePositions[MAX_DEVICES];
std::mutex windowRestorePositionsMutex;

// ---- counts, current indices and desktop bounds ----
std::atomic<int32_t> mouseCount{0};
std::atomic<int32_t> keyboardCount{0};
// Starts at 1, while mouseCount and keyboardCount start at 0.
std::atomic<int32_t> screenCount{1};
std::atomic<int32_t> notMouseCount{0};
// Starts at 0, an index isValidIndex accepts even while mouseCount is 0.
std::atomic<int32_t> currentMouse{0};
// Starts at -1, outside the valid index range, unlike currentMouse.
std::atomic<int32_t> previousMouse{-1};
std::atomic<int32_t> currentFocusedMouse{0};
std::atomic<int32_t> lastMouseMoved{0};
std::atomic<int32_t> lastMouseMoveRawInput{0};
// Starts at -1 like previousMouse, while lastKeyboardRawInput starts at 0.
std::atomic<int32_t> currentKeyboard{-1};
std::atomic<int32_t> lastKeyboardRawInput{0};
std::atomic<int32_t> defaultMonitor{0};
// These three screen indices start at -1, outside the valid range.
std::atomic<int32_t> lastPenScreen{-1};
std::atomic<int32_t> lastTouchScreen{-1};
std::atomic<int32_t> lastWindowPlacementScreen{-1};
std::atomic<int32_t> assignKeyboardSelected{-1};
// The desktop bounds hold these start values until other code stores new ones.
std::atomic<int32_t> fullBoundsLeft{0};
std::atomic<int32_t> fullBoundsTop{0};
std::atomic<int32_t> fullBoundsRight{2400};
std::atomic<int32_t> fullBoundsBottom{1800};

// ---- settings (start with the defaults; the settings reader and Restore Defaults change them)
// ----
std::atomic<bool> separateMouseAndTouch{DEFAULT_SETTINGS.separateMouseAndTouch};
std::atomic<bool> returnKeyboardFocus{DEFAULT_SETTINGS.returnKeyboardFocus};
std::atomic<bool> dontReturnKeyboardFocusOnPenUpSameScreen{
    DEFAULT_SETTINGS.dontReturnKeyboardFocusOnPenUpSameScreen};
std::atomic<bool> keyFocusOnPenUp{DEFAULT_SETTINGS.keyFocusOnPenUp};
std::atomic<bool> confineMouseToCurrentScreen{DEFAULT_SETTINGS.confineMouseToCurrentScreen};
std::atomic<bool> openOnCurrentWorkScreen{DEFAULT_SETTINGS.openOnCurrentWorkScreen};
std::atomic<bool> runAtLogon{DEFAULT_SETTINGS.runAtLogon};
std::atomic<bool> checkForUpdates{DEFAULT_SETTINGS.checkForUpdates};
std::atomic<bool> showTrayIconOn{DEFAULT_SETTINGS.showTrayIconOn};
std::atomic<bool> multiMouseEnabled{DEFAULT_SETTINGS.multiMouseEnabled};
std::atomic<bool> returnFocusOnMouseChange{DEFAULT_SETTINGS.returnFocusOnMouseChange};
std::atomic<bool> dontReturnKeyboardFocusOnMouseMoveSameScreen{
    DEFAULT_SETTINGS.dontReturnKeyboardFocusOnMouseMoveSameScreen};
std::atomic<bool> hideInactiveCursors{DEFAULT_SETTINGS.hideInactiveCursors};
std::atomic<bool> multiKeyboardEnabled{DEFAULT_SETTINGS.multiKeyboardEnabled};
std::atomic<bool> enableLogging{DEFAULT_SETTINGS.enableLogging};
// Unlike its neighbours this setting is an int32_t, not a bool; pauseMacroIsAltShiftPlus below is
// the same.
std::atomic<int32_t> screenSwitchMacroIsAltPlus{DEFAULT_SETTINGS.screenSwitchMacroIsAltPlus};
std::atomic<bool> enableScreenSwitchMacro{DEFAULT_SETTINGS.enableScreenSwitchMacro};
std::atomic<int32_t> pauseMacroIsAltShiftPlus{DEFAULT_SETTINGS.pauseMacroIsAltShiftPlus};
std::atomic<bool> enablePauseMacro{DEFAULT_SETTINGS.enablePauseMacro};
std::atomic<bool> runescapeMode{DEFAULT_SETTINGS.runescapeMode};
std::atomic<int32_t> runescapeModeDelayMs{DEFAULT_SETTINGS.runescapeModeDelayMs};
std::atomic<bool> enableWhenMouseBounded{DEFAULT_SETTINGS.enableWhenMouseBounded};
std::atomic<bool> defaultInstallationMulti{DEFAULT_SETTINGS.defaultInstallationMulti};
std::atomic<bool> foundDefaultInstallationType{DEFAULT_SETTINGS.foundDefaultInstallationType};

// ---- runtime flags and small state ----
std::atomic<bool> programPaused{false};
std::atomic<bool> exitOnNextEvent{false};
std::atomic<bool> tidyAndCloseDone{false};
std::atomic<bool> updateFound{false};
std::atomic<float> scaleMouseCursor{1.0f};
std::atomic<bool> dllKeyHookInstalled{false};
std::atomic<bool> rawKeyInputListenerTempDisabled{false};
std::atomic<bool> onlyZeroOrOneScreen{false};
std::atomic<bool> lastMoveWasPen{false};
std::atomic<int32_t> keysUpSinceLastPen{0};
std::atomic<bool> hidTrackPenDown{false};
std::atomic<bool> lastKeyWasSysKey{false};
std::atomic<bool> lastKeyWasScreenSwitch{false};
std::atomic<bool> foregroundChangeEventOccurred{false};
std::atomic<bool> currentMouseChanged{false};
std::atomic<bool> currentMouseIsAmbiguous{false};
std::atomic<bool> mixedMouseMovement{false};
std::atomic<bool> mixedKeyboardActions{false};
std::atomic<bool> switchWindowAssignedKeyboard{false};
std::atomic<uint16_t> lastVirtualKeyCode{0};
std::atomic<bool> lastKeyPressedState{false};
// Starts at None, the first enumerator.
std::atomic<AssignKeyboardPhase> assignKeyboardPhase{AssignKeyboardPhase::None};
std::atomic<int32_t> keyboardAssignedMessageTimer{0};
std::atomic<int32_t> notificationTimer{0};

// ---- busy flags (a flag set more than 4 seconds ago counts as free) ----
std::atomic<bool> hookCallbackLock{false};
std::atomic<int64_t> hookCallbackLockLastSet{0};
std::atomic<bool> changeForegroundLock{false};
std::atomic<int64_t> changeForegroundLockLastSet{0};
std::atomic<bool> futCheckForegroundLock{false};
std::atomic<int64_t> futCheckForegroundLockLastSet{0};
// runescapeLock has no LastSet partner, unlike the three flags above.
std::atomic<bool> runescapeLock{false};

// ---- time stamps (ms of getTimeMillis) ----
std::atomic<int64_t> lastTouchDownEventTime{-1};
std::atomic<int64_t> lastMouseWheelEvent{-1};
std::atomic<int64_t> lastKeyPressedTime{-1};
std::atomic<int64_t> lastPenEventOccurred{0};
std::atomic<int64_t> lastSetWindowPlacementTime{0};
std::atomic<int64_t> lastCheckedForBenchmarkSaveNeeded{0};
std::atomic<int64_t> lastAttemptedHookAndRawInputInstall{0};
std::atomic<int64_t> lastKeyboardSwitchOccurred{0};
std::atomic<int64_t> lastKeyboardRawInputOccurred{0};
std::atomic<int64_t> lastMouseSwitchOccurred{0};
std::atomic<int64_t> lastMouseMoveRawInputOccurred{0};
std::atomic<int64_t> noBlockMouseHookUntil{0};
std::atomic<int64_t> mouseBenchingSince{0};

// ---- watchdog counters and speed-measurement sums ----
std::atomic<int32_t> mouseHookEventsWithoutRawInput{0};
std::atomic<int32_t> mouseRawInputEventsWithoutHook{0};
std::atomic<int32_t> keyHookEventsWithoutRawInput{0};
std::atomic<int32_t> keyRawInputEventsWithoutHook{0};
std::atomic<int32_t> lowLevelKeyHookEventsWithoutDllHookEvent{0};
std::atomic<int32_t> mouseHookInputBenchDeltaX{0};
std::atomic<int32_t> mouseHookInputBenchDeltaY{0};
std::atomic<int32_t> rawInputBenchDeltaX{0};
std::atomic<int32_t> rawInputBenchDeltaY{0};

// ---- maps, queues and the file lock ----
std::map<std::string, std::string> savedKeyboardAssignments;
std::mutex savedKeyboardAssignmentsMutex;
std::map<std::string, float> lastSavedMouseBenchmarks;
std::mutex lastSavedMouseBenchmarksMutex;
std::map<std::string, std::string> mouseResidesOnMonitor;
std::mutex mouseResidesOnMonitorMutex;
std::unordered_map<std::string, bool> hidTouchStates;
std::mutex hidTouchStatesMutex;
std::unordered_map<DeviceHandle, int32_t> mapHidDeviceHandlesToScreens;
std::mutex mapHidDeviceHandlesToScreensMutex;
std::unordered_map<DeviceHandle, std::string> mapHidDeviceHandlesToDescriptions;
std::mutex mapHidDeviceHandlesToDescriptionsMutex;
std::unordered_map<std::string, std::string> hidDeviceDescriptionToMonitorDescriptionMap;
std::mutex hidDeviceDescriptionToMonitorDescriptionMapMutex;
std::vector<std::pair<std::string, int32_t>> monitorOrdering;
std::mutex monitorOrderingMutex;
// Three deques of decision and new-window records, each with its own mutex.
std::deque<KeyboardDecisionRecord> keyDecisionBuffer;
std::mutex keyDecisionBufferMutex;
std::deque<MouseDecisionRecord> mouseDecisionBuffer;
std::mutex mouseDecisionBufferMutex;
std::deque<NewWindowRecord> newWindowBuffer;
std::mutex newWindowBufferMutex;
// By the lock order in globals.h, fileMutex is taken before any container lock, never while one is
// held.
std::mutex fileMutex;

// ---- futures and thread objects (short tasks and the worker threads) ----
std::future<void> fut;
std::future<void> futMoveMouse;
std::future<void> futConfigurator;
std::future<void> futCheckForeground;
std::future<void> futNotificationRemover;
std::future<void> futKeyboardAssignedMessageTimer;
// Default-constructed threads are not joinable until a thread is moved in; one still joinable when
// destroyed calls std::terminate.
std::thread pipeListenerThread;
std::thread mouseInputWindowThread;
std::thread keyboardInputWindowThread;
std::thread cursorCaptureThread;

// ---- window handles ----
std::atomic<WindowHandle> trayWnd{nullptr};
std::atomic<WindowHandle> guiWnd{nullptr};
std::atomic<WindowHandle> rawInputMouseWnd{nullptr};
std::atomic<WindowHandle> rawInputKeyboardWnd{nullptr};
std::atomic<WindowHandle> notificationWindow{nullptr};
std::atomic<WindowHandle> assignKeyboardOverlayWindow{nullptr};
std::atomic<WindowHandle> viewKeyboardAssignmentsWindow{nullptr};
std::atomic<WindowHandle> hyperLink{nullptr};
std::atomic<WindowHandle> blurbText1{nullptr};
std::atomic<WindowHandle> modeTextLabel{nullptr};
std::atomic<WindowHandle> manualHyperLink{nullptr};
std::atomic<WindowHandle> faqHyperLink{nullptr};
std::atomic<WindowHandle> tocHyperLink{nullptr};
// Starts at 0.
std::atomic<uint32_t> s_uTaskbarRestart{0};

// ---- icons, bitmap and fonts (loaded at start-up, freed at shutdown) ----
std::atomic<IconHandle> cvnHandIcon{nullptr};
std::atomic<IconHandle> cvnLogoIcon{nullptr};
std::atomic<IconHandle> questionMarkIcon{nullptr};
std::atomic<IconHandle> switchOnIcon{nullptr};
std::atomic<IconHandle> switchOffIcon{nullptr};
std::atomic<IconHandle> faviconIcon{nullptr};
std::atomic<BitmapHandle> aboutBackgroundBitmap{nullptr};
std::atomic<FontHandle> hFontSegoeM14{nullptr};
std::atomic<FontHandle> hFontSegoeM15{nullptr};
std::atomic<FontHandle> hFontSegoeM16{nullptr};
std::atomic<FontHandle> hFontSegoeM18{nullptr};
std::atomic<FontHandle> hFontSegoeP24{nullptr};
std::atomic<FontHandle> hFontSegoeP30{nullptr};
std::atomic<FontHandle> hFontSegoeSemiboldM16{nullptr};
std::atomic<FontHandle> hFontSegoeBoldM28{nullptr};
std::atomic<FontHandle> hFontHyperlinkM13{nullptr};
std::atomic<FontHandle> hFontHyperlinkP24{nullptr};

// ---- constant texts ----

const std::string APP_VERSION = "221";

namespace {

// Takes windowRestorePositionsMutex and releases it before taking screensMutex, so at most one
// container lock is held at a time as globals.h requires; the screenLastMouse stores need no lock
// because each entry is atomic.
void resetScreens() {
    {
        std::lock_guard<std::mutex> lock(windowRestorePositionsMutex);
        for (auto& positions : windowRestorePositions) {
            positions.clear();
        }
    }
    {
        std::lock_guard<std::mutex> lock(screensMutex);
        for (auto& screen : screens) {
            // ScreenInfo{} value-initialises each entry, on all 64 slots, not only the first
            // screenCount.
            screen = ScreenInfo{};
        }
    }
    for (auto& row : screenLastMouse) {
        for (auto& point : row) {
            point = PointI{400, 400};
        }
    }
}

// Clears the names under mouseNamesMutex, then resets each slot with separate atomic stores, so a
// thread reading during the loop can see some slots reset and others not.
void resetMice() {
    {
        std::lock_guard<std::mutex> lock(mouseNamesMutex);
        for (auto& name : mouseNames) {
            name.clear();
        }
    }
    // Runs over all MAX_DEVICES slots, not only the first mouseCount.
    for (int m = 0; m < MAX_DEVICES; ++m) {
        mice[m] = nullptr;
        isGhostCursorVisible[m] = true;
        foregroundWindows[m] = nullptr;
        ghostCursorWnds[m] = nullptr;
        ghostCursorWndsInv[m] = nullptr;
        onScreen[m] = 0;
        mouseSpeedBenchmarks[m] = 1.0f;
        mouseButtonDownBits[m] = 0;
        mouseLastMoved[m] = 0;
        hotspotX[m] = 0;
        hotspotY[m] = 0;
        // Icon size starts at 32 × 32 for every slot.
        iconWidth[m] = 32;
        iconHeight[m] = 32;
        mouseHasSomeKeyboard[m] = false;
    }
}

// Resets keyboard slots the way resetMice resets mouse slots; keyboardAssignedToWindow is not
// among them.
void resetKeyboards() {
    {
        std::lock_guard<std::mutex> lock(keyboardNamesMutex);
        for (auto& name : keyboardNames) {
            name.clear();
        }
    }
    for (int k = 0; k < MAX_DEVICES; ++k) {
        keyboards[k] = nullptr;
        keyboardAssignedToMouseSolid[k] = false;
        kbIsAnyKeyDown[k] = false;
        // -1 lies outside the range isValidIndex accepts.
        keyboardAssignedToMouse[k] = -1;
        kbCapsLockState[k] = false;
        kbNumLockState[k] = false;
        kbScrollLockState[k] = false;
        kbKeystrokeCount[k] = 0;
    }
}

// The arrays hold their start values from the moment the program starts.
const bool arraysInitialised = (initialiseArrays(), true);

}  // namespace

// Also runs once during static initialisation through arraysInitialised, which is defined later in
// this file than the arrays, so the arrays are already constructed when it runs. The order is
// screens, mice, keyboards, and each reset takes only its own lock.
void initialiseArrays() {
    resetScreens();
    resetMice();
    resetKeyboards();
}
