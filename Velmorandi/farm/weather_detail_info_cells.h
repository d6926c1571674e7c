#pragma once

#include <memory>
#include <string>

#include "platform/ui/collection_view.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

// The cells of the hourly weather detail: an hour of the strip and a value card.
namespace vlm::farm {

class WeatherInfoHourCollectionViewCell : public ui::CollectionViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "WeatherHourCell";

    static std::shared_ptr<WeatherInfoHourCollectionViewCell> make(
        const std::string& reuseIdentifier);

    std::shared_ptr<ui::Label> labelHour;

    // The selected hour in medium 16 black, the others in regular 14 dark grey.
    void show(const std::string& text, bool selected);
    void layoutSubviews() override;

  protected:
    explicit WeatherInfoHourCollectionViewCell(const std::string& reuseIdentifier);
};

class WeatherDetailInfoCollectionViewCell : public ui::CollectionViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "WeatherCell";

    static std::shared_ptr<WeatherDetailInfoCollectionViewCell> make(
        const std::string& reuseIdentifier);

    std::shared_ptr<ui::ImageView> imageCondition;
    std::shared_ptr<ui::Label> labelInfo;       // the title
    std::shared_ptr<ui::Label> labelInfoValue;  // the value
    std::shared_ptr<ui::ImageView> imageFav;    // the star
    // Whether the star shows a favourite (tests read it; the picture is "favFilled").
    bool favourite = false;

    // The cerulean border and the corner radius of the card.
    void awakeFromNib() override;
    void setFavourite(bool isFavourite);
    void layoutSubviews() override;

  protected:
    explicit WeatherDetailInfoCollectionViewCell(const std::string& reuseIdentifier);
};

}  // namespace vlm::farm
