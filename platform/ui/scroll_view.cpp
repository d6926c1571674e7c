#include "platform/ui/scroll_view.h"

#include "platform/ui/scroll_view_p.h"
#include "platform/ui/view_p.h"

namespace vlm::ui {

// The scroll view's side of the shared scrolling machinery: its content size is set from
// code, and every scrolling event goes to its delegate.
struct ScrollView::ScrollImpl : ScrollerClient {
    explicit ScrollImpl(ScrollView& view) : owner(view), scroller(view, *this) {}

    ScrollView& owner;
    Scroller scroller;
    Size contentSize;
    std::weak_ptr<ScrollViewDelegate> delegate;

    // ScrollerClient:
    Size scrollContentSize() const override { return contentSize; }
    void scrollOffsetDidChange() override {
        if (auto listener = delegate.lock()) {
            listener->didScroll(owner);
        }
    }
    void scrollWillBeginDragging() override {
        if (auto listener = delegate.lock()) {
            listener->willBeginDragging(owner);
        }
    }
    void scrollWillEndDragging(Point velocity, Point& target) override {
        if (auto listener = delegate.lock()) {
            listener->willEndDragging(owner, velocity, target);
        }
    }
    void scrollDidEndDragging(bool willDecelerate) override {
        if (auto listener = delegate.lock()) {
            listener->didEndDragging(owner, willDecelerate);
        }
    }
    void scrollDidEndDecelerating() override {
        if (auto listener = delegate.lock()) {
            listener->didEndDecelerating(owner);
        }
    }
};

ScrollView::ScrollView() : scroll_(std::make_unique<ScrollImpl>(*this)) {
    setClipsToBounds(true);
}

ScrollView::~ScrollView() = default;

std::shared_ptr<ScrollView> ScrollView::make(Rect frame) {
    std::shared_ptr<ScrollView> view(new ScrollView());
    view->setFrame(frame);
    return view;
}

void ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) {
    scroll_->delegate = std::move(delegate);
}

Size ScrollView::contentSize() const {
    return scroll_->contentSize;
}

void ScrollView::setContentSize(Size size) {
    scroll_->contentSize = size;
    scroll_->scroller.placeContent();
}

Point ScrollView::contentOffset() const {
    return scroll_->scroller.offset();
}

void ScrollView::setContentOffset(Point offset, bool animated) {
    (void)animated;
    scroll_->scroller.setOffset(offset);
}

bool ScrollView::isPagingEnabled() const {
    return scroll_->scroller.pagingEnabled;
}

void ScrollView::setPagingEnabled(bool enabled) {
    scroll_->scroller.pagingEnabled = enabled;
}

void ScrollView::setBounces(bool bounces) {
    scroll_->scroller.bounces = bounces;
}

bool ScrollView::isScrollEnabled() const {
    return scroll_->scroller.scrollEnabled;
}

void ScrollView::setScrollEnabled(bool enabled) {
    scroll_->scroller.scrollEnabled = enabled;
}

void ScrollView::setShowsHorizontalScrollIndicator(bool shows) {
    scroll_->scroller.showsHorizontalIndicator = shows;
}

void ScrollView::setShowsVerticalScrollIndicator(bool shows) {
    scroll_->scroller.showsVerticalIndicator = shows;
}

bool ScrollView::showsHorizontalScrollIndicator() const {
    return scroll_->scroller.showsHorizontalIndicator;
}

bool ScrollView::showsVerticalScrollIndicator() const {
    return scroll_->scroller.showsVerticalIndicator;
}

void ScrollView::flashScrollIndicators() {
    scroll_->scroller.flashIndicators();
}

int ScrollView::scrollIndicatorFlashCount() const {
    return scroll_->scroller.indicatorFlashCount();
}

bool ScrollView::isShowingScrollIndicators() const {
    return scroll_->scroller.indicatorsShown();
}

void ScrollView::drag(Point delta, Point velocity) {
    beginDragging();
    scrollBy(delta);
    endDragging(velocity);
}

void ScrollView::beginDragging() {
    scroll_->scroller.beginDragging();
}

void ScrollView::scrollBy(Point delta) {
    scroll_->scroller.dragBy(delta);
}

void ScrollView::endDragging(Point velocity) {
    scroll_->scroller.endDragging(velocity);
}

bool ScrollView::isDragging() const {
    return scroll_->scroller.isDragging();
}

bool ScrollView::isDecelerating() const {
    return scroll_->scroller.isDecelerating();
}

void ScrollView::layoutSubviews() {
    scroll_->scroller.placeContent();
}

}  // namespace vlm::ui
