// The program-wide task slots: each runs the tasks handed to it (a pointer move, a focus return, a
// notification's timer, the configuration window's thread...) one after the other, each on a
// thread of its own. Any thread hands tasks to any slot.
#pragma once

#include <functional>
#include <memory>

// Hands a task to the slot. The caller never waits: not for a task still running, and not for a
// thread to start (the starter thread starts the task's thread). A task handed over while
// another runs follows it, and gives way to a newer one handed over before its turn: the latest
// request always runs, after every earlier one that ran, so an older pointer move never lands
// after a newer one.
class TaskSlot {
  public:
    TaskSlot();
    void start(std::function<void()> task);
    // Waits at most timeoutMs until the slot neither runs nor holds a task; true when it does
    // neither. For tests and the end of a run.
    bool waitIdle(int timeoutMs);

    struct State;

  private:
    // Shared with the slot's thread, so a slot that goes never leaves the thread without it.
    std::shared_ptr<State> state_;
};
