/*
 * Builds the two kinds of card in the home screen's list: one showing a field's picture, name and
 * period, and one with a fixed caption for adding a field. Each make function creates the subviews
 * once, layoutSubviews places them from the current bounds, and showFarm replaces the contents
 * whenever a field card is given another field. Construction therefore has to come before layout
 * or filling, and the frames stay unset until the first layout.
 */
#include "Velmorandi/farm/main_farms_collection_view_cell.h"

#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "platform/json/dictionary.h"
#include "platform/media/image_loader.h"
#include "platform/ui/image.h"

namespace vlm::farm {

MainFarmsCollectionViewCell::MainFarmsCollectionViewCell(const std::string& reuseIdentifier)
    : ui::CollectionViewCell(reuseIdentifier) {}

std::shared_ptr<MainFarmsCollectionViewCell> MainFarmsCollectionViewCell::make(
    const std::string& reuseIdentifier) {
    // The constructor is protected, which rules out std::make_shared, so the object is created
    // with new inside the class. build() runs once the cell is owned.
    std::shared_ptr<MainFarmsCollectionViewCell> cell(
        new MainFarmsCollectionViewCell(reuseIdentifier));
    cell->build();
    return cell;
}

void MainFarmsCollectionViewCell::build() {
    setName(kReuseIdentifier);
    imgBack = ui::ImageView::make();
    imgBack->setName("imgBack");
    imgBack->setContentMode(ui::ImageView::ContentMode::AspectFill);
    imgBack->setClipsToBounds(true);
    shade_ = ui::View::make();
    // Black at 35 percent opacity, which keeps the white name and period readable on a bright
    // picture.
    shade_->setBackgroundColor(ui::Color::white(0, 0.35));
    lblFarm = ui::Label::make();
    lblFarm->setName("lblFarm");
    lblFarm->setFont(widgets::blackFont(22));
    lblFarm->setTextColor(ui::Color::whiteColor());
    lblPeriod = ui::Label::make();
    lblPeriod->setName("lblPeriod");
    lblPeriod->setFont(widgets::mediumFont(15));
    lblPeriod->setTextColor(ui::Color::whiteColor());
    // Subviews are drawn in the order they are added: picture, shade, then the texts. Moving the
    // picture later would cover the rest.
    contentView()->addSubview(imgBack);
    contentView()->addSubview(shade_);
    contentView()->addSubview(lblFarm);
    contentView()->addSubview(lblPeriod);
    // The radius clips the picture only together with masksToBounds. Both are plain layer fields,
    // so layerDidChange follows once they are set.
    layer().cornerRadius = 3.0;
    layer().masksToBounds = true;
    layerDidChange();
    setClipsToBounds(true);
}

void MainFarmsCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const ui::Rect area = bounds();
    imgBack->setFrame(area);
    // Everything is measured from the bottom edge. On a card 155 high the shade covers 91 to 155,
    // the name 93 to 123 and the period 123 to 145.
    shade_->setFrame({0, area.height - 64, area.width, 64});
    lblFarm->setFrame({16, area.height - 62, area.width - 32, 30});
    lblPeriod->setFrame({16, area.height - 32, area.width - 32, 22});
}

// Cells are reused, so each call sets both texts and chooses a picture. A missing value becomes
// empty text, so nothing stays from the previous field.
void MainFarmsCollectionViewCell::showFarm(const json::Json& farm) {
    lblFarm->setText(json::dict::string(json::dict::find(farm, "name")).value_or(""));
    lblPeriod->setText(json::dict::string(json::dict::find(farm, "period")).value_or(""));
    const auto image = json::dict::string(json::dict::find(farm, "image"));
    if (image && !image->empty()) {
        media::ImageLoader::shared().loadImage(*image, imgBack);
    } else {
        // A missing and an empty address both end here; without this branch a reused card would
        // keep the last field's picture.
        imgBack->setImage(ui::Image::named(kDefaultBackgroundImage));
    }
}

NewFarmCollectionViewCell::NewFarmCollectionViewCell(const std::string& reuseIdentifier)
    : ui::CollectionViewCell(reuseIdentifier) {}

// The whole card is set up here because its caption and colours do not depend on any field, so
// there is nothing to fill in later.
std::shared_ptr<NewFarmCollectionViewCell> NewFarmCollectionViewCell::make(
    const std::string& reuseIdentifier) {
    std::shared_ptr<NewFarmCollectionViewCell> cell(new NewFarmCollectionViewCell(reuseIdentifier));
    cell->setName(kReuseIdentifier);
    cell->setBackgroundColor(widgets::vlm_leafColor());
    cell->layer().cornerRadius = 3.0;
    cell->layerDidChange();
    cell->title_ = ui::Label::make();
    cell->title_->setName("lblNewFarm");
    cell->title_->setText("+ Yeni Ürün Ekle");
    cell->title_->setFont(widgets::mediumFont(18));
    cell->title_->setTextColor(ui::Color::whiteColor());
    cell->title_->setTextAlignment(ui::TextAlignment::Center);
    cell->contentView()->addSubview(cell->title_);
    return cell;
}

void NewFarmCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    // The label takes the whole card and its centred alignment places the caption in the middle.
    title_->setFrame(bounds());
}

}  // namespace vlm::farm
