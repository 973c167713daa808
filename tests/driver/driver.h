// Verbs of the end-to-end test driver: start programs, play pipe servers and clients, find
// windows, inject input and read files. Every wait is bounded by a time limit in ms.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace driver {

// Touch and pen input carry this signature in their extra information.
constexpr ULONG_PTR TOUCH_EXTRA_INFO = 0xFF515700;

// ---- processes ----
struct ProcessResult {
    bool started = false;
    bool finished = false;  // false: killed at the time limit
    DWORD exitCode = 0;
};
// Runs a program with the given arguments (the quoted path is put in front) and waits.
ProcessResult runProcess(const std::wstring& exe, const std::wstring& arguments, DWORD timeoutMs);
// Starts a program and returns its process handle (null on failure); the caller owns it.
HANDLE startProcess(const std::wstring& exe, const std::wstring& arguments);
// Waits for the process; kills it at the time limit. Closes the handle.
ProcessResult finishProcess(HANDLE process, DWORD timeoutMs);
void killProcess(HANDLE process);
// The processes running now (in this Wine prefix, under Wine): id and executable file name.
struct RunningProcess {
    DWORD id = 0;
    std::wstring name;
};
std::vector<RunningProcess> runningProcesses();
// The full path of a process's program; empty when it cannot be read.
std::wstring processImagePath(DWORD processId);
// For a failure that found none of a program's windows: whether it runs, and the classes of
// its top-level windows on each desktop of this window station.
std::string describeProgramWindows(HANDLE process);

// ---- pipes ----
// A one-connection pipe server that records what its client writes.
class PipeServer {
  public:
    explicit PipeServer(const std::wstring& name);
    ~PipeServer();
    PipeServer(const PipeServer&) = delete;
    PipeServer& operator=(const PipeServer&) = delete;
    bool created() const { return pipe_ != INVALID_HANDLE_VALUE; }
    // Waits for a client, then reads until it closes or the time limit.
    bool waitForClient(DWORD timeoutMs);
    std::string readUntilClosed(DWORD timeoutMs);

  private:
    HANDLE pipe_ = INVALID_HANDLE_VALUE;
};
// Opens an existing pipe without waiting and writes the bytes in one write.
bool sendToPipe(const std::wstring& name, const std::string& bytes);
std::wstring instancePipeName();  // this session's instance pipe
// Waits until the pipe exists with an instance free for a client.
bool waitForPipe(const std::wstring& name, DWORD timeoutMs);
extern const wchar_t* const LAUNCHER_PIPE;

// ---- windows and input ----
HWND waitForWindow(const std::string& className, DWORD timeoutMs);
// Registers a window class of this program with an arrow pointer and the window colour.
void registerWindowClass(const char* className, WNDPROC procedure);
bool waitForNoWindow(const std::string& className, DWORD timeoutMs);
// Each injection prints how long its SendInput took and keeps the time (see injectionTimes).
void injectMouseMove(int x, int y, ULONG_PTR extraInfo = 0);
void injectMouseButton(bool down, ULONG_PTR extraInfo = 0);
struct InjectionTime {
    std::string what;  // for example "move to 400,300 (touch)"
    double milliseconds = 0.0;
};
// The times of this process's injections, oldest first, since the last clear.
std::vector<InjectionTime> injectionTimes();
void clearInjectionTimes();
POINT cursorPosition();
// Where the system routes pointer input now, read from a message posted to the calling thread.
// Unlike cursorPosition it never falls back to the display's pointer, which injected input
// leaves behind while a low-level mouse hook is installed.
POINT routedPointerPosition();
// Dispatches every message waiting for the calling thread. Under Wine this also lets the display
// driver read what the display sent the thread (a pointer moved to a place injects such); a
// thread that injects input and never reads its messages piles that up, and every later wait of
// the thread (for a hook's answer, for a reply to a message) walks the pile.
void dispatchWaitingMessages();
// Pumps the calling thread's messages (for the windows it owns) until the condition holds or
// the time is up; the condition's last answer.
bool pumpUntil(const std::function<bool()>& condition, DWORD timeoutMs);
// Dispatches the calling thread's messages for about ms: the pause of a bounded wait
// (tests/common/wait_until.h) on a thread that owns windows.
void pumpMessages(int ms);

// ---- pictures of windows (test artifacts) ----
// Saves what the screen shows inside the rectangle as PNG, once its pixels hold still.
bool saveScreenRectPng(const RECT& rect, const std::wstring& path);
// The same for the window's rectangle, once the window has painted (paintNow).
bool saveWindowPng(HWND window, const std::wstring& path);
// Returns once the window's thread has handled what was sent to it and the window and its
// children have painted what they had pending (another thread's window: waited for with a limit
// of a few seconds). Nothing already painted is wiped.
void paintNow(HWND window);
// A path in the artifacts folder beside the test programs (created on first use); the test
// command keeps that folder after the run.
std::wstring artifactPath(const std::wstring& fileName);

// ---- texts of another process's windows and controls ----
// The window's text, asked for with WM_GETTEXT (which crosses processes); empty on failure.
std::string windowText(HWND window, DWORD timeoutMs = 2000);
// The text of the parent's child control with this id; empty when there is none.
std::string controlText(HWND parent, int id, DWORD timeoutMs = 2000);
// Posts the WM_COMMAND a click on the parent's button with this id sends.
bool pressCommand(HWND parent, int id);

// ---- files and folders ----
std::string readFile(const std::wstring& path);
bool writeFile(const std::wstring& path, const std::string& content);
bool fileExists(const std::wstring& path);
// Whether two paths name the same file as the file system compares them (letter case ignored).
bool samePath(const std::wstring& a, const std::wstring& b);
std::wstring folderOfThisProgram();
std::wstring roamingFolder();  // %APPDATA%
std::wstring productFolder();  // %APPDATA%\Corvane
// A fresh, empty folder below the temporary folder, for one scenario.
std::wstring scratchFolder(const std::wstring& name);
// A new folder below the temporary folder that no earlier user of the name has touched. Under
// Wine a file that another process still holds open can be "deleted" and overwritten while its
// name stays marked for removal: once that process lets go, the new file vanishes too. Folders
// of the name that earlier test programs left are removed as far as they can be.
std::wstring folderOfItsOwn(const std::wstring& name);
bool copyInto(const std::wstring& file, const std::wstring& folder, const std::wstring& as = L"");
void removeTree(const std::wstring& folder);

// ---- scenarios ----
// Copies Corvane.exe and CorvaneHelper.dll (and the service when asked: that switches service
// mode on) into a fresh scratch folder; returns the copy's Corvane.exe.
std::wstring prepareProgramCopy(const std::wstring& scenario, bool withService = false);
// Plays a running instance: owns the session's single-instance mutex until the handle closes.
HANDLE holdInstanceMutex();

// ---- child controls and message boxes of another process (driver_controls.cpp) ----
struct ControlInfo {
    HWND window = nullptr;  // null: no such control
    int id = 0;
    std::string className;
    std::string text;
    RECT rect{};  // in the parent's client coordinates
    DWORD style = 0;
    bool visible = false;
    bool enabled = false;
    int check = -1;                  // BM_GETCHECK of a button; -1 for other classes
    std::vector<std::string> items;  // a combo box's items
    int selection = -1;              // a combo box's selection
};
ControlInfo readControl(HWND parent, int id);
ControlInfo readControl(HWND parent, HWND control);
// Every child of the window, in z-order (creation order).
std::vector<ControlInfo> readControls(HWND parent);
// Clicks a button (BM_CLICK) and waits until its owner has handled it.
bool clickControl(HWND parent, int id);
// Clicks a button without waiting: for buttons that open a modal box.
bool postClick(HWND parent, int id);
// Picks an item of a drop-down list as the user does: selection, then CBN_SELCHANGE.
bool chooseListItem(HWND parent, int id, int index);
// The process's visible message box with this title; null at the time limit.
HWND waitForMessageBox(DWORD processId, const std::string& title, DWORD timeoutMs);
// Presses a button (IDYES, IDNO, IDOK ...) of that box and waits until the box is gone.
bool answerMessageBox(DWORD processId, const std::string& title, int button, DWORD timeoutMs);

std::wstring widen(const std::string& text);
std::string narrow(const std::wstring& text);

// ---- the X display below Wine (multi-monitor scenarios) ----
// The layout scripts/xserver-dummy.sh starts with: three monitors, the primary 1920x1080 at
// 0,0, a 1280x1024 one right of it and a 1024x768 one left of it.
extern const char* const DEFAULT_DISPLAY_LAYOUT;
// Runs a shell command on the Unix side of Wine and waits for it; false on failure or timeout.
bool runUnixShell(const std::string& command, DWORD timeoutMs);
// Gives the dummy-driver X server of $DISPLAY another layout (see scripts/xserver-dummy.sh).
bool setDisplayLayout(const std::string& layout, DWORD timeoutMs);
// The monitors the system reports now, in its enumeration order.
std::vector<RECT> systemMonitorRects();
// Waits until the system reports a monitor with exactly this rectangle.
bool waitForMonitorRect(const RECT& rect, DWORD timeoutMs);
// Tells every top-level window that the display changed, as Windows does after a layout
// change. Wine 8 applies an xrandr change without sending WM_DISPLAYCHANGE.
void announceDisplayChange();

// ---- keyboard ----
// One key press or release of a virtual key, sent with SendInput.
void injectKey(WORD virtualKey, bool down);
// Presses the keys in order and releases them in reverse order (Alt, Shift, T: Alt+Shift+T).
void injectKeyCombination(const std::vector<WORD>& keys);

// ---- the window in front ----
// Wine makes raw input (for RIDEV_INPUTSINK windows too) and reports the pointer's image only
// through the thread whose window is in front. A new session has the desktop window in front;
// once a process whose window was in front has ended, no window is, and no raw input is made
// until some window comes in front again. Puts the desktop back in front, as a new session has
// it; false at the time limit.
bool putDesktopInFront(DWORD timeoutMs);
// Wine closes a desktop a second after the last program on it ended: it first frees the name,
// then ends the desktop's shell. A program started in between may still be given the closing
// desktop, where no window ever comes in front again. Moves this thread to the desktop the
// session's name "Default" opens now (made anew when there is none), when it is on another one
// and has no window yet; true when it moved.
bool joinTheSessionsDesktop();
// The window in front, for a failure message: its class, title, process and whether its thread
// answers; "no window" when none is.
std::string describeForegroundWindow();
// The desktop window's thread, for the same message: whether it answers, its active and focus
// windows, and the other programs running in this Wine prefix.
std::string describeDesktopWindow();

}  // namespace driver
