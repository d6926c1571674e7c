#pragma once

// A watchdog on the main run loop: a precise timer that fires every kTickMs while the loop
// turns, and the longest gap between two of its firings (the longest stretch in which the
// main thread did not get back to its loop: what a person feels as a freeze).

#include <memory>

namespace vlm::bench {

class MainLoopWatchdog {
  public:
    static constexpr int kTickMs = 2;

    MainLoopWatchdog();
    ~MainLoopWatchdog();
    MainLoopWatchdog(const MainLoopWatchdog&) = delete;
    MainLoopWatchdog& operator=(const MainLoopWatchdog&) = delete;

    // Forgets the gaps so far and counts from now (the benchmark's own pauses, such as
    // reading memory figures, are not the application's).
    void restart();
    // The longest gap since restart(), in milliseconds, the one running now included.
    double longestGapMs() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vlm::bench
