// Windows laid out for the DPI of their monitor: reading that DPI, placing children at their
// 96-DPI place scaled, the fonts and pictures at each DPI, and following a DPI change. Runs on
// the thread of the window laid out (configuration, main, or the one showing a popup); what is
// shared between those threads is kept under a lock.
#pragma once

#include <windows.h>

#include <atomic>

#include "support/handles.h"
#include "ui/dpi_scaling.h"

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

// The DPI a window is laid out for: the one it was last laid out for, else its monitor's.
uint32_t layoutDpiOf(HWND window);
// The DPI of the monitor at (or nearest to) the point.
uint32_t layoutDpiAt(PointI point);

// A program-wide font (made at 96 DPI) at this DPI; the font itself at 96 DPI.
FontHandle fontForDpi(FontHandle at96, uint32_t dpi);
// A program-wide picture at this DPI, loaded from its resource at the scaled size.
IconHandle pictureForDpi(const std::atomic<IconHandle>& at96, uint32_t dpi);
// The About background at this DPI, stretched from its resource.
BitmapHandle aboutBackgroundForDpi(uint32_t dpi);
// Frees every font and picture made for a DPI other than 96 (at shutdown).
void freeDpiResources();

// A child control's place and look at 96 DPI.
struct ChildLayout {
    BoxI at96;
    const std::atomic<FontHandle>* font = nullptr;  // null: the font is left alone
    const std::atomic<IconHandle>* icon = nullptr;  // an SS_ICON picture
    bool aboutBackground = false;                   // the SS_BITMAP picture of the About window
};
// Places the child for the DPI, gives it its font and picture at that DPI, and keeps the layout
// for a later DPI change of its parent.
void layOutChild(HWND child, const ChildLayout& layout, uint32_t dpi);
// Creates a child control laid out for the DPI (see layOutChild).
HWND createLaidOutChild(HWND parent, DWORD exStyle, const char* className, const char* text,
                        DWORD style, int id, const ChildLayout& layout, uint32_t dpi);
// A tooltip of the parent's over the tool window: its font and its greatest width (given at 96
// DPI) for the DPI, kept for a later DPI change, which also fits it to the tool's new size.
void layOutTooltip(HWND tooltip, HWND parent, HWND tool, int32_t maxWidthAt96, uint32_t dpi);

// Gives a new window its outer size (given at 96 DPI) for the DPI and keeps it on its monitor's
// work area; nothing changes at 96 DPI.
void fitWindowToDpi(HWND window, SizeI outerAt96, uint32_t dpi);
// WM_CREATE of a window created at its outer size at 96 DPI (lParam: its CREATESTRUCTA): fits
// it to its monitor's DPI.
void fitCreatedWindowToDpi(HWND window, LPARAM createParameters);
// Notes the DPI a window without children (a popup) is laid out for.
void rememberWindowDpi(HWND window, uint32_t dpi);
// WM_DPICHANGED: takes the system's suggested rectangle and lays the children and tooltips out
// for the new DPI.
void followDpiChange(HWND window, WPARAM wParam, LPARAM lParam);
// WM_DESTROY of a laid-out window: forgets it, its children and its tooltips.
void forgetLayouts(HWND window);
