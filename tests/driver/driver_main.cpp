// cvn_driver: the end-to-end driver's verbs from the command line, for scripts and by hand.
//   cvn_driver run <exe> <timeout ms> [arguments...]   prints the exit code
//   cvn_driver pipe-serve <name> <timeout ms>          prints the client's bytes, NUL as \0
//   cvn_driver pipe-send <name> <text>                 writes text and one NUL byte
//   cvn_driver find-window <class> <timeout ms>        exit 0 when the window appears
//   cvn_driver move <x> <y> [touch]                     injects a pointer move
//   cvn_driver cursor                                   prints the pointer position
//   cvn_driver read-file <path>
//   cvn_driver monitors                                prints each monitor's rectangle
//   cvn_driver screenshot <class> <png path>            saves the window's picture
//   cvn_driver screen <png path>                        saves the whole desktop's picture
//   cvn_driver close <class> <timeout ms>               asks the window to close (WM_CLOSE) and
//                                                       waits until it is gone; exit 0 when gone
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/driver/driver.h"

namespace {

std::string escaped(const std::string& bytes) {
    std::string out;
    for (char c : bytes) {
        if (c == '\0') {
            out += "\\0";
        } else {
            out.push_back(c);
        }
    }
    return out;
}

DWORD toMs(const char* text) {
    return static_cast<DWORD>(std::strtoul(text, nullptr, 10));
}

int usage() {
    std::fputs(
        "usage: cvn_driver "
        "run|pipe-serve|pipe-send|find-window|move|cursor|read-file|screenshot|screen|close "
        "...\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return usage();
    }
    const std::string verb = argv[1];
    if (verb == "run" && argc >= 4) {
        std::wstring arguments;
        for (int i = 4; i < argc; ++i) {
            arguments += (i > 4 ? L" " : L"") + driver::widen(argv[i]);
        }
        const auto result = driver::runProcess(driver::widen(argv[2]), arguments, toMs(argv[3]));
        if (!result.started || !result.finished) {
            std::puts(result.started ? "timeout" : "not started");
            return 3;
        }
        std::printf("%lu\n", static_cast<unsigned long>(result.exitCode));
        return 0;
    }
    if (verb == "pipe-serve" && argc == 4) {
        driver::PipeServer server(driver::widen(argv[2]));
        if (!server.waitForClient(toMs(argv[3]))) {
            return 3;
        }
        std::puts(escaped(server.readUntilClosed(toMs(argv[3]))).c_str());
        return 0;
    }
    if (verb == "pipe-send" && argc == 4) {
        return driver::sendToPipe(driver::widen(argv[2]), std::string(argv[3]) + '\0') ? 0 : 3;
    }
    if (verb == "find-window" && argc == 4) {
        return driver::waitForWindow(argv[2], toMs(argv[3])) != nullptr ? 0 : 3;
    }
    if (verb == "move" && argc >= 4) {
        const bool touch = argc == 5 && std::string(argv[4]) == "touch";
        driver::injectMouseMove(std::atoi(argv[2]), std::atoi(argv[3]),
                                touch ? driver::TOUCH_EXTRA_INFO : 0);
        return 0;
    }
    if (verb == "cursor") {
        const POINT p = driver::cursorPosition();
        std::printf("%ld %ld\n", p.x, p.y);
        return 0;
    }
    if (verb == "monitors") {
        for (const RECT& r : driver::systemMonitorRects()) {
            std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
        }
        return 0;
    }
    if (verb == "screenshot" && argc == 4) {
        HWND window = FindWindowA(argv[2], nullptr);
        return driver::saveWindowPng(window, driver::widen(argv[3])) ? 0 : 3;
    }
    if (verb == "screen" && argc == 3) {
        const RECT desktop{
            GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
            GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
            GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
        return driver::saveScreenRectPng(desktop, driver::widen(argv[2])) ? 0 : 3;
    }
    if (verb == "close" && argc == 4) {
        HWND window = FindWindowA(argv[2], nullptr);
        if (window == nullptr) {
            return 1;
        }
        PostMessageA(window, WM_CLOSE, 0, 0);
        return driver::waitForNoWindow(argv[2], toMs(argv[3])) ? 0 : 4;
    }
    if (verb == "read-file" && argc == 3) {
        std::fputs(driver::readFile(driver::widen(argv[2])).c_str(), stdout);
        return 0;
    }
    return usage();
}
