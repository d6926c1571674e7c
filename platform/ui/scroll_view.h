#pragma once

#include <memory>

#include "platform/ui/view.h"

namespace vlm::ui {

class ScrollView;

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
};

// A view whose subviews lie on a content area larger than itself, moved by the content
// offset: dragged with the mouse, scrolled with the wheel, or driven from code and tests.
// With paging, a drag comes to rest on a multiple of the bounds' size.
class ScrollView : public View {
  public:
    static std::shared_ptr<ScrollView> make(Rect frame = {});
    ~ScrollView() override;

    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate);

    Size contentSize() const;
    void setContentSize(Size size);
    Point contentOffset() const;
    // Animated or not, the offset is applied at once (the end state); didScroll follows.
    void setContentOffset(Point offset, bool animated = false);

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

  protected:
    ScrollView();

  private:
    struct ScrollImpl;
    std::unique_ptr<ScrollImpl> scroll_;
};

}  // namespace vlm::ui
