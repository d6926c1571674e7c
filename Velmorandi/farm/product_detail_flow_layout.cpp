/*
 * Gives a horizontal card list its default spacing and turns the offset a swipe proposes into one
 * that lines up with a card.
 */
#include "Velmorandi/farm/product_detail_flow_layout.h"

#include <cmath>
#include <optional>

namespace vlm::farm {

void ProductDetailFlowLayout::awakeFromNib() {
    setItemSize({75, 75});
    setMinimumInteritemSpacing(16);
    setMinimumLineSpacing(16);
    setScrollDirection(ScrollDirection::Horizontal);
    setSectionInset({16, 16, 16, 16});
}

ui::Point ProductDetailFlowLayout::targetContentOffset(ui::Point proposedOffset,
                                                       ui::Point velocity) {
    (void)velocity;
    const ui::CollectionView* collection = collectionView();
    if (!collection)
        return proposedOffset;
    const ui::Size visible = collection->bounds().size();
    const ui::Rect area{proposedOffset.x, 0, visible.width, visible.height};
    std::optional<double> nearest;
    // With cards at 16 and 356, a proposed offset of 300 looks near 316: the distances are -300
    // and 40, so the list rests at 340.
    for (const auto& element : layoutAttributesForElements(area)) {
        const double distance = element.frame.x - (proposedOffset.x + kSnapInset);
        if (!nearest || std::abs(distance) < std::abs(*nearest))
            nearest = distance;
    }
    // With no card in the area, the swipe ends where it was proposed.
    if (!nearest)
        return proposedOffset;
    return {proposedOffset.x + *nearest, proposedOffset.y};
}

}  // namespace vlm::farm
