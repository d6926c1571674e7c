/*
 * Passes the public scrolling calls on to one ScrollImpl, whose Scroller keeps the offset, the
 * drag and any motion, and which tells the delegate. A drag is beginDragging, then scrollBy steps,
 * then endDragging. Calls that set the offset or move a drag run scrollPrepareContent first, so a
 * table or collection can load its rows before the offset is limited to their extent.
 */
#include "platform/ui/scroll_view.h"

#include "platform/ui/scroll_view_p.h"
#include "platform/ui/view_p.h"

namespace vlm::ui {

// The View base is complete by now, which the Scroller relies on: its constructor takes the
// owner's widget.
ScrollView::ScrollView() : scroll_(std::make_unique<ScrollImpl>(*this)) {
    setClipsToBounds(true);
}

// Defined here because unique_ptr needs the full ScrollImpl type to delete it.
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
    // The order matters for a list: rows are loaded, then measured, then summed up as a size.
    scroll_->scrollPrepareContent();
    scroll_->scrollMeasureContent();
    return scroll_->scrollContentSize();
}

void ScrollView::setContentSize(Size size) {
    scroll_->contentSize = size;
    // The offset is left alone even if the new size no longer reaches it; the next drag step
    // clamps it.
    scroll_->scroller.placeContent();
}

Point ScrollView::contentOffset() const {
    return scroll_->scroller.offset();
}

void ScrollView::setContentOffset(Point offset, bool animated) {
    scroll_->scrollPrepareContent();
    // With a range of 600, asking for 700 animated stops at 600, while the direct change takes 700
    // as given.
    if (animated) {
        scroll_->scroller.animateTo(offset, kScrollAnimationDuration);
    } else {
        scroll_->scroller.setOffset(offset);
    }
}

bool ScrollView::isScrollAnimating() const {
    return scroll_->scroller.isAnimating();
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
    scroll_->scrollPrepareContent();
    scroll_->scroller.beginDragging();
}

void ScrollView::scrollBy(Point delta) {
    scroll_->scrollPrepareContent();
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
    // Layout places the content and any shown bars for the current bounds, without clamping the
    // offset or telling the delegate.
    scroll_->scroller.placeContent();
}

}  // namespace vlm::ui
