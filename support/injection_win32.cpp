// Key and pointer injection, and the screen-brightness probe. Each worker runs on its own
// short-lived thread and touches no program state.
#include <cstdint>
#include <thread>
#include <vector>

#include "support/input_win32.h"
#include "support/screen_pixels_win32.h"

void moveMouseAsync(int x, int y, bool waitFirst) {
    if (waitFirst) {
        Sleep(1);
    }
    // Twice: a single call is sometimes undone by the system's own pointer update after a touch.
    SetCursorPos(x, y);
    SetCursorPos(x, y);
}

// The factor is an integer quotient of the primary screen's size, so the far edge falls short: on
// a 1920-pixel screen it is 65535 / 1920 = 34, and x = 1919 becomes 65246, not 65535. A screen
// size of 0 makes every coordinate 0. The caller does not wait for the detached thread.
void LaunchMouseInputThread(int x, int y, int16_t mouseData, uint32_t flags, uint32_t extraInfo) {
    const int32_t factorX = absoluteInjectionFactor(GetSystemMetrics(SM_CXSCREEN));
    const int32_t factorY = absoluteInjectionFactor(GetSystemMetrics(SM_CYSCREEN));
    std::thread(MouseInputWorker, x * factorX, y * factorY, mouseData, flags, extraInfo).detach();
}

void sendKeyInputs(const std::vector<KeyInput>& keys) {
    std::vector<INPUT> inputs;
    inputs.reserve(keys.size());
    for (const KeyInput& key : keys) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key.virtualKey;
        input.ki.wScan = key.scanCode;
        input.ki.dwFlags =
            (key.keyUp ? KEYEVENTF_KEYUP : 0) | (key.extended ? KEYEVENTF_EXTENDEDKEY : 0);
        input.ki.time = 0;
        // The caller's marker travels with each key, so the program's own hooks can tell these
        // keys from typed ones.
        input.ki.dwExtraInfo = static_cast<ULONG_PTR>(key.extraInfo);
        inputs.push_back(input);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void MouseInputWorker(int dx, int dy, int16_t mouseData, uint32_t flags, uint32_t extraInfo) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = dx;
    input.mi.dy = dy;
    // Widened through int32_t to keep the sign: a wheel delta of -120 is sent as 0xFFFFFF88, which
    // the system reads as -120 again.
    input.mi.mouseData = static_cast<DWORD>(static_cast<int32_t>(mouseData));
    input.mi.dwFlags = flags;
    input.mi.time = 0;
    input.mi.dwExtraInfo = extraInfo;
    SendInput(1, &input, sizeof(INPUT));
}

// Each pixel is four bytes, with blue, green and red first and the fourth left out of the sum; an
// area whose pixels cannot be read counts as not white.
bool isMostlyWhite(int x, int y, int width, int height) {
    const std::vector<uint8_t> pixels = readScreenPixels(x, y, width, height);
    if (pixels.empty()) {
        return false;
    }
    int64_t sum = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        sum += pixels[i] + pixels[i + 1] + pixels[i + 2];
    }
    return isMostlyWhiteSum(width, height, sum);
}
