// The About window's texts and link addresses. Configuration thread.
#pragma once

#include <string>

// Command ids of the About window's three links.
constexpr int ABOUT_MANUAL_LINK_ID = 4;
constexpr int ABOUT_FAQ_LINK_ID = 5;
constexpr int ABOUT_TERMS_LINK_ID = 7;

// "Enterprise Mode" in service mode (even when also portable), else "Portable Mode" or
// "Standard Mode".
std::wstring aboutModeText(bool serviceMode, bool portableMode);
// "Corvane 2." followed by the version without its first digit, and two line feeds.
std::wstring aboutVersionLine(const std::string& appVersion);
// The full address of the page a link opens; empty for any other id.
std::string aboutLinkAddress(int linkId);
