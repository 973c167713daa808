// The GDI resource tracker: every live font, device context, icon or bitmap created through it
// is recorded with its kind and a label until it is freed through it again. What is still
// recorded is, by definition, not yet freed. The creating and freeing calls go through
// GdiSystem, so the bookkeeping runs on any host. Main and mouse-input threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

enum class ResType : int32_t { Font = 0, Bitmap = 1, Icon = 2, Brush = 3, DC = 4 };

struct ResInfo {
    ResType type = ResType::Font;
    std::string name;
};

// Handle -> record, ordered by handle address. Destroying it frees no handle.
extern std::map<const void*, ResInfo> g_resources;
extern std::mutex g_resourcesMutex;

// The font face field holds 31 characters and its terminator; longer names are cut there.
constexpr size_t FONT_FACE_MAX_CHARS = 31;

struct FontRequest {
    int32_t height = 0;
    int32_t weight = 0;
    bool underline = false;
    bool outlinePrecision = false;  // false: the default output precision
    std::string face;
};

FontRequest plainFontRequest(int32_t height, int32_t weight, const std::string& face);
FontRequest hyperlinkFontRequest(int32_t height, int32_t weight, const std::string& face);

// The system calls behind the tracked creations and releases.
class GdiSystem {
  public:
    virtual ~GdiSystem() = default;
    virtual void* createFont(const FontRequest& request) = 0;
    virtual void* createCompatibleDC(void* dc) = 0;
    virtual void* loadIcon(void* instance, uint16_t resourceNumber) = 0;
    virtual void deleteObject(void* object) = 0;
    virtual void destroyIcon(void* icon) = 0;
    virtual void deleteDC(void* dc) = 0;
};

// Records handle -> {kind, label}; an entry already there for the handle is overwritten.
void Track(const void* handle, ResType type, const char* label);
void Untrack(const void* handle);

void* createTrackedFontWith(GdiSystem& gdi, const FontRequest& request, const char* label);
void* createTrackedCompatibleDCWith(GdiSystem& gdi, void* dc, const char* label);
void* loadTrackedIconWith(GdiSystem& gdi, void* instance, uint32_t number, const char* label);
void* createTrackedBitmapPlaceholder(const char* label);

// Each does nothing for a null handle; otherwise frees it and forgets it.
void safeDeleteObjectWith(GdiSystem& gdi, void* object);
void safeDestroyIconWith(GdiSystem& gdi, void* icon);
void safeDeleteDCWith(GdiSystem& gdi, void* dc);

// The leak report: a header, one "LEAK: " line per recorded handle, and the total.
std::string leakReport();
