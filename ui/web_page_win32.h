// Opening a page of the product's web site in the user's browser. Configuration thread.
#pragma once

#include <string>

// Opens the address with the shell's default verb, shown (or shown normally). In service mode
// the program has the service's rights, which a browser must never get: the page is then
// opened by the shell started with the token of this session's user, or not at all when there
// is no such user.
void openWebPage(const std::string& address, bool serviceMode, bool showNormally = false);
