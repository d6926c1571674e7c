#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/foundation/run_loop.h"

namespace vlm::testing {

// Base fixture of every test that touches the platform. Each case gets:
//  - its own empty data folder (preferences, keychain), removed afterwards;
//  - the run loop on the manual clock, starting at kDefaultStart (2026-03-01 10:00:00 in
//    the device's time zone), so timers and delayed calls fire only through advance();
//  - the bundle's compiled-in values and an empty captured device log.
//  - the platform's shared objects (application, push service, update prompt, image loader,
//    navigation-bar appearance, bundle) fresh, at SetUp and again at TearDown.
// TearDown first lets the transfers still open complete (a case that leaves one open
// fails), then drops every timer, delayed call and posted task still pending and returns
// the run loop to the real clock, so nothing leaks into the next case.
//
// A derived fixture that overrides SetUp/TearDown must call PlatformTest::SetUp() first
// and PlatformTest::TearDown() last.
class PlatformTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A time in the device's time zone (month 1..12).
    static foundation::WallTime localTime(int year, int month, int day, int hour = 0,
                                          int minute = 0, int second = 0);
    static foundation::WallTime defaultStart() { return localTime(2026, 3, 1, 10, 0, 0); }

    // Restarts the manual clock at start (pending timed work keeps its remaining delay).
    void setNow(foundation::WallTime start);
    foundation::WallTime now() const;

    // Moves the manual clock, firing what falls due, then runs posted tasks.
    void advance(foundation::Duration d);
    // Runs posted tasks and pending events without moving the clock.
    void runPending();
    // Processes real events (network replies, page loads) until condition holds.
    bool runUntil(const std::function<bool()>& condition,
                  foundation::Duration limit = kSettleLimit);

    // Lets the work in flight finish: processes real events until no HTTP transfer is open
    // and no posted task is pending (a completion that starts the next request is waited
    // for too). Timers on the manual clock stay the test's to fire. Fails the case and
    // returns false when work is still in flight after limit.
    bool settle(foundation::Duration limit = kSettleLimit);
    // advance(d), then settle(): fires what falls due in d and waits for what it started.
    void advanceAndSettle(foundation::Duration d);
    // Whether an HTTP transfer is open or a posted task pending.
    static bool workInFlight();

    // Generous: a loaded machine must not turn a slow reply into a failure.
    static constexpr foundation::Duration kSettleLimit = std::chrono::seconds(60);

    // This case's data folder.
    const std::string& dataFolder() const { return dataFolder_; }

  private:
    void finishTransfers();

    std::string dataFolder_;
};

}  // namespace vlm::testing
