// Pairing keyboards with mice, with a window of their own or with nothing: provisional pairings
// when devices appear, confirmation by use, saved pairings by device name, and the interactive
// assignment driven by keys and clicks. Keyboard-input thread (keyboard registration, counting,
// assignment keys) and mouse-input thread (mouse registration, the assignment click).
#pragma once

#include <cstdint>

// Applies the saved pairings to registered keyboards that are still provisional, then drops
// colliding provisional pairings and recomputes mouseHasSomeKeyboard.
void assignPendingKeyboards();
// Provisional keyboards whose pairing value a confirmed keyboard holds become non-assigned.
void removeSameMouseProvisionalAssignments();
// mouseHasSomeKeyboard[m]: some registered keyboard is paired with mouse m.
void checkIfMiceHaveKeyboard();
// The mouse keyboard k is paired with while several mice are told apart; -1 for none.
int32_t pairedMouse(int32_t k);

// Keyboard k was just registered (window-assigned, provisional): saved pairings, then the
// lowest mouse no keyboard holds, provisionally, while keyboards do not outnumber mice.
void pairNewKeyboard(int32_t k);
// Mouse m was just registered: saved pairings, then a provisional keyboard for it.
void pairKeyboardsWithNewMouse(int32_t m);
// Counts a raw event of keyboard k; the 1002nd event of a provisional mouse pairing confirms
// and saves it.
void countProvisionalUse(int32_t k);

// A key-down of keyboard k during an interactive assignment (Space, Escape, W, N).
void handleAssignmentKey(int32_t k, uint16_t virtualKey);
// A left-button press of mouse m during an interactive assignment.
void assignSelectedKeyboardToMouse(int32_t m);
// Back to choosing a keyboard: no keyboard selected, the overlay asks for Space again.
void askForAnotherKeyboard();

// The key-up check: waits 10 ms when asked, clears kbIsAnyKeyDown of every keyboard that holds
// no key any more, and ends mixed typing 100 ms after the last keyboard switch. Always false.
bool checkIsAnyKeyDown(bool wait);
