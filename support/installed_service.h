// Where a service is found that one file installs at static initialisation and every thread
// then uses: the system's in the program, a fake in a test. Any thread.
#pragma once

#include <atomic>

template <typename Service>
class InstalledService {
  public:
    Service& get() const { return *installed_.load(); }
    void install(Service& service) { installed_ = &service; }

  private:
    // Constant-initialised, so an installer in another file's static initialisation finds it
    // ready.
    std::atomic<Service*> installed_{nullptr};
};
