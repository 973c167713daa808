// The decisions that the raw-input side makes for button and wheel events, queued for the hook,
// which sees the same physical event separately. Mouse-input thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

// Queues the decision for a raw event with these button flags.
void queueMouseDecision(uint16_t buttonFlags, int32_t mouse, bool block, int64_t now);
// Queues the decision of one raw event for every press and wheel turn among its button flags
// (the transitions the hook looks up), one record each; releases get none.
void queueMouseDecisions(uint16_t buttonFlags, int32_t mouse, bool block, int64_t now);

// The decision for a hook message: drops records older than 50 ms, then takes the oldest record
// whose button flags stand for the message, together with every record before it. Nothing when
// no record matches.
std::optional<bool> takeMouseDecision(uintptr_t hookMessage, int64_t now);

// Marks the queue's end; records queued after the mark can be taken alone.
uint64_t mouseDecisionMark();
// The decision for a hook message among the records queued since the mark, taken alone: the
// records before it stay for the hook events they belong to.
std::optional<bool> takeMouseDecisionQueuedSince(uint64_t mark, uintptr_t hookMessage);

// Empties the queue.
void clearMouseDecisions();
// The number of records queued and not yet taken or aged out.
size_t queuedMouseDecisionCount();
