#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Velmorandi/farm/stock_values.h"
#include "Velmorandi/widgets/notification_bell.h"
#include "Velmorandi/widgets/pop_list.h"
#include "platform/json/json.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/switch.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace vlm::farm {

// The market prices ("farmingStockVC", menu entry "Tarım Borsası"; the home screen opens it
// too): produce with its lowest and highest price for the tab's type ("H" or "B"), limited
// by location with the switch and by the produce group chosen in a drop-down list; a tap
// opens the produce's detail ("FSDetailSegue"). Only the reply of the request for the
// tab, switch and group on screen is shown.
class FarmingStockViewController : public ui::ViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public widgets::PopListDelegate {
  public:
    static constexpr const char* kStoryboardIdentifier = "farmingStockVC";
    static constexpr const char* kFSDetailSegue = "FSDetailSegue";

    json::Json arrProduce = json::Json::array();
    json::Json arrProduceCategories = json::Json::array();
    std::shared_ptr<widgets::PopList> dropDownMenu;
    std::string paramStockType = kFirstTabType;
    int paramLocationType = 0;
    std::optional<long long> paramCategory;

    std::shared_ptr<ui::TableView> tblStocks;
    std::shared_ptr<ui::ImageView> imgSegment;
    std::shared_ptr<ui::Button> btnFilter;
    std::shared_ptr<ui::Button> btnFirstTab;
    std::shared_ptr<ui::Button> btnSecondTab;
    std::shared_ptr<ui::Switch> switchLocation;
    std::unique_ptr<widgets::NotificationBell> bell;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void prepareForSegue(ui::StoryboardSegue& segue, const void* sender) override;

    void setNotifBadge();
    void getProduces();
    void getProduceCategories();
    // The tabs, by their tags (101 first, 102 second).
    void changeStockType(int tag);
    void changeLocationType();
    void openProductMenu();
    void rel();

    // widgets::PopListDelegate:
    void popListDelegateMethod(widgets::PopList& list) override;
    // ui::TableViewDataSource:
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  ui::IndexPath indexPath) override;
    // ui::TableViewDelegate:
    void didSelectRow(ui::TableView& table, ui::IndexPath indexPath) override;

  private:
    void buildViews();
    StockQuery currentQuery() const;
    void didReceiveProduces(const StockQuery& query, const json::Json& reply);
    void didFailProduces(const StockQuery& query);
    void showProduces(const json::Json& produces);

    // The type of the produce on screen (the detail is asked with it).
    std::string shownType_ = kFirstTabType;
};

}  // namespace vlm::farm
