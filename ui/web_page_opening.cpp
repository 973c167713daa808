// Whose rights a web page is opened with; see web_page_opening.h. Configuration thread.
#include "ui/web_page_opening.h"

WebPageOpening chooseWebPageOpening(bool serviceMode, bool elevated) {
    if (serviceMode) {
        return WebPageOpening::AsSessionUser;
    }
    return elevated ? WebPageOpening::AsShellUser : WebPageOpening::FromThisProcess;
}
