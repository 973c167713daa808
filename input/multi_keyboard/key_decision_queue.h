// The key decisions that wait for the keyboard-hook library's question of their key. Any thread
// may queue; the keyboard-input thread takes them.
//
// Questions of different applications come in no set order, and an application without the
// library never asks: a decision is therefore kept for the thread that had the keyboard focus
// when its key was decided, and only that thread's question about that key takes it. One
// thread asks about its keys in the order it takes them from its queue.
#pragma once

#include <cstdint>
#include <optional>

#include "state/decision_records.h"

// How long a decision waits for the question of its key. An application asks only once it
// takes the key from its queue, which a busy machine delays far past 50 ms, and one without the
// library (another bitness, a higher integrity level) never asks. A decision answers only its
// own thread's question, so a long life never lets it take another application's key; a swallow
// decision that aged out first would let the key be typed. A pass decision that ages out costs
// only the pull's wait; a sent copy's pass lives as a swallow decision does, since keys of its
// keyboard follow the copy until its question came.
inline constexpr int64_t PASS_DECISION_LIFETIME_MS = 50;
inline constexpr int64_t SWALLOW_DECISION_LIFETIME_MS = 1000;

// Queues a decision for the thread's key (ms of the services' clock).
void queueKeyDecision(uint16_t virtualKey, int32_t decision, int64_t nowMs, uint32_t thread);
void queueKeyDecision(const KeyboardDecisionRecord& record);
// Drops decisions older than their lifetime, then takes the thread's decision for the key, and
// drops that thread's decisions queued before it, which were never asked about.
std::optional<KeyboardDecisionRecord> takeDecision(uint32_t thread, uint16_t virtualKey,
                                                   int64_t nowMs);
// Takes the decision queued last for the key, whichever thread it was made for.
std::optional<KeyboardDecisionRecord> takeNewestDecision(uint16_t virtualKey);
// Whether the decision answers the thread's question: made for it, for the thread the focus
// left meanwhile, or while no thread had the focus.
bool decisionMadeFor(const KeyboardDecisionRecord& record, uint32_t thread);
// Whether a decision of the keyboard still waits for the question of a thread the `decided` key
// may have gone to (its thread or otherThread), at its time: a re-sent copy's, or a following
// key's. A key of that keyboard typed meanwhile must follow it.
bool keyboardDecisionWaits(int32_t keyboard, const KeyboardDecisionRecord& decided);
// A key that follows its keyboard's copy: swallowed where it went, sent again once asked about.
bool followsACopy(const KeyboardDecisionRecord& record);
