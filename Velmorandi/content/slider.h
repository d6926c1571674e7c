#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/run_loop.h"
#include "platform/ui/image_view.h"
#include "platform/ui/page_control.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/view.h"

namespace vlm::content {

// The page dots' current page for a horizontal offset: whole pages of width, truncated;
// 0 while the width is 0.
int sliderPage(double offsetX, double width);

// A paging strip of pictures with page dots that moves on by itself: every 5.0 s one page
// to the right, and from the last back to the first. Set slides, then setupSliderView();
// either may be repeated to rebuild it. The timer runs only while there are two slides or
// more, and ends with the slider.
class Slider : public ui::View, public ui::ScrollViewDelegate {
  public:
    static constexpr foundation::Duration kSlideInterval{5000};

    static std::shared_ptr<Slider> make(ui::Rect frame = {});
    ~Slider() override;

    std::shared_ptr<ui::View> customView;
    std::shared_ptr<ui::ScrollView> slider;
    std::shared_ptr<ui::PageControl> pagger;
    std::vector<std::string> slides;
    std::weak_ptr<foundation::Timer> timer;

    void setSlides(std::vector<std::string> addresses);
    void setupSliderView();
    // The timer's step.
    void autoStartSlide();
    // The image views of the slides, in order.
    std::vector<std::shared_ptr<ui::ImageView>> slideViews() const;

    void layoutSubviews() override;
    // ui::ScrollViewDelegate:
    void didScroll(ui::ScrollView& scrollView) override;

  protected:
    Slider();

  private:
    void initialize();
    void placeSlides();
    void stopTimer();
};

}  // namespace vlm::content
