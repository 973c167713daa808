// Opening a page of the product's web site in the user's browser. Configuration thread.
#pragma once

#include <string>

// Opens the address with the shell's default verb, shown (or shown normally). A browser must
// never get more rights than the desktop user: in service mode the page is opened by the shell
// started with the token of this session's user, and when the program runs elevated by the
// shell started as a child of the desktop shell, with its rights; or not at all when there is
// no such user or shell.
void openWebPage(const std::string& address, bool serviceMode, bool showNormally = false);
