// Whose rights a web page is opened with. A browser must never get more rights than the user at
// the desktop: not the service's (service mode), and not an elevated administrator's (plain
// mode, started elevated). Configuration thread.
#pragma once

enum class WebPageOpening {
    // The shell's default action from this process: it has the user's own rights.
    FromThisProcess,
    // A process of the session's logged-on user, from the user's token (the program has the
    // service's rights).
    AsSessionUser,
    // A process of the desktop shell (Explorer): with the rights the shell was given, which
    // are the desktop user's without elevation.
    AsShellUser,
};

WebPageOpening chooseWebPageOpening(bool serviceMode, bool elevated);
