#pragma once

#include <memory>
#include <string>

#include "Velmorandi/widgets/notification_bell.h"
#include "platform/json/json.h"
#include "platform/ui/collection_view.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/view_controller.h"

namespace vlm::farm {

// The daily forecast ("weatherDetailVC", title "Hava Durumu"): a card per coming day for the
// county of the stored user record; a tap on a day opens its hours ("WeatherInfoSegue").
// The home screen opens it with a tap on its weather summary.
class WeatherDetailViewController : public ui::ViewController,
                                    public ui::CollectionViewDataSource,
                                    public ui::CollectionViewDelegateFlowLayout {
  public:
    static constexpr const char* kStoryboardIdentifier = "weatherDetailVC";
    static constexpr const char* kWeatherInfoSegue = "WeatherInfoSegue";

    json::Json arrayWeather = json::Json::array();
    std::shared_ptr<ui::Label> lblWeatherLocation;
    std::shared_ptr<ui::CollectionView> collectionWeather;
    std::shared_ptr<ui::ImageView> imgSegment;
    std::unique_ptr<widgets::NotificationBell> bell;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void prepareForSegue(ui::StoryboardSegue& segue, const void* sender) override;

    void setupWeather() {}
    void setNotifBadge();
    void getWeatherInfo();
    // The reply of "weather/weather-weekly": a non-empty data array replaces the days.
    void didReceiveWeather(const json::Json& reply);

    // ui::CollectionViewDataSource:
    int numberOfItems(ui::CollectionView& collection, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& collection,
                                                        ui::IndexPath indexPath) override;
    // ui::CollectionViewDelegateFlowLayout:
    void didSelectItem(ui::CollectionView& collection, ui::IndexPath indexPath) override;
    std::optional<ui::Size> sizeForItem(ui::CollectionView& collection,
                                        ui::CollectionViewFlowLayout& layout,
                                        ui::IndexPath indexPath) override;

  private:
    void buildViews();
};

// The stored user record's county coordinate (location.county.latitude or longitude) as a
// text; empty when the record has none.
std::string countyCoordinate(const char* key);
// The stored user record's county name; empty when none.
std::string countyName();

}  // namespace vlm::farm
