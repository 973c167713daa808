// The running instance's life as the user and a second start see it: it starts with its hidden
// tray window, answers its instance pipe, shuts down in order, and ignores what it must ignore.
#include <gtest/gtest.h>

#include <string>

#include "state/window_names.h"
#include "tests/common/wait_checks.h"
#include "tests/driver/driver.h"
#include "tests/e2e/scenario_windows.h"

namespace {

using namespace std::string_literals;

constexpr DWORD START_MS = 20000;
// Well under the tray timer's 8 s: a shutdown request must not wait for some other message.
constexpr DWORD EXIT_MS = 5000;
const char* const PIPE_HELD_LINE = "Instance pipe name is held by another process";
const std::string KNOWN_INSTALLATION = "default_installation_type=CLASSIC\nenable_logging=ON\n";

bool stillRunning(HANDLE process) {
    return WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
}

// Whether the first window lies above the second among the top-level windows.
bool isAbove(HWND upper, HWND lower) {
    for (HWND w = GetTopWindow(nullptr); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
        if (w == upper) {
            return true;
        }
        if (w == lower) {
            return false;
        }
    }
    return false;
}

// Copies the program into a folder of its own (away from the launcher service, which would
// switch service mode on), keeps the user's product folder as it was, and ends whatever the
// scenario leaves running.
class InstanceLifecycle : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = driver::scratchFolder(L"instance_lifecycle");
        const std::wstring bin = driver::folderOfThisProgram();
        ASSERT_TRUE(driver::copyInto(bin + L"\\Corvane.exe", folder_));
        ASSERT_TRUE(driver::copyInto(bin + L"\\CorvaneHelper.dll", folder_));
        exe_ = folder_ + L"\\Corvane.exe";
        productExisted_ = driver::fileExists(driver::productFolder());
        configBefore_ = driver::readFile(configPath());
        configExisted_ = driver::fileExists(configPath());
        logExisted_ = driver::fileExists(logPath());
        logBefore_ = driver::readFile(logPath());
        ASSERT_EQ(driver::waitForWindow(TRAY_WINDOW_CLASS, 0), nullptr)
            << "an instance already runs";
    }

    void TearDown() override {
        driver::killProcess(instance_);
        instance_ = nullptr;
        restore(configPath(), configExisted_, configBefore_);
        restore(logPath(), logExisted_, logBefore_);
        if (!productExisted_) {
            RemoveDirectoryW(driver::productFolder().c_str());
        }
        driver::removeTree(folder_);
    }

    static std::wstring configPath() { return driver::productFolder() + L"\\CONFIG.ini"; }
    static std::wstring logPath() { return driver::productFolder() + L"\\logfile.txt"; }

    static void restore(const std::wstring& path, bool existed, const std::string& content) {
        if (existed) {
            driver::writeFile(path, content);
        } else {
            DeleteFileW(path.c_str());
        }
    }

    void writeConfig(const std::string& content) {
        CreateDirectoryW(driver::productFolder().c_str(), nullptr);
        ASSERT_TRUE(driver::writeFile(configPath(), content));
    }

    // Starts the instance and waits for its hidden tray window and its pipe.
    void startInstance() {
        instance_ = driver::startProcess(exe_, L"");
        ASSERT_NE(instance_, nullptr);
        HWND tray = driver::waitForWindow(TRAY_WINDOW_CLASS, START_MS);
        ASSERT_NE(tray, nullptr);
        EXPECT_FALSE(IsWindowVisible(tray));
        ASSERT_TRUE(waitForPipe());
    }

    static bool waitForPipe() { return driver::waitForPipe(driver::instancePipeName(), START_MS); }

    // Sends the command as soon as the single pipe instance is free again.
    static bool sendWhenFree(const std::string& bytes) {
        return waitForPipe() && driver::sendToPipe(driver::instancePipeName(), bytes);
    }

    driver::ProcessResult finishInstance() {
        driver::ProcessResult result = driver::finishProcess(instance_, EXIT_MS);
        instance_ = nullptr;
        return result;
    }

    // What the instance logged since the scenario began.
    std::string loggedSinceStart() const {
        const std::string log = driver::readFile(logPath());
        return log.size() > logBefore_.size() ? log.substr(logBefore_.size()) : std::string();
    }

    // Shutdown rewrites the whole settings file.
    bool configRewrittenSince(const std::string& written) {
        return driver::readFile(configPath()) != written;
    }

    std::wstring folder_;
    std::wstring exe_;
    HANDLE instance_ = nullptr;
    bool productExisted_ = false;
    bool configExisted_ = false;
    bool logExisted_ = false;
    std::string configBefore_;
    std::string logBefore_;
};

TEST_F(InstanceLifecycle, ExitNowOnTheInstancePipeShutsTheProgramDownWithExitCodeZero) {
    writeConfig(KNOWN_INSTALLATION);
    startInstance();
    ASSERT_TRUE(sendWhenFree("ExitNow\0"s));
    const driver::ProcessResult result = finishInstance();
    ASSERT_TRUE(result.finished) << "the instance did not end";
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_TRUE(driver::waitForNoWindow(TRAY_WINDOW_CLASS, 2000));
    ASSERT_TRUE(configRewrittenSince(KNOWN_INSTALLATION));
    const std::string config = driver::readFile(configPath());
    const std::string key = "default_installation_type=";
    EXPECT_NE(config.find(key), std::string::npos);
    EXPECT_EQ(config.find(key), config.rfind(key)) << "written more than once";
    const std::string log = loggedSinceStart();
    const std::string tidy = "Tidy complete. Ready to exit.";
    EXPECT_NE(log.find(tidy), std::string::npos);
    EXPECT_EQ(log.find(tidy), log.rfind(tidy)) << "shutdown ran more than once";
}

TEST_F(InstanceLifecycle, ASecondStartAsksTheRunningInstanceToShowItsConfiguration) {
    writeConfig(KNOWN_INSTALLATION);
    startInstance();
    ASSERT_TRUE(waitForPipe());
    const driver::ProcessResult second = driver::runProcess(exe_, L"", START_MS);
    ASSERT_TRUE(second.finished);
    EXPECT_EQ(second.exitCode, 0u) << "the second start could not hand over";
    const bool shown = driver::waitForWindow(CONFIG_WINDOW_CLASS, 5000) != nullptr;
    EXPECT_TRUE(stillRunning(instance_));
    ASSERT_TRUE(sendWhenFree("ExitNow\0"s));
    const driver::ProcessResult result = finishInstance();
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_TRUE(shown) << "\"ShowConfig\" did not open the configuration window";
}

// The user starts Corvane again while its configuration window lies behind the window they work
// in: the window comes in front, as the user asked for it.
TEST_F(InstanceLifecycle, ASecondStartBringsTheOpenConfigurationInFront) {
    writeConfig(KNOWN_INSTALLATION);
    startInstance();
    ASSERT_EQ(driver::runProcess(exe_, L"", START_MS).exitCode, 0u);
    HWND config = driver::waitForWindow(CONFIG_WINDOW_CLASS, 5000);
    ASSERT_NE(config, nullptr);
    ASSERT_TRUE(waits::waitUntil([config] { return IsWindowVisible(config) != FALSE; }, 5000,
                                 "the configuration window shown", driver::pumpMessages));
    const HWND work =
        e2e::scenarioWindow("CvnSecondStartWork", DefWindowProcA, "Work", RECT{50, 50, 1000, 750});
    SetForegroundWindow(work);
    ASSERT_TRUE(waits::waitUntil([work] { return GetForegroundWindow() == work; }, 5000,
                                 "the user's window in front", driver::pumpMessages));

    const driver::ProcessResult second = driver::runProcess(exe_, L"", START_MS);
    const bool inFront = driver::pumpUntil(
        [config, work] { return GetForegroundWindow() == config && isAbove(config, work); }, 5000);
    const std::string front = driver::describeForegroundWindow();
    const bool above = isAbove(config, work);
    driver::paintNow(config);
    driver::saveScreenRectPng(RECT{0, 0, 1920, 1080},
                              driver::artifactPath(L"second_start_configuration_in_front.png"));
    DestroyWindow(work);
    EXPECT_EQ(second.exitCode, 0u);
    EXPECT_TRUE(inFront) << front << (above ? "" : "; it lies below the user's window");
    ASSERT_TRUE(sendWhenFree("ExitNow\0"s));
    EXPECT_TRUE(finishInstance().finished);
}

TEST_F(InstanceLifecycle, AShowConfigSentAsSoonAsThePipeExistsOpensTheConfiguration) {
    writeConfig(KNOWN_INSTALLATION);
    instance_ = driver::startProcess(exe_, L"");
    ASSERT_NE(instance_, nullptr);
    // The pipe appears only once every window class is registered.
    ASSERT_TRUE(sendWhenFree("ShowConfig\0"s));
    const bool shown = driver::waitForWindow(CONFIG_WINDOW_CLASS, 5000) != nullptr;
    ASSERT_TRUE(sendWhenFree("ExitNow\0"s));
    const driver::ProcessResult result = finishInstance();
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_TRUE(shown) << "an early \"ShowConfig\" was lost";
}

TEST_F(InstanceLifecycle, SilentAndUnknownClientsDoNotStopTheInstancePipe) {
    writeConfig(KNOWN_INSTALLATION);
    startInstance();
    const std::string ignored[] = {
        ""s, "ShowConfig"s, "exitnow\0"s, "ExitNowPlease\0"s, "\xff\xfe garbage"s, "\0ExitNow\0"s};
    for (const std::string& bytes : ignored) {
        ASSERT_TRUE(waitForPipe());
        HANDLE client =
            CreateFileW(driver::instancePipeName().c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                        nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(client, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        if (!bytes.empty()) {
            WriteFile(client, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        }
        CloseHandle(client);
    }
    EXPECT_TRUE(waits::nothingWithin(
        500, [this] { return !stillRunning(instance_); },
        "Corvane ending after clients it ignores"));
    EXPECT_TRUE(stillRunning(instance_));
    ASSERT_TRUE(sendWhenFree("ExitNow\0"s)) << "the listener stopped serving its pipe";
    const driver::ProcessResult result = finishInstance();
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0u);
}

// A client that connects and writes nothing is let go after a second: a second start then
// hands over while that client still holds its end.
TEST_F(InstanceLifecycle, ASilentClientDoesNotStopASecondStart) {
    writeConfig(KNOWN_INSTALLATION);
    startInstance();
    HANDLE silent = CreateFileW(driver::instancePipeName().c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(silent, INVALID_HANDLE_VALUE);
    const bool freed = driver::waitForPipe(driver::instancePipeName(), 4000);
    const driver::ProcessResult second = driver::runProcess(exe_, L"", START_MS);
    const bool shown = driver::waitForWindow(CONFIG_WINDOW_CLASS, 5000) != nullptr;
    CloseHandle(silent);
    EXPECT_TRUE(freed) << "the silent client still holds the pipe";
    ASSERT_TRUE(second.finished);
    EXPECT_EQ(second.exitCode, 0u) << "the second start could not hand over";
    EXPECT_TRUE(shown);
    ASSERT_TRUE(sendWhenFree("ExitNow\0"s));
    const driver::ProcessResult result = finishInstance();
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0u);
}

TEST_F(InstanceLifecycle, APipeNameHeldByAnotherProcessIsNotServedAndClosingTheTrayWindowEnds) {
    writeConfig(KNOWN_INSTALLATION);
    // Another process made the name first and would take every client.
    HANDLE squatter = CreateNamedPipeW(driver::instancePipeName().c_str(), PIPE_ACCESS_DUPLEX,
                                       PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT,
                                       PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr);
    ASSERT_NE(squatter, INVALID_HANDLE_VALUE);
    instance_ = driver::startProcess(exe_, L"");
    ASSERT_NE(instance_, nullptr);
    HWND tray = driver::waitForWindow(TRAY_WINDOW_CLASS, START_MS);
    ASSERT_NE(tray, nullptr);
    // Its try at making its own pipe ends with that line.
    ASSERT_TRUE(waits::waitUntil(
        [this] { return loggedSinceStart().find(PIPE_HELD_LINE) != std::string::npos; }, START_MS,
        "the log line of the held pipe name", waits::sleepFor, 50));
    // The squatter takes the first client; had the instance made its own instance of the
    // name, the second client would reach it and end it.
    EXPECT_TRUE(driver::sendToPipe(driver::instancePipeName(), "ExitNow\0"s));
    EXPECT_FALSE(driver::sendToPipe(driver::instancePipeName(), "ExitNow\0"s));
    EXPECT_TRUE(waits::nothingWithin(
        1000, [this] { return !stillRunning(instance_); },
        "Corvane ending on an ExitNow the squatter took"));
    EXPECT_TRUE(stillRunning(instance_));
    CloseHandle(squatter);
    // Closing the hidden tray window ends the main loop through WM_QUIT.
    PostMessageW(tray, WM_CLOSE, 0, 0);
    const driver::ProcessResult result = finishInstance();
    ASSERT_TRUE(result.finished) << "WM_QUIT did not end the main loop";
    EXPECT_EQ(result.exitCode, 0u);
}

TEST_F(InstanceLifecycle, FirstRunWithoutSettingsAsksAndExitNowQuitsWithoutWritingThem) {
    DeleteFileW(configPath().c_str());
    startInstance();
    EXPECT_NE(driver::waitForWindow("cvnDefaultInstWindowClass", START_MS), nullptr);
    ASSERT_TRUE(sendWhenFree("ShowConfig\0"s));
    EXPECT_EQ(driver::waitForWindow(CONFIG_WINDOW_CLASS, 1500), nullptr);
    ASSERT_TRUE(sendWhenFree("ExitNow\0"s));
    const driver::ProcessResult result = finishInstance();
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_FALSE(driver::fileExists(configPath()));
}

TEST_F(InstanceLifecycle, APortableStartAtLogonEndsAtOnceWithoutAnyWindow) {
    const driver::ProcessResult result =
        driver::runProcess(exe_, L"/portable /startuprun", START_MS);
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_EQ(driver::waitForWindow(TRAY_WINDOW_CLASS, 0), nullptr);
    EXPECT_FALSE(driver::fileExists(folder_ + L"\\CONFIG.ini"));
}

}  // namespace
