/*
 * Moves views and snapshots by the main run loop's clock. A change made inside an open block is
 * recorded with the look drawn before it; when the block closes, each record that really differs
 * from the model becomes a motion on its view, and one timer ends the whole group. No frame
 * depends on the one before: the drawn state is computed from start time, duration and current
 * model, so frames can be skipped without drift. The open blocks and the frame clock are shared
 * statics without a lock, so callers have to stay on one thread.
 */
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

#include "platform/ui/animation_p.h"
#include "platform/ui/view_p.h"

namespace vlm::ui {

namespace {

using foundation::Duration;
using foundation::RunLoop;
using foundation::WallTime;

// A change made inside an animation block, with what was drawn before it.
struct RecordedChange {
    std::weak_ptr<View> view;
    AnimatedProperty property;
    View::Presentation from;
};

struct AnimationBlock {
    Duration duration;
    std::shared_ptr<AnimationGroup> group;
    std::vector<RecordedChange> changes;
};

// Blocks being run (a block may start another inside its changes).
std::vector<AnimationBlock>& openBlocks() {
    // Used as a stack: changes are noted in the last, innermost block. A nested block's push may
    // reallocate the vector, so a reference to an element must not be kept while changes run.
    static std::vector<AnimationBlock> blocks;
    return blocks;
}

// Draws a snapshot; takes no taps.
class SnapshotWidget : public QWidget {
  public:
    SnapshotWidget(QWidget* parent, QPixmap pixmap) : QWidget(parent), pixmap_(std::move(pixmap)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Qt then leaves the background unfilled, so the clear or faded parts of the pixmap show
        // what lies beneath.
        setAttribute(Qt::WA_NoSystemBackground);
    }
    void setOpacity(double opacity) {
        if (opacity == opacity_)
            return;
        opacity_ = opacity;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setOpacity(opacity_);
        // Drawn into the whole widget rectangle, so the pixmap stretches when the motion also
        // changes its size.
        painter.drawPixmap(rect(), pixmap_);
    }

  private:
    QPixmap pixmap_;
    double opacity_ = 1;
};

struct RunningSnapshot {
    // Becomes null when Qt deletes the widget along with its parent, which is how the frame clock
    // notices that the snapshot is gone.
    QPointer<SnapshotWidget> widget;
    SnapshotMotion motion;
    bool onTop = false;
    WallTime start;
    Duration duration;
};

double progressAt(WallTime start, Duration duration, WallTime now) {
    // No duration counts as already ended, which also keeps the division below from dividing by
    // zero. Otherwise 75 ms into a 300 ms motion gives 0.25, and a time before the start is held
    // at 0.
    if (duration <= Duration{0})
        return 1;
    const double elapsed = std::chrono::duration<double, std::milli>(now - start).count();
    return std::clamp(elapsed / static_cast<double>(duration.count()), 0.0, 1.0);
}

double mix(double from, double to, double t) {
    return from + (to - from) * t;
}

Rect mix(const Rect& from, const Rect& to, double t) {
    return {mix(from.x, to.x, t), mix(from.y, to.y, t), mix(from.width, to.width, t),
            mix(from.height, to.height, t)};
}

// Rounds to whole pixels, halves away from zero: x moving from 0 to 375 is 187.5 at t = 0.5 and is
// placed at 188.
QRect mix(const QRect& from, const QRect& to, double t) {
    return QRect(static_cast<int>(std::lround(mix(from.x(), to.x(), t))),
                 static_cast<int>(std::lround(mix(from.y(), to.y(), t))),
                 static_cast<int>(std::lround(mix(from.width(), to.width(), t))),
                 static_cast<int>(std::lround(mix(from.height(), to.height(), t))));
}

// No colour moves as clear: a colour fades in from (or out to) its own clear form.
std::optional<Color> mix(const std::optional<Color>& from, const std::optional<Color>& to,
                         double t) {
    // At the end the target is returned as it is, so a view that ends with no colour really has
    // none, not a colour with alpha 0.
    if (t >= 1 || (!from && !to))
        return to;
    Color start = from.value_or(Color{to->red, to->green, to->blue, 0});
    const Color end = to.value_or(Color{from->red, from->green, from->blue, 0});
    return Color{mix(start.red, end.red, t), mix(start.green, end.green, t),
                 mix(start.blue, end.blue, t), mix(start.alpha, end.alpha, t), end.displayP3};
}

bool sameValue(const View::Presentation& a, const View::Presentation& b,
               AnimatedProperty property) {
    switch (property) {
        case AnimatedProperty::Frame:
            return a.frame == b.frame;
        case AnimatedProperty::Alpha:
            return a.alpha == b.alpha;
        case AnimatedProperty::Transform:
            return a.transform == b.transform;
        case AnimatedProperty::BackgroundColor:
            return a.backgroundColor == b.backgroundColor;
    }
    return true;
}

Duration frameInterval() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // A missing screen or a rate below 1 falls back to 60 Hz, which gives 1000 / 60 cut to 16 ms.
    // The lower bound of 1 keeps a very fast display from yielding an interval of zero.
    const double rate = screen && screen->refreshRate() >= 1 ? screen->refreshRate() : 60;
    return Duration{std::max(1, static_cast<int>(1000.0 / rate))};
}

void finishGroup(const std::shared_ptr<AnimationGroup>& group) {
    if (group->done)
        return;
    // Set before the completion runs, so a second arrival, be it a queued finish or one caused by
    // the completion itself, returns above and the completion cannot run twice.
    group->done = true;
    if (group->endTimer != 0)
        RunLoop::main().cancel(std::exchange(group->endTimer, 0));
    if (auto completion = std::move(group->completion))
        completion(group->finished);
}

// The group of a motion that a later one took over: it ends unfinished once nothing of it
// moves any more.
void takeOver(const std::shared_ptr<AnimationGroup>& group) {
    if (!group || group->done)
        return;
    // One lost motion is enough to make the group unfinished, but the others go on. With two
    // motions, the first takeover leaves live at 1 and the end timer in place; the second brings
    // it to 0 and ends the group early.
    group->finished = false;
    if (--group->live > 0)
        return;
    if (group->endTimer != 0)
        RunLoop::main().cancel(std::exchange(group->endTimer, 0));
    // Finished on a later turn, so the completion does not run in the middle of the property
    // change that caused the takeover.
    foundation::dispatchAsync([group] { finishGroup(group); });
}

void dropEndedMotions(View::Impl& impl, WallTime now) {
    // Ended motions leave without lowering their group's live count: that count is for takeovers,
    // and the group's end timer is what calls the completion.
    std::erase_if(impl.motions, [now](const Motion& motion) { return motionEnded(motion, now); });
}

// Returns whether the snapshot reached its end.
bool drawSnapshot(RunningSnapshot& snapshot, WallTime now) {
    const double linear = progressAt(snapshot.start, snapshot.duration, now);
    const double t = easeInOut(linear);
    const SnapshotMotion& motion = snapshot.motion;
    // The eased value places the widget, while the linear one decides the end.
    snapshot.widget->setGeometry(mix(motion.from, motion.to, t));
    snapshot.widget->setOpacity(mix(motion.opacityFrom, motion.opacityTo, t));
    if (snapshot.onTop)
        snapshot.widget->raise();
    return linear >= 1;
}

// Redraws the moving views and snapshots at the display rate while any moves; stops when
// none does.
class FrameClock {
  public:
    static FrameClock& shared() {
        static FrameClock clock;
        return clock;
    }

    void watch(const std::shared_ptr<View>& view) {
        // Keeps one entry per view however many of its properties move. Entries of views that are
        // gone lock to null, match nothing here and are swept out by the next drawn tick.
        const bool known = std::any_of(views_.begin(), views_.end(),
                                       [&](const auto& weak) { return weak.lock() == view; });
        if (!known)
            views_.push_back(view);
        start();
    }

    void add(RunningSnapshot snapshot) {
        snapshots_.push_back(std::move(snapshot));
        start();
    }

  private:
    // The run loop holds the timer while it is scheduled; held weakly here, it is seen to
    // be gone when the run loop dropped its pending work (tests do between cases).
    void start() {
        if (auto timer = timer_.lock(); timer && timer->isValid())
            return;
        interval_ = frameInterval();
        timer_ = foundation::Timer::scheduledTimer(interval_, true,
                                                   [this](foundation::Timer&) { tick(); });
    }

    void tick() {
        // A test moving the clock sees the frame where the clock stops, not each one passed.
        if (RunLoop::main().advancingBeyond(interval_))
            return;
        // Read once, so that everything drawn in this tick is at the same moment.
        const WallTime now = RunLoop::main().now();
        std::erase_if(views_, [now](const std::weak_ptr<View>& weak) {
            auto view = weak.lock();
            if (!view)
                return true;
            // Dropped before drawing: with its motion gone, a property is drawn at its exact model
            // value, and a view left with no motions has had that last draw when it leaves the
            // list.
            dropEndedMotions(view->impl(), now);
            view->impl().applyDrawnState();
            return view->impl().motions.empty();
        });
        std::erase_if(snapshots_, [now](RunningSnapshot& snapshot) {
            // Hidden means that the end timer set in runSnapshot came first; deleteLater waits for
            // the event loop, so the pointer may still be set by then.
            if (!snapshot.widget || snapshot.widget->isHidden())
                return true;
            const bool ended = drawSnapshot(snapshot, now);
            if (ended) {
                snapshot.widget->hide();
                snapshot.widget->deleteLater();
            }
            return ended;
        });
        // Checked after both lists were swept. The next watch or add finds the timer invalid and
        // schedules a new one.
        if (auto timer = timer_.lock(); timer && views_.empty() && snapshots_.empty())
            timer->invalidate();
    }

    std::vector<std::weak_ptr<View>> views_;
    std::vector<RunningSnapshot> snapshots_;
    std::weak_ptr<foundation::Timer> timer_;
    Duration interval_{0};  // the running timer's
};

// Puts motion on view in place of its motion of the same property, if any.
void install(View& view, Motion motion) {
    auto& motions = view.impl().motions;
    const auto existing = std::find_if(motions.begin(), motions.end(), [&](const Motion& other) {
        return other.property == motion.property;
    });
    if (existing != motions.end()) {
        // Copied out first, since the erase destroys the motion that holds this reference to the
        // group.
        auto replaced = existing->group;
        motions.erase(existing);
        takeOver(replaced);
    }
    motions.push_back(std::move(motion));
    // Draws the starting look at once; otherwise the view could show its new model value until the
    // first tick.
    view.impl().applyDrawnState();
    FrameClock::shared().watch(view.shared_from_this());
}

void scheduleEnd(const std::shared_ptr<AnimationGroup>& group, Duration duration) {
    if (duration <= Duration{0}) {
        foundation::dispatchAsync([group] { finishGroup(group); });
        return;
    }
    // The closure keeps the group alive until the end. A group with no motions gets here too, so a
    // block that changed nothing still completes after its full duration, with finished true.
    group->endTimer = RunLoop::main().schedule(duration, [group] {
        // The timer has fired, so its id is cleared to keep finishGroup from cancelling it.
        group->endTimer = 0;
        // The last frame is the end state, whatever the frame timer drew last.
        const WallTime now = RunLoop::main().now();
        for (const auto& weak : group->views) {
            if (auto view = weak.lock()) {
                // Removes just what has ended by now; a newer motion on the same view, from
                // another group, keeps running.
                dropEndedMotions(view->impl(), now);
                view->impl().applyDrawnState();
            }
        }
        finishGroup(group);
    });
}

}  // namespace

double easeInOut(double t) {
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    // The curve's x and y as functions of its parameter u (cubic Bézier from (0, 0) to
    // (1, 1)); x is monotonic, so bisection finds the u of x = t.
    constexpr double x1 = 0.42;
    constexpr double x2 = 0.58;
    auto bezier = [](double p1, double p2, double u) {
        const double v = 1 - u;
        return 3 * v * v * u * p1 + 3 * v * u * u * p2 + u * u * u;
    };
    double low = 0;
    double high = 1;
    // Forty halvings narrow u to about 1e-12. Then y is read with control values 0 and 1: t = 0.25
    // gives about 0.13, and t = 0.5 gives 0.5.
    for (int step = 0; step < 40; ++step) {
        const double mid = (low + high) / 2;
        (bezier(x1, x2, mid) < t ? low : high) = mid;
    }
    return bezier(0, 1, (low + high) / 2);
}

View::Presentation presentationAt(const View::Presentation& model,
                                  const std::vector<Motion>& motions, WallTime now) {
    // Each motion heads for the model value of this moment, not for a stored target, so a model
    // changed midway bends the motion towards the new value.
    View::Presentation drawn = model;
    for (const Motion& motion : motions) {
        const double t = easeInOut(progressAt(motion.start, motion.duration, now));
        switch (motion.property) {
            case AnimatedProperty::Frame:
                drawn.frame = mix(motion.from.frame, model.frame, t);
                break;
            case AnimatedProperty::Alpha:
                drawn.alpha = mix(motion.from.alpha, model.alpha, t);
                break;
            case AnimatedProperty::Transform:
                drawn.transform = {mix(motion.from.transform.scaleX, model.transform.scaleX, t),
                                   mix(motion.from.transform.scaleY, model.transform.scaleY, t)};
                break;
            case AnimatedProperty::BackgroundColor:
                drawn.backgroundColor = mix(motion.from.backgroundColor, model.backgroundColor, t);
                break;
        }
    }
    return drawn;
}

bool motionEnded(const Motion& motion, WallTime now) {
    return progressAt(motion.start, motion.duration, now) >= 1;
}

bool noteAnimatedChange(View& view, AnimatedProperty property) {
    auto& blocks = openBlocks();
    if (blocks.empty())
        return false;
    auto weak = view.weak_from_this();
    if (weak.expired())
        return false;  // a view still being made has nothing drawn to move from
    auto& changes = blocks.back().changes;
    // The first record of a property wins: alpha set from 1 to 0.5 and then to 0 in one block is a
    // single motion from 1 to 0. The caller must note the change before it alters the model, as
    // the look is captured here.
    const bool noted = std::any_of(changes.begin(), changes.end(), [&](const auto& change) {
        return change.property == property && change.view.lock().get() == &view;
    });
    if (!noted)
        changes.push_back({std::move(weak), property, view.presentation()});
    return true;
}

void endMotion(View& view, AnimatedProperty property) {
    auto& motions = view.impl().motions;
    const auto found = std::find_if(motions.begin(), motions.end(), [&](const Motion& motion) {
        return motion.property == property;
    });
    if (found == motions.end())
        return;
    auto group = found->group;
    // The view is not redrawn here; that is left to the caller.
    motions.erase(found);
    takeOver(group);
}

void animateFrom(View& view, AnimatedProperty property, const View::Presentation& from,
                 Duration duration) {
    // Returning here also leaves an earlier motion of the property running.
    if (duration <= Duration{0} || view.weak_from_this().expired())
        return;
    // A group without completion, so that the last frame is the end state.
    auto group = std::make_shared<AnimationGroup>();
    group->live = 1;
    group->views.push_back(view.weak_from_this());
    install(view, Motion{property, from, RunLoop::main().now(), duration, group});
    scheduleEnd(group, duration);
}

void runAnimationBlock(Duration duration, const std::function<void()>& changes,
                       std::function<void(bool finished)> completion) {
    auto group = std::make_shared<AnimationGroup>();
    group->completion = std::move(completion);
    openBlocks().push_back({duration, group, {}});
    if (changes)
        changes();
    // Looked up again after the changes ran: nested blocks have popped their own entries, so the
    // last one is this block's. It is popped before motions are installed, so later changes are
    // not recorded in it.
    const AnimationBlock block = std::move(openBlocks().back());
    openBlocks().pop_back();
    const WallTime now = RunLoop::main().now();
    for (const auto& change : block.changes) {
        auto view = change.view.lock();
        // Compares what was drawn with the new model. A view caught at alpha 0.4 on its way to 1
        // and set to 1 again still gets a motion, from 0.4.
        if (!view || duration <= Duration{0} ||
            sameValue(change.from, view->impl().model(), change.property))
            continue;
        ++group->live;
        group->views.push_back(view);
        install(*view, Motion{change.property, change.from, now, duration, group});
    }
    scheduleEnd(group, duration);
}

void runSnapshot(QWidget* parent, QWidget* under, const SnapshotMotion& motion, Duration duration) {
    if (!parent || duration <= Duration{0} || motion.pixmap.isNull())
        return;
    auto* widget = new SnapshotWidget(parent, motion.pixmap);
    RunningSnapshot snapshot{widget, motion, under == nullptr, RunLoop::main().now(), duration};
    // Qt can stack a widget only under a sibling. With an `under` from another parent the snapshot
    // is raised once, but not again on each frame.
    if (under && under->parentWidget() == parent)
        widget->stackUnder(under);
    else
        widget->raise();
    // Puts the widget at its starting place and opacity before it is shown, so it does not flash
    // at Qt's default geometry.
    drawSnapshot(snapshot, snapshot.start);
    widget->show();
    // The end comes on time, whatever frame the timer drew last.
    RunLoop::main().schedule(duration, [end = QPointer<SnapshotWidget>(widget)] {
        // The frame clock may have ended it already; the pointer is then null, or deleteLater is
        // called a second time, which Qt allows.
        if (end) {
            end->hide();
            end->deleteLater();
        }
    });
    FrameClock::shared().add(std::move(snapshot));
}

QPixmap snapshotOf(QWidget* widget) {
    // The null pixmap returned for no widget makes runSnapshot do nothing.
    return widget ? widget->grab() : QPixmap();
}

}  // namespace vlm::ui
