#include "platform/foundation/run_loop.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <deque>
#include <map>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace vlm::foundation {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Upper bound of posted-task rounds run after one timed task; a task that keeps posting
// itself must not hang a test.
constexpr int kMaxPostedRounds = 10000;

QEvent::Type postedTaskEventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

class PostedTaskEvent : public QEvent {
  public:
    explicit PostedTaskEvent(Task task) : QEvent(postedTaskEventType()), task_(std::move(task)) {}
    Task takeTask() { return std::exchange(task_, nullptr); }

  private:
    Task task_;
};

// Receives the posted tasks of the main loop.
class PostedTaskReceiver : public QObject {
  public:
    explicit PostedTaskReceiver(std::function<void(Task)> run) : run_(std::move(run)) {}

    bool event(QEvent* event) override {
        if (event->type() != postedTaskEventType()) {
            return QObject::event(event);
        }
        run_(static_cast<PostedTaskEvent*>(event)->takeTask());
        return true;
    }

  private:
    std::function<void(Task)> run_;
};

// Holds back the repaints windows ask for while a test's clock jump goes on, and asks for
// them again when it goes: a state the jump passes over is never on screen, so drawing it
// is wasted (the same holds for the frames of an animation). Where the clock stops, every
// window that changed is drawn.
class HeldRepaints : public QObject {
  public:
    HeldRepaints() { QCoreApplication::instance()->installEventFilter(this); }
    HeldRepaints(const HeldRepaints&) = delete;
    HeldRepaints& operator=(const HeldRepaints&) = delete;

    ~HeldRepaints() override {
        QCoreApplication::instance()->removeEventFilter(this);
        for (const auto& window : held_) {
            if (window)
                QCoreApplication::postEvent(window, new QEvent(QEvent::UpdateRequest));
        }
    }

    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::UpdateRequest)
            return false;
        if (std::find(held_.begin(), held_.end(), receiver) == held_.end())
            held_.emplace_back(receiver);
        return true;
    }

  private:
    std::vector<QPointer<QObject>> held_;
};

}  // namespace

// Timed work lives in one queue ordered by (due, id), measured on the loop clock: elapsed
// manual time in manual mode, the steady clock in real mode. Real mode arms one QTimer for
// the earliest entry; manual mode fires entries only in advance().
struct RunLoop::Impl {
    struct Key {
        Duration due;
        std::uint64_t id;
        bool operator<(const Key& other) const {
            return std::tie(due, id) < std::tie(other.due, other.id);
        }
    };

    std::map<Key, Task> queue;
    std::map<std::uint64_t, Duration> dueById;
    std::uint64_t nextId = 1;

    bool manual = false;
    WallTime manualStart{};
    Duration manualElapsed{0};
    SteadyClock::time_point realEpoch = SteadyClock::now();
    // Due time of the timed task running now: work it schedules counts from there, so a
    // repeating timer keeps its period without drift.
    std::optional<Duration> firingDue;
    // Where the manual clock stops at the end of the advance() under way, if any.
    std::optional<Duration> advanceTarget;

    // Posted tasks not yet run. Posting is safe from any thread (the task still runs on the
    // main loop), so the count is atomic.
    std::atomic<int> pendingPosted = 0;
    std::unique_ptr<PostedTaskReceiver> receiver;
    std::unique_ptr<QTimer> timer;
    // Tasks posted to run after the events waiting at the time, one a turn (main thread
    // only); counted among the posted tasks.
    std::deque<Task> afterEvents;
    std::unique_ptr<QTimer> afterEventsTimer;

    Duration clock() const {
        if (manual) {
            return manualElapsed;
        }
        return std::chrono::duration_cast<Duration>(SteadyClock::now() - realEpoch);
    }

    PostedTaskReceiver& postedReceiver() {
        if (!receiver) {
            receiver = std::make_unique<PostedTaskReceiver>([this](Task task) {
                --pendingPosted;
                if (task) {
                    task();
                }
            });
        }
        return *receiver;
    }

    void post(Task task) {
        ++pendingPosted;
        QCoreApplication::postEvent(&postedReceiver(), new PostedTaskEvent(std::move(task)));
    }

    // A zero timer: the loop dispatches timers after the posted events and the input that
    // were waiting, and the timers that fell due before it first.
    void postAfterEvents(Task task) {
        if (!afterEventsTimer) {
            afterEventsTimer = std::make_unique<QTimer>();
            afterEventsTimer->setSingleShot(true);
            QObject::connect(afterEventsTimer.get(), &QTimer::timeout,
                             [this] { runAfterEvents(); });
        }
        ++pendingPosted;
        afterEvents.push_back(std::move(task));
        if (!afterEventsTimer->isActive())
            afterEventsTimer->start(0);
    }

    // One task a turn: the next waits for what arrives meanwhile.
    void runAfterEvents() {
        if (afterEvents.empty())
            return;
        Task task = std::move(afterEvents.front());
        afterEvents.pop_front();
        if (!afterEvents.empty())
            afterEventsTimer->start(0);
        --pendingPosted;
        if (task)
            task();
    }

    // Where a delay starts: on the real clock the elapsed time rounded up, so that a call
    // never fires before its whole delay has passed (rounded down it could, by up to 1 ms).
    Duration scheduleBase() const {
        if (firingDue)
            return *firingDue;
        if (manual)
            return clock();
        return std::chrono::ceil<Duration>(SteadyClock::now() - realEpoch);
    }

    std::uint64_t schedule(Duration delay, Task task) {
        const Duration base = scheduleBase();
        // On the real clock a task that ran late must not make its follow-up overdue too:
        // a repeating timer fires once on catching up, not once per missed period.
        const Duration due =
            std::max(base + std::max(delay, Duration{0}), manual ? Duration{0} : clock());
        const Key key{due, nextId++};
        queue.emplace(key, std::move(task));
        dueById.emplace(key.id, key.due);
        armRealTimer();
        return key.id;
    }

    // Removes the entry and returns its task, so the caller decides when it is destroyed.
    Task take(std::uint64_t id) {
        const auto found = dueById.find(id);
        if (found == dueById.end()) {
            return nullptr;
        }
        const auto entry = queue.find(Key{found->second, id});
        dueById.erase(found);
        Task task = std::move(entry->second);
        queue.erase(entry);
        return task;
    }

    std::optional<Key> earliestDueBy(Duration limit) const {
        if (queue.empty() || queue.begin()->first.due > limit) {
            return std::nullopt;
        }
        return queue.begin()->first;
    }

    void runTimed(Key key) {
        Task task = take(key.id);
        const auto outer = std::exchange(firingDue, key.due);
        if (task) {
            task();
        }
        firingDue = outer;
    }

    void ensureTimer() {
        if (timer || QCoreApplication::instance() == nullptr) {
            return;
        }
        timer = std::make_unique<QTimer>();
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer.get(), &QTimer::timeout, [this] { fireDueRealTasks(); });
    }

    void armRealTimer() {
        if (manual) {
            if (timer) {
                timer->stop();
            }
            return;
        }
        ensureTimer();
        if (!timer) {
            return;
        }
        if (queue.empty()) {
            timer->stop();
            return;
        }
        const auto wait = std::max(queue.begin()->first.due - clock(), Duration{0});
        timer->start(static_cast<int>(std::min<Duration::rep>(wait.count(), 24 * 3600 * 1000)));
    }

    void fireDueRealTasks() {
        while (!manual) {
            const auto key = earliestDueBy(clock());
            if (!key) {
                break;
            }
            runTimed(*key);
        }
        armRealTimer();
    }

    // advance() and runUntil() are called by a test from outside any event, where Qt keeps
    // what deleteLater() asked for until an event loop it never enters returns: widgets of
    // views that went would pile up over a test run, every one a top-level widget that later
    // events walk over. The application's own loop deletes them as it comes back to it.
    static void deleteLaterObjects() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Fires, in order, every timed task due by target on the manual clock.
    void runDueBy(Duration target) {
        while (manual) {
            const auto key = earliestDueBy(target);
            if (!key) {
                return;
            }
            manualElapsed = std::max(manualElapsed, key->due);
            runTimed(*key);
            drainPosted();
        }
    }

    void drainPosted() {
        for (int round = 0; round < kMaxPostedRounds; ++round) {
            deleteLaterObjects();
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (pendingPosted <= 0) {
                return;
            }
        }
    }

    // Drops every timed task without running it. The tasks are destroyed after the queue is
    // consistent again (their captures may cancel or schedule work on their way out), and
    // what they schedule while going is dropped too.
    void dropTimed() {
        while (!queue.empty()) {
            auto dropped = std::move(queue);
            queue.clear();
            dueById.clear();
            dropped.clear();
        }
    }

    // Shifts pending entries so each keeps its remaining delay on the new clock.
    void rebase(Duration from, Duration to) {
        std::map<Key, Task> shifted;
        dueById.clear();
        for (auto& [key, task] : queue) {
            const Key moved{key.due - from + to, key.id};
            dueById.emplace(moved.id, moved.due);
            shifted.emplace(moved, std::move(task));
        }
        queue = std::move(shifted);
    }
};

// Created on the main thread (initialisePlatform), which the receiver of posted tasks
// then belongs to.
RunLoop::RunLoop() : impl_(std::make_unique<Impl>()) {
    impl_->postedReceiver();
}

// The loop ends with the process: what its tasks still hold (screens, timers) is destroyed
// here and may still call into the loop, which stays whole until nothing is left.
RunLoop::~RunLoop() {
    impl_->dropTimed();
    if (QCoreApplication::instance() != nullptr) {
        impl_->receiver.reset();
    }
    impl_->dropTimed();
    impl_->timer.reset();
    impl_->afterEvents.clear();
    impl_->afterEventsTimer.reset();
}

RunLoop& RunLoop::main() {
    static RunLoop loop;
    return loop;
}

void RunLoop::post(Task task) {
    impl_->post(std::move(task));
}

void RunLoop::postAfterEvents(Task task) {
    impl_->postAfterEvents(std::move(task));
}

Duration RunLoop::elapsed() const {
    return impl_->clock();
}

WallTime RunLoop::now() const {
    if (impl_->manual) {
        return impl_->manualStart + impl_->manualElapsed;
    }
    return std::chrono::system_clock::now();
}

void RunLoop::useManualClock(WallTime start) {
    const Duration before = impl_->clock();
    impl_->manual = true;
    impl_->manualStart = start;
    impl_->manualElapsed = Duration{0};
    impl_->rebase(before, Duration{0});
    impl_->armRealTimer();
}

void RunLoop::useRealClock() {
    if (!impl_->manual) {
        return;
    }
    const Duration before = impl_->clock();
    impl_->manual = false;
    impl_->rebase(before, impl_->clock());
    impl_->armRealTimer();
}

bool RunLoop::usesManualClock() const {
    return impl_->manual;
}

void RunLoop::advance(Duration d) {
    const Duration target = impl_->clock() + std::max(d, Duration{0});
    // A nested advance (a timer that advances) keeps the outer target once it returns.
    const auto outerTarget = std::exchange(impl_->advanceTarget, target);
    impl_->drainPosted();
    std::optional<HeldRepaints> held;
    if (impl_->manual && QCoreApplication::instance() != nullptr)
        held.emplace();
    impl_->runDueBy(target);
    held.reset();
    if (impl_->manual) {
        impl_->manualElapsed = std::max(impl_->manualElapsed, target);
    }
    impl_->advanceTarget = outerTarget;
    impl_->drainPosted();
}

bool RunLoop::advancingBeyond(Duration d) const {
    return impl_->manual && impl_->advanceTarget && impl_->clock() + d <= *impl_->advanceTarget;
}

bool RunLoop::runUntil(const std::function<bool()>& condition, Duration limit) {
    const auto deadline = SteadyClock::now() + limit;
    // Wakes the wait below regularly, so the condition and the deadline are looked at even
    // when no event arrives.
    QTimer wake;
    wake.start(10);
    while (!condition()) {
        if (SteadyClock::now() >= deadline) {
            return condition();
        }
        Impl::deleteLaterObjects();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void RunLoop::runFor(Duration d) {
    runUntil([] { return false; }, d);
}

int RunLoop::exec() {
    return QCoreApplication::exec();
}

void RunLoop::quit(int code) {
    QCoreApplication::exit(code);
}

std::uint64_t RunLoop::schedule(Duration delay, Task task) {
    return impl_->schedule(delay, std::move(task));
}

void RunLoop::cancel(std::uint64_t id) {
    // The task is destroyed after the queue is consistent again: its captures may cancel
    // other work on their way out.
    Task task = impl_->take(id);
    impl_->armRealTimer();
    task = nullptr;
}

std::size_t RunLoop::pendingTimedCount() const {
    return impl_->queue.size();
}

std::size_t RunLoop::pendingPostedCount() const {
    return static_cast<std::size_t>(std::max(0, impl_->pendingPosted.load()));
}

void RunLoop::resetForTesting() {
    impl_->dropTimed();
    impl_->firingDue.reset();
    if (impl_->receiver) {
        QCoreApplication::removePostedEvents(impl_->receiver.get(), postedTaskEventType());
    }
    impl_->afterEvents.clear();
    if (impl_->afterEventsTimer)
        impl_->afterEventsTimer->stop();
    impl_->pendingPosted = 0;
    impl_->manual = false;
    impl_->manualElapsed = Duration{0};
    impl_->armRealTimer();
}

void dispatchAfter(Duration delay, Task task) {
    if (delay <= Duration{0}) {
        RunLoop::main().post(std::move(task));
        return;
    }
    RunLoop::main().schedule(delay, std::move(task));
}

void dispatchAsync(Task task) {
    RunLoop::main().post(std::move(task));
}

std::shared_ptr<Timer> Timer::scheduledTimer(Duration interval, bool repeats, Block block) {
    auto timer = std::make_shared<Timer>(interval, repeats, std::move(block));
    timer->arm();
    return timer;
}

Timer::Timer(Duration interval, bool repeats, Block block)
    : interval_(std::max(interval, Duration{0})), repeats_(repeats), block_(std::move(block)) {}

Timer::~Timer() {
    if (pending_ != 0) {
        RunLoop::main().cancel(std::exchange(pending_, 0));
    }
}

void Timer::invalidate() {
    // The pending entry may hold the last reference to this timer.
    const auto keepAlive = weak_from_this().lock();
    valid_ = false;
    if (pending_ != 0) {
        RunLoop::main().cancel(std::exchange(pending_, 0));
    }
}

// The run loop holds the timer through its pending entry until it is invalidated.
void Timer::arm() {
    if (!valid_) {
        return;
    }
    // A repeating timer of period zero would fire forever within one turn.
    const Duration delay = repeats_ ? std::max(interval_, Duration{1}) : interval_;
    pending_ = RunLoop::main().schedule(delay, [self = shared_from_this()] { self->fire(); });
}

void Timer::fire() {
    pending_ = 0;
    if (!valid_) {
        return;
    }
    if (repeats_) {
        arm();
    }
    const auto keepAlive = shared_from_this();
    block_(*this);
    if (!repeats_) {
        valid_ = false;
    }
}

}  // namespace vlm::foundation
