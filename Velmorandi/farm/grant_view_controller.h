#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Velmorandi/widgets/notification_bell.h"
#include "Velmorandi/widgets/pop_list.h"
#include "Velmorandi/widgets/request_progress.h"
#include "platform/json/json.h"
#include "platform/ui/button.h"
#include "platform/ui/collection_view.h"
#include "platform/ui/image_view.h"
#include "platform/ui/view_controller.h"

namespace vlm::farm {

// The grant search ("grantVC", menu entry "Hibe Destek"): a city, a county and a crop
// chosen in drop-down lists, and the grants the server finds for them as cards; a tap on a
// card opens the grant ("GrantDetailSegue"). The choices live in the buttons' titles; the
// rules in grant_values.h.
class GrantViewController : public ui::ViewController,
                            public ui::CollectionViewDataSource,
                            public ui::CollectionViewDelegateFlowLayout,
                            public widgets::PopListDelegate {
  public:
    static constexpr const char* kStoryboardIdentifier = "grantVC";
    static constexpr const char* kGrantDetailSegue = "GrantDetailSegue";
    static constexpr int kCityListTag = 101;
    static constexpr int kCountyListTag = 102;
    static constexpr int kCropListTag = 103;
    static constexpr foundation::Duration kCountiesDelay{500};

    json::Json arrGrants = json::Json::array();
    json::Json arrCities = json::Json::array();
    json::Json arrCounties = json::Json::array();
    json::Json arrProducts = json::Json::array();
    std::shared_ptr<widgets::PopList> dropDown;
    std::shared_ptr<ui::CollectionView> collGrant;
    std::shared_ptr<ui::Button> btnCity;
    std::shared_ptr<ui::Button> btnCounty;
    std::shared_ptr<ui::Button> btnProduct;
    std::shared_ptr<ui::Button> btnSearch;
    std::shared_ptr<ui::ImageView> imgBack;
    std::unique_ptr<widgets::NotificationBell> bell;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void prepareForSegue(ui::StoryboardSegue& segue, const void* sender) override;

    void setNotifBadge();
    void getCities();
    void getCounties(bool keepCounty);
    void getProducts();
    std::optional<std::string> findCityID(const std::string& name) const;
    std::optional<std::string> findCountyID(const std::string& name) const;
    std::optional<std::string> findProductID(const std::string& name) const;
    void getGrants();
    void selectCity();
    void selectCounty();
    void selectProduct();
    void rel();
    // The search's overlay is up (tests).
    bool isSearching() const { return hud_.inFlight(); }

    // widgets::PopListDelegate:
    void popListDelegateMethod(widgets::PopList& list) override;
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
    void openList(const std::shared_ptr<ui::Button>& button, const json::Json& entries, int tag);
    void didReceiveGrants(const json::Json& reply);
    void didFailGrants();
    std::string titleOf(const std::shared_ptr<ui::Button>& button) const;

    widgets::RequestProgress hud_;
    // Counts city choices: a counties reply for an earlier choice is dropped.
    int cityChoices_ = 0;
    bool loadingCities_ = false;
    bool loadingProducts_ = false;
};

}  // namespace vlm::farm
