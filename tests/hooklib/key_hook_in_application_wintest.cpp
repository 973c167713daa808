// The keyboard-hook library mapped into a typing application in another process: its hook asks
// the installing process's window about each keystroke it takes from the queue (releases too,
// not when the application only looks at its queue) and swallows what is answered nonzero.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "hooklib/key_hook.h"
#include "hooklib/key_target_record.h"
#include "tests/driver/driver.h"
#include "tests/hooklib/key_target.h"
#include "tests/hooklib/session_key_target.h"
#include "tests/input/raw_input/listener_fixtures_win32.h"

namespace {

constexpr char ANSWERING_CLASS[] = "CvnKeyHookAnswering";
constexpr WPARAM SWALLOWED_KEY = 'S';

struct Question {
    WPARAM key = 0;
    bool release = false;
    DWORD thread = 0;  // who asked; not compared
    bool operator==(const Question& other) const {
        return key == other.key && release == other.release;
    }
    friend void PrintTo(const Question& question, std::ostream* out) {
        *out << static_cast<char>(question.key) << (question.release ? " up" : " down");
    }
};

std::mutex questionsMutex;
std::vector<Question> questions;

std::vector<Question> questionsSoFar() {
    std::lock_guard<std::mutex> lock(questionsMutex);
    return questions;
}

LRESULT CALLBACK AnsweringWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_KEY_HOOK_QUERY) {
        return DefWindowProcA(window, message, wParam, lParam);
    }
    const KeyHookQuestion question = readKeyHookQuestion(wParam, static_cast<uint64_t>(lParam));
    std::lock_guard<std::mutex> lock(questionsMutex);
    questions.push_back(Question{
        question.virtualKey, (question.keystrokeFlags & KEY_RELEASE_FLAG) != 0, question.thread});
    return question.virtualKey == SWALLOWED_KEY ? 1 : 0;
}

// The threads that asked and their programs, for a failure message.
std::string askers() {
    std::string text;
    for (const Question& question : questionsSoFar()) {
        HANDLE thread = OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, question.thread);
        const DWORD process = thread != nullptr ? GetProcessIdOfThread(thread) : 0;
        if (thread != nullptr) {
            CloseHandle(thread);
        }
        text += "thread " + std::to_string(question.thread) + " of " +
                driver::narrow(driver::processImagePath(process)) + "; ";
    }
    return text;
}

// Creates the answering window on the thread and installs the hook there: the hook belongs to
// the installing thread, which also answers. Questions asked before are forgotten.
BOOL installAnswering(wintest::LoopThread& owner, BOOL (*install)(HWND)) {
    {
        std::lock_guard<std::mutex> lock(questionsMutex);
        questions.clear();
    }
    BOOL installed = FALSE;
    owner.run([&] {
        wintest::registerClass(ANSWERING_CLASS, AnsweringWindowProc);
        HWND answering = CreateWindowExA(0, ANSWERING_CLASS, "", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                         nullptr, GetModuleHandleA(nullptr), nullptr);
        installed = install(answering);
    });
    return installed;
}

TEST(KeyHookInAnApplication, AsksOncePerKeystrokeAndSwallowsWhatIsAnsweredNonzero) {
    keytarget::KeyTarget target(L"key_hook_in_application");
    ASSERT_TRUE(target.start());
    wintest::LoopThread owner([] {});
    ASSERT_TRUE(installAnswering(owner, InstallKeyHookDLL));

    for (WORD key : {'P', 'S', 'Q'}) {
        driver::injectKeyCombination({key});
    }
    EXPECT_TRUE(target.waitForLine("up 81", 5000));
    owner.run([] { UninstallKeyHookDLL(); });

    const std::vector<Question> expected{{'P', false}, {'P', true},  {'S', false},
                                         {'S', true},  {'Q', false}, {'Q', true}};
    EXPECT_EQ(questionsSoFar(), expected);
    // Each question names the application's thread that took the key.
    const DWORD typingThread = GetWindowThreadProcessId(target.window(), nullptr);
    for (const Question& question : questionsSoFar()) {
        EXPECT_EQ(question.thread, typingThread);
    }
    EXPECT_TRUE(target.has("down 80"));
    EXPECT_TRUE(target.has("char 112"));  // p
    EXPECT_FALSE(target.has("down 83"));
    EXPECT_FALSE(target.has("up 83"));
    EXPECT_FALSE(target.has("char 115"));  // s
    EXPECT_TRUE(driver::samePath(driver::widen(target.libraryPath()),
                                 driver::folderOfThisProgram() + L"\\CorvaneHelper.dll"))
        << target.libraryPath();
}

// The hook finds whom to ask in the session's record, each time anew: a record naming another
// session is not asked, and the same record put right is asked again.
TEST(KeyHookInAnApplication, AsksOnlyTheWindowOfTheSessionsRecord) {
    keytarget::KeyTarget target(L"key_hook_session_record");
    ASSERT_TRUE(target.start());
    wintest::LoopThread owner([] {});
    ASSERT_TRUE(installAnswering(owner, InstallKeyHookDLL));
    // Only the installing program's own handle writes the record; through it the test plays
    // another session's program.
    KeyTargetRecord* record = keytarget::writableRecordOfThisProcess();
    ASSERT_NE(record, nullptr);
    const uint32_t session = record->sessionId;

    record->sessionId = session + 1;
    driver::injectKeyCombination({'S'});
    EXPECT_TRUE(target.waitForLine("up 83", 5000));
    EXPECT_TRUE(target.has("down 83"));  // the key passes unasked
    EXPECT_TRUE(questionsSoFar().empty());

    record->sessionId = session;
    driver::injectKeyCombination({'S'});
    driver::injectKeyCombination({'Q'});
    EXPECT_TRUE(target.waitForLine("up 81", 5000));
    owner.run([] { UninstallKeyHookDLL(); });
    const std::vector<Question> expected{{'S', false}, {'S', true}, {'Q', false}, {'Q', true}};
    EXPECT_EQ(questionsSoFar(), expected);
    const std::vector<std::string> lines = target.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "down 83"), 1);  // swallowed this time
    UnmapViewOfFile(record);
}

// A copy of the library in another folder: the program beside it would be there, so this
// process, which installs the copy's hook from the test programs' folder, is never asked.
TEST(KeyHookInAnApplication, AnInstallerOutsideTheLibrarysFolderIsNeverAsked) {
    const std::wstring folder = driver::scratchFolder(L"library_elsewhere");
    ASSERT_TRUE(driver::copyInto(driver::folderOfThisProgram() + L"\\CorvaneHelper.dll", folder));
    HMODULE copy = LoadLibraryW((folder + L"\\CorvaneHelper.dll").c_str());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, GetModuleHandleW(L"CorvaneHelper.dll"));
    const auto install = reinterpret_cast<decltype(&InstallKeyHookDLL)>(
        reinterpret_cast<void*>(GetProcAddress(copy, "InstallKeyHookDLL")));
    const auto uninstall = reinterpret_cast<decltype(&UninstallKeyHookDLL)>(
        reinterpret_cast<void*>(GetProcAddress(copy, "UninstallKeyHookDLL")));
    ASSERT_NE(install, nullptr);
    ASSERT_NE(uninstall, nullptr);
    keytarget::KeyTarget target(L"key_hook_elsewhere");
    ASSERT_TRUE(target.start());
    wintest::LoopThread owner([] {});
    ASSERT_TRUE(installAnswering(owner, install));

    const std::string front = driver::describeForegroundWindow();
    driver::injectKeyCombination({'S'});
    EXPECT_TRUE(target.waitForLine("up 83", 5000)) << "in front: " << front;
    owner.run([uninstall] { uninstall(); });

    EXPECT_TRUE(target.has("down 83"));  // the key the window would have swallowed passes
    EXPECT_TRUE(questionsSoFar().empty()) << askers();
    EXPECT_TRUE(
        driver::samePath(driver::widen(target.libraryPath()), folder + L"\\CorvaneHelper.dll"))
        << target.libraryPath();
    owner.stop();
    FreeLibrary(copy);
    driver::removeTree(folder);
}

}  // namespace
