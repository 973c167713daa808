// Where a service is found that is installed once at start-up and every thread then uses: the
// system's in the program, a fake in a test. Any thread.
#pragma once

#include <atomic>

template <typename Service>
class InstalledService {
  public:
    Service& get() const { return *installed_.load(); }
    void install(Service& service) { installed_ = &service; }

  private:
    // Constant-initialised: ready before any code runs.
    std::atomic<Service*> installed_{nullptr};
};
