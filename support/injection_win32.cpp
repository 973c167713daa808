// Pointer injection workers and the screen-brightness probe. Each worker runs on its own
// short-lived thread and touches no program state.
#include <thread>

#include "support/input_win32.h"

void moveMouseAsync(int x, int y, bool waitFirst) {
    if (waitFirst) {
        Sleep(1);
    }
    // Twice: a single call is sometimes undone by the system's own pointer update after a touch.
    SetCursorPos(x, y);
    SetCursorPos(x, y);
}

void LaunchMouseInputThread(int x, int y, int16_t mouseData, uint32_t flags, uint32_t extraInfo) {
    const int32_t factorX = absoluteInjectionFactor(GetSystemMetrics(SM_CXSCREEN));
    const int32_t factorY = absoluteInjectionFactor(GetSystemMetrics(SM_CYSCREEN));
    std::thread(MouseInputWorker, x * factorX, y * factorY, mouseData, flags, extraInfo).detach();
}

void MouseInputWorker(int dx, int dy, int16_t mouseData, uint32_t flags, uint32_t extraInfo) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = dx;
    input.mi.dy = dy;
    input.mi.mouseData = static_cast<DWORD>(static_cast<int32_t>(mouseData));
    input.mi.dwFlags = flags;
    input.mi.time = 0;
    input.mi.dwExtraInfo = extraInfo;
    SendInput(1, &input, sizeof(INPUT));
}

bool isMostlyWhite(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) {
        return false;
    }
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    int64_t sum = 0;
    if (bitmap != nullptr && bits != nullptr) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, screen, x, y, SRCCOPY);
        GdiFlush();
        const auto* pixel = static_cast<const uint8_t*>(bits);
        const int64_t count = static_cast<int64_t>(width) * height;
        for (int64_t i = 0; i < count; ++i, pixel += 4) {
            sum += pixel[0] + pixel[1] + pixel[2];
        }
        SelectObject(memory, previous);
    }
    if (bitmap != nullptr) {
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return isMostlyWhiteSum(width, height, sum);
}
