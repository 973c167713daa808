// The system-record forms of the input predicates. Any thread.
#include "support/input_win32.h"

// The extra information is widened to 64 bits, so both builds feed the same width to the pen
// check.
MouseHookEvent toMouseHookEvent(const MSLLHOOKSTRUCT& record) {
    MouseHookEvent event;
    event.point = {record.pt.x, record.pt.y};
    event.mouseData = record.mouseData;
    event.flags = record.flags;
    event.time = record.time;
    event.extraInfo = static_cast<uint64_t>(record.dwExtraInfo);
    return event;
}

// A null record is never a pen event.
bool IsPenEvent(const MSLLHOOKSTRUCT* event) {
    return event != nullptr && isPenExtraInfo(static_cast<uint64_t>(event->dwExtraInfo));
}
