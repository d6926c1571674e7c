/*
 * Turns mouse, wheel and programmatic input into one content offset, and moves a content widget
 * and two indicator bars to match. DragInput and WheelInput both feed beginDragging and dragBy;
 * endDragging then picks a resting spot and settle glides there, while animateTo runs the same
 * timer with another curve. The offset changes first, the content is placed next and the client
 * hears last, so it can read the new state. A drag, setOffset or animateTo cancels a running
 * motion through stopDeceleration. Callbacks left on the run loop check alive_ first, since they
 * may run after the Scroller is gone.
 */
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/ui/scroll_view_p.h"
#include "platform/ui/view_p.h"
#include "platform/ui/window.h"

namespace vlm::ui {
namespace {

constexpr auto kDecelerationTick = std::chrono::milliseconds(16);
constexpr double kTapSlop = 10;
constexpr double kIndicatorThickness = 3;
constexpr double kIndicatorInset = 2;
constexpr int kWheelSettleMs = 200;

double clampAxis(double value, double limit) {
    // std::clamp is undefined when its upper bound lies below the lower one, so a negative limit
    // counts as 0.
    return std::clamp(value, 0.0, std::max(0.0, limit));
}

// Mouse input on the content: a press that moves past the slop drags the content, one that
// does not is a tap. The velocity is that of the last stretch of the movement.
class DragInput : public QObject {
  public:
    DragInput(QObject* parent, Scroller& scroller, ScrollerClient& client)
        : QObject(parent), scroller_(scroller), client_(client) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
                press(static_cast<QMouseEvent*>(event));
                return true;
            case QEvent::MouseMove:
                move(static_cast<QMouseEvent*>(event));
                return true;
            case QEvent::MouseButtonRelease:
                release(static_cast<QMouseEvent*>(event));
                return true;
            default:
                return QObject::eventFilter(watched, event);
        }
    }

  private:
    void press(QMouseEvent* event) {
        pressed_ = true;
        moved_ = false;
        // Global positions are used because the content widget moves under the pointer during a
        // drag, which would distort positions local to it.
        pressAt_ = last_ = event->globalPosition();
        velocity_ = {};
        clock_.start();
    }

    void move(QMouseEvent* event) {
        if (!pressed_) {
            return;
        }
        const QPointF at = event->globalPosition();
        // Travel is counted as |x| + |y|: 6 across and 4 down reach the slop of 10 and start a
        // drag, 5 and 4 do not. Once moved_ is set, smaller steps count too.
        if (!moved_ && (at - pressAt_).manhattanLength() < kTapSlop) {
            return;
        }
        if (!moved_ && !beginDrag({pressAt_.x() - at.x(), pressAt_.y() - at.y()})) {
            return;
        }
        // Two moves within the same millisecond would divide by zero without the floor. A step of
        // 20 points in 16 ms gives 1250 points per second.
        const double seconds = std::max(0.001, static_cast<double>(clock_.restart()) / 1000.0);
        // On the first counted move last_ is still the press point, so the slop distance is not
        // lost: a press at y 100 moved to 88 raises the offset by 12.
        const QPointF step = at - last_;
        last_ = at;
        // The finger moves the content; the offset moves the other way.
        velocity_ = {-step.x() / seconds, -step.y() / seconds};
        if (!handedOver_) {
            scroller_.dragBy({-step.x(), -step.y()});
        } else if (auto taker = handedTo_.lock()) {
            taker->scrollBy({-step.x(), -step.y()});
        }
    }

    // The drag goes to this content, or to an enclosing one when this one does not move
    // along step; false when neither takes it.
    bool beginDrag(Point step) {
        // This content has first claim, then the nearest enclosing one that moves along step. If
        // neither moves that way but scrolling is on here, the drag stays here, so the client
        // still hears it begin and end. On false, moved_ stays unset and the next move tries
        // again.
        handedOver_ = !scroller_.movesAlong(step);
        handedTo_.reset();
        if (!handedOver_) {
            scroller_.beginDragging();
        } else if (auto taker = scroller_.enclosingMovingAlong(step)) {
            // Held weakly, as the other scroll view may be destroyed mid-drag; the remaining moves
            // and the release then do nothing.
            handedTo_ = taker;
            taker->beginDragging();
        } else if (scroller_.scrollEnabled) {
            handedOver_ = false;
            scroller_.beginDragging();
        } else {
            return false;
        }
        moved_ = true;
        return true;
    }

    void release(QMouseEvent* event) {
        if (!pressed_) {
            return;
        }
        pressed_ = false;
        if (moved_) {
            // The clock restarts at each counted move, so more than 100 ms on it means the pointer
            // rested before letting go, and the content must not fly off with the older speed.
            const Point velocity = clock_.elapsed() > 100 ? Point{} : velocity_;
            if (!handedOver_) {
                scroller_.endDragging(velocity);
            } else if (auto taker = handedTo_.lock()) {
                taker->endDragging(velocity);
            }
            return;
        }
        // The filter sits on the content widget, so the position is in content terms.
        const QPointF inContent = event->position();
        client_.scrollTapped({inContent.x(), inContent.y()});
    }

    Scroller& scroller_;
    ScrollerClient& client_;
    bool pressed_ = false;
    bool moved_ = false;
    bool handedOver_ = false;  // the drag moves handedTo_, not this content
    std::weak_ptr<ScrollView> handedTo_;
    QPointF pressAt_;
    QPointF last_;
    Point velocity_;
    QElapsedTimer clock_;
};

// The wheel scrolls as a drag that lets go without momentum once the wheel rests.
class WheelInput : public QObject {
  public:
    WheelInput(QObject* parent, Scroller& scroller, QTimer& settle, ScrollerClient& client)
        : QObject(parent), scroller_(scroller), settle_(settle), client_(client) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel) {
            return QObject::eventFilter(watched, event);
        }
        Point step = wheelStep(*static_cast<QWheelEvent*>(event));
        const Size content = client_.scrollContentSize();
        const Point limit = scroller_.maxOffset();
        // A strip that scrolls only sideways takes the ordinary wheel sideways too.
        const bool sideways = limit.y <= 0 && limit.x > 0 && content.width > 0;
        // A step of {0, 40} becomes {40, 0} here. This must come before movesAlong, which would
        // otherwise find no vertical range and turn the wheel away.
        if (sideways && step.x == 0) {
            step = {step.y, 0};
        }
        // Left to the enclosing widgets, and so to the nearest scroll view that moves that way.
        if (!scroller_.movesAlong(step)) {
            return false;
        }
        // A run of wheel turns forms one drag: the first begins it, and each turn restarts the
        // settle timer, whose timeout ends it after 200 ms of rest.
        if (!scroller_.isDragging()) {
            scroller_.beginDragging();
        }
        scroller_.dragBy(step);
        settle_.start();
        return true;
    }

  private:
    Scroller& scroller_;
    QTimer& settle_;
    ScrollerClient& client_;
};

}  // namespace

[[noreturn]] void listProgrammingError(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    std::abort();
}

Point wheelStep(const QWheelEvent& wheel) {
    const QPoint pixels = wheel.pixelDelta();
    // Qt reports a turn away from the user as positive, which has to lower the offset, hence the
    // negation below: an angle of 120 without pixels gives a y step of -40.
    const QPointF delta = !pixels.isNull() ? QPointF(pixels) : QPointF(wheel.angleDelta()) / 3.0;
    return {-delta.x(), -delta.y()};
}

bool deliverWheel(QWidget* first, const QWheelEvent& wheel) {
    const QPointF global = wheel.globalPosition();
    for (QWidget* widget = first; widget; widget = widget->parentWidget()) {
        // Each widget gets an event of its own, because the local position has to be in that
        // widget's coordinates.
        QWheelEvent event(widget->mapFromGlobal(global), global, wheel.pixelDelta(),
                          wheel.angleDelta(), wheel.buttons(), wheel.modifiers(), wheel.phase(),
                          wheel.inverted());
        QCoreApplication::sendEvent(widget, &event);
        if (event.isAccepted()) {
            return true;
        }
        // A window can have a parent widget too, such as a dialog's; the wheel must not cross into
        // it.
        if (widget->isWindow()) {
            break;
        }
    }
    return false;
}

std::string indexPathText(IndexPath path) {
    return std::to_string(path.section) + "/" + std::to_string(path.row);
}

Scroller::Scroller(View& owner, ScrollerClient& client) : owner_(owner), client_(client) {
    QWidget* widget = owner.impl().widget();
    content_ = new QWidget(widget);
    owner.impl().setSubviewHost(content_);
    // The bars are children of the owner's widget, not of content_, so they stay in place while
    // the content moves. Being transparent to the mouse, they let a press reach the content below.
    for (QPointer<QWidget>* bar : {&verticalIndicator_, &horizontalIndicator_}) {
        *bar = new QWidget(widget);
        (*bar)->setAttribute(Qt::WA_TransparentForMouseEvents);
        (*bar)->setAutoFillBackground(true);
        QPalette palette = (*bar)->palette();
        palette.setColor(QPalette::Window, QColor(0, 0, 0, 90));
        (*bar)->setPalette(palette);
        (*bar)->hide();
    }
    installInput();
}

Scroller::~Scroller() {
    *alive_ = false;
    // The timer and the filters hold references to this object, while the widgets that parent them
    // may live on. Where a widget went first and took its children along, the QPointer is null and
    // the delete does nothing.
    if (decelerationTimer_) {
        decelerationTimer_->invalidate();
    }
    delete wheelSettle_.data();
    for (const auto& filter : filters_) {
        delete filter.data();
    }
}

void Scroller::installInput() {
    wheelSettle_ = new QTimer(owner_.impl().widget());
    wheelSettle_->setSingleShot(true);
    wheelSettle_->setInterval(kWheelSettleMs);
    // No context object guards this lambda; it is the deletion of the timer in the destructor that
    // keeps it from running on a dead Scroller.
    QObject::connect(wheelSettle_, &QTimer::timeout, [this] {
        if (dragging_) {
            endDragging({});
        }
    });
    // The mouse filter watches the content widget, so a tap's position needs no conversion; the
    // wheel filter watches the owner's widget, where turns that the widgets inside did not take
    // arrive.
    auto* drag = new DragInput(content_, *this, client_);
    content_->installEventFilter(drag);
    auto* wheel = new WheelInput(owner_.impl().widget(), *this, *wheelSettle_, client_);
    owner_.impl().widget()->installEventFilter(wheel);
    filters_ = {drag, wheel};
}

Point Scroller::maxOffset() const {
    const Size content = client_.scrollContentSize();
    const Rect box = owner_.bounds();
    // Content of 300 x 1000 in a view of 300 x 400 gives {0, 600}. Content smaller than the view
    // gives 0, not a negative range.
    return {std::max(0.0, content.width - box.width), std::max(0.0, content.height - box.height)};
}

bool Scroller::movesAlong(Point step) const {
    if (!scrollEnabled) {
        return false;
    }
    const Point limit = maxOffset();
    // Just the step's longer axis decides, and a tie counts as vertical: {3, -8} asks for vertical
    // range. The present offset plays no part, so a list already at its end keeps the input
    // instead of passing it outward.
    return isMainlyVertical(step) ? limit.y > 0 : limit.x > 0;
}

std::shared_ptr<ScrollView> Scroller::enclosingMovingAlong(Point step) const {
    // The search starts above the owner, and nearer views win over farther ones.
    for (auto view = owner_.superview(); view; view = view->superview()) {
        auto scrollView = std::dynamic_pointer_cast<ScrollView>(view);
        if (scrollView && scrollView->scrollImpl().scroller.movesAlong(step)) {
            return scrollView;
        }
    }
    return nullptr;
}

Point Scroller::clamped(Point offset) const {
    const Point limit = maxOffset();
    return {clampAxis(offset.x, limit.x), clampAxis(offset.y, limit.y)};
}

// Ends a deceleration or an animation without telling the client. Clearing the timer pointer
// matters as well as invalidating it: settle's queued task takes a set pointer as the sign of a
// newer motion.
void Scroller::stopDeceleration() {
    if (decelerationTimer_) {
        decelerationTimer_->invalidate();
        decelerationTimer_.reset();
    }
    decelerating_ = false;
    animating_ = false;
}

void Scroller::setOffset(Point offset) {
    stopDeceleration();
    // The offset is taken unclamped, and the client is told even when it equals the old one.
    offset_ = offset;
    placeContent();
    client_.scrollOffsetDidChange();
}

// A drag of the mouse takes over from a resting wheel, which then ends nothing.
void Scroller::beginDragging() {
    stopDeceleration();
    if (wheelSettle_) {
        wheelSettle_->stop();
    }
    // Set before the client hears, so isDragging already answers true inside its callback.
    dragging_ = true;
    client_.scrollWillBeginDragging();
}

void Scroller::dragBy(Point delta) {
    if (!dragging_) {
        beginDragging();
    }
    const Point start = offset_;
    // With a limit of 600, a drag of 40 from 590 stops at 600 and is reported; 40 more changes
    // nothing, so the bars show but the client hears nothing.
    offset_ = clamped({offset_.x + delta.x, offset_.y + delta.y});
    showIndicators();
    if (offset_ != start) {
        placeContent();
        client_.scrollOffsetDidChange();
    }
}

// Where the content rests: the page the drag was heading for, or the owner's snapping hook
// applied to the spot the velocity carries the content to; then the delegate's say.
void Scroller::endDragging(Point velocity) {
    // A release without a begun drag begins one, so the client does not hear an end without a
    // beginning.
    if (!dragging_) {
        beginDragging();
    }
    Point target;
    if (pagingEnabled) {
        target = pagingTarget(offset_, velocity);
    } else {
        // At offset 100 a velocity of 400 proposes 100 + 400 * 0.5 = 300. The snapping hook may
        // answer with a spot past the end, so its result is clamped again.
        const Point proposed = clamped({offset_.x + velocity.x * kProjectionSeconds,
                                        offset_.y + velocity.y * kProjectionSeconds});
        target = clamped(client_.scrollTargetOffset(proposed, velocity));
    }
    // The client may change target, and what it leaves there is used without another clamp.
    client_.scrollWillEndDragging(velocity, target);
    // The content keeps moving when it was let go with speed, or has yet to reach the spot
    // where it rests (a page or a snapped item).
    const bool moving = velocity != Point{} || target != offset_;
    // Cleared before the client hears of the end, and settle comes after, so the end of dragging
    // is reported ahead of the end of deceleration.
    dragging_ = false;
    client_.scrollDidEndDragging(moving);
    if (moving) {
        settle(target);
    }
}

// With pages of 320, a release at 400 is at position 1.25: without speed it rounds to page 1
// (320), a positive speed goes on to page 2 (640), and a negative one returns to page 1. Within
// 1e-9 of a page the speed is ignored, so an axis already resting on a page stays there. The final
// clamp lets a partial last page rest at the content's end.
Point Scroller::pagingTarget(Point release, Point velocity) const {
    const Rect box = owner_.bounds();
    auto page = [](double at, double size, double speed) {
        // A view not yet given a size has no pages, and dividing by its size would fail.
        if (size <= 0) {
            return at;
        }
        const double position = at / size;
        const double rounded = std::round(position);
        double index = rounded;
        if (speed > 0 && std::abs(position - rounded) > 1e-9) {
            index = std::floor(position) + 1;
        } else if (speed < 0 && std::abs(position - rounded) > 1e-9) {
            index = std::ceil(position) - 1;
        }
        return index * size;
    };
    return clamped(
        {page(release.x, box.width, velocity.x), page(release.y, box.height, velocity.y)});
}

// The content glides to target along an ease-out curve on the run loop's clock; the end of
// the deceleration is reported on a later turn even when there is no distance to cover.
void Scroller::settle(Point target) {
    decelerating_ = true;
    animating_ = false;
    decelerationStart_ = offset_;
    decelerationTarget_ = target;
    const double distance =
        std::hypot(target.x - decelerationStart_.x, target.y - decelerationStart_.y);
    std::weak_ptr<bool> alive = alive_;
    if (distance == 0) {
        foundation::dispatchAsync([this, alive] {
            // Before this runs, a drag or setOffset may have cleared decelerating_, or a newer
            // motion may have set a timer; this end is then no longer due.
            if (auto living = alive.lock();
                living && *living && decelerating_ && !decelerationTimer_) {
                finishDeceleration();
            }
        });
        return;
    }
    // The time grows with the distance, from a quarter second up to one second: 500 points take
    // 0.5 s, and 1500 or more take 1 s.
    const double seconds = std::clamp(0.25 + distance / 2000.0, 0.25, 1.0);
    startMotion(std::chrono::milliseconds(static_cast<long>(seconds * 1000)));
}

void Scroller::animateTo(Point target, foundation::Duration duration) {
    // Stopping comes before the comparison, so asking for the present offset halts a running
    // motion, and no end is reported.
    stopDeceleration();
    target = clamped(target);
    if (target == offset_) {
        return;
    }
    // An animation sets both flags, as it shares the stepping code; isDecelerating tells the two
    // apart by animating_.
    decelerating_ = true;
    animating_ = true;
    decelerationStart_ = offset_;
    decelerationTarget_ = target;
    startMotion(duration);
}

void Scroller::startMotion(foundation::Duration length) {
    std::weak_ptr<bool> alive = alive_;
    decelerationLength_ = length;
    decelerationBegan_ = foundation::RunLoop::main().now();
    // The callback holds alive_ weakly and tests it before touching any member, as the timer could
    // otherwise call into a destroyed Scroller.
    decelerationTimer_ = foundation::Timer::scheduledTimer(
        kDecelerationTick, true, [this, alive](foundation::Timer& timer) {
            if (auto living = alive.lock(); !living || !*living) {
                timer.invalidate();
                return;
            }
            stepDeceleration();
        });
}

void Scroller::stepDeceleration() {
    // Progress comes from the clock rather than from counting ticks, so a late tick jumps ahead
    // and the motion still ends on time.
    const auto elapsed = foundation::RunLoop::main().now() - decelerationBegan_;
    // At half time t is 0.5: a deceleration has then covered 1 - 0.5^3 = 0.875 of the way, an
    // animation 0.25 * 2 = 0.5. The 1 ms floor keeps a zero length from dividing by zero.
    const double t = std::min(
        1.0, std::chrono::duration<double>(elapsed).count() /
                 std::max(0.001, std::chrono::duration<double>(decelerationLength_).count()));
    // A deceleration eases out; an animated offset change eases in and out.
    const double eased = animating_ ? t * t * (3 - 2 * t) : 1 - std::pow(1 - t, 3);
    offset_ = {decelerationStart_.x + (decelerationTarget_.x - decelerationStart_.x) * eased,
               decelerationStart_.y + (decelerationTarget_.y - decelerationStart_.y) * eased};
    // Interpolation can miss the target by a rounding error, while endDragging compares offsets
    // exactly.
    if (t >= 1) {
        offset_ = decelerationTarget_;
    }
    showIndicators();
    placeContent();
    client_.scrollOffsetDidChange();
    // The client may have called setOffset or begun a drag just above, which clears decelerating_;
    // this motion then has no end to report.
    if (t >= 1 && decelerating_) {
        finishDeceleration();
    }
}

void Scroller::finishDeceleration() {
    // Read before stopDeceleration clears it. The client is told last, so it can start another
    // motion from its callback.
    const bool animation = animating_;
    stopDeceleration();
    if (animation) {
        client_.scrollDidEndScrollingAnimation();
    } else {
        client_.scrollDidEndDecelerating();
    }
}

void Scroller::flashIndicators() {
    ++flashCount_;
    showIndicators();
}

void Scroller::showIndicators() {
    indicatorsShown_ = true;
    placeIndicators();
    // Each call outdates the hiding scheduled by earlier ones: bars shown at 0 ms and again at 300
    // ms are due to hide at 800 ms, not 500.
    const auto generation = ++indicatorGeneration_;
    std::weak_ptr<bool> alive = alive_;
    foundation::dispatchAfter(kIndicatorShowTime, [this, alive, generation] {
        auto living = alive.lock();
        if (!living || !*living || generation != indicatorGeneration_ || dragging_ ||
            decelerating_) {
            return;
        }
        indicatorsShown_ = false;
        placeIndicators();
    });
}

// The bars' length is the shown share of the content, their place the offset's share.
void Scroller::placeIndicators() {
    const Rect box = owner_.bounds();
    const Size content = client_.scrollContentSize();
    const Point limit = maxOffset();
    auto place = [&](QWidget* bar, bool vertical, bool wanted) {
        if (!bar) {
            return;
        }
        const double visible = vertical ? box.height : box.width;
        const double total = vertical ? content.height : content.width;
        const double range = vertical ? limit.y : limit.x;
        // A range of 0 means there is nothing to scroll on this axis; returning here also keeps
        // the divisions below from dividing by zero.
        if (!indicatorsShown_ || !wanted || range <= 0 || total <= 0) {
            bar->hide();
            return;
        }
        // A view of 400 on content of 1000 gets a bar of 400 * 400 / 1000 = 160, and at offset 300
        // of 600 it starts at 0.5 * 240 = 120. The minimum of 20 keeps the bar visible on very
        // long content.
        const double length = std::max(20.0, visible * visible / total);
        const double at = (vertical ? offset_.y : offset_.x) / range * (visible - length);
        // setOffset accepts offsets outside the range, and a view may be shorter than the minimum
        // bar; both would put the bar outside without this clamp.
        const double along = std::clamp(at, 0.0, std::max(0.0, visible - length));
        if (vertical) {
            bar->setGeometry(static_cast<int>(box.width - kIndicatorThickness - kIndicatorInset),
                             static_cast<int>(along), static_cast<int>(kIndicatorThickness),
                             static_cast<int>(length));
        } else {
            bar->setGeometry(static_cast<int>(along),
                             static_cast<int>(box.height - kIndicatorThickness - kIndicatorInset),
                             static_cast<int>(length), static_cast<int>(kIndicatorThickness));
        }
        bar->raise();
        bar->show();
    };
    place(verticalIndicator_, true, showsVerticalIndicator);
    place(horizontalIndicator_, false, showsHorizontalIndicator);
}

void Scroller::placeContent() {
    if (!content_) {
        return;
    }
    const Rect box = owner_.bounds();
    const Size size = client_.scrollContentSize();
    // The widget must reach the view's far edge even past the content's end: for a view 400 high,
    // content of 1000 and offset 700, it is 1100 high. Short content still fills the view, so
    // presses beside it are caught.
    const double width = std::max(box.width + std::max(0.0, offset_.x), size.width);
    const double height = std::max(box.height + std::max(0.0, offset_.y), size.height);
    // Only the widget's geometry is rounded to whole pixels; offset_ keeps its fraction, so small
    // steps add up.
    content_->setGeometry(
        static_cast<int>(std::lround(-offset_.x)), static_cast<int>(std::lround(-offset_.y)),
        static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height)));
    if (indicatorsShown_) {
        placeIndicators();
    }
}

}  // namespace vlm::ui
