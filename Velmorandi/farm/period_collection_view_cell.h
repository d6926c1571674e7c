#pragma once

#include <memory>
#include <string>

#include "Velmorandi/farm/product_detail_reply.h"
#include "platform/ui/collection_view.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

namespace vlm::farm {

// One growth period on the crop detail's timeline: a circular picture on a line that runs
// from the item's left edge to its right edge, with the period's name below.
class PeriodCollectionViewCell : public ui::CollectionViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "PeriodCell";

    static std::shared_ptr<PeriodCollectionViewCell> make(const std::string& reuseIdentifier);

    std::shared_ptr<ui::ImageView> imgPeriod;
    std::shared_ptr<ui::LayoutConstraint> constraintImgPeriodHeight;
    std::shared_ptr<ui::LayoutConstraint> constraintImgPeriodWidth;
    std::shared_ptr<ui::Label> lblTitle;
    std::shared_ptr<ui::ImageView> imgPeriodLeft;
    std::shared_ptr<ui::ImageView> imgPeriodRight;
    std::shared_ptr<ui::LayoutConstraint> constraintImgPeriodLeftHeight;
    std::shared_ptr<ui::LayoutConstraint> constraintImgPeriodRightHeight;

    // Shows a period: its name, its look, and its picture (none for an empty address).
    void fill(const std::string& name, const PeriodLook& look, const std::string& pictureAddress);

    void prepareForReuse() override;
    void layoutSubviews() override;

  protected:
    explicit PeriodCollectionViewCell(const std::string& reuseIdentifier);

  private:
    void buildOutlets();
};

}  // namespace vlm::farm
