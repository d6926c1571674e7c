/*
 * Loads the prices of one produce and lists them in a table. The produce and its type must be set
 * beforehand, since viewDidLoad takes the title from them and sends the request at once. The reply
 * fills arrProduce, which the table's data source methods read when the table reloads.
 */
#include "Velmorandi/farm/fs_detail_view_controller.h"

#include "Velmorandi/api/request_sender.h"
#include "Velmorandi/api/ws_request.h"
#include "Velmorandi/farm/stock_table_view_cell.h"
#include "Velmorandi/farm/stock_values.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "platform/foundation/log.h"
#include "platform/json/dictionary.h"
#include "platform/ui/weak_action.h"

namespace vlm::farm {
namespace {

namespace dict = json::dict;

}  // namespace

void FSDetailViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    arrProduce = json::Json::array();
    // A produce without a name gives an empty title.
    const std::string name = dict::string(dict::find(dictProduce, "name")).value_or("");
    setTitle(name);
    navigationItem().title = name;
    view()->setBackgroundColor(ui::Color::whiteColor());
    tblStocks = ui::TableView::make(view()->bounds());
    tblStocks->setName("tblStocks");
    tblStocks->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                   ui::Autoresizing::FlexibleHeight);
    tblStocks->setRowHeight(StockTableViewCell::kHeight);
    tblStocks->registerCellClass<StockTableViewCell>(StockTableViewCell::kReuseIdentifier);
    tblStocks->setTableFooterView(ui::View::make());
    // Set before the request starts, so the reload after the reply finds its source.
    tblStocks->setDataSource(ui::sharedOwner(this));
    view()->addSubview(tblStocks);
    getProduceDetail();
}

void FSDetailViewController::getProduceDetail() {
    tblStocks->setContentOffset({0, 0});
    api::WSRequest request;
    request.doParam = "agridata/produce/details";
    request.produceType = strProduceType;
    const json::Json* id = dict::find(dictProduce, "agridataid");
    request.produceID = std::to_string(dict::integerValue(id));
    // The callbacks hold the owner instead of a bare this, so the screen still exists when the
    // reply comes.
    auto screen = ui::sharedOwner(this);
    request.requestData(
        [screen](const json::Json& reply) {
            // Cleared before the status is tested: a refused reply empties the table instead of
            // leaving earlier prices on it. A reply with status 200 but no price array also gives
            // an empty table, without an alert.
            screen->arrProduce = json::Json::array();
            if (api::replyStatus(reply) == 200) {
                const json::Json* prices = dict::path(reply, {"data", "prices"});
                if (prices && prices->is_array())
                    screen->arrProduce = *prices;
            }
            screen->tblStocks->reloadData();
            if (api::replyStatus(reply) != 200)
                widgets::showWarningAlert(*screen, kStocksFailedMessage);
        },
        [screen](const std::optional<json::Json>&) {
            // Here no reply was accepted, so arrProduce and the rows stay as they were.
            foundation::log("agridata/produce/details failed");
            widgets::showWarningAlert(*screen, kStocksFailedMessage);
        });
}

int FSDetailViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(arrProduce.size());
}

std::shared_ptr<ui::TableViewCell> FSDetailViewController::cellForRow(ui::TableView& table,
                                                                      ui::IndexPath indexPath) {
    auto cell = table.dequeue<StockTableViewCell>(StockTableViewCell::kReuseIdentifier, indexPath);
    cell->setShowsIcon(false);
    // A row outside the array, such as row 3 of 3, returns the cell without filling it, so at() is
    // not reached with a bad index.
    if (indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < arrProduce.size())
        cell->show(stockDetailRow(arrProduce.at(static_cast<std::size_t>(indexPath.row))));
    return cell;
}

}  // namespace vlm::farm
