#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/json/json.h"
#include "platform/ui/button.h"
#include "platform/ui/collection_view.h"
#include "platform/ui/label.h"
#include "platform/ui/view.h"
#include "platform/ui/view_controller.h"

namespace vlm::farm {

// The hourly weather of one day ("weatherDetailInfoVC", opened by the daily forecast's
// "WeatherInfoSegue"): a strip of 24 hours that snaps the hour nearest its centre when it
// comes to rest, and value cards of the selected hour. Summary mode shows the favourites
// (preference weatherKeys); details mode shows all five kinds, and a tap there adds a kind
// to the favourites or removes it. Its cells live in weather_detail_info_cells.h, its rules
// in weather_values.h.
class WeatherDetailInfoViewController : public ui::ViewController,
                                        public ui::CollectionViewDataSource,
                                        public ui::CollectionViewDelegateFlowLayout {
  public:
    static constexpr const char* kStoryboardIdentifier = "weatherDetailInfoVC";
    static constexpr const char* kEmptyText =
        "Özet listenizde değer yok. Eklemek için DETAYLAR'a dokunup kartlara dokunun.";

    // Inputs, set before the view loads.
    std::string dateYmd;
    std::string dateFormatted;

    std::optional<json::Json> arrayWeather;  // data of the last reply; none before it
    json::Json arrayCurrentWeather = json::Json::array();
    json::Json arrayWeatherInfoTypes = json::Json::array();
    ui::IndexPath currentHourIndexPath;
    bool isEditable = false;

    std::shared_ptr<ui::CollectionView> collectionWeather;
    std::shared_ptr<ui::CollectionView> collectionWeatherHours;
    std::shared_ptr<ui::Label> lblWeatherLocation;
    std::shared_ptr<ui::Label> lblWeatherDate;
    std::shared_ptr<ui::View> viewEmptyScreen;
    std::shared_ptr<ui::Button> btnMode;  // the bar button of the mode switch

    void viewDidLoad() override;

    // The hour of now in the device's calendar.
    int currentHour() const;
    void changeFavList();
    void getWeatherInfo();
    void didReceiveWeather(const json::Json& reply);
    // Makes item the selected hour (reloads, centres it, reloads the cards); the selected
    // hour itself does nothing.
    void selectHour(int item);
    // The strip came to rest: the visible hour nearest its centre becomes selected.
    void snapHourStrip();
    static std::string getDirectionForAngle(float angle);

    // ui::CollectionViewDataSource:
    int numberOfItems(ui::CollectionView& collection, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& collection,
                                                        ui::IndexPath indexPath) override;
    // ui::CollectionViewDelegateFlowLayout:
    std::optional<ui::Size> sizeForItem(ui::CollectionView& collection,
                                        ui::CollectionViewFlowLayout& layout,
                                        ui::IndexPath indexPath) override;
    std::optional<ui::EdgeInsets> insetForSection(ui::CollectionView& collection,
                                                  ui::CollectionViewFlowLayout& layout,
                                                  int section) override;
    std::optional<double> minimumInteritemSpacing(ui::CollectionView& collection,
                                                  ui::CollectionViewFlowLayout& layout,
                                                  int section) override;
    std::optional<double> minimumLineSpacing(ui::CollectionView& collection,
                                             ui::CollectionViewFlowLayout& layout,
                                             int section) override;
    void didSelectItem(ui::CollectionView& collection, ui::IndexPath indexPath) override;
    void didEndDecelerating(ui::ScrollView& scrollView) override;
    void didEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

  private:
    void buildViews();
    const json::Json* hourEntry(int item) const;
    void fillCard(class WeatherDetailInfoCollectionViewCell& cell, int row);
    double hourItemWidth() const;

    // The condition last shown (its text and pictocode): a pictocode outside the table
    // leaves the condition card showing it.
    std::optional<std::pair<std::string, json::Json>> shownCondition_;
};

}  // namespace vlm::farm
