/*
 * Draws one step of a crop's timeline: a round picture, a line segment on each side and a title
 * below. The sizes that vary by period live in constraint constants, which fill writes and
 * layoutSubviews reads back to compute frames, so a new look becomes visible with the next layout
 * pass. The outlets are created once in make, before either method needs them, and the cell is
 * then refilled for other periods as it is reused.
 */
#include "Velmorandi/farm/period_collection_view_cell.h"

#include "Velmorandi/farm/product_detail_images.h"
#include "Velmorandi/widgets/typography.h"

namespace vlm::farm {
namespace {

constexpr double kTitleHeight = 30;
using Attribute = ui::LayoutConstraint::Attribute;

}  // namespace

PeriodCollectionViewCell::PeriodCollectionViewCell(const std::string& reuseIdentifier)
    : ui::CollectionViewCell(reuseIdentifier) {}

std::shared_ptr<PeriodCollectionViewCell> PeriodCollectionViewCell::make(
    const std::string& reuseIdentifier) {
    std::shared_ptr<PeriodCollectionViewCell> cell(new PeriodCollectionViewCell(reuseIdentifier));
    cell->buildOutlets();
    return cell;
}

void PeriodCollectionViewCell::buildOutlets() {
    imgPeriodLeft = ui::ImageView::make();
    imgPeriodLeft->setName("imgPeriodLeft");
    imgPeriodRight = ui::ImageView::make();
    imgPeriodRight->setName("imgPeriodRight");
    imgPeriod = ui::ImageView::make();
    imgPeriod->setName("imgPeriod");
    imgPeriod->setContentMode(ui::ImageView::ContentMode::AspectFill);
    lblTitle = ui::Label::make();
    lblTitle->setName("lblTitle");
    lblTitle->setFont(widgets::mediumFont(12));
    lblTitle->setTextAlignment(ui::TextAlignment::Center);
    lblTitle->setNumberOfLines(2);
    // Up to two lines share the 30 of title height; a longer name is shrunk to fit its width.
    lblTitle->setAdjustsFontSizeToFitWidth(true);

    // The lines go in before the picture, so the picture covers the point in the middle where they
    // meet.
    contentView()->addSubview(imgPeriodLeft);
    contentView()->addSubview(imgPeriodRight);
    contentView()->addSubview(imgPeriod);
    contentView()->addSubview(lblTitle);

    // These constants are starting values that hold until the first fill. layoutSubviews takes its
    // sizes from them, so a size set directly on a frame would be lost at the next layout.
    constraintImgPeriodHeight = imgPeriod->addConstraint(Attribute::Height, 50);
    constraintImgPeriodWidth = imgPeriod->addConstraint(Attribute::Width, 50);
    constraintImgPeriodLeftHeight = imgPeriodLeft->addConstraint(Attribute::Height, 1);
    constraintImgPeriodRightHeight = imgPeriodRight->addConstraint(Attribute::Height, 1);
}

// Sets every property that depends on the period, including those equal to the defaults, because a
// reused cell still carries the look of its previous period.
void PeriodCollectionViewCell::fill(const std::string& name, const PeriodLook& look,
                                    const std::string& pictureAddress) {
    lblTitle->setText(name);
    lblTitle->setTextColor(look.titleColor);
    imgPeriodLeft->setBackgroundColor(look.leftLineColor);
    imgPeriodRight->setBackgroundColor(look.rightLineColor);
    constraintImgPeriodLeftHeight->setConstant(look.leftLineHeight);
    constraintImgPeriodRightHeight->setConstant(look.rightLineHeight);
    // Width and height get the same side, which keeps the picture square; a corner radius of half
    // that side makes it a circle.
    constraintImgPeriodWidth->setConstant(look.pictureSide);
    constraintImgPeriodHeight->setConstant(look.pictureSide);

    auto& layer = imgPeriod->layer();
    layer.borderColor = look.pictureBorderColor;
    layer.borderWidth = look.pictureBorderWidth;
    layer.cornerRadius = look.cornerRadius;
    layer.masksToBounds = true;
    imgPeriod->layerDidChange();
    // The constants have changed but the frames have not. Without this request the cell would keep
    // the old sizes until something else caused a layout.
    setNeedsLayout();

    // Copied into a local because look is a reference that may no longer exist when the picture
    // arrives and the callback runs.
    const double radius = look.cornerRadius;
    loadPicture(pictureAddress, imgPeriod, [radius](ui::ImageView& picture) {
        picture.layer().cornerRadius = radius;
        picture.layer().masksToBounds = true;
        picture.layerDidChange();
    });
}

void PeriodCollectionViewCell::prepareForReuse() {
    // Drops only the picture, which arrives later than the rest. The title, colours and sizes are
    // overwritten at once by the next fill.
    imgPeriod->setImage({});
}

// The picture sits centred above the title; the lines run through its centre, from the
// item's left edge to its middle and from its middle to its right edge.
void PeriodCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    if (!imgPeriod)
        return;  // not built yet
    const ui::Rect area = bounds();
    const double middleX = area.width / 2;
    const double middleY = (area.height - kTitleHeight) / 2;
    const double side = constraintImgPeriodWidth->constant();
    imgPeriod->setFrame(
        {middleX - side / 2, middleY - side / 2, side, constraintImgPeriodHeight->constant()});
    const double left = constraintImgPeriodLeftHeight->constant();
    imgPeriodLeft->setFrame({0, middleY - left / 2, middleX, left});
    const double right = constraintImgPeriodRightHeight->constant();
    // The right line takes the rest of the width, so together the two lines cover the item from
    // edge to edge.
    imgPeriodRight->setFrame({middleX, middleY - right / 2, area.width - middleX, right});
    lblTitle->setFrame({4, area.height - kTitleHeight, area.width - 8, kTitleHeight});
}

}  // namespace vlm::farm
