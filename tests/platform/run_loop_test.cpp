/*
 * Checks the main run loop's posted tasks, delayed calls and timers, mostly under a manual clock.
 * Callbacks append letters to a shared string or note the elapsed seconds, so one comparison shows
 * both what ran and in which order. Time under the manual clock moves through advance(), which
 * stops at each due time on its way. One test switches to the real clock to check that delayed
 * calls fire there as well.
 */
#include "platform/foundation/run_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/platform_test.h"

namespace vlm::foundation {
namespace {

using namespace std::chrono_literals;

class RunLoopTest : public vlm::testing::PlatformTest {
  protected:
    // Seconds since the case started, as whole seconds.
    long long elapsedSeconds() const {
        // The cast drops fractions, so 11.5 seconds reads as 11.
        return std::chrono::duration_cast<std::chrono::seconds>(now() - defaultStart()).count();
    }

    std::string fired;
};

TEST_F(RunLoopTest, DelayedCallsFireInDueOrderAtTheirDueTime) {
    std::vector<long long> firedAt;
    // Builds one callback per letter. The letter is copied into the callback, while the list of
    // times is shared by reference and must outlive the calls.
    auto record = [this, &firedAt](char name) {
        return [this, &firedAt, name] {
            fired += name;
            firedAt.push_back(elapsedSeconds());
        };
    };
    dispatchAfter(3s, record('c'));
    dispatchAfter(1s, record('a'));
    dispatchAfter(2s, record('b'));
    // Due at the same moment as 'b' and scheduled after it, so it must also run after it.
    dispatchAfter(2s, record('B'));

    advance(1500ms);
    EXPECT_EQ(fired, "a");

    advance(10s);
    EXPECT_EQ(fired, "abBc");
    // Each call sees the clock at its own due time, not at the 11.5 seconds where the advance
    // ends.
    EXPECT_EQ(firedAt, (std::vector<long long>{1, 2, 2, 3}));
    EXPECT_EQ(elapsedSeconds(), 11);
}

TEST_F(RunLoopTest, WorkScheduledByAFiringTaskFiresWithinTheSameAdvance) {
    dispatchAfter(1s, [this] {
        fired += 'a';
        dispatchAsync([this] { fired += 'p'; });
        dispatchAfter(1s, [this] { fired += 'b'; });
    });
    dispatchAfter(1500ms, [this] { fired += 'x'; });

    advance(2s);

    // At 1s 'a' runs and posts 'p', which runs before the clock moves on. Then 'x' is due at 1.5s,
    // and 'b', scheduled from within 'a', at 2s, which is exactly the end of the advance.
    EXPECT_EQ(fired, "apxb");
}

TEST_F(RunLoopTest, PostedTaskNeverRunsInsidePost) {
    dispatchAsync([this] { fired += '1'; });
    // A delay of zero still waits for the loop to turn, and it keeps its place between the two
    // posted tasks.
    dispatchAfter(0ms, [this] { fired += '2'; });
    RunLoop::main().post([this] { fired += '3'; });
    EXPECT_EQ(fired, "");

    runPending();

    EXPECT_EQ(fired, "123");
}

// Work posted to run after the waiting events lets what was posted before the loop turns run
// first, and takes one turn a task: what a task posts runs before the next such task.
TEST_F(RunLoopTest, WorkAfterEventsWaitsForWhatIsPendingAndTakesOneTurnATask) {
    auto& loop = RunLoop::main();
    loop.post([this] { fired += 'x'; });
    loop.postAfterEvents([this, &loop] {
        fired += 'A';
        loop.post([this] { fired += 'p'; });
    });
    loop.postAfterEvents([this] { fired += 'B'; });
    loop.post([this] { fired += 'z'; });
    EXPECT_EQ(loop.pendingPostedCount(), 4u);

    EXPECT_TRUE(runUntil([&] { return loop.pendingPostedCount() == 0; }));

    // The ordinary posts 'x' and 'z' go first. Then 'A' runs and posts 'p', which gets in ahead of
    // 'B' although 'B' was queued earlier.
    EXPECT_EQ(fired, "xzApB");
}

TEST_F(RunLoopTest, ManualClockDoesNotFireDelayedCallsAsRealTimePasses) {
    dispatchAfter(1ms, [this] { fired += 'a'; });

    // Turns the loop for 50ms of real time, far beyond the 1ms delay, while the manual clock
    // stands still.
    RunLoop::main().runFor(50ms);
    EXPECT_EQ(fired, "");

    advance(1ms);
    EXPECT_EQ(fired, "a");
}

TEST_F(RunLoopTest, RealClockFiresDelayedCallsWhileRunning) {
    RunLoop::main().useRealClock();
    // Timed on the steady clock: the wall clock may be set while the test runs.
    const auto before = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point firedAt;
    dispatchAfter(20ms, [this, &firedAt] {
        firedAt = std::chrono::steady_clock::now();
        fired += 'a';
    });

    EXPECT_TRUE(runUntil([this] { return !fired.empty(); }));
    // Only the lower bound is checked, since a busy machine may fire the call late but it must not
    // fire early.
    EXPECT_GE(firedAt - before, 20ms);
}

TEST_F(RunLoopTest, RunUntilReportsAConditionThatNeverHolds) {
    EXPECT_FALSE(runUntil([] { return false; }, 30ms));
}

TEST_F(RunLoopTest, ResetDropsPendingWorkWithoutRunningIt) {
    dispatchAfter(1s, [this] { fired += 'a'; });
    dispatchAsync([this] { fired += 'p'; });
    RunLoop::main().postAfterEvents([this] { fired += 'e'; });
    auto timer = Timer::scheduledTimer(1s, true, [this](Timer&) { fired += 't'; });

    RunLoop::main().resetForTesting();
    // Sets the manual clock back to the start after the reset, so the 5s advance passes the 1s due
    // times of the dropped call and timer.
    RunLoop::main().useManualClock(defaultStart());
    advance(5s);

    EXPECT_EQ(fired, "");
}

TEST_F(RunLoopTest, CancelledDelayedCallDoesNotFire) {
    const auto id = RunLoop::main().schedule(1s, [this] { fired += 'a'; });
    dispatchAfter(2s, [this] { fired += 'b'; });
    RunLoop::main().cancel(id);

    advance(3s);

    EXPECT_EQ(fired, "b");
}

// A repeating timer keeps its period however the clock is moved.
class RepeatingTimerTest : public RunLoopTest,
                           public ::testing::WithParamInterface<std::vector<Duration>> {};

TEST_P(RepeatingTimerTest, FiresEveryPeriodWithoutDrift) {
    std::vector<long long> firedAt;
    Timer::scheduledTimer(10s, true,
                          [this, &firedAt](Timer&) { firedAt.push_back(elapsedSeconds()); });

    // The total differs between the cases, but each ends between 30 and 40 seconds, so three
    // firings are due in all of them.
    for (const auto step : GetParam()) {
        advance(step);
    }

    EXPECT_EQ(firedAt, (std::vector<long long>{10, 20, 30}));
}

// One jump across three periods, steps that land on every due time, and steps that stop 1ms short
// of the first one. The last case reaches 9.999s, 10s, 22s and 34.999s.
INSTANTIATE_TEST_SUITE_P(Steps, RepeatingTimerTest,
                         ::testing::Values(std::vector<Duration>{35s},
                                           std::vector<Duration>{5s, 5s, 5s, 5s, 5s, 5s, 5s},
                                           std::vector<Duration>{9999ms, 1ms, 12s, 12999ms}));

TEST_F(RunLoopTest, AFiringKnowsWhetherTheAdvanceGoesOnPastItsNextPeriod) {
    std::string seen;
    const auto beyond = [](Duration d) { return RunLoop::main().advancingBeyond(d); };
    auto note = [&seen, &beyond] { seen += beyond(10s) ? 'y' : 'n'; };
    Timer::scheduledTimer(10s, true, [&note](Timer&) { note(); });
    // A task that advances by itself: inside, its own end counts; once it returns, the
    // outer advance's end holds again.
    dispatchAfter(25s, [this, &seen] {
        advance(6s);
        seen += '|';
    });

    EXPECT_FALSE(beyond(0s));
    advance(50s);
    EXPECT_FALSE(beyond(0s));

    // The outer advance ends at 50s, so the firings at 10s and 20s give 'y'. At 25s the inner
    // advance sets its end to 31s, so the firing at 30s gives 'n'. After the bar the end is 50s
    // again: at 40s the next period falls exactly on it and counts as 'y', and at 50s it gives
    // 'n'.
    EXPECT_EQ(seen, "yyn|yn");
}

TEST_F(RunLoopTest, ScheduledTimerIsHeldByTheRunLoopUntilInvalidated) {
    std::weak_ptr<Timer> weak;
    int count = 0;
    {
        // The callback gets the timer as an argument. Capturing the shared pointer instead would
        // let the timer keep itself alive and defeat the expiry check below.
        auto timer = Timer::scheduledTimer(1s, true, [&count](Timer& self) {
            if (++count == 3) {
                self.invalidate();
            }
        });
        // When this scope ends the test holds no strong reference, so the firings that follow
        // depend on the run loop keeping the timer.
        weak = timer;
    }

    advance(10s);

    EXPECT_EQ(count, 3);
    EXPECT_TRUE(weak.expired());
}

TEST_F(RunLoopTest, OneShotTimerFiresOnceAndInvalidatesItself) {
    int count = 0;
    auto timer = Timer::scheduledTimer(2s, false, [&count](Timer&) { ++count; });

    advance(1s);
    EXPECT_TRUE(timer->isValid());
    // Goes on to 11s, long enough for several more firings if the timer repeated every 2s.
    advance(10s);

    EXPECT_EQ(count, 1);
    EXPECT_FALSE(timer->isValid());
}

TEST_F(RunLoopTest, InvalidatedTimerNeverFires) {
    int count = 0;
    auto timer = Timer::scheduledTimer(1s, true, [&count](Timer&) { ++count; });
    advance(1s);

    timer->invalidate();
    advance(5s);

    EXPECT_EQ(count, 1);
    EXPECT_FALSE(timer->isValid());
}

}  // namespace
}  // namespace vlm::foundation
