// The About window's texts; see about_texts.h.
#include "ui/about_texts.h"

#include "support/product_site.h"

// Service mode is tested first, so it wins when portable mode is also set.
std::wstring aboutModeText(bool serviceMode, bool portableMode) {
    if (serviceMode) {
        return L"Enterprise Mode";
    }
    return portableMode ? L"Portable Mode" : L"Standard Mode";
}

// The loop starts at index 1, dropping the version's first character: "1234" gives the prefix
// followed by "234" and two line feeds. An empty or one-character version gives just the prefix
// and the line feeds.
std::wstring aboutVersionLine(const std::string& appVersion) {
    std::wstring line = L"Corvane 2.";
    // Each character is widened as it stands; the version is plain digits.
    for (size_t i = 1; i < appVersion.size(); ++i) {
        line += static_cast<wchar_t>(static_cast<unsigned char>(appVersion[i]));
    }
    return line + L"\n\n";
}

// Any id other than the three link ids returns empty, which the window procedure takes to mean
// "not a link".
std::string aboutLinkAddress(int linkId) {
    const std::string site = PRODUCT_WEB_SITE;
    switch (linkId) {
        case ABOUT_MANUAL_LINK_ID:
            return site + "/user-manual/";
        case ABOUT_FAQ_LINK_ID:
            return site + "/faqs/";
        case ABOUT_TERMS_LINK_ID:
            return site + "/terms-and-conditions/";
        default:
            return "";
    }
}
