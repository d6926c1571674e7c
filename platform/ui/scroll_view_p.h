#pragma once

// Private to platform/: the scrolling machinery shared by ScrollView, TableView and
// CollectionView. It owns the content widget that moves with the offset, turns mouse and
// wheel input into drags and taps, settles a drag (paging, the owner's snapping hook,
// deceleration on the run loop's clock) and shows the scroll indicators.

#include <QPointer>
#include <QWidget>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/run_loop.h"
#include "platform/ui/geometry.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/view.h"

class QTimer;
class QWheelEvent;

namespace vlm::ui {

// What the owner of a Scroller answers and hears. Every hook has a harmless default.
class ScrollerClient {
  public:
    virtual ~ScrollerClient() = default;
    virtual Size scrollContentSize() const = 0;
    // After every change of the offset: lay out what is shown, then tell the delegate.
    virtual void scrollOffsetDidChange() {}
    // Where a drag that let go at proposed comes to rest (snapping layouts).
    virtual Point scrollTargetOffset(Point proposed, Point velocity) {
        (void)velocity;
        return proposed;
    }
    virtual void scrollWillBeginDragging() {}
    virtual void scrollWillEndDragging(Point velocity, Point& target) {
        (void)velocity, (void)target;
    }
    virtual void scrollDidEndDragging(bool willDecelerate) { (void)willDecelerate; }
    virtual void scrollDidEndDecelerating() {}
    virtual void scrollDidEndScrollingAnimation() {}
    // A click that did not move: point in content coordinates.
    virtual void scrollTapped(Point contentPoint) { (void)contentPoint; }
    // Before the content is scrolled from outside: a list loads its rows here.
    virtual void scrollPrepareContent() {}
    // Before the content size is told: a table measures its rows of automatic height here.
    virtual void scrollMeasureContent() {}
};

[[noreturn]] void listProgrammingError(const std::string& message);

// The offset step a wheel turn asks for: a touchpad's pixels, else a third of the wheel's
// angle (a notch of 120 moves the content 40 points).
Point wheelStep(const QWheelEvent& wheel);
// Whether a step goes mainly up or down rather than sideways.
inline bool isMainlyVertical(Point step) {
    return std::abs(step.y) >= std::abs(step.x);
}

// Hands a wheel turned at its global position to first and then up its parents until one
// takes it, as the window system does with the wheel over a widget. Whether one took it.
bool deliverWheel(QWidget* first, const QWheelEvent& wheel);

// Index paths in list order (section, then row or item), and as "section/row".
struct IndexPathOrder {
    bool operator()(const IndexPath& a, const IndexPath& b) const {
        return a.section != b.section ? a.section < b.section : a.row < b.row;
    }
};
std::string indexPathText(IndexPath path);

class Scroller {
  public:
    // How far a drag's velocity (points per second) carries the content after it lets go.
    static constexpr double kProjectionSeconds = 0.5;
    static constexpr auto kIndicatorShowTime = std::chrono::milliseconds(500);

    Scroller(View& owner, ScrollerClient& client);
    ~Scroller();
    Scroller(const Scroller&) = delete;
    Scroller& operator=(const Scroller&) = delete;

    Point offset() const { return offset_; }
    // Moves the content at once (a programmatic change stops a deceleration without its
    // end callback, as on the phone).
    void setOffset(Point offset);
    Point maxOffset() const;
    Point clamped(Point offset) const;
    // Whether input along step moves this content: scrolling is on and the content is longer
    // than the view on the step's main axis.
    bool movesAlong(Point step) const;
    // The nearest enclosing scroll view whose content input along step moves, for input
    // begun on this one when it does not move that way: as on the phone, a list laid into a
    // page at its whole height leaves the page to scroll. Null when none does.
    std::shared_ptr<ScrollView> enclosingMovingAlong(Point step) const;

    // A person's drag: begins (once), moves the offset by delta within the content, and
    // lets go with a velocity in offset terms (points per second).
    void beginDragging();
    void dragBy(Point delta);
    void endDragging(Point velocity);
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_ && !animating_; }
    // Moves the content to target (clamped) over duration, easing in and out, then tells
    // the client the animation ended; a drag or an offset change stops it without that.
    void animateTo(Point target, foundation::Duration duration);
    bool isAnimating() const { return animating_; }

    bool pagingEnabled = false;
    bool bounces = true;
    bool scrollEnabled = true;
    bool showsHorizontalIndicator = true;
    bool showsVerticalIndicator = true;

    void flashIndicators();
    int indicatorFlashCount() const { return flashCount_; }
    bool indicatorsShown() const { return indicatorsShown_; }

    // Places the content widget for the offset and the owner's bounds.
    void placeContent();
    QWidget* content() const { return content_; }

  private:
    Point pagingTarget(Point release, Point velocity) const;
    void settle(Point target);
    void startMotion(foundation::Duration length);
    void stopDeceleration();
    void stepDeceleration();
    void finishDeceleration();
    void showIndicators();
    void placeIndicators();
    void installInput();

    View& owner_;
    ScrollerClient& client_;
    QPointer<QWidget> content_;
    QPointer<QWidget> verticalIndicator_;
    QPointer<QWidget> horizontalIndicator_;
    QPointer<QTimer> wheelSettle_;
    Point offset_;
    // Input filters, children of the widgets they watch; the destructor deletes them first.
    std::vector<QPointer<QObject>> filters_;
    bool dragging_ = false;
    bool decelerating_ = false;  // moving on its own: a deceleration or an animation
    bool animating_ = false;     // the motion is an animated offset change
    std::shared_ptr<foundation::Timer> decelerationTimer_;
    Point decelerationStart_;
    Point decelerationTarget_;
    foundation::WallTime decelerationBegan_;
    foundation::Duration decelerationLength_{0};
    bool indicatorsShown_ = false;
    int flashCount_ = 0;
    std::uint64_t indicatorGeneration_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The scroll view's side of the machinery: the content size set from code, or the one of
// the list (table or collection) the view is, and every scrolling event told to the
// delegate.
struct ScrollView::ScrollImpl : ScrollerClient {
    explicit ScrollImpl(ScrollView& view) : owner(view), scroller(view, *this) {}

    ScrollView& owner;
    Scroller scroller;
    Size contentSize;
    std::weak_ptr<ScrollViewDelegate> delegate;
    // The rows or items of a table or collection; not owning, set while they live.
    ScrollerClient* list = nullptr;

    template <class Call>
    void tellDelegate(Call call) {
        if (auto listener = delegate.lock()) {
            call(*listener);
        }
    }

    // ScrollerClient:
    Size scrollContentSize() const override {
        return list ? list->scrollContentSize() : contentSize;
    }
    void scrollPrepareContent() override {
        if (list) {
            list->scrollPrepareContent();
        }
    }
    void scrollMeasureContent() override {
        if (list) {
            list->scrollMeasureContent();
        }
    }
    void scrollOffsetDidChange() override {
        if (list) {
            list->scrollOffsetDidChange();
        }
        tellDelegate([&](auto& listener) { listener.didScroll(owner); });
    }
    Point scrollTargetOffset(Point proposed, Point velocity) override {
        return list ? list->scrollTargetOffset(proposed, velocity) : proposed;
    }
    void scrollTapped(Point contentPoint) override {
        if (list) {
            list->scrollTapped(contentPoint);
        }
    }
    void scrollWillBeginDragging() override {
        tellDelegate([&](auto& listener) { listener.willBeginDragging(owner); });
    }
    void scrollWillEndDragging(Point velocity, Point& target) override {
        tellDelegate([&](auto& listener) { listener.willEndDragging(owner, velocity, target); });
    }
    void scrollDidEndDragging(bool willDecelerate) override {
        tellDelegate([&](auto& listener) { listener.didEndDragging(owner, willDecelerate); });
    }
    void scrollDidEndDecelerating() override {
        tellDelegate([&](auto& listener) { listener.didEndDecelerating(owner); });
    }
    void scrollDidEndScrollingAnimation() override {
        tellDelegate([&](auto& listener) { listener.didEndScrollingAnimation(owner); });
    }
};

}  // namespace vlm::ui
