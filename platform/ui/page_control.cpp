/*
 * Draws a centred row of dots, one for each page, with the current page's dot in its own colour.
 * The state sits in the view's implementation object; the setters change it and ask for a repaint,
 * which reads it again. The current page is kept within the page count, and is 0 when there are no
 * pages.
 */
#include "platform/ui/page_control.h"

#include <QPainter>

#include <algorithm>

#include "platform/ui/view_p.h"

namespace vlm::ui {
namespace {

constexpr double kDotDiameter = 7;
constexpr double kDotSpacing = 9;

}  // namespace

struct PageControlImpl : View::Impl {
    int pages = 0;
    int current = 0;
    bool hidesForSinglePage = false;
    Color dotColor = Color::white(1, 0.2);
    Color currentDotColor = Color::whiteColor();

    // No pages means no dots; a single page shows its dot unless hidesForSinglePage is set.
    bool showsDots() const { return pages > 1 || (pages == 1 && !hidesForSinglePage); }

    void paint(QPainter& painter, const QRectF& bounds) const {
        if (!showsDots()) {
            return;
        }
        // There is one gap fewer than dots: 5 pages take 5 * 7 + 4 * 9 = 71, so the row starts
        // 35.5 left of the centre.
        const double width = pages * kDotDiameter + (pages - 1) * kDotSpacing;
        double x = bounds.center().x() - width / 2;
        const double y = bounds.center().y() - kDotDiameter / 2;
        painter.setPen(Qt::NoPen);
        for (int page = 0; page < pages; ++page) {
            painter.setBrush(toQColor(page == current ? currentDotColor : dotColor));
            painter.drawEllipse(QRectF(x, y, kDotDiameter, kDotDiameter));
            x += kDotDiameter + kDotSpacing;
        }
    }
};

static PageControlImpl& pageImpl(const View& view) {
    // The cast holds because the constructor gives the view a PageControlImpl.
    return static_cast<PageControlImpl&>(view.impl());
}

std::shared_ptr<PageControl> PageControl::make(Rect frame) {
    std::shared_ptr<PageControl> control(new PageControl());
    control->setFrame(frame);
    return control;
}

PageControl::PageControl() : View(std::make_unique<PageControlImpl>()) {
    auto& state = pageImpl(*this);
    // Capturing by reference is sound here: the closure is stored in the very object it refers to.
    state.paintContent = [&state](QPainter& painter, const QRectF& bounds) {
        state.paint(painter, bounds);
    };
}

int PageControl::numberOfPages() const {
    return pageImpl(*this).pages;
}

void PageControl::setNumberOfPages(int pages) {
    auto& state = pageImpl(*this);
    state.pages = std::max(0, pages);
    // Going from 5 pages to 3 with page 4 current moves it to 2. The inner max keeps the upper
    // bound at 0 when there are no pages, as clamp needs bounds in order.
    state.current = std::clamp(state.current, 0, std::max(0, state.pages - 1));
    state.update();
}

int PageControl::currentPage() const {
    return pageImpl(*this).current;
}

void PageControl::setCurrentPage(int page) {
    auto& state = pageImpl(*this);
    // Set the number of pages first: while it is 0, any page given here becomes 0.
    state.current = std::clamp(page, 0, std::max(0, state.pages - 1));
    state.update();
}

bool PageControl::hidesForSinglePage() const {
    return pageImpl(*this).hidesForSinglePage;
}

void PageControl::setHidesForSinglePage(bool hides) {
    pageImpl(*this).hidesForSinglePage = hides;
    impl().update();
}

Color PageControl::pageIndicatorTintColor() const {
    return pageImpl(*this).dotColor;
}

void PageControl::setPageIndicatorTintColor(Color color) {
    pageImpl(*this).dotColor = color;
    impl().update();
}

Color PageControl::currentPageIndicatorTintColor() const {
    return pageImpl(*this).currentDotColor;
}

void PageControl::setCurrentPageIndicatorTintColor(Color color) {
    pageImpl(*this).currentDotColor = color;
    impl().update();
}

bool PageControl::showsDots() const {
    return pageImpl(*this).showsDots();
}

}  // namespace vlm::ui
