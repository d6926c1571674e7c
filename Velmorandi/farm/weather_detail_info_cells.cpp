/*
 * Provides the two cells of the hourly detail: a centred hour label, and a card with icon, title,
 * value and star. The factories create the subviews, while the texts, icon and star come later
 * from the screen that dequeues the cells. The cells hold no weather data, so a reused one must be
 * filled again before it shows another row.
 */
#include "Velmorandi/farm/weather_detail_info_cells.h"

#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "platform/ui/image.h"

namespace vlm::farm {

WeatherInfoHourCollectionViewCell::WeatherInfoHourCollectionViewCell(
    const std::string& reuseIdentifier)
    : ui::CollectionViewCell(reuseIdentifier) {}

std::shared_ptr<WeatherInfoHourCollectionViewCell> WeatherInfoHourCollectionViewCell::make(
    const std::string& reuseIdentifier) {
    std::shared_ptr<WeatherInfoHourCollectionViewCell> cell(
        new WeatherInfoHourCollectionViewCell(reuseIdentifier));
    cell->labelHour = ui::Label::make();
    cell->labelHour->setName("labelHour");
    cell->labelHour->setTextAlignment(ui::TextAlignment::Center);
    cell->contentView()->addSubview(cell->labelHour);
    return cell;
}

// Both branches set font and colour, since a reused cell may come from the other state. The cell
// does not remember the selection, so a change of hour shows once the strip fills its cells again.
void WeatherInfoHourCollectionViewCell::show(const std::string& text, bool selected) {
    labelHour->setText(text);
    if (selected) {
        labelHour->setFont(ui::Font::named("AvenirNext-Medium", 16));
        labelHour->setTextColor(ui::Color::black());
    } else {
        labelHour->setFont(ui::Font::named("AvenirNext-Regular", 14));
        labelHour->setTextColor(ui::Color{0.2, 0.2, 0.2, 1});
    }
}

void WeatherInfoHourCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    // The base class may lay out before the factory has made the label, hence the null check.
    if (labelHour)
        labelHour->setFrame(bounds());
}

WeatherDetailInfoCollectionViewCell::WeatherDetailInfoCollectionViewCell(
    const std::string& reuseIdentifier)
    : ui::CollectionViewCell(reuseIdentifier) {}

std::shared_ptr<WeatherDetailInfoCollectionViewCell> WeatherDetailInfoCollectionViewCell::make(
    const std::string& reuseIdentifier) {
    std::shared_ptr<WeatherDetailInfoCollectionViewCell> cell(
        new WeatherDetailInfoCollectionViewCell(reuseIdentifier));
    cell->setBackgroundColor(ui::Color::whiteColor());
    cell->imageCondition = ui::ImageView::make();
    cell->imageCondition->setName("imageCondition");
    cell->imageCondition->setContentMode(ui::ImageView::ContentMode::AspectFit);
    cell->labelInfo = ui::Label::make();
    cell->labelInfo->setName("labelInfo");
    cell->labelInfo->setFont(widgets::mediumFont(15));
    cell->labelInfo->setTextColor(widgets::vlm_blackColor());
    cell->labelInfoValue = ui::Label::make();
    cell->labelInfoValue->setName("labelInfoValue");
    cell->labelInfoValue->setFont(widgets::mediumFont(16));
    cell->labelInfoValue->setTextColor(widgets::vlm_ceruleanColor());
    cell->labelInfoValue->setTextAlignment(ui::TextAlignment::Right);
    cell->imageFav = ui::ImageView::make();
    cell->imageFav->setName("imageFav");
    cell->imageFav->setContentMode(ui::ImageView::ContentMode::AspectFit);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             cell->imageCondition, cell->labelInfo, cell->labelInfoValue, cell->imageFav})
        cell->contentView()->addSubview(view);
    // The factory calls this itself because the cell is built in code and not loaded from a nib.
    cell->awakeFromNib();
    return cell;
}

// Draws the rounded border, while the clipping of the content to it is switched on later, when the
// screen fills the card.
void WeatherDetailInfoCollectionViewCell::awakeFromNib() {
    layer().borderColor = widgets::vlm_ceruleanColor();
    layer().borderWidth = 0.5;
    layer().cornerRadius = 3.0;
    layerDidChange();
}

// Flag and picture change together here, so setting the field directly would leave the old star
// showing. A new card has no star picture until the first call.
void WeatherDetailInfoCollectionViewCell::setFavourite(bool isFavourite) {
    favourite = isFavourite;
    imageFav->setImage(ui::Image::named(isFavourite ? "favFilled" : "favEmpty"));
}

void WeatherDetailInfoCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    if (!labelInfo)
        return;
    const ui::Rect area = bounds();
    // The icon is a square derived from the height: in a card 40 high it is 32 by 32 and the title
    // starts at 44. The value column ends 44 points before the right edge, and the star begins 32
    // before it, which leaves a gap of 12. The star's top is (40 - 22) / 2 = 9.
    imageCondition->setFrame({8, 4, area.height - 8, area.height - 8});
    labelInfo->setFrame({area.height + 4, 0, area.width / 2, area.height});
    labelInfoValue->setFrame({area.width / 2, 0, area.width / 2 - 44, area.height});
    imageFav->setFrame({area.width - 32, (area.height - 22) / 2, 22, 22});
}

}  // namespace vlm::farm
