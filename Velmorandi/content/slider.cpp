/*
 * Shows a row of pictures side by side in a paging scroll view, with page dots over its lower
 * edge. setSlides() only stores the addresses; setupSliderView() turns them into image views and
 * restarts the timer. Each timer step moves the scroll offset, and didScroll() derives the current
 * dot from that offset, so dragging and automatic steps update the dots by the same path.
 */
#include "Velmorandi/content/slider.h"

#include <cmath>
#include <utility>

#include "platform/media/image_loader.h"
#include "platform/ui/image.h"
#include "platform/ui/weak_action.h"

namespace vlm::content {
namespace {

constexpr double kDotsHeight = 24;

}  // namespace

int sliderPage(double offsetX, double width) {
    if (width <= 0)
        return 0;
    // Truncation changes the page only once a full width has passed: at width 320 an offset of 639
    // is still page 1 and 640 is page 2. A small pull to the left of the start, such as -50, stays
    // on page 0.
    return static_cast<int>(std::trunc(offsetX / width));
}

Slider::Slider() = default;

std::shared_ptr<Slider> Slider::make(ui::Rect frame) {
    std::shared_ptr<Slider> view(new Slider());
    view->setFrame(frame);
    // Runs after setFrame() because the parts take their first sizes from bounds().
    view->initialize();
    return view;
}

Slider::~Slider() {
    stopTimer();
}

void Slider::initialize() {
    setName("slider");
    customView = ui::View::make(bounds());
    customView->setName("customView");
    customView->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                    ui::Autoresizing::FlexibleHeight);
    slider = ui::ScrollView::make(bounds());
    slider->setName("sliderScroll");
    slider->setShowsHorizontalScrollIndicator(false);
    pagger = ui::PageControl::make({0, bounds().height - kDotsHeight, bounds().width, kDotsHeight});
    pagger->setName("pagger");
    pagger->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                ui::Autoresizing::FlexibleTopMargin);
    customView->addSubview(slider);
    customView->addSubview(pagger);
    addSubview(customView);
    pagger->setCurrentPage(0);
}

void Slider::setSlides(std::vector<std::string> addresses) {
    slides = std::move(addresses);
}

void Slider::setupSliderView() {
    slider->setPagingEnabled(true);
    slider->setDelegate(std::static_pointer_cast<Slider>(shared_from_this()));
    pagger->setNumberOfPages(static_cast<int>(slides.size()));
    // slideViews() returns its own vector, so removing views from the strip does not disturb this
    // loop.
    for (const auto& old : slideViews())
        old->removeFromSuperview();
    const ui::Image placeholder = ui::Image::named("Property");
    for (std::size_t i = 0; i < slides.size(); ++i) {
        auto image = ui::ImageView::make();
        image->setName("slide" + std::to_string(i));
        image->setContentMode(ui::ImageView::ContentMode::ScaleToFill);
        media::ImageLoader::shared().loadImage(slides[i], image, placeholder);
        slider->addSubview(image);
    }
    placeSlides();
    // Fewer than two slides have nothing to move to: an earlier timer stops too.
    stopTimer();
    if (slides.size() >= 2) {
        // The timer's action holds the slider weakly, so a repeating timer cannot keep it alive;
        // once the slider is gone, the next firing ends the timer.
        timer = foundation::Timer::scheduledTimer(
            kSlideInterval, true, [weak = ui::weakOwner(this)](foundation::Timer& fired) {
                if (const auto self = weak.lock())
                    self->autoStartSlide();
                else
                    fired.invalidate();
            });
    }
    setNeedsLayout();
}

void Slider::stopTimer() {
    if (const auto running = timer.lock())
        running->invalidate();
    timer.reset();
}

std::vector<std::shared_ptr<ui::ImageView>> Slider::slideViews() const {
    std::vector<std::shared_ptr<ui::ImageView>> views;
    for (const auto& subview : slider->subviews()) {
        if (auto image = std::dynamic_pointer_cast<ui::ImageView>(subview))
            views.push_back(image);
    }
    return views;
}

void Slider::layoutSubviews() {
    ui::View::layoutSubviews();
    if (!slider)
        return;  // laid out while being made, before its parts exist
    slider->setFrame({0, 0, bounds().width, bounds().height});
    placeSlides();
    customView->bringSubviewToFront(pagger);
}

void Slider::placeSlides() {
    const ui::Rect area = slider->bounds();
    const auto views = slideViews();
    // Slide i starts at i widths: at width 320 the third slide lies at 640, and three slides make
    // the content 960 wide.
    for (std::size_t i = 0; i < views.size(); ++i)
        views[i]->setFrame({double(i) * area.width, 0, area.width, area.height});
    slider->setContentSize({area.width * double(slides.size()), area.height});
}

void Slider::didScroll(ui::ScrollView& scrollView) {
    pagger->setCurrentPage(sliderPage(scrollView.contentOffset().x, scrollView.bounds().width));
}

void Slider::autoStartSlide() {
    const int next = pagger->currentPage() + 1;
    const double width = slider->bounds().width;
    // With three pages of 320, page 1 moves from offset 320 to 640; on page 2 the next would be 3,
    // which is not below 3, so the strip returns to 0.
    if (next < pagger->numberOfPages())
        slider->setContentOffset({slider->contentOffset().x + width, 0}, true);
    else
        slider->setContentOffset({0, 0}, true);
}

}  // namespace vlm::content
