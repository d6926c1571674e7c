#pragma once

#include <memory>

#include "platform/ui/view.h"

namespace vlm::ui {

// A row of page dots, the current one in its own colour, centred in the view. The current
// page stays within 0 ... numberOfPages - 1.
class PageControl : public View {
  public:
    static std::shared_ptr<PageControl> make(Rect frame = {});

    int numberOfPages() const;
    void setNumberOfPages(int pages);
    int currentPage() const;
    void setCurrentPage(int page);
    bool hidesForSinglePage() const;
    void setHidesForSinglePage(bool hides);
    Color pageIndicatorTintColor() const;
    void setPageIndicatorTintColor(Color color);
    Color currentPageIndicatorTintColor() const;
    void setCurrentPageIndicatorTintColor(Color color);
    // Whether dots are drawn: some page to show, and not a lone one that hides.
    bool showsDots() const;

  protected:
    PageControl();
};

}  // namespace vlm::ui
