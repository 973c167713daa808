// The resource tracker's typed Win32 entry points. Main and mouse-input threads.
#pragma once

#include <windows.h>

#include "support/restracker.h"

HFONT CreateTrackedFont(int height, int weight, const char* face, const char* label);
HFONT CreateTrackedHyperlinkFont(int height, int weight, const char* face, const char* label);
HBITMAP CreateTrackedBitmap(const char* label);
HICON LoadTrackedIcon(HINSTANCE instance, int number, const char* label);
HDC CreateTrackedCompatibleDC(HDC dc, const char* label);
void SafeDelete(HFONT font);
void SafeDelete(HBITMAP bitmap);
void SafeDestroy(HICON icon);
void SafeDeleteDC(HDC dc);
// Writes the leak report to standard output.
void DumpLeaks();
