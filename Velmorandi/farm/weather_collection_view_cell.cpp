/*
 * Builds the card of one forecast day in code and fills it from a JSON entry. The factory creates
 * the subviews first and then draws the borders, because the border step dereferences the date
 * box. Filling sets the texts, forces a layout to learn the icon's size and then starts the icon
 * load. Frames are worked out from the card's bounds at each layout, so the card follows the width
 * its list gives it.
 */
#include "Velmorandi/farm/weather_collection_view_cell.h"

#include "Velmorandi/farm/weather_api_request.h"
#include "Velmorandi/farm/weather_values.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "platform/json/dictionary.h"
#include "platform/media/image_loader.h"

namespace vlm::farm {
namespace {

std::shared_ptr<ui::Label> cardLabel(const char* name, ui::Font font, ui::Color color,
                                     ui::TextAlignment alignment = ui::TextAlignment::Left) {
    auto label = ui::Label::make();
    label->setName(name);
    label->setFont(font);
    label->setTextColor(color);
    label->setTextAlignment(alignment);
    return label;
}

// The layer is edited in place, so layerDidChange has to follow once the last property is set.
void border(ui::View& view, double width, double radius) {
    view.layer().borderColor = widgets::vlm_ceruleanColor();
    view.layer().borderWidth = width;
    view.layer().cornerRadius = radius;
    view.layerDidChange();
}

}  // namespace

WeatherCollectionViewCell::WeatherCollectionViewCell(const std::string& reuseIdentifier)
    : ui::CollectionViewCell(reuseIdentifier) {}

std::shared_ptr<WeatherCollectionViewCell> WeatherCollectionViewCell::make(
    const std::string& reuseIdentifier) {
    // The constructor is protected, so std::make_shared could not reach it; the shared pointer
    // takes the new cell directly.
    std::shared_ptr<WeatherCollectionViewCell> cell(new WeatherCollectionViewCell(reuseIdentifier));
    cell->buildOutlets();
    cell->awakeFromNib();
    return cell;
}

void WeatherCollectionViewCell::buildOutlets() {
    setBackgroundColor(ui::Color::whiteColor());
    viewDate = ui::View::make();
    viewDate->setName("viewDate");
    labelDate = cardLabel("labelDate", widgets::mediumFont(14), widgets::vlm_blackColor(),
                          ui::TextAlignment::Center);
    // Zero lifts the line limit, so a date holding a line break shows in full.
    labelDate->setNumberOfLines(0);
    viewDate->addSubview(labelDate);
    imageCondition = ui::ImageView::make();
    imageCondition->setName("imageCondition");
    imageCondition->setContentMode(ui::ImageView::ContentMode::Center);
    labelTempMax = cardLabel("labelTempMax", widgets::mediumFont(22), widgets::vlm_blackColor());
    labelTempMin = cardLabel("labelTempMin", widgets::bodyFont(16), widgets::secondaryTextColor());
    labelRainChance = cardLabel("labelRainChance", widgets::mediumFont(18),
                                widgets::vlm_ceruleanColor(), ui::TextAlignment::Right);
    labelRainSize = cardLabel("labelRainSize", widgets::bodyFont(15), widgets::vlm_blackColor(),
                              ui::TextAlignment::Right);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             viewDate, imageCondition, labelTempMax, labelTempMin, labelRainChance, labelRainSize})
        contentView()->addSubview(view);
}

void WeatherCollectionViewCell::awakeFromNib() {
    border(*viewDate, 0.5, 0);
    border(*this, 0.5, 3.0);
}

// Sets the five texts and the icon on each call, because a reused card still carries the previous
// day's. A date that yields no string leaves its label empty.
void WeatherCollectionViewCell::fill(const json::Json& day) {
    namespace dict = json::dict;
    labelDate->setText(dict::string(dict::find(day, "date")).value_or(""));
    labelTempMax->setText(degreesText(dict::find(day, "maxTemp")));
    labelTempMin->setText(degreesText(dict::find(day, "minTemp")));
    labelRainChance->setText(percentText(dict::find(day, "rainRisk")));
    labelRainSize->setText(millimetreText(dict::find(day, "precipitation")));
    auto& loader = media::ImageLoader::shared();
    loader.registerSVGDecoder();
    const json::Json* pictocode = dict::find(day, "pictocode");
    // Without a pictocode a null JSON value goes into the address, and the load is still started.
    const json::Json code = pictocode ? *pictocode : json::Json();
    // A new card has no icon frame yet, so the layout must run before the width is read. The 64
    // point frame less 8 asks for an icon of 56 by 56.
    layoutSubviews();
    const double side = imageCondition->frame().width - 8;
    loader.loadImage(weatherIconAddress(code), imageCondition, {}, {side, side});
    layer().masksToBounds = true;
    layerDidChange();
}

void WeatherCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    // Until buildOutlets has run there are no subviews to place.
    if (!labelDate)
        return;
    const ui::Rect area = bounds();
    const double height = area.height;
    // At a height of 88 the date box is 72 high, the icon starts at 12 and the two temperature
    // lines at 14 and 46, on either side of the middle. The date label's frame is relative to its
    // box, with 4 points free at each side.
    viewDate->setFrame({8, 8, 96, height - 16});
    labelDate->setFrame({4, 0, 88, height - 16});
    imageCondition->setFrame({112, (height - 64) / 2, 64, 64});
    labelTempMax->setFrame({184, height / 2 - 30, 80, 30});
    labelTempMin->setFrame({184, height / 2 + 2, 80, 24});
    labelRainChance->setFrame({area.width - 96, height / 2 - 30, 84, 30});
    labelRainSize->setFrame({area.width - 96, height / 2 + 2, 84, 24});
}

}  // namespace vlm::farm
