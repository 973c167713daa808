// A user whose monitor runs at 200 % (192 DPI): the configuration window, the windows and popups
// it opens and the first-run question are laid out twice as large as at 96 DPI, fonts and
// pictures included. Wine takes its DPI from the registry when a program starts, so each run sets
// it in this prefix before starting Corvane and puts it back afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "state/window_names.h"
#include "tests/driver/driver.h"
#include "tests/e2e/portable_corvane.h"

namespace {

constexpr DWORD START_MS = 20000;
constexpr DWORD EXIT_MS = 10000;
constexpr DWORD LAYOUT_MS = 20000;
const char* const DIALOG_CLASS = "cvnDefaultInstWindowClass";
constexpr int ABOUT_BUTTON = 223;
constexpr int VIEW_ASSIGNMENTS_BUTTON = 211;
constexpr int ABOUT_EXIT = 8;
constexpr int VIEW_EXIT = 3;
constexpr int VIEW_ASSIGN = 5;
constexpr int ON_OFF_SWITCH = 9;
// A second monitor below the first, so that the configuration window, taller than 1080 pixels
// at 192 DPI, is on screen whole for its picture, and one to the right: no window may be larger
// than the desktop, and View Keyboard Assignments is wider than 1920 pixels at 192 DPI.
const char* const TALL_LAYOUT = "1920x1080,1920x1080@below,1280x1024@right";
const RECT LOWER_MONITOR{0, 1080, 1920, 2160};

// The DPI Wine gives the programs started while it lives; the earlier one is put back after.
class SystemDpi {
  public:
    explicit SystemDpi(DWORD dpi) {
        for (Value& value : values_) {
            DWORD data = 0;
            DWORD size = sizeof(data);
            if (RegGetValueA(value.root, value.key, "LogPixels", RRF_RT_REG_DWORD, nullptr, &data,
                             &size) == ERROR_SUCCESS) {
                value.saved = data;
            }
            write(value, dpi);
        }
    }
    ~SystemDpi() {
        for (Value& value : values_) {
            if (value.saved) {
                write(value, *value.saved);
            } else {
                RegDeleteKeyValueA(value.root, value.key, "LogPixels");
            }
        }
    }
    SystemDpi(const SystemDpi&) = delete;
    SystemDpi& operator=(const SystemDpi&) = delete;

  private:
    struct Value {
        HKEY root;
        const char* key;
        std::optional<DWORD> saved;
    };
    static void write(const Value& value, DWORD dpi) {
        HKEY key = nullptr;
        if (RegCreateKeyExA(value.root, value.key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                            nullptr) == ERROR_SUCCESS) {
            RegSetValueExA(key, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi),
                           sizeof(dpi));
            RegCloseKey(key);
        }
    }
    Value values_[2] = {{HKEY_CURRENT_USER, "Control Panel\\Desktop", {}},
                        {HKEY_CURRENT_CONFIG, "Software\\Fonts", {}}};
};

// This thread reads the other process's windows in physical pixels, as they are.
class PhysicalPixels {
  public:
    PhysicalPixels() {
        using SetContext = HANDLE(WINAPI*)(HANDLE);
        const auto set = reinterpret_cast<SetContext>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleA("user32.dll"), "SetThreadDpiAwarenessContext")));
        if (set != nullptr) {
            set_ = set;
            // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE
            previous_ = set(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-3)));
        }
    }
    ~PhysicalPixels() {
        if (set_ != nullptr && previous_ != nullptr) {
            set_(previous_);
        }
    }
    PhysicalPixels(const PhysicalPixels&) = delete;
    PhysicalPixels& operator=(const PhysicalPixels&) = delete;

  private:
    HANDLE(WINAPI* set_)(HANDLE) = nullptr;
    HANDLE previous_ = nullptr;
};

// What a window shows: its client size and its controls in creation order.
struct Measured {
    SIZE client{};
    std::vector<driver::ControlInfo> controls;
};

Measured measure(HWND window) {
    Measured measured;
    RECT client{};
    GetClientRect(window, &client);
    measured.client = SIZE{client.right, client.bottom};
    measured.controls = driver::readControls(window);
    return measured;
}

// Twice the value at 96 DPI, give or take the rounding of a font's height.
void expectTwice(LONG at96, LONG at192, const std::string& what) {
    EXPECT_LE(std::abs(at192 - 2 * at96), 2)
        << what << ": " << at96 << " at 96 DPI, " << at192 << " at 192 DPI";
}

void expectDoubled(const Measured& at96, const Measured& at192, const std::string& window) {
    expectTwice(at96.client.cx, at192.client.cx, window + " client width");
    expectTwice(at96.client.cy, at192.client.cy, window + " client height");
    ASSERT_EQ(at96.controls.size(), at192.controls.size()) << window;
    ASSERT_FALSE(at96.controls.empty()) << window;
    for (size_t i = 0; i < at96.controls.size(); ++i) {
        const driver::ControlInfo& a = at96.controls[i];
        const driver::ControlInfo& b = at192.controls[i];
        const std::string what =
            window + " " + a.className + " " + std::to_string(a.id) + " \"" + a.text + "\"";
        ASSERT_EQ(a.className, b.className) << what;
        expectTwice(a.rect.left, b.rect.left, what + " left");
        expectTwice(a.rect.top, b.rect.top, what + " top");
        expectTwice(a.rect.right, b.rect.right, what + " right");
        if (a.className == "ComboBox") {
            // A closed list is as high as its font's line and its frame, which the system
            // draws at its own width: between one and a half and two times as high.
            EXPECT_GE(2 * (b.rect.bottom - b.rect.top), 3 * (a.rect.bottom - a.rect.top)) << what;
            continue;
        }
        expectTwice(a.rect.bottom, b.rect.bottom, what + " bottom");
    }
}

std::wstring pictureName(const wchar_t* window, DWORD dpi) {
    return std::wstring(window) + L"_" + std::to_wstring(dpi) + L"dpi.png";
}

HWND waitForControl(HWND window, int id) {
    driver::pumpUntil([&] { return GetDlgItem(window, id) != nullptr; }, START_MS);
    return GetDlgItem(window, id);
}

// How the window's process lets the system scale it: 0 not aware, 1 system, 2 per monitor.
int awarenessOf(HWND window) {
    HMODULE user32 = GetModuleHandleA("user32.dll");
    const auto contextOf = reinterpret_cast<HANDLE(WINAPI*)(HWND)>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetWindowDpiAwarenessContext")));
    const auto awarenessOfContext = reinterpret_cast<int(WINAPI*)(HANDLE)>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
    return contextOf != nullptr && awarenessOfContext != nullptr
               ? awarenessOfContext(contextOf(window))
               : -1;
}

// The outer size of a popup (it has no frame), and saves its picture.
SIZE popupSize(const std::vector<e2e::OwnWindow>& shown, const std::wstring& picture) {
    RECT rect{};
    if (shown.empty() || !GetWindowRect(shown.front().window, &rect)) {
        return SIZE{};
    }
    driver::saveWindowPng(shown.front().window, driver::artifactPath(picture));
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

struct ConfigurationWindows {
    Measured config;
    Measured about;
    Measured assignments;
    SIZE notification{};
    SIZE overlay{};
};

// Corvane started at the DPI with its configuration window, which opens About and View Keyboard
// Assignments in turn.
ConfigurationWindows configurationWindowsAt(DWORD dpi) {
    ConfigurationWindows measured;
    const SystemDpi systemDpi(dpi);
    e2e::PortableCorvane corvane(L"high_dpi_config",
                                 "default_installation_type=MULTI\ninstalled_version=221\n");
    EXPECT_TRUE(corvane.start(L"/showconfig"));
    const auto found = corvane.waitForWindows(CONFIG_WINDOW_CLASS, 1, START_MS);
    EXPECT_FALSE(found.empty());
    if (found.empty()) {
        return measured;
    }
    HWND config = found.front().window;
    EXPECT_EQ(awarenessOf(config), 2) << "per monitor: the system scales none of its windows";
    EXPECT_NE(waitForControl(config, ABOUT_BUTTON), nullptr);
    driver::paintNow(config);  // made and painted once its thread answers
    measured.config = measure(config);
    EXPECT_TRUE(
        driver::saveWindowPng(config, driver::artifactPath(pictureName(L"config_window", dpi))));

    // Switched off and on again with the switch: the notification each time.
    driver::pressCommand(config, ON_OFF_SWITCH);
    measured.notification = popupSize(corvane.waitForWindows(NOTIFICATION_CLASS, 1, START_MS),
                                      pictureName(L"notification", dpi));
    driver::pressCommand(config, ON_OFF_SWITCH);
    EXPECT_TRUE(driver::waitForNoWindow(NOTIFICATION_CLASS, 5000));

    driver::pressCommand(config, ABOUT_BUTTON);
    const auto about = corvane.waitForWindows(ABOUT_WINDOW_CLASS, 1, START_MS);
    EXPECT_FALSE(about.empty());
    if (!about.empty()) {
        EXPECT_NE(waitForControl(about.front().window, ABOUT_EXIT), nullptr);
        driver::paintNow(about.front().window);
        measured.about = measure(about.front().window);
        EXPECT_TRUE(driver::saveWindowPng(about.front().window,
                                          driver::artifactPath(pictureName(L"about_window", dpi))));
        driver::pressCommand(about.front().window, ABOUT_EXIT);
        EXPECT_TRUE(driver::waitForNoWindow(ABOUT_WINDOW_CLASS, 5000));
    }

    driver::pressCommand(config, VIEW_ASSIGNMENTS_BUTTON);
    const auto view = corvane.waitForWindows(VIEW_KEYBOARD_ASSIGNMENTS_CLASS, 1, START_MS);
    EXPECT_FALSE(view.empty());
    if (!view.empty()) {
        EXPECT_NE(waitForControl(view.front().window, VIEW_EXIT), nullptr);
        measured.assignments = measure(view.front().window);
        // Pairing starts with the prompt on its panel; ending the program ends it.
        driver::pressCommand(view.front().window, VIEW_ASSIGN);
        measured.overlay = popupSize(corvane.waitForWindows(ASSIGNMENT_OVERLAY_CLASS, 1, START_MS),
                                     pictureName(L"assignment_overlay", dpi));
    }
    EXPECT_TRUE(corvane.closeThroughTray(EXIT_MS));
    return measured;
}

// Corvane started at the DPI without settings: the first-run question.
Measured firstRunDialogAt(DWORD dpi) {
    const SystemDpi systemDpi(dpi);
    e2e::PortableCorvane corvane(L"high_dpi_first_run");
    DeleteFileW(corvane.settingsPath().c_str());
    EXPECT_TRUE(corvane.start());
    const auto found = corvane.waitForWindows(DIALOG_CLASS, 1, START_MS);
    EXPECT_FALSE(found.empty());
    if (found.empty()) {
        return {};
    }
    HWND dialog = found.front().window;
    EXPECT_NE(waitForControl(dialog, 5), nullptr);
    driver::paintNow(dialog);
    const Measured measured = measure(dialog);
    EXPECT_TRUE(
        driver::saveWindowPng(dialog, driver::artifactPath(pictureName(L"first_run_dialog", dpi))));
    PostMessageA(dialog, WM_CLOSE, 0, 0);
    EXPECT_TRUE(corvane.waitForExit(EXIT_MS).finished);
    return measured;
}

class HighDpi : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(driver::setDisplayLayout(TALL_LAYOUT, LAYOUT_MS));
        ASSERT_TRUE(driver::waitForMonitorRect(LOWER_MONITOR, LAYOUT_MS));
    }
    void TearDown() override {
        EXPECT_TRUE(driver::setDisplayLayout(driver::DEFAULT_DISPLAY_LAYOUT, LAYOUT_MS));
        EXPECT_TRUE(driver::waitForMonitorRect(RECT{-1024, 0, 0, 768}, LAYOUT_MS));
    }
    PhysicalPixels physical_;
};

TEST_F(HighDpi, TheConfigurationWindowAndEverythingItOpensAreTwiceAsLargeAt192Dpi) {
    const ConfigurationWindows at96 = configurationWindowsAt(96);
    const ConfigurationWindows at192 = configurationWindowsAt(192);
    expectDoubled(at96.config, at192.config, "configuration window");
    expectDoubled(at96.about, at192.about, "About window");
    expectDoubled(at96.assignments, at192.assignments, "View Keyboard Assignments window");
    EXPECT_EQ(at96.notification.cx, 240);
    EXPECT_EQ(at96.notification.cy, 40);
    EXPECT_EQ(at192.notification.cx, 480);
    EXPECT_EQ(at192.notification.cy, 80);
    EXPECT_EQ(at96.overlay.cx, 920);
    EXPECT_EQ(at96.overlay.cy, 320);
    EXPECT_EQ(at192.overlay.cx, 1840);
    EXPECT_EQ(at192.overlay.cy, 640);
}

TEST_F(HighDpi, TheFirstRunQuestionIsTwiceAsLargeAt192Dpi) {
    const Measured at96 = firstRunDialogAt(96);
    const Measured at192 = firstRunDialogAt(192);
    expectDoubled(at96, at192, "first-run dialog");
}

}  // namespace
