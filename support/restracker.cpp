// The tracker's bookkeeping and leak report; see restracker.h. Main and mouse-input threads.
#include "support/restracker.h"

#include <cstdio>

// Every null handle shares one key, so a failed creation or a placeholder overwrites any earlier
// null entry and the report shows only the latest of them.
std::map<const void*, ResInfo> g_resources;
// Guards every read and change of g_resources: Track, Untrack and leakReport each hold it for
// their whole body.
std::mutex g_resourcesMutex;

namespace {

// The kind's word in the report; a value outside the enum gets no word.
const char* kindWord(ResType type) {
    switch (type) {
        case ResType::Font:
            return "Font";
        case ResType::Bitmap:
            return "Bitmap";
        case ResType::Icon:
            return "Icon";
        case ResType::Brush:
            return "Brush";
        case ResType::DC:
            return "DC";
    }
    return "";
}

// Room for "0x", two hex digits per pointer byte and the terminator. A null handle prints as "0",
// not "0x0"; a handle at 0x1a2b prints as "0x1a2b".
std::string pointerText(const void* handle) {
    char text[2 + 2 * sizeof(void*) + 1];
    std::snprintf(text, sizeof(text), "0x%llx",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(handle)));
    return handle == nullptr ? std::string("0") : std::string(text);
}

}  // namespace

// A face longer than FONT_FACE_MAX_CHARS keeps only its first 31 characters.
FontRequest plainFontRequest(int32_t height, int32_t weight, const std::string& face) {
    FontRequest request;
    request.height = height;
    request.weight = weight;
    request.face = face.substr(0, FONT_FACE_MAX_CHARS);
    return request;
}

// The plain request with underline and outline precision on; face and sizes are treated the same.
FontRequest hyperlinkFontRequest(int32_t height, int32_t weight, const std::string& face) {
    FontRequest request = plainFontRequest(height, weight, face);
    request.underline = true;
    request.outlinePrecision = true;
    return request;
}

// A null label is recorded as an empty name.
void Track(const void* handle, ResType type, const char* label) {
    std::lock_guard<std::mutex> lock(g_resourcesMutex);
    g_resources[handle] = ResInfo{type, label != nullptr ? label : ""};
}

// Erasing a handle that is not recorded changes nothing.
void Untrack(const void* handle) {
    std::lock_guard<std::mutex> lock(g_resourcesMutex);
    g_resources.erase(handle);
}

// A failed creation is recorded too (as the null handle), so the report shows it.
void* createTrackedFontWith(GdiSystem& gdi, const FontRequest& request, const char* label) {
    void* font = gdi.createFont(request);
    Track(font, ResType::Font, label);
    return font;
}

void* createTrackedCompatibleDCWith(GdiSystem& gdi, void* dc, const char* label) {
    void* memoryDC = gdi.createCompatibleDC(dc);
    Track(memoryDC, ResType::DC, label);
    return memoryDC;
}

void* loadTrackedIconWith(GdiSystem& gdi, void* instance, uint32_t number, const char* label) {
    void* icon = gdi.loadIcon(instance, static_cast<uint16_t>(number & 0xFFFFu));
    Track(icon, ResType::Icon, label);
    return icon;
}

// The null entry it records is never removed, since every safe release returns before Untrack for
// a null handle.
void* createTrackedBitmapPlaceholder(const char* label) {
    Track(nullptr, ResType::Bitmap, label);
    return nullptr;
}

// The handle is forgotten only after it has been freed.
void safeDeleteObjectWith(GdiSystem& gdi, void* object) {
    if (object == nullptr) {
        return;
    }
    gdi.deleteObject(object);
    Untrack(object);
}

void safeDestroyIconWith(GdiSystem& gdi, void* icon) {
    if (icon == nullptr) {
        return;
    }
    gdi.destroyIcon(icon);
    Untrack(icon);
}

void safeDeleteDCWith(GdiSystem& gdi, void* dc) {
    if (dc == nullptr) {
        return;
    }
    gdi.deleteDC(dc);
    Untrack(dc);
}

// Lines come in handle address order, and the total always equals the number of LEAK lines because
// both are read under one lock.
std::string leakReport() {
    std::lock_guard<std::mutex> lock(g_resourcesMutex);
    std::string report = "\n==== GDI RESOURCE LEAK REPORT ====\n";
    for (const auto& entry : g_resources) {
        report += "LEAK: ";
        report += kindWord(entry.second.type);
        report += " | " + entry.second.name + " | handle=" + pointerText(entry.first) + "\n";
    }
    report += "Total leaks: " + std::to_string(g_resources.size()) + "\n";
    return report;
}
