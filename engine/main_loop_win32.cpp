// Corvane::Messages: the main thread's message loop. Main thread.
#include "engine/corvane.h"
#include "input/key_hook_binding.h"

void Corvane::Messages() {
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    uninstallDllKeyHook();
    ExitProcess(0);
}
