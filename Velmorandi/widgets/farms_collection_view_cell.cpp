/*
 * Builds and lays out the two kinds of card in the field collection. make picks the kind from the
 * reuse identifier, once, and the cell keeps it for life. Only a field card gets the outlet
 * labels, the picture and the shade, so a null lblFarm is what tells the add card apart later.
 * fill puts a field's values into those outlets on each use, and layoutSubviews places them
 * whenever the cell's size is settled.
 */
#include "Velmorandi/widgets/farms_collection_view_cell.h"

#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "platform/media/image_loader.h"
#include "platform/ui/image.h"

namespace vlm::widgets {
namespace {

constexpr const char* kNewFarmCell = "NewFarmCell";
constexpr const char* kDefaultPicture = "tarlaBgImgDomates";
constexpr const char* kAddCardText = "+ Yeni Tarla Ekle";
constexpr double kMargin = 16;
constexpr double kCornerRadius = 3;

std::shared_ptr<ui::Label> makeCardLabel(const char* name, ui::Font font) {
    auto label = ui::Label::make();
    label->setName(name);
    label->setFont(font);
    label->setTextColor(ui::Color::whiteColor());
    return label;
}

}  // namespace

FarmsCollectionViewCell::FarmsCollectionViewCell(const std::string& reuseIdentifier)
    : ui::CollectionViewCell(reuseIdentifier) {}

std::shared_ptr<FarmsCollectionViewCell> FarmsCollectionViewCell::make(
    const std::string& reuseIdentifier) {
    // The constructor is protected, which std::make_shared cannot reach, so the cell is created
    // with new inside this member.
    std::shared_ptr<FarmsCollectionViewCell> cell(new FarmsCollectionViewCell(reuseIdentifier));
    // Any identifier other than "NewFarmCell" gives a field card.
    if (reuseIdentifier == kNewFarmCell) {
        cell->buildAddCard();
    } else {
        cell->buildFieldCard();
    }
    cell->layer().cornerRadius = kCornerRadius;
    cell->layer().masksToBounds = true;
    // The layer's fields are written directly through a reference, so this call follows once they
    // are all set, the border from buildAddCard included.
    cell->layerDidChange();
    cell->setClipsToBounds(true);
    cell->awakeFromNib();
    return cell;
}

void FarmsCollectionViewCell::buildFieldCard() {
    setBackgroundColor(vlm_leafColor());
    imgBack = ui::ImageView::make();
    imgBack->setName("imgBack");
    imgBack->setContentMode(ui::ImageView::ContentMode::AspectFill);
    imgBack->setClipsToBounds(true);
    shade_ = ui::View::make();
    shade_->setBackgroundColor(ui::Color::white(0, 0.3));
    lblFarm = makeCardLabel("lblFarm", blackFont(22));
    lblFarmSize = makeCardLabel("lblFarmSize", mediumFont(16));
    lblProducts = makeCardLabel("lblProducts", bodyFont(14));
    lblProducts->setNumberOfLines(0);
    // The list's order is the stacking order: picture, shade, then texts, so that the shade dims
    // the picture and not the words. The casts give the braced list the single element type it
    // needs.
    for (const auto& outlet : {std::static_pointer_cast<ui::View>(imgBack), shade_,
                               std::static_pointer_cast<ui::View>(lblFarm),
                               std::static_pointer_cast<ui::View>(lblFarmSize),
                               std::static_pointer_cast<ui::View>(lblProducts)}) {
        contentView()->addSubview(outlet);
    }
}

void FarmsCollectionViewCell::buildAddCard() {
    setBackgroundColor(ui::Color::whiteColor());
    layer().borderWidth = 1;
    layer().borderColor = vlm_leafColor();
    auto title = ui::Label::make();
    // No member holds this label; layoutSubviews finds it by this name, so the two must change
    // together.
    title->setName("lblNewFarm");
    title->setText(kAddCardText);
    title->setFont(mediumFont(17));
    title->setTextColor(vlm_leafColor());
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    contentView()->addSubview(title);
}

// Needs a field card: on the add card these outlets are null.
void FarmsCollectionViewCell::fill(const FarmCardValues& values, bool showImage) {
    lblFarm->setText(values.farm);
    lblFarmSize->setText(values.size);
    lblProducts->setText(values.products);
    // Both states are set on every call because a reused cell still carries those of the field it
    // showed before. The early return below also avoids asking for a picture that stays hidden.
    imgBack->setHidden(!showImage);
    shade_->setHidden(!showImage);
    if (!showImage)
        return;
    if (values.image) {
        media::ImageLoader::shared().loadImage(*values.image, imgBack);
    } else {
        imgBack->setImage(ui::Image::named(kDefaultPicture));
    }
}

void FarmsCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const ui::Rect bounds = this->bounds();
    // The add card's title was made without a frame and gets the full card here.
    for (const auto& child : contentView()->subviews()) {
        if (child->name() == "lblNewFarm")
            child->setFrame(bounds);
    }
    // The add card has none of the outlets below, so its layout ends here.
    if (!lblFarm)
        return;
    // A card 200 wide leaves 168 for the texts.
    const double width = bounds.width - 2 * kMargin;
    imgBack->setFrame(bounds);
    shade_->setFrame(bounds);
    lblFarm->setFrame({kMargin, kMargin, width, 30});
    lblFarmSize->setFrame({kMargin, kMargin + 32, width, 22});
    // The products take what is left below the two fixed lines. On a card 160 high they start at
    // 78 and are 160 - 32 - 62 = 66 high, ending at 144, one margin above the lower edge.
    lblProducts->setFrame({kMargin, kMargin + 62, width, bounds.height - kMargin * 2 - 62});
}

}  // namespace vlm::widgets
