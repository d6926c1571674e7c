/*
 * Records the longest time the main loop went without turning. Each timer firing measures the time
 * since the previous one, keeps the maximum and moves the mark; a blocked loop cannot fire the
 * timer, so the block shows up in the next gap.
 */
#include "bench/support/main_loop_watchdog.h"

#include <QObject>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace vlm::bench {

using Clock = std::chrono::steady_clock;

struct MainLoopWatchdog::Impl {
    QTimer timer;
    Clock::time_point lastTurn = Clock::now();
    double longest = 0;

    double sinceLastTurnMs() const {
        return std::chrono::duration<double, std::milli>(Clock::now() - lastTurn).count();
    }
};

MainLoopWatchdog::MainLoopWatchdog() : impl_(std::make_unique<Impl>()) {
    impl_->timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&impl_->timer, &QTimer::timeout, [impl = impl_.get()] {
        impl->longest = std::max(impl->longest, impl->sinceLastTurnMs());
        impl->lastTurn = Clock::now();
    });
    impl_->timer.start(kTickMs);
}

MainLoopWatchdog::~MainLoopWatchdog() = default;

void MainLoopWatchdog::restart() {
    impl_->lastTurn = Clock::now();
    impl_->longest = 0;
}

// A gap still open has had no firing to record it.
double MainLoopWatchdog::longestGapMs() const {
    return std::max(impl_->longest, impl_->sinceLastTurnMs());
}

}  // namespace vlm::bench
