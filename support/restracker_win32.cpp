// The resource tracker over GDI. Main and mouse-input threads.
#include "support/restracker_win32.h"

#include <cstdio>
#include <cstring>

namespace {

// Maps a FontRequest onto a zeroed LOGFONTA, so width, escapement, orientation, italic and
// strike-out stay zero.
class Win32Gdi : public GdiSystem {
  public:
    void* createFont(const FontRequest& request) override {
        LOGFONTA font{};
        font.lfHeight = request.height;
        font.lfWeight = request.weight;
        font.lfUnderline = request.underline ? TRUE : FALSE;
        font.lfCharSet = DEFAULT_CHARSET;
        font.lfOutPrecision = request.outlinePrecision ? OUT_OUTLINE_PRECIS : OUT_DEFAULT_PRECIS;
        font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
        font.lfQuality = CLEARTYPE_QUALITY;
        font.lfPitchAndFamily = VARIABLE_PITCH;
        // Copies at most LF_FACESIZE - 1 characters; the zeroed field supplies the terminator. A
        // 31-character face copies all 31.
        std::memcpy(font.lfFaceName, request.face.c_str(),
                    request.face.size() < LF_FACESIZE ? request.face.size() : LF_FACESIZE - 1);
        return CreateFontIndirectA(&font);
    }
    void* createCompatibleDC(void* dc) override { return CreateCompatibleDC(static_cast<HDC>(dc)); }
    // Width and height 0 with LR_DEFAULTSIZE load the icon at the system's default icon size.
    void* loadIcon(void* instance, uint16_t number) override {
        return LoadImageA(static_cast<HINSTANCE>(instance), MAKEINTRESOURCEA(number), IMAGE_ICON, 0,
                          0, LR_DEFAULTSIZE);
    }
    void deleteObject(void* object) override { DeleteObject(static_cast<HGDIOBJ>(object)); }
    void destroyIcon(void* icon) override { DestroyIcon(static_cast<HICON>(icon)); }
    void deleteDC(void* dc) override { DeleteDC(static_cast<HDC>(dc)); }
};

// The one GdiSystem that every entry point below passes to the tracker.
Win32Gdi gdi;  // stateless

}  // namespace

HFONT CreateTrackedFont(int height, int weight, const char* face, const char* label) {
    return static_cast<HFONT>(
        createTrackedFontWith(gdi, plainFontRequest(height, weight, face), label));
}

HFONT CreateTrackedHyperlinkFont(int height, int weight, const char* face, const char* label) {
    return static_cast<HFONT>(
        createTrackedFontWith(gdi, hyperlinkFontRequest(height, weight, face), label));
}

HBITMAP CreateTrackedBitmap(const char* label) {
    return static_cast<HBITMAP>(createTrackedBitmapPlaceholder(label));
}

// Only the low 16 bits of the number reach the resource lookup: 0x10065 loads resource 0x65.
HICON LoadTrackedIcon(HINSTANCE instance, int number, const char* label) {
    return static_cast<HICON>(
        loadTrackedIconWith(gdi, instance, static_cast<uint32_t>(number), label));
}

HDC CreateTrackedCompatibleDC(HDC dc, const char* label) {
    return static_cast<HDC>(createTrackedCompatibleDCWith(gdi, dc, label));
}

// Fonts and bitmaps are both freed through DeleteObject; a null handle is skipped and stays
// recorded.
void SafeDelete(HFONT font) {
    safeDeleteObjectWith(gdi, font);
}

void SafeDelete(HBITMAP bitmap) {
    safeDeleteObjectWith(gdi, bitmap);
}

void SafeDestroy(HICON icon) {
    safeDestroyIconWith(gdi, icon);
}

void SafeDeleteDC(HDC dc) {
    safeDeleteDCWith(gdi, dc);
}

// The report goes out with one fwrite to stdout and is not flushed here.
void DumpLeaks() {
    const std::string report = leakReport();
    std::fwrite(report.data(), 1, report.size(), stdout);
}
