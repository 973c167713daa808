// Driver verb: the picture of a window as the user sees it, saved as a PNG test artifact. The
// window first paints what it has pending, and the pixels are read from the screen once they hold
// still, so whatever covers the window is in the picture too. Runs on the calling test's thread.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "support/screen_pixels_win32.h"
#include "tests/common/wait_until.h"
#include "tests/driver/driver.h"

namespace driver {

namespace {

// How long a window's thread gets to paint when asked, and the screen to show it.
constexpr int PAINT_LIMIT_MS = 5000;
constexpr int SETTLE_LIMIT_MS = 2000;
constexpr int SETTLE_STEP_MS = 30;

uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

void putBigEndian(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

void putChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    putBigEndian(out, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    putBigEndian(out, crc32(typed.data(), typed.size()));
}

// A zlib stream of stored (uncompressed) deflate blocks: larger files, no compressor needed.
std::vector<uint8_t> storedZlib(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> out = {0x78, 0x01};
    size_t offset = 0;
    do {
        const size_t length = std::min<size_t>(65535, raw.size() - offset);
        const bool last = offset + length == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<uint8_t>(length & 0xFF));
        out.push_back(static_cast<uint8_t>(length >> 8));
        out.push_back(static_cast<uint8_t>(~length & 0xFF));
        out.push_back(static_cast<uint8_t>((~length >> 8) & 0xFF));
        out.insert(out.end(), raw.begin() + offset, raw.begin() + offset + length);
        offset += length;
    } while (offset < raw.size());
    uint32_t a = 1;
    uint32_t b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    putBigEndian(out, (b << 16) | a);
    return out;
}

// Top-down BGRA rows to an RGB PNG.
std::vector<uint8_t> encodePng(const std::vector<uint8_t>& bgra, int width, int height) {
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(height) * (width * 3 + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < width; ++x) {
            const uint8_t* pixel = &bgra[(static_cast<size_t>(y) * width + x) * 4];
            raw.insert(raw.end(), {pixel[2], pixel[1], pixel[0]});
        }
    }
    std::vector<uint8_t> header;
    putBigEndian(header, static_cast<uint32_t>(width));
    putBigEndian(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", storedZlib(raw));
    putChunk(png, "IEND", {});
    return png;
}

// The screen's pixels once two reads a moment apart agree: what a window painted last may still
// be on its way to the display, which a thread's own windows reach while it waits for messages.
std::vector<uint8_t> settledScreenPixels(const RECT& rect) {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    std::vector<uint8_t> pixels = readScreenPixels(rect.left, rect.top, width, height);
    pumpMessages(SETTLE_STEP_MS);
    waits::pollUntil(
        [&] {
            std::vector<uint8_t> again = readScreenPixels(rect.left, rect.top, width, height);
            const bool same = again == pixels;
            pixels = std::move(again);
            return same;
        },
        SETTLE_LIMIT_MS, pumpMessages, SETTLE_STEP_MS);
    return pixels;
}

}  // namespace

void paintNow(HWND window) {
    // What the window has still to paint, painted now; nothing it painted already is wiped: a
    // window may draw some of its content only once (a notification draws its text once).
    constexpr UINT PENDING_NOW = RDW_UPDATENOW | RDW_ALLCHILDREN;
    if (window == nullptr || !IsWindow(window)) {
        return;  // a null window would mean the whole desktop
    }
    if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) {
        RedrawWindow(window, nullptr, nullptr, PENDING_NOW);
        return;
    }
    // Another thread first finishes what it is doing (making the window, say) and answers; a
    // thread that does not answer must not hold the test, so the calls run apart and are waited
    // for with a limit.
    auto painted = std::make_shared<std::atomic<bool>>(false);
    std::thread([window, painted] {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, PAINT_LIMIT_MS, &ignored);
        RedrawWindow(window, nullptr, nullptr, PENDING_NOW);
        *painted = true;
    }).detach();
    waits::pollUntil([&] { return painted->load(); }, PAINT_LIMIT_MS, pumpMessages, 5);
}

bool saveScreenRectPng(const RECT& rect, const std::wstring& path) {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const std::vector<uint8_t> pixels = settledScreenPixels(rect);
    if (pixels.empty()) {
        return false;
    }
    const std::vector<uint8_t> png = encodePng(pixels, width, height);
    return writeFile(path, std::string(png.begin(), png.end()));
}

bool saveWindowPng(HWND window, const std::wstring& path) {
    RECT rect{};
    if (window == nullptr || !GetWindowRect(window, &rect)) {
        return false;
    }
    paintNow(window);
    return saveScreenRectPng(rect, path);
}

std::wstring artifactPath(const std::wstring& fileName) {
    const std::wstring folder = folderOfThisProgram() + L"\\artifacts";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder + L"\\" + fileName;
}

}  // namespace driver
