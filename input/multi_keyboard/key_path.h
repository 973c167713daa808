// The key path with several keyboards, as one owner: the library's question in hand, the
// redirected keys' copies queued for their windows and the keys that follow them, and the waits
// of the keyboard-input thread meanwhile. The raw-input side decides one record and hands its
// outcome here; the answer to the library's question asks here. Keyboard-input thread, but for
// forgetCopiesOnTheirWay.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "input/multi_keyboard/keyboard_input_services.h"
#include "input/raw_input/raw_input_record.h"
#include "state/decision_records.h"
#include "support/handles.h"

// The longest a redirected key's copy waits for its window to come in front and take the
// keyboard focus; past it the copy is dropped and the drop is logged: it never goes to another
// window.
inline constexpr int64_t REDIRECT_WAIT_LIMIT_MS = 1000;
// A copy whose turn came when its key's second had nearly passed (it waited behind other keys'
// copies or questions) still waits this long for its window.
inline constexpr int64_t REDIRECT_TURN_WAIT_MS = 250;
// The warning for a dropped copy, naming its key.
std::string redirectDroppedLine(uint16_t virtualKey);

// The rules that decide one keyboard record (true: its key was redirected). They call this unit
// in turn; its waits decide with them the records that come meanwhile.
using KeyRecordDecider = bool (*)(const RawInputRecord& record);
void decideKeyRecordsWith(KeyRecordDecider decider);

// ---- the library's question ----
// The library's question is being answered: a copy queued now waits until it has its answer.
bool questionInHand();
// What a pull found: the answer, or none once it waited past its limit (waitedMs).
struct PulledAnswer {
    std::optional<int> answer;
    int64_t waitedMs = 0;
};
// The thread's key may still wait in the raw-input queue: decides the records that come, from
// startMs (ms of the services' clock) for up to limitMs of forward steps of the clock, until one
// answers the question. A clock set back cannot hold the asking application longer.
PulledAnswer pullAnswer(uint32_t thread, uint16_t virtualKey, int64_t startMs, int64_t limitMs,
                        KeyboardInputServices& services);
// A following key taken by its question is swallowed there and goes again behind its keyboard's
// copies, now that its application has shown it asks.
void sendIfFollowing(const std::optional<KeyboardDecisionRecord>& decision, uint32_t askedBy,
                     KeyboardInputServices& services);
// Once the question is answered, the copies queued meanwhile go: the application is given its
// answer first, since it must not wait for their windows.
void sendCopiesQueuedWhileAnswering(int answer, KeyboardInputServices& services);

// ---- the raw-input side's outcomes ----
// Restore Defaults asked to forget the queued copies: done here, unless they are being sent.
void forgetQueuedCopiesIfAsked();
// The decision of a key-down typed at typedMs (0: not known) and read now, still to be filled
// in: for the thread with the focus, or for that one or the one it had before, while the focus
// moves for a copy or when the key was typed before this path first found the focus where it is.
KeyboardDecisionRecord newKeyDecision(uint16_t virtualKey, int64_t typedMs, int64_t nowMs,
                                      KeyboardInputServices& services);
// The top-level window of the keyboard focus the last key-down was decided with.
WindowHandle focusWindowOfLastDecision();
// A key of a keyboard whose copy is still queued, or was sent to the key's thread and not yet
// asked about, may reach its application before that copy: it is swallowed there and follows the
// copy once its application asks, into the copy's window, or, typesWhereTheFocusIs, into the
// window it was typed into. True when it follows; keyboard k is then the current one.
bool queueFollowingKey(int32_t k, const RawInputRecord& record,
                       const KeyboardDecisionRecord& decided, bool typesWhereTheFocusIs);
// A key of a keyboard that types where the focus is, read after the focus moved: it may have gone
// to either thread. It is swallowed there and, once the application it went to asks, goes back
// into that window with its keyboard's lock states. False for a lock key, which stays where it
// went.
bool queueKeyWhereItWent(int32_t k, const RawInputRecord& record,
                         const KeyboardDecisionRecord& decided);
// Queues the redirected key's copy for `target` and sends the queued copies unless a question
// waits for its answer first. A key queued behind other copies makes its keyboard the current
// one for the keys decided next.
void queueRedirectedCopy(int32_t k, const RawInputRecord& record, WindowHandle target,
                         const KeyboardDecisionRecord& decided, KeyboardInputServices& services);
// A key's release follows its copy into the copy's window.
void queueReleaseOfCopy(int32_t k, const RawInputRecord& record, KeyboardInputServices& services);

// ---- resets ----
// Keyboard `removed` is gone and the keyboards after it moved down one index: what the copies
// keep of keyboards follows.
void forgetKeyboardOfCopies(int32_t removed);
// Forgets the copies whose raw input has not come back and, at the keyboard-input thread's next
// record, the copies still queued, as after Restore Defaults. Any thread.
void forgetCopiesOnTheirWay();
