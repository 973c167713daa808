// What the configuration window's controls do when used, Restore Defaults, and the end of the
// window. Configuration thread.
#include <windows.h>

#include <string>

#include "input/ghost_pointer/ghost_pointers.h"
#include "input/ghost_pointer/ghost_state.h"
#include "input/hooks/key_hook_binding.h"
#include "input/input_messages.h"
#include "input/input_state_defaults.h"
#include "input/multi_keyboard/keyboard_listener_watch_win32.h"
#include "input/raw_input/listener_windows_win32.h"
#include "input/raw_input/listeners.h"
#include "input/watchdogs/hook_reset_win32.h"
#include "monitors/screens.h"
#include "state/corvane.h"
#include "state/device_slots.h"
#include "state/globals.h"
#include "state/main_thread_requests_win32.h"
#include "state/shell_requests.h"
#include "state/thread_messages.h"
#include "state/window_names.h"
#include "support/product_site.h"
#include "support/time_and_text.h"
#include "support/utils.h"
#include "ui/assignment_overlay.h"
#include "ui/config_controls.h"
#include "ui/config_window_parts_win32.h"
#include "ui/config_window_win32.h"
#include "ui/keyboard_assignment_windows_win32.h"
#include "ui/tray_win32.h"
#include "ui/web_page_win32.h"

namespace {

const char* const FEATURE_NOTICE =
    "Please note - for this feature to work, you may need to prime your touchscreen(s) by "
    "tapping once in the touchscreen's desktop area (not the taskbar). This only needs to be "
    "done once. You will not need to do this again when you restart your computer or Corvane "
    "unless you change your monitor setup.";
const char* const RESTORE_QUESTION =
    "Are you sure you want to set all settings to their defaults? This will also reset all "
    "keyboard and mouse assignments / pairings.";

// The main thread installs and removes the placement hooks: hooks installed here would end
// with this window's thread.
void installPlacementHooks() {
    // The message box blocks until dismissed, so the hooks are requested only after the user has
    // read the notice.
    MessageBoxA(nullptr, FEATURE_NOTICE, "Feature Information",
                MB_TOPMOST | MB_ICONINFORMATION | MB_OK);
    postMainThreadRequest(SPECIAL_MESSAGE_WPARAM, SPECIAL_MESSAGE_PLACEMENT_HOOKS_ON);
}

void removePlacementHooks() {
    postMainThreadRequest(SPECIAL_MESSAGE_WPARAM, SPECIAL_MESSAGE_PLACEMENT_HOOKS_OFF);
}

void carryOut(CheckBoxEffect effect) {
    switch (effect) {
        case CheckBoxEffect::InstallPlacementHooks:
            installPlacementHooks();
            break;
        case CheckBoxEffect::RemovePlacementHooks:
            removePlacementHooks();
            break;
        case CheckBoxEffect::ShowTrayIcon:
            showTrayIcon(nullptr, 0, 0, 0);
            break;
        case CheckBoxEffect::RemoveTrayIcon:
            removeTrayIcon();
            break;
        case CheckBoxEffect::MultiMouseOn:
            registerMouseRawInputListener();
            break;
        case CheckBoxEffect::MultiMouseOff:
            // Every registered ghost pointer is hidden before mouse raw input is removed, so none
            // stays on screen without updates.
            for (int m = 0; m < boundedCount(mouseCount); ++m) {
                hideGhostCursor(m);
            }
            unregisterMouseRawInputListener();
            break;
        // The keyboard-input thread installs it: a hook installed here would end with this
        // window's thread.
        case CheckBoxEffect::InstallKeyHook:
            requestDllKeyHook(true);
            break;
        case CheckBoxEffect::UninstallKeyHook:
            requestDllKeyHook(false);
            break;
        case CheckBoxEffect::None:
            break;
    }
}

void useCheckBoxControl(HWND window, int id) {
    // The box already shows its new state when the control is used, so this is the state after the
    // click.
    const bool ticked = IsDlgButtonChecked(window, id) == BST_CHECKED;
    ConfigSettings settings = readConfigSettings();
    const CheckBoxOutcome outcome = useCheckBox(id, ticked, settings);
    // Settings are written before the boxes are redrawn and the effect runs, so both work from the
    // updated values.
    writeConfigSettings(settings);
    showCheckBoxes(window, outcome.boxes, outcome.buttons);
    carryOut(outcome.effect);
}

void useMacroList(HWND window, int id) {
    const LRESULT chosen = SendDlgItemMessageA(window, id, CB_GETCURSEL, 0, 0);
    // No selection (CB_ERR) counts as option 0, "None.", which turns the macro off.
    const int option = chosen == CB_ERR ? 0 : static_cast<int>(chosen);
    ConfigSettings settings = readConfigSettings();
    // Any other id is taken as the pause list; useConfigControl calls this only for the two macro
    // lists.
    if (id == ConfigId::SCREEN_SWITCH_MACRO) {
        chooseScreenSwitchMacro(option, settings);
    } else {
        choosePauseMacro(option, settings);
    }
    writeConfigSettings(settings);
}

void openWebLink() {
    openWebPage(PRODUCT_WEB_SITE, Corvane::Instance()->serviceMode, true);
}

HWND createTopWindow(const char* className, const char* title, int width, int height) {
    // Visible, topmost and at a default position, without the window that opens it as owner.
    return CreateWindowExA(WS_EX_TOPMOST, className, title, WS_VISIBLE | WS_CAPTION | WS_SYSMENU,
                           CW_USEDEFAULT, CW_USEDEFAULT, width, height, nullptr, nullptr,
                           configInstance(), nullptr);
}

void viewKeyboardAssignments(HWND window) {
    // The configuration window is hidden before the assignments window opens.
    ShowWindow(window, SW_HIDE);
    viewKeyboardAssignmentsWindow =
        createTopWindow(VIEW_KEYBOARD_ASSIGNMENTS_CLASS,
                        "Corvane - View Keyboard Assignments / Mouse Pairings", 990, 645);
}

void assignKeyboards(HWND window) {
    switch (pairingStart(readConfigSettings())) {
        case PairingStart::Start:
            break;
        case PairingStart::RefusedWhilePaused:
            tellPairingRefusedWhilePaused(window);
            return;
        case PairingStart::Unavailable:
            return;
    }
    AssignKeyboardPhase idle = AssignKeyboardPhase::None;
    // Only the move from no phase to selecting a keyboard starts a pairing; if one is already
    // running the call returns and the window stays as it is.
    if (!assignKeyboardPhase.compare_exchange_strong(idle, AssignKeyboardPhase::SelectKb)) {
        return;
    }
    ShowWindow(window, SW_HIDE);
    const OverlayMessage prompt = firstKeyboardPrompt();
    showAssignKeyboardOverlayMessage(prompt.text, prompt.format, prompt.lineShift);
}

void showAbout(HWND window) {
    ShowWindow(window, SW_HIDE);
    createTopWindow(ABOUT_WINDOW_CLASS, "About Corvane", 600, 400);
}

// The ghost-pointer windows belong to the mouse-input thread: each is asked to destroy itself
// there. Mouse 0 gets a fresh pair once the arrays are reset.
void destroyGhostPointers() {
    // The slot is emptied by exchange before the window is hidden and asked to destroy itself, so
    // later readers of the slot find no handle to a window being destroyed; ShowWindowAsync avoids
    // waiting on the mouse-input thread.
    const int count = boundedCount(mouseCount, 1);
    for (int m = 0; m < count; ++m) {
        for (std::atomic<WindowHandle>* slot : {&ghostCursorWnds[m], &ghostCursorWndsInv[m]}) {
            HWND ghost = static_cast<HWND>(slot->exchange(nullptr));
            ShowWindowAsync(ghost, SW_HIDE);
            destroyOwnWindow(ghost);
        }
    }
}

void restoreDefaults(HWND window) {
    const bool yes =
        MessageBoxA(nullptr, RESTORE_QUESTION, "Confirm Reset All Settings to Defaults",
                    MB_TOPMOST | MB_YESNO) == IDYES;
    if (!yes) {
        return;
    }
    // The ghost windows are destroyed while the old arrays still hold them; the arrays are reset
    // after, and mouse 0's pair is recreated by the message posted below.
    destroyGhostPointers();
    // yes is true here, so this always yields the defaults.
    writeConfigSettings(
        settingsAfterRestoreAnswer(yes, readConfigSettings(), Corvane::Instance()->portableMode));
    resetRuntimeStateForDefaults();
    resetInputStateForDefaults();
    deleteAllKeyboardAssignments(false);
    initialiseArrays();
    initialiseGhostArrays();
    // The monitors are checked and the default monitor set before the device state is reset
    // against them.
    checkMonitors();
    setDefaultMonitor();
    resetDeviceStateAfterMonitorCheck(getTimeMillis());
    // Without a mouse-input window no ghost pointers are recreated.
    if (HWND mouseWindow = static_cast<HWND>(rawInputMouseWnd.load())) {
        PostMessageA(mouseWindow, WM_CREATE_GHOST_POINTERS, 0, 0);
    }
    // The defaults are saved before the controls are refreshed from them.
    shellRequests().saveSettings();
    setGUIControls(window);
}

// The set must match useCheckBox's cases; an id listed here that useCheckBox does not handle still
// writes the unchanged settings back.
bool isCheckBox(int id) {
    using namespace ConfigId;
    switch (id) {
        case SEPARATE_MOUSE_AND_TOUCH:
        case RETURN_FOCUS_ON_TOUCH_RELEASE:
        case TOUCH_UNLESS_SAME_MONITOR:
        case INSTANT_RETURN_FOCUS:
        case CONFINE_MOUSE:
        case OPEN_ON_CLICKED_MONITOR:
        case RUN_AT_LOGON:
        case CHECK_FOR_UPDATES:
        case SHOW_TRAY_ICON:
        case MULTI_MOUSE:
        case RETURN_FOCUS_ON_MOUSE_MOVE:
        case MOUSE_UNLESS_SAME_MONITOR:
        case HIDE_INACTIVE_POINTERS:
        case MULTI_KEYBOARD:
            return true;
        default:
            return false;
    }
}

}  // namespace

void useConfigControl(HWND window, int id) {
    using namespace ConfigId;
    // Check boxes are handled before the switch, which covers buttons, lists and links.
    if (isCheckBox(id)) {
        useCheckBoxControl(window, id);
        return;
    }
    switch (id) {
        case SCREEN_SWITCH_MACRO:
        case PAUSE_MACRO:
            useMacroList(window, id);
            break;
        case ON_OFF_SWITCH:
            // The pause flag is flipped through the shell requests, then the switch picture is
            // redrawn from it.
            shellRequests().setPaused(!programPaused);
            setSwitchPicture(window);
            break;
        case WEB_LINK:
            openWebLink();
            break;
        case VIEW_KEYBOARD_ASSIGNMENTS:
            viewKeyboardAssignments(window);
            break;
        case ASSIGN_KEYBOARDS:
            assignKeyboards(window);
            break;
        case INFO_ABOUT:
            showAbout(window);
            break;
        case RESTORE_DEFAULTS:
            restoreDefaults(window);
            break;
        case SAVE_AND_CLOSE:
            // The closing steps run and the settings are saved before the window is destroyed.
            configWindowClosing();
            shellRequests().saveSettings();
            DestroyWindow(window);
            break;
        default:
            break;
    }
}

void endConfigWindow() {
    configWindowClosing();
    rawKeyInputListenerTempDisabled = true;
    // Hooks and listeners are reset only when the last install attempt is older than the reset
    // interval.
    if (getTimeMillis() - lastAttemptedHookAndRawInputInstall > HOOK_RESET_INTERVAL_MS) {
        sendResetHooksAndListenersMsg();
    }
    requestKeyboardListenerCheck();
    // The pointer scale is read again from the accessibility setting, replacing any value the
    // window held.
    scaleMouseCursor = getAccessibilityCursorScale(Corvane::Instance()->userSid);
    // Ends this thread's message loop.
    PostQuitMessage(0);
}
