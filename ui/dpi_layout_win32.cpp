// Windows laid out for their monitor's DPI; see dpi_layout_win32.h. The thread of each window;
// the caches and the kept layouts are shared under one lock, never held while a window is asked
// anything.
#include "ui/dpi_layout_win32.h"

#include <commctrl.h>

#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "state/corvane.h"
#include "state/globals.h"
#include "support/restracker_win32.h"
#include "ui/picture_resources.h"

namespace {

using DpiContextFn = HANDLE(WINAPI*)();
using AwarenessOfContextFn = int(WINAPI*)(HANDLE);
using ProcessAwarenessFn = HRESULT(WINAPI*)(HANDLE, int*);
using AdjustForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
using MetricsForDpiFn = BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT);

// Newer systems' entry points, looked up once; null where the system lacks them.
template <typename Fn>
Fn entryPoint(const char* module, const char* name) {
    // GetModuleHandleA only finds a module already loaded in the process. A module that is not
    // loaded, or a name it lacks, gives null.
    HMODULE handle = GetModuleHandleA(module);
    return handle == nullptr
               ? nullptr
               : reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(handle, name)));
}

// What layOutChild or layOutTooltip last applied to one child, kept by the child's handle.
// followDpiChange picks the records whose parent is the window and replays them.
struct Kept {
    HWND parent = nullptr;
    ChildLayout layout;
    // Chooses the tooltip replay, which uses tool and maxWidthAt96 instead of layout.
    bool tooltip = false;
    HWND tool = nullptr;
    int32_t maxWidthAt96 = 0;
};

// Guards every map below.
std::mutex dpiMutex;
// Scaled copies keyed by the 96-DPI font and the DPI, so each font is made once per DPI.
std::map<std::pair<FontHandle, uint32_t>, FontHandle> scaledFonts;
std::map<uint32_t, FontHandle> tooltipFonts;
// Keyed by the address of the picture's slot, not its handle; the same address finds the picture's
// resource.
std::map<std::pair<const void*, uint32_t>, IconHandle> scaledIcons;
std::map<uint32_t, BitmapHandle> scaledBackgrounds;
std::map<HWND, Kept> keptLayouts;
// DPI set by fitWindowToDpi and followDpiChange; layoutDpiOf prefers it to asking the monitor.
std::map<HWND, uint32_t> windowDpis;

// Tries the thread's awareness context first, then the process awareness from shcore, then only
// whether the process is DPI aware at all. Each entry point is looked up on the first call.
DpiAwareness processAwareness() {
    static const auto threadContext =
        entryPoint<DpiContextFn>("user32.dll", "GetThreadDpiAwarenessContext");
    static const auto awarenessOf =
        entryPoint<AwarenessOfContextFn>("user32.dll", "GetAwarenessFromDpiAwarenessContext");
    if (threadContext != nullptr && awarenessOf != nullptr) {
        return dpiAwarenessFromSystemValue(awarenessOf(threadContext()));
    }
    static const auto processAwarenessOf =
        entryPoint<ProcessAwarenessFn>("shcore.dll", "GetProcessDpiAwareness");
    int value = 0;
    if (processAwarenessOf != nullptr && processAwarenessOf(nullptr, &value) == S_OK) {
        return dpiAwarenessFromSystemValue(value);
    }
    return IsProcessDPIAware() ? DpiAwareness::System : DpiAwareness::Unaware;
}

// LOGPIXELSY of the screen; BASE_DPI when there is no screen DC or the value comes back as zero.
uint32_t systemDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen != nullptr) {
        ReleaseDC(nullptr, screen);
    }
    return dpi > 0 ? static_cast<uint32_t>(dpi) : BASE_DPI;
}

uint32_t dpiOfMonitor(HMONITOR monitor) {
    // monitorDpi stays empty unless the monitor is known and the system reports its DPI; layoutDpi
    // then chooses from the awareness and the other readings.
    DpiReadings readings{
        .awareness = processAwareness(), .monitorDpi = {}, .systemDpi = systemDpi()};
    const GetDpiForMonitorFn monitorDpi = Corvane::Instance()->getDpiForMonitorFn;
    UINT x = 0;
    UINT y = 0;
    // Only the horizontal value is used.
    if (monitor != nullptr && monitorDpi != nullptr && monitorDpi(monitor, 0, &x, &y) == S_OK) {
        readings.monitorDpi = x;
    }
    return layoutDpi(readings);
}

HINSTANCE programInstance() {
    HINSTANCE instance = Corvane::Instance()->instanceHandle;
    return instance != nullptr ? instance : GetModuleHandleA(nullptr);
}

// The caption and borders of a window of this style as the system draws them at the DPI.
SizeI frameAt(DWORD style, DWORD exStyle, uint32_t dpi) {
    static const auto adjustForDpi =
        entryPoint<AdjustForDpiFn>("user32.dll", "AdjustWindowRectExForDpi");
    // An empty rectangle grown by the frame gives the frame's own size: its width is the two side
    // borders, and its height is the caption plus the top and bottom borders.
    RECT frame{0, 0, 0, 0};
    if (adjustForDpi != nullptr) {
        adjustForDpi(&frame, style, FALSE, exStyle, dpi);
    } else {
        // Without the DPI form, the frame is the system's current one, whatever dpi asks for.
        AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    }
    return SizeI{frame.right - frame.left, frame.bottom - frame.top};
}

// The system's tooltip font (its status font) at the DPI. The call for a DPI knows only the
// wide form of the metrics.
FontHandle makeTooltipFont(uint32_t dpi) {
    static const auto metricsForDpi =
        entryPoint<MetricsForDpiFn>("user32.dll", "SystemParametersInfoForDpi");
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    // The DPI form returns metrics already scaled for dpi; a failure of either call gives null.
    if (metricsForDpi != nullptr) {
        if (!metricsForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi)) {
            return nullptr;
        }
    } else {
        if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
            return nullptr;
        }
        // The fallback metrics are at the system DPI, so the height is scaled by dpi over it: -12
        // at a system DPI of 96 becomes MulDiv(-12, 144, 96) = -18 at 144.
        metrics.lfStatusFont.lfHeight = MulDiv(metrics.lfStatusFont.lfHeight, static_cast<int>(dpi),
                                               static_cast<int>(systemDpi()));
    }
    HFONT font = CreateFontIndirectW(&metrics.lfStatusFont);
    if (font != nullptr) {
        Track(font, ResType::Font, "tooltip font at a DPI");
    }
    return font;
}

// Made on the first request for each DPI while the lock is held, and kept until freeDpiResources;
// a null result is stored like any other.
FontHandle tooltipFontForDpi(uint32_t dpi) {
    std::lock_guard<std::mutex> lock(dpiMutex);
    auto found = tooltipFonts.find(dpi);
    if (found == tooltipFonts.end()) {
        found = tooltipFonts.emplace(dpi, makeTooltipFont(dpi)).first;
    }
    return found->second;
}

// Replaces any earlier record for the child, so laying it out again never adds a second entry.
void keep(HWND child, const Kept& kept) {
    std::lock_guard<std::mutex> lock(dpiMutex);
    keptLayouts[child] = kept;
}

}  // namespace

// A DPI recorded for the window wins; otherwise the nearest monitor's DPI is used. The lock is
// released before the monitor is asked.
uint32_t layoutDpiOf(HWND window) {
    {
        std::lock_guard<std::mutex> lock(dpiMutex);
        if (auto found = windowDpis.find(window); found != windowDpis.end()) {
            return found->second;
        }
    }
    return dpiOfMonitor(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
}

// The same reading for the monitor nearest a screen point instead of a window.
uint32_t layoutDpiAt(PointI point) {
    return dpiOfMonitor(MonitorFromPoint(POINT{point.x, point.y}, MONITOR_DEFAULTTONEAREST));
}

FontHandle fontForDpi(FontHandle at96, uint32_t dpi) {
    // A null font, or BASE_DPI, returns the font unchanged.
    if (at96 == nullptr || dpi == BASE_DPI) {
        return at96;
    }
    std::lock_guard<std::mutex> lock(dpiMutex);
    const auto key = std::make_pair(at96, dpi);
    if (auto found = scaledFonts.find(key); found != scaledFonts.end()) {
        return found->second;
    }
    LOGFONTA font{};
    // A font whose description cannot be read is used unscaled.
    if (GetObjectA(static_cast<HFONT>(at96), sizeof(font), &font) != sizeof(font)) {
        return at96;
    }
    // Only the height is scaled; the weight and face are kept, and an underlined font is made
    // through the hyperlink form.
    const int height = scaleForDpi(font.lfHeight, dpi);
    FontHandle scaled =
        font.lfUnderline
            ? CreateTrackedHyperlinkFont(height, font.lfWeight, font.lfFaceName, "font at a DPI")
            : CreateTrackedFont(height, font.lfWeight, font.lfFaceName, "font at a DPI");
    // A failed creation is not cached, so the next call tries again.
    if (scaled == nullptr) {
        return at96;
    }
    scaledFonts.emplace(key, scaled);
    return scaled;
}

IconHandle pictureForDpi(const std::atomic<IconHandle>& at96, uint32_t dpi) {
    const PictureResource* picture = pictureResourceOf(&at96);
    // A slot with no picture resource, or BASE_DPI, gives the slot's current handle.
    if (dpi == BASE_DPI || picture == nullptr) {
        return at96.load();
    }
    std::lock_guard<std::mutex> lock(dpiMutex);
    const auto key = std::make_pair(static_cast<const void*>(&at96), dpi);
    if (auto found = scaledIcons.find(key); found != scaledIcons.end()) {
        return found->second;
    }
    // The icon is loaded again from its resource at the scaled width and height, not stretched
    // from the 96-DPI handle.
    HANDLE icon = LoadImageA(programInstance(), MAKEINTRESOURCEA(picture->id), IMAGE_ICON,
                             scaleForDpi(picture->width, dpi), scaleForDpi(picture->height, dpi),
                             LR_DEFAULTCOLOR);
    // On failure the unscaled handle is returned and nothing is cached.
    if (icon == nullptr) {
        return at96.load();
    }
    Track(icon, ResType::Icon, "picture at a DPI");
    scaledIcons.emplace(key, icon);
    return icon;
}

// Reads the 96-DPI bitmap's size, reloads the resource at that size scaled, and caches it per DPI.
// BASE_DPI, a missing bitmap or an unreadable size give the 96-DPI bitmap.
BitmapHandle aboutBackgroundForDpi(uint32_t dpi) {
    const BitmapHandle at96 = aboutBackgroundBitmap.load();
    BITMAP size{};
    if (dpi == BASE_DPI || at96 == nullptr ||
        GetObjectA(static_cast<HBITMAP>(at96), sizeof(size), &size) == 0) {
        return at96;
    }
    std::lock_guard<std::mutex> lock(dpiMutex);
    if (auto found = scaledBackgrounds.find(dpi); found != scaledBackgrounds.end()) {
        return found->second;
    }
    HANDLE stretched = LoadImageA(programInstance(), MAKEINTRESOURCEA(ABOUT_BACKGROUND_RESOURCE),
                                  IMAGE_BITMAP, scaleForDpi(size.bmWidth, dpi),
                                  scaleForDpi(size.bmHeight, dpi), LR_DEFAULTCOLOR);
    if (stretched == nullptr) {
        return at96;
    }
    Track(stretched, ResType::Bitmap, "About background at a DPI");
    scaledBackgrounds.emplace(dpi, stretched);
    return stretched;
}

// Deletes every cached scaled handle and empties the caches; keptLayouts and windowDpis stay.
void freeDpiResources() {
    std::lock_guard<std::mutex> lock(dpiMutex);
    for (const auto& entry : scaledFonts) {
        SafeDelete(static_cast<HFONT>(entry.second));
    }
    for (const auto& entry : tooltipFonts) {
        SafeDelete(static_cast<HFONT>(entry.second));
    }
    for (const auto& entry : scaledIcons) {
        SafeDestroy(static_cast<HICON>(entry.second));
    }
    for (const auto& entry : scaledBackgrounds) {
        SafeDelete(static_cast<HBITMAP>(entry.second));
    }
    scaledFonts.clear();
    tooltipFonts.clear();
    scaledIcons.clear();
    scaledBackgrounds.clear();
}

void layOutChild(HWND child, const ChildLayout& layout, uint32_t dpi) {
    // A null child, as from a failed CreateWindowExA, is ignored.
    if (child == nullptr) {
        return;
    }
    const BoxI box = scaleBoxForDpi(layout.at96, dpi);
    SetWindowPos(child, nullptr, box.x, box.y, box.width, box.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (layout.font != nullptr) {
        // The slot is read now, so the font current at layout time is the one that gets scaled.
        SendMessageA(child, WM_SETFONT,
                     reinterpret_cast<WPARAM>(fontForDpi(layout.font->load(), dpi)), TRUE);
    }
    // A picture control takes the size of its picture, as it always has.
    if (layout.icon != nullptr) {
        SendMessageA(child, STM_SETIMAGE, IMAGE_ICON,
                     reinterpret_cast<LPARAM>(pictureForDpi(*layout.icon, dpi)));
    }
    // aboutBackground sets a bitmap as the picture instead of an icon.
    if (layout.aboutBackground) {
        SendMessageA(child, STM_SETIMAGE, IMAGE_BITMAP,
                     reinterpret_cast<LPARAM>(aboutBackgroundForDpi(dpi)));
    }
    // Recorded under the child's parent as it is now, so followDpiChange on that parent replays
    // this layout.
    keep(child, Kept{.parent = GetParent(child), .layout = layout});
}

// Created at the scaled box with the parent's instance handle; layOutChild then adds the font and
// picture and records the layout.
HWND createLaidOutChild(HWND parent, DWORD exStyle, const char* className, const char* text,
                        DWORD style, int id, const ChildLayout& layout, uint32_t dpi) {
    const BoxI box = scaleBoxForDpi(layout.at96, dpi);
    HWND child = CreateWindowExA(
        exStyle, className, text, style, box.x, box.y, box.width, box.height, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE)), nullptr);
    layOutChild(child, layout, dpi);
    return child;
}

// The width limit comes in at 96 DPI and is scaled here. The 96-DPI value is what gets kept, so
// each later DPI scales from it and not from an already scaled width.
void layOutTooltip(HWND tooltip, HWND parent, HWND tool, int32_t maxWidthAt96, uint32_t dpi) {
    if (tooltip == nullptr) {
        return;
    }
    SendMessageA(tooltip, TTM_SETMAXTIPWIDTH, 0, scaleForDpi(maxWidthAt96, dpi));
    // At the system's DPI the tooltip's own font is the right one.
    if (dpi != systemDpi()) {
        if (FontHandle font = tooltipFontForDpi(dpi)) {
            SendMessageA(tooltip, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        }
    }
    // Recorded under the given parent, not under an owner read from the tooltip window.
    keep(tooltip, Kept{.parent = parent,
                       .layout = {},
                       .tooltip = true,
                       .tool = tool,
                       .maxWidthAt96 = maxWidthAt96});
}

void rememberWindowDpi(HWND window, uint32_t dpi) {
    std::lock_guard<std::mutex> lock(dpiMutex);
    windowDpis[window] = dpi;
}

// The DPI is recorded even at BASE_DPI, so layoutDpiOf answers from it later; at BASE_DPI the
// window already has its 96-DPI size.
void fitWindowToDpi(HWND window, SizeI outerAt96, uint32_t dpi) {
    rememberWindowDpi(window, dpi);
    if (dpi == BASE_DPI) {
        return;
    }
    const DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE));
    // The outer size comes from windowSizeForDpi with the frame at 96 DPI and at dpi, because the
    // caption and borders follow the system's metrics for each DPI.
    const SizeI size = windowSizeForDpi(outerAt96, frameAt(style, exStyle, BASE_DPI),
                                        frameAt(style, exStyle, dpi), dpi);
    RECT now{};
    GetWindowRect(window, &now);
    // The top-left stays where the window is, unless keepInside moves the grown window back inside
    // the monitor's work area.
    RectI wanted{now.left, now.top, now.left + size.width, now.top + size.height};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& work = monitor.rcWork;
        wanted = keepInside(wanted, RectI{work.left, work.top, work.right, work.bottom});
    }
    SetWindowPos(window, nullptr, wanted.left, wanted.top, size.width, size.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void fitCreatedWindowToDpi(HWND window, LPARAM createParameters) {
    // createParameters is WM_CREATE's lParam; its cx and cy are taken as the outer size at 96 DPI.
    const auto* created = reinterpret_cast<const CREATESTRUCTA*>(createParameters);
    fitWindowToDpi(window, {created->cx, created->cy}, layoutDpiOf(window));
}

void followDpiChange(HWND window, WPARAM wParam, LPARAM lParam) {
    // LOWORD(wParam) is the new horizontal DPI, read as per-monitor aware.
    const uint32_t dpi = layoutDpi(DpiReadings{.awareness = DpiAwareness::PerMonitor,
                                               .monitorDpi = LOWORD(wParam),
                                               .systemDpi = BASE_DPI});
    rememberWindowDpi(window, dpi);
    // The system's suggested rectangle is applied when lParam carries one.
    if (const RECT* suggested = reinterpret_cast<const RECT*>(lParam)) {
        SetWindowPos(window, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The records are copied under the lock and replayed after it is released: layOutChild and
    // layOutTooltip call keep, which takes the same lock, and the windows are sent messages during
    // the replay.
    std::vector<std::pair<HWND, Kept>> mine;
    {
        std::lock_guard<std::mutex> lock(dpiMutex);
        for (const auto& entry : keptLayouts) {
            if (entry.second.parent == window) {
                mine.push_back(entry);
            }
        }
    }
    // The controls first: a tooltip covers its tool's new client area.
    for (const auto& [child, kept] : mine) {
        if (!kept.tooltip) {
            layOutChild(child, kept.layout, dpi);
        }
    }
    for (const auto& [tip, kept] : mine) {
        if (!kept.tooltip) {
            continue;
        }
        layOutTooltip(tip, window, kept.tool, kept.maxWidthAt96, dpi);
        if (dpi == systemDpi()) {
            // Back at the system's DPI: the system's font again.
            SendMessageA(tip, WM_SETFONT, reinterpret_cast<WPARAM>(tooltipFontForDpi(dpi)), TRUE);
        }
        // The tool is found by the same hwnd and uId 0 that initTooltip gave it, and gets its new
        // client rectangle.
        TOOLINFOA info{};
        info.cbSize = sizeof(info);
        info.hwnd = kept.tool;
        info.uId = 0;
        GetClientRect(kept.tool, &info.rect);
        SendMessageA(tip, TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&info));
    }
    // Repaints the whole window, background included, at the new size.
    InvalidateRect(window, nullptr, TRUE);
}

// Drops the window's DPI and every record whose parent it is; erase returns the next position, so
// the loop goes on.
void forgetLayouts(HWND window) {
    std::lock_guard<std::mutex> lock(dpiMutex);
    windowDpis.erase(window);
    for (auto it = keptLayouts.begin(); it != keptLayouts.end();) {
        it = it->second.parent == window ? keptLayouts.erase(it) : std::next(it);
    }
}
