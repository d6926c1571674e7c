#pragma once

#include "platform/ui/collection_view.h"

namespace vlm::farm {

// The card lists' horizontal flow layout: a swipe comes to rest with the card whose left
// edge is nearest to 16 pt inside the proposed visible area exactly 16 pt from the visible
// left edge. Delegate answers for sizes, spacing and insets override its own values.
class ProductDetailFlowLayout : public ui::CollectionViewFlowLayout {
  public:
    static constexpr double kSnapInset = 16;

    void awakeFromNib() override;
    // The velocity is not used.
    ui::Point targetContentOffset(ui::Point proposedOffset, ui::Point velocity) override;
};

}  // namespace vlm::farm
