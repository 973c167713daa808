// The keyboard-hook library mapped into a typing application in another process: its hook asks
// the installing process's window about each keystroke it takes from the queue (releases too,
// not when the application only looks at its queue) and swallows what is answered nonzero.
#include <gtest/gtest.h>

#include <mutex>
#include <ostream>
#include <vector>

#include "hooklib/key_hook.h"
#include "tests/driver/driver.h"
#include "tests/hooklib/key_target.h"
#include "tests/input/listener_fixtures_win32.h"

namespace {

constexpr char ANSWERING_CLASS[] = "CvnKeyHookAnswering";
constexpr WPARAM SWALLOWED_KEY = 'S';
constexpr LPARAM RELEASE_FLAG = static_cast<LPARAM>(0x80000000u);

struct Question {
    WPARAM key = 0;
    bool release = false;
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
    std::lock_guard<std::mutex> lock(questionsMutex);
    questions.push_back(Question{wParam, (lParam & RELEASE_FLAG) != 0});
    return wParam == SWALLOWED_KEY ? 1 : 0;
}

TEST(KeyHookInAnApplication, AsksOncePerKeystrokeAndSwallowsWhatIsAnsweredNonzero) {
    keytarget::KeyTarget target(L"key_hook_in_application");
    ASSERT_TRUE(target.start());
    HWND answering = nullptr;
    BOOL installed = FALSE;
    // The hook belongs to the installing thread, which also answers.
    wintest::LoopThread owner([&] {
        wintest::registerClass(ANSWERING_CLASS, AnsweringWindowProc);
        answering = CreateWindowExA(0, ANSWERING_CLASS, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    GetModuleHandleA(nullptr), nullptr);
        installed = InstallKeyHookDLL(answering);
    });
    ASSERT_TRUE(installed);

    for (WORD key : {'P', 'S', 'Q'}) {
        driver::injectKeyCombination({key});
    }
    EXPECT_TRUE(target.waitForLine("up 81", 5000));
    owner.run([] { UninstallKeyHookDLL(); });

    const std::vector<Question> expected{{'P', false}, {'P', true},  {'S', false},
                                         {'S', true},  {'Q', false}, {'Q', true}};
    EXPECT_EQ(questionsSoFar(), expected);
    EXPECT_TRUE(target.has("down 80"));
    EXPECT_TRUE(target.has("char 112"));  // p
    EXPECT_FALSE(target.has("down 83"));
    EXPECT_FALSE(target.has("up 83"));
    EXPECT_FALSE(target.has("char 115"));  // s
    EXPECT_EQ(CompareStringOrdinal(driver::widen(target.libraryPath()).c_str(), -1,
                                   (driver::folderOfThisProgram() + L"\\CorvaneHelper.dll").c_str(),
                                   -1, TRUE),
              CSTR_EQUAL)
        << target.libraryPath();
}

}  // namespace
