// Helpers of the Wine tests of the program's own windows: the classes and pictures
// Initialisation provides, fonts like the program's, a pump for the test thread's windows, and
// the texts of a window's tooltips.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <map>
#include <string>
#include <vector>

#include "state/globals.h"
#include "tests/driver/driver.h"
#include "ui/window_classes_win32.h"

namespace wintest {

// The program's window classes, registered once per test process as Initialisation does.
inline void registerProgramWindowClasses() {
    static const bool registered = [] {
        registerClassesAndCreateTrayWindow(GetModuleHandleA(nullptr), nullptr);
        return true;
    }();
    (void)registered;
}

// The icons and the About picture from the program's own resources, and its fonts.
class ProgramPictures {
  public:
    ProgramPictures() {
        const std::wstring program = driver::folderOfThisProgram() + L"\\Corvane.exe";
        resources_ = LoadLibraryExW(program.c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        if (resources_ != nullptr) {
            questionMarkIcon = LoadImageA(resources_, MAKEINTRESOURCEA(104), IMAGE_ICON, 20, 19, 0);
            aboutBackgroundBitmap =
                LoadImageA(resources_, MAKEINTRESOURCEA(108), IMAGE_BITMAP, 0, 0, 0);
        }
        fonts_[0] = hFontSegoeM14 = font(-14, 400, false);
        fonts_[1] = hFontSegoeM15 = font(-15, 400, false);
        fonts_[2] = hFontSegoeM16 = font(-16, 400, false);
        fonts_[3] = hFontSegoeM18 = font(-18, 400, false);
        fonts_[4] = hFontSegoeP24 = font(24, 400, false);
        fonts_[5] = hFontSegoeP30 = font(30, 400, false);
        fonts_[6] = hFontSegoeBoldM28 = font(-28, 700, false);
        fonts_[7] = hFontHyperlinkP24 = font(24, 700, true);
    }
    ~ProgramPictures() {
        for (FontHandle f : fonts_) {
            DeleteObject(static_cast<HFONT>(f));
        }
        hFontSegoeM14 = hFontSegoeM15 = hFontSegoeM16 = hFontSegoeM18 = nullptr;
        hFontSegoeP24 = hFontSegoeP30 = hFontSegoeBoldM28 = hFontHyperlinkP24 = nullptr;
        if (IconHandle icon = questionMarkIcon.exchange(nullptr)) {
            DestroyIcon(static_cast<HICON>(icon));
        }
        if (BitmapHandle bitmap = aboutBackgroundBitmap.exchange(nullptr)) {
            DeleteObject(static_cast<HBITMAP>(bitmap));
        }
        if (resources_ != nullptr) {
            FreeLibrary(resources_);
        }
    }
    ProgramPictures(const ProgramPictures&) = delete;
    ProgramPictures& operator=(const ProgramPictures&) = delete;

  private:
    static FontHandle font(int height, int weight, bool underline) {
        return CreateFontA(height, 0, 0, 0, weight, FALSE, underline, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                           DEFAULT_PITCH | FF_DONTCARE, "Segoe UI");
    }
    HMODULE resources_ = nullptr;
    FontHandle fonts_[8] = {};
};

// Lets the test thread's windows paint before a picture is taken.
inline void settle(DWORD ms = 300) {
    driver::pumpUntil([] { return false; }, ms);
}

// The text of every tool of the tooltip windows the window owns, by the tool's window.
inline std::map<HWND, std::string> tooltipTexts(HWND owner) {
    std::map<HWND, std::string> texts;
    for (HWND tip = FindWindowExA(nullptr, nullptr, TOOLTIPS_CLASSA, nullptr); tip;
         tip = FindWindowExA(nullptr, tip, TOOLTIPS_CLASSA, nullptr)) {
        if (GetWindow(tip, GW_OWNER) != owner) {
            continue;
        }
        const auto tools = static_cast<int>(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0));
        for (int i = 0; i < tools; ++i) {
            std::vector<wchar_t> text(8192, L'\0');
            TTTOOLINFOW info{};
            info.cbSize = sizeof(info);
            info.lpszText = text.data();
            if (SendMessageW(tip, TTM_ENUMTOOLSW, i, reinterpret_cast<LPARAM>(&info))) {
                texts[info.hwnd] = driver::narrow(text.data());
            }
        }
    }
    return texts;
}

}  // namespace wintest
