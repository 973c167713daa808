// Which of the keyboard-hook library's questions Corvane answers from its decisions. Windows
// tells nobody who sent a message, and any program may send this one (the window admits it from
// lower integrity levels), so what can be checked is checked: only a question whose sender waits
// for the answer counts, and one naming another thread only when that thread has a message
// queue, as every thread that takes a keystroke has. A question naming the keyboard-input thread
// (the library's hook run there for a program of the other bitness) speaks only for programs of
// the other bitness (question_thread.h). A flood of questions about keys nobody typed cannot
// hold the keyboard-input thread: the pulls that found nothing share a small budget of waiting.
// A question that names another real thread is taken at its word: nothing tells it apart.
// Keyboard-input thread.
#pragma once

#include <cstdint>

#include "support/cross_process_messages.h"

// How the question reached the keyboard-input window.
enum class QuestionDelivery {
    SentAndWaiting,      // another thread sent it and waits for the answer
    SentWithoutWaiting,  // sent as a notification or with a callback: nobody waits
    OwnCall,             // this thread's own call
    Posted,              // from the message queue
};

struct QuestionFacts {
    QuestionDelivery delivery = QuestionDelivery::Posted;
    uint32_t namedThread = 0;
    uint32_t ownThread = 0;
    bool namedThreadHasQueue = false;
};

// A question not admitted is answered 0 and takes no decision; it does not count as a sign
// that the library's hook is alive.
bool questionAdmitted(const QuestionFacts& facts);
// The answer to a question as it reached the keyboard-input window (answerKeyHookQuery when
// admitted, else 0).
int answerAdmittedQuestion(const KeyHookQuestion& question, const QuestionFacts& facts);

// Pulls that found nothing may wait this long in all within each period; past it a pull takes
// only the raw input there is. A key typed makes its raw input before its application can ask,
// so a pull rarely waits in vain: while Corvane's own window is in front (no raw input), or when
// the watchdog dropped the key.
inline constexpr int64_t PULL_WAIT_BUDGET_MS = 100;
inline constexpr int64_t PULL_BUDGET_PERIOD_MS = 1000;

// How long the pull starting now may wait for its key's raw input, at most fullLimitMs: what
// the pulls that found nothing this period and the pulls in progress (it may be nested in their
// waits) left. The pull ends with one of the two calls below.
int64_t pullWaitLimitMs(int64_t fullLimitMs, int64_t nowMs);
// The pull found its key.
void pullFoundItsKey();
// The pull waited waitedMs and found nothing.
void pullWaitedInVain(int64_t waitedMs, int64_t nowMs);
// As at start and after Restore Defaults; the pulls in progress end on their own.
void forgetPullWaits();
