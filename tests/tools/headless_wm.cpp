// The smallest window manager the headless test displays need: it maps and places windows as
// asked and keeps their WM_STATE, and nothing else (no frames, no focus, no stacking of its
// own). Wine waits up to 2 s for a window manager whenever it hides a window it has shown;
// with this one answering, a hidden window is hidden at once, as on a desktop.
//
//   headless_wm <display> <ready-file>
//
// Writes <ready-file> once it manages the display, and ends when the display goes away.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <set>

namespace {

Atom g_wmState;
Atom g_wmChangeState;
// Windows mapped through this manager (never menus and other override-redirect windows).
std::set<Window> g_managed;
// Windows this manager unmapped itself to iconify them: their UnmapNotify is not a withdrawal.
std::set<Window> g_iconifiedByUs;

int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

bool g_otherManager = false;
int NoteOtherManager(Display*, XErrorEvent*) {
    g_otherManager = true;
    return 0;
}

void SetWmState(Display* display, Window window, long state) {
    long data[2] = {state, None};
    XChangeProperty(display, window, g_wmState, g_wmState, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(data), 2);
}

bool WantsIconic(Display* display, Window window) {
    XWMHints* hints = XGetWMHints(display, window);
    if (!hints) return false;
    const bool iconic = (hints->flags & StateHint) && hints->initial_state == IconicState;
    XFree(hints);
    return iconic;
}

void OnMapRequest(Display* display, const XMapRequestEvent& event) {
    g_managed.insert(event.window);
    g_iconifiedByUs.erase(event.window);
    if (WantsIconic(display, event.window)) {
        SetWmState(display, event.window, IconicState);
        return;
    }
    SetWmState(display, event.window, NormalState);
    XMapWindow(display, event.window);
}

void OnConfigureRequest(Display* display, const XConfigureRequestEvent& event) {
    XWindowChanges changes = {};
    changes.x = event.x;
    changes.y = event.y;
    changes.width = event.width;
    changes.height = event.height;
    changes.border_width = event.border_width;
    changes.sibling = event.above;
    changes.stack_mode = event.detail;
    XConfigureWindow(display, event.window, static_cast<unsigned>(event.value_mask), &changes);
}

void OnUnmapNotify(Display* display, const XUnmapEvent& event) {
    if (!g_managed.count(event.window)) return;
    if (!event.send_event && g_iconifiedByUs.erase(event.window)) return;
    g_managed.erase(event.window);
    SetWmState(display, event.window, WithdrawnState);
}

void OnClientMessage(Display* display, const XClientMessageEvent& event) {
    if (event.message_type != g_wmChangeState || event.format != 32 ||
        event.data.l[0] != IconicState || !g_managed.count(event.window))
        return;
    SetWmState(display, event.window, IconicState);
    g_iconifiedByUs.insert(event.window);
    XUnmapWindow(display, event.window);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: headless_wm <display> <ready-file>\n");
        return 2;
    }
    Display* display = XOpenDisplay(argv[1]);
    if (!display) {
        std::fprintf(stderr, "headless_wm: cannot open display %s\n", argv[1]);
        return 1;
    }
    g_wmState = XInternAtom(display, "WM_STATE", False);
    g_wmChangeState = XInternAtom(display, "WM_CHANGE_STATE", False);
    const Window root = DefaultRootWindow(display);
    XSetErrorHandler(NoteOtherManager);
    XSelectInput(display, root, SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(display, False);
    if (g_otherManager) {
        std::fprintf(stderr, "headless_wm: display %s already has a window manager\n", argv[1]);
        return 1;
    }
    // Windows may be gone by the time their request is handled.
    XSetErrorHandler(IgnoreErrors);
    if (FILE* ready = std::fopen(argv[2], "w")) std::fclose(ready);

    for (;;) {
        XEvent event;
        XNextEvent(display, &event);  // ends the program (I/O error) when the server goes away
        switch (event.type) {
            case MapRequest:
                OnMapRequest(display, event.xmaprequest);
                break;
            case ConfigureRequest:
                OnConfigureRequest(display, event.xconfigurerequest);
                break;
            case UnmapNotify:
                OnUnmapNotify(display, event.xunmap);
                break;
            case DestroyNotify:
                g_managed.erase(event.xdestroywindow.window);
                g_iconifiedByUs.erase(event.xdestroywindow.window);
                break;
            case ClientMessage:
                OnClientMessage(display, event.xclient);
                break;
            default:
                break;
        }
    }
}
