#pragma once

#include <memory>
#include <string>

#include "platform/json/json.h"
#include "platform/ui/collection_view.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

namespace vlm::farm {

// One day of the daily forecast: the date in a framed box, the condition icon, the highest
// and lowest temperature, the chance of rain and the precipitation.
class WeatherCollectionViewCell : public ui::CollectionViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "WeatherCell";
    static constexpr double kHeight = 88;

    static std::shared_ptr<WeatherCollectionViewCell> make(const std::string& reuseIdentifier);

    std::shared_ptr<ui::ImageView> imageCondition;
    std::shared_ptr<ui::Label> labelDate;
    std::shared_ptr<ui::View> viewDate;
    std::shared_ptr<ui::Label> labelTempMax;
    std::shared_ptr<ui::Label> labelTempMin;
    std::shared_ptr<ui::Label> labelRainChance;
    std::shared_ptr<ui::Label> labelRainSize;

    // The cerulean borders of the card and of the date box.
    void awakeFromNib() override;
    // Shows a day entry of "weather/weather-weekly" (the icon loads through the image
    // loader with its SVG decoder).
    void fill(const json::Json& day);
    void layoutSubviews() override;

  protected:
    explicit WeatherCollectionViewCell(const std::string& reuseIdentifier);

  private:
    void buildOutlets();
};

}  // namespace vlm::farm
