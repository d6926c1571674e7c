#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace vlm::foundation {

using Duration = std::chrono::milliseconds;
using WallTime = std::chrono::system_clock::time_point;
using Task = std::function<void()>;

// The main run loop. Everything of the application runs on it: replies, timers,
// delayed calls and posted tasks arrive here, on the main thread.
//
// Timed work is measured against the loop's own clock. By default that clock is the real
// one; a test switches it to a manual clock, after which timers and delayed calls fire only
// when the test calls advance(). Posted tasks, replies and other events still arrive on
// later turns of the loop, which runUntil() drives.
class RunLoop {
  public:
    static RunLoop& main();

    // Runs task on a later turn of the loop, never inside this call.
    void post(Task task);
    // Runs task once the loop has handled what waits now: the posted tasks and input, and
    // the timers already due; tasks posted this way run one a turn, in order. A post() may
    // run in the same stretch as the tasks posted before it, with no input taken in between;
    // long work split with this one never adds up to one long freeze. Main thread only.
    void postAfterEvents(Task task);

    // Wall-clock time as the application sees it (follows the manual clock in tests).
    WallTime now() const;
    // The clock timed work is measured against: steady real time, or the manual clock.
    Duration elapsed() const;

    // Tests: from now on timers fire only through advance(); the wall clock starts at start.
    void useManualClock(WallTime start);
    void useRealClock();
    bool usesManualClock() const;

    // Tests: moves the manual clock forward by d, firing every timer and delayed call that
    // falls due, in due order, each with the clock set to its due time; posted tasks and
    // pending events are processed after each one.
    void advance(Duration d);
    // Tests: whether the advance() under way still moves the clock at least d further.
    // Work whose only effect is what the screen shows at the end (an animation frame) can
    // leave out the steps such an advance passes over.
    bool advancingBeyond(Duration d) const;

    // Processes events until condition() holds or limit (real time) has passed.
    // Returns whether the condition held.
    bool runUntil(const std::function<bool()>& condition,
                  Duration limit = std::chrono::seconds(10));
    // Processes events for the given real time.
    void runFor(Duration d);

    // Runs the loop until quit(); returns quit's code.
    int exec();
    void quit(int code = 0);

    // Internal: schedule timed work against the loop's clock. Returns an id for cancel().
    std::uint64_t schedule(Duration delay, Task task);
    void cancel(std::uint64_t id);

    // Timed work (timers and delayed calls) still waiting to fire, and posted tasks not yet
    // run: what tests wait on instead of a stretch of real time.
    std::size_t pendingTimedCount() const;
    std::size_t pendingPostedCount() const;

    // Tests: drops every pending timer, delayed call and posted task (without running them)
    // and returns to the real clock.
    void resetForTesting();

    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;
    ~RunLoop();

  private:
    RunLoop();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Runs task on the main loop after delay (a later turn even when delay is zero).
void dispatchAfter(Duration delay, Task task);
// Runs task on a later turn of the main loop.
void dispatchAsync(Task task);

// A timer on the main run loop. Like the platform's, a scheduled timer is held by the run
// loop until it is invalidated (a one-shot timer invalidates itself after firing), so the
// caller may keep or drop its reference.
class Timer : public std::enable_shared_from_this<Timer> {
  public:
    using Block = std::function<void(Timer&)>;

    static std::shared_ptr<Timer> scheduledTimer(Duration interval, bool repeats, Block block);

    void invalidate();
    bool isValid() const { return valid_; }
    Duration interval() const { return interval_; }

    Timer(Duration interval, bool repeats, Block block);
    ~Timer();

  private:
    void arm();
    void fire();

    Duration interval_;
    bool repeats_;
    Block block_;
    bool valid_ = true;
    std::uint64_t pending_ = 0;
};

}  // namespace vlm::foundation
