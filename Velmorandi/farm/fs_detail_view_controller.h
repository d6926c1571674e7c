#pragma once

#include <memory>
#include <string>

#include "platform/json/json.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace vlm::farm {

// The prices of one produce ("fsDetailVC", "FSDetailSegue"): a row per crop variety and
// city with the date of its last update.
class FSDetailViewController : public ui::ViewController, public ui::TableViewDataSource {
  public:
    static constexpr const char* kStoryboardIdentifier = "fsDetailVC";

    json::Json arrProduce = json::Json::array();
    json::Json dictProduce = json::Json::object();  // set before the view loads
    std::string strProduceType;                     // likewise
    std::shared_ptr<ui::TableView> tblStocks;

    void viewDidLoad() override;
    void getProduceDetail();

    // ui::TableViewDataSource:
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  ui::IndexPath indexPath) override;
};

}  // namespace vlm::farm
