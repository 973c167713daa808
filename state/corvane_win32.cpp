// The one program object. Any thread.
#include "state/corvane.h"

Corvane* Corvane::Instance() {
    // Function-local static: constructed once, thread-safely, on first use.
    static Corvane myHook;
    return &myHook;
}
