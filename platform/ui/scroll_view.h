#pragma once

#include <memory>

#include "platform/foundation/run_loop.h"
#include "platform/ui/view.h"

namespace vlm::ui {

class ScrollView;

// What a scroll view tells as it scrolls; table and collection delegates are scroll view
// delegates too, so a screen answers each of these once whatever list it watches.
// Velocities are in points per second, in content-offset terms (positive when the offset
// grows, as the content moves left or up).
class ScrollViewDelegate {
  public:
    virtual ~ScrollViewDelegate() = default;
    virtual void didScroll(ScrollView& scrollView) { (void)scrollView; }
    virtual void willBeginDragging(ScrollView& scrollView) { (void)scrollView; }
    // target may be changed: the content comes to rest there.
    virtual void willEndDragging(ScrollView& scrollView, Point velocity, Point& target) {
        (void)scrollView, (void)velocity, (void)target;
    }
    virtual void didEndDragging(ScrollView& scrollView, bool willDecelerate) {
        (void)scrollView, (void)willDecelerate;
    }
    virtual void didEndDecelerating(ScrollView& scrollView) { (void)scrollView; }
    // An animated offset change (setContentOffset, scrollToItem) came to its end.
    virtual void didEndScrollingAnimation(ScrollView& scrollView) { (void)scrollView; }
};

// A view whose subviews lie on a content area larger than itself, moved by the content
// offset: dragged with the mouse, scrolled with the wheel, or driven from code and tests.
// With paging, a drag comes to rest on a multiple of the bounds' size. Tables and
// collections are scroll views whose content size comes from their rows or items.
class ScrollView : public View {
  public:
    // How long an animated offset change takes, on the run loop's clock.
    static constexpr foundation::Duration kScrollAnimationDuration{300};

    static std::shared_ptr<ScrollView> make(Rect frame = {});
    ~ScrollView() override;

    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate);

    // A table's or collection's content size is that of its rows or items (set has no
    // effect there); a table measures its rows of automatic height first, shown or not.
    Size contentSize() const;
    void setContentSize(Size size);
    Point contentOffset() const;
    // Not animated, the offset applies at once and didScroll follows. Animated, the content
    // moves there over kScrollAnimationDuration (didScroll at each step), then the delegate
    // hears didEndScrollingAnimation; a drag or another offset change stops it first.
    void setContentOffset(Point offset, bool animated = false);
    bool isScrollAnimating() const;

    bool isPagingEnabled() const;
    void setPagingEnabled(bool enabled);
    void setBounces(bool bounces);
    bool isScrollEnabled() const;
    void setScrollEnabled(bool enabled);
    void setShowsHorizontalScrollIndicator(bool shows);
    void setShowsVerticalScrollIndicator(bool shows);
    bool showsHorizontalScrollIndicator() const;
    bool showsVerticalScrollIndicator() const;
    // Shows the indicators briefly; counted so a test can tell it happened.
    void flashScrollIndicators();
    int scrollIndicatorFlashCount() const;
    bool isShowingScrollIndicators() const;

    // A person's drag, as the mouse does it: moves the offset by delta (within the content)
    // and lets go with velocity; the deceleration then runs on the run loop's clock.
    void drag(Point delta, Point velocity);
    void beginDragging();
    void scrollBy(Point delta);
    void endDragging(Point velocity);
    bool isDragging() const;
    bool isDecelerating() const;

    void layoutSubviews() override;

    // Private to the platform: the scrolling state that tables and collections share.
    struct ScrollImpl;
    ScrollImpl& scrollImpl() const { return *scroll_; }

  protected:
    ScrollView();

  private:
    std::unique_ptr<ScrollImpl> scroll_;
};

}  // namespace vlm::ui
