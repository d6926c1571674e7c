/*
 * Shows produce prices for a chosen tab, location switch and product group. The three choices live
 * in paramStockType, paramLocationType and paramCategory; each handler changes its own and calls
 * getProduces(), which empties the table and asks with all three. The answer returns together with
 * the query it was asked with and counts only while that still equals currentQuery(). The groups
 * come from a separate request and fill the drop-down list. Choosing a row passes its entry and
 * the type of the shown rows to the detail screen.
 */
#include "Velmorandi/farm/farming_stock_view_controller.h"

#include "Velmorandi/api/request_sender.h"
#include "Velmorandi/api/ws_request.h"
#include "Velmorandi/farm/fs_detail_view_controller.h"
#include "Velmorandi/farm/stock_table_view_cell.h"
#include "Velmorandi/shell/account_form.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "Velmorandi/widgets/view_factory.h"
#include "platform/foundation/log.h"
#include "platform/json/dictionary.h"
#include "platform/media/image_loader.h"
#include "platform/ui/image.h"
#include "platform/ui/weak_action.h"

namespace vlm::farm {
namespace {

namespace dict = json::dict;

constexpr double kTabHeight = 48;
constexpr double kFilterTop = kTabHeight + 8;
// The tabs end at 48, the filter row starts at 56 and the table at 104.
constexpr double kListTop = kFilterTop + 48;

// Gives a copy of the array under "data", or an empty array when the key is missing or holds
// something else, so callers can take its size without checking.
json::Json arrayAt(const json::Json& reply, const char* key) {
    const json::Json* value = dict::path(reply, {"data", key});
    return value && value->is_array() ? *value : json::Json::array();
}

}  // namespace

void FarmingStockViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle(kStockTitle);
    navigationItem().title = kStockTitle;
    shell::account_form::addMenuButton(*this);
    arrProduce = json::Json::array();
    arrProduceCategories = json::Json::array();
    paramStockType = std::string(kFirstTabType);
    // Has to agree with the switch, which buildViews() turns on: changeLocationType() also maps on
    // to 0.
    paramLocationType = 0;
    // The views must exist before getProduces(), which scrolls, reloads and hides tblStocks at
    // once.
    buildViews();
    bell = std::make_unique<widgets::NotificationBell>(shared_from_this());
    getProduces();
    getProduceCategories();
}

void FarmingStockViewController::buildViews() {
    auto root = view();
    root->setBackgroundColor(ui::Color::whiteColor());
    const ui::Rect area = root->bounds();
    imgSegment = ui::ImageView::make({0, 0, area.width, kTabHeight});
    imgSegment->setName("imgSegment");
    imgSegment->setContentMode(ui::ImageView::ContentMode::ScaleToFill);
    imgSegment->setImage(ui::Image::named("tab1"));
    const double half = area.width / 2;
    btnFirstTab = widgets::makeTitleButton("btnFirstTab", {0, 0, half, kTabHeight}, "Hal Fiyatları",
                                           ui::Color::whiteColor(), 15);
    btnFirstTab->setTag(kFirstTabTag);
    // The screen owns the button and the button owns this action, so a shared reference here would
    // keep both alive for good.
    btnFirstTab->addAction([weak = ui::weakOwner(this)] {
        if (auto screen = weak.lock())
            screen->changeStockType(kFirstTabTag);
    });
    btnSecondTab = widgets::makeTitleButton("btnSecondTab", {half, 0, half, kTabHeight},
                                            "Borsa Fiyatları", ui::Color::whiteColor(), 15);
    btnSecondTab->setTag(kSecondTabTag);
    btnSecondTab->addAction([weak = ui::weakOwner(this)] {
        if (auto screen = weak.lock())
            screen->changeStockType(kSecondTabTag);
    });
    btnFilter = widgets::makeTitleButton("btnFilter", {12, kFilterTop, area.width - 160, 40},
                                         kAllGroupsTitle, widgets::vlm_blackColor(), 15);
    btnFilter->layer().borderColor = widgets::vlm_borderColor();
    btnFilter->layer().borderWidth = 1;
    btnFilter->layer().cornerRadius = 3;
    btnFilter->layerDidChange();
    btnFilter->addAction(ui::weakAction(this, &FarmingStockViewController::openProductMenu));
    auto switchTitle =
        widgets::makeLabel("lblLocation", {area.width - 142, kFilterTop, 80, 40}, "Konumuma göre",
                           {widgets::bodyFont(12), widgets::vlm_blackColor()});
    switchLocation = ui::Switch::make({area.width - 60, kFilterTop + 5, 51, 31});
    switchLocation->setName("switchLocation");
    switchLocation->setOn(true);
    switchLocation->addAction(
        ui::weakAction(this, &FarmingStockViewController::changeLocationType));

    tblStocks = ui::TableView::make({0, kListTop, area.width, area.height - kListTop});
    tblStocks->setName("tblStocks");
    tblStocks->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                   ui::Autoresizing::FlexibleHeight);
    tblStocks->setRowHeight(StockTableViewCell::kHeight);
    tblStocks->registerCellClass<StockTableViewCell>(StockTableViewCell::kReuseIdentifier);
    tblStocks->setTableFooterView(ui::View::make());
    tblStocks->setDataSource(ui::sharedOwner(this));
    tblStocks->setDelegate(ui::sharedOwner(this));
    // Hidden until showProduces() receives at least one row.
    tblStocks->setHidden(true);
    // The group list unfolds over the rows: the filter button comes last.
    widgets::addAll(root, {tblStocks, imgSegment, btnFirstTab, btnSecondTab, switchTitle,
                           switchLocation, btnFilter});
}

void FarmingStockViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    bell->screenDidAppear();
}

void FarmingStockViewController::setNotifBadge() {
    bell->setNotifBadge();
}

StockQuery FarmingStockViewController::currentQuery() const {
    return {paramStockType, paramLocationType, paramCategory};
}

// Every change of tab, switch or group asks again; the rows of the earlier choice go at
// once, and a reply that comes for an earlier choice is dropped.
void FarmingStockViewController::getProduces() {
    tblStocks->setContentOffset({0, 0});
    // Showing an empty array also hides the table, so no row of the old choice can be tapped while
    // the new request runs.
    showProduces(json::Json::array());
    // The callbacks get their own copy of the query, because the three choices may change before
    // the answer arrives.
    const StockQuery query = currentQuery();
    api::WSRequest request;
    request.doParam = "agridata/produces";
    request.produceType = query.type;
    request.stockLocation = query.strictLocation;
    request.produceCategory = query.category;
    auto screen = ui::sharedOwner(this);
    request.requestData(
        [screen, query](const json::Json& reply) { screen->didReceiveProduces(query, reply); },
        [screen, query](const std::optional<json::Json>&) { screen->didFailProduces(query); });
}

void FarmingStockViewController::didReceiveProduces(const StockQuery& query,
                                                    const json::Json& reply) {
    // If the user taps the second tab and then the first again, the answer for the second no
    // longer matches and is dropped. The comparison is by value, so both requests for the first
    // tab are accepted, as they ask for the same thing.
    if (query != currentQuery())
        return;
    if (api::replyStatus(reply) != 200) {
        // An answer with another status takes the same path as a failed request: log, empty table
        // and alert.
        didFailProduces(query);
        return;
    }
    // Set together with the rows, so it names the type of what the table shows, while
    // paramStockType names the type last asked for.
    shownType_ = query.type;
    showProduces(arrayAt(reply, "produces"));
}

void FarmingStockViewController::didFailProduces(const StockQuery& query) {
    // A failure of an outdated query is ignored too; otherwise it would clear the rows of the
    // current choice and raise an alert about one already left.
    if (query != currentQuery())
        return;
    foundation::log("agridata/produces failed");
    showProduces(json::Json::array());
    widgets::showWarningAlert(*this, kStocksFailedMessage);
}

void FarmingStockViewController::showProduces(const json::Json& produces) {
    arrProduce = produces;
    tblStocks->reloadData();
    tblStocks->setHidden(arrProduce.empty());
}

void FarmingStockViewController::getProduceCategories() {
    api::WSRequest request;
    request.doParam = "produce/categories";
    auto screen = ui::sharedOwner(this);
    request.requestData(
        [screen](const json::Json& reply) {
            // The groups are emptied first, so an answer with another status leaves none. Unlike
            // failed prices, this is not reported to the user.
            screen->arrProduceCategories = json::Json::array();
            if (api::replyStatus(reply) == 200)
                screen->arrProduceCategories = arrayAt(reply, "categories");
        },
        [](const std::optional<json::Json>&) { foundation::log("produce/categories failed"); });
}

void FarmingStockViewController::changeStockType(int tag) {
    // An open group list is closed by a tab change, and rel() clears the pointer so that the next
    // tap on the filter opens a new list. The chosen group itself is kept for the new tab.
    if (dropDownMenu) {
        dropDownMenu->hideDropDown(btnFilter);
        rel();
    }
    if (tag == kSecondTabTag) {
        imgSegment->setImage(ui::Image::named("tab2"));
        paramStockType = std::string(kSecondTabType);
    } else {
        if (tag == kFirstTabTag)
            imgSegment->setImage(ui::Image::named("tab1"));
        // A tag that is neither of the two also selects the first type, but leaves the tab picture
        // as it is.
        paramStockType = std::string(kFirstTabType);
    }
    getProduces();
}

void FarmingStockViewController::changeLocationType() {
    paramLocationType = switchLocation->isOn() ? 0 : 1;
    getProduces();
}

void FarmingStockViewController::openProductMenu() {
    // dropDownMenu doubles as the open flag: while it is set, a tap on the filter closes the list
    // and leaves the group unchanged.
    if (dropDownMenu) {
        dropDownMenu->hideDropDown(btnFilter);
        rel();
        return;
    }
    const std::vector<std::string> titles = groupTitles(arrProduceCategories);
    dropDownMenu = widgets::PopList::showDropDown(btnFilter, groupListHeight(titles.size()), titles,
                                                  {}, "down");
    dropDownMenu->delegate = ui::sharedOwner(this);
}

void FarmingStockViewController::popListDelegateMethod(widgets::PopList& list) {
    // The index is copied before rel(), which may release the last reference to the list; list
    // must not be used after that call.
    const auto index = list.selectedIndex;
    rel();
    // Position 0 stands for no group, so later positions are shifted by one: index 3 picks element
    // 2 of the categories. An index past the last category keeps the current group, though the
    // prices are still asked for again.
    if (index <= 0) {
        paramCategory.reset();
    } else if (static_cast<std::size_t>(index) <= arrProduceCategories.size()) {
        const json::Json& category = arrProduceCategories.at(static_cast<std::size_t>(index - 1));
        const json::Json* id = widgets::valueOrNil(dict::find(category, "id"));
        // A category without an id cannot be filtered by, so it falls back to no group.
        if (id)
            paramCategory = dict::integerValue(id);
        else
            paramCategory.reset();
    }
    getProduces();
}

void FarmingStockViewController::rel() {
    dropDownMenu.reset();
}

int FarmingStockViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(arrProduce.size());
}

std::shared_ptr<ui::TableViewCell> FarmingStockViewController::cellForRow(ui::TableView& table,
                                                                          ui::IndexPath indexPath) {
    auto cell = table.dequeue<StockTableViewCell>(StockTableViewCell::kReuseIdentifier, indexPath);
    // A row outside the array gets the dequeued cell without new content instead of an exception
    // from at().
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= arrProduce.size())
        return cell;
    const json::Json& produce = arrProduce.at(static_cast<std::size_t>(indexPath.row));
    cell->show(stockRow(produce));
    media::ImageLoader::shared().loadImage(produceIconAddress(produce), cell->imgProduce);
    return cell;
}

void FarmingStockViewController::didSelectRow(ui::TableView&, ui::IndexPath indexPath) {
    // The sender points at this call's own parameter, so prepareForSegue() must read it during the
    // call and not store the pointer.
    performSegue(kFSDetailSegue, &indexPath);
}

void FarmingStockViewController::prepareForSegue(ui::StoryboardSegue& segue, const void* sender) {
    const auto* indexPath = static_cast<const ui::IndexPath*>(sender);
    auto detail = std::dynamic_pointer_cast<FSDetailViewController>(segue.destination);
    // The identifier is tested first, because sender is known to be an index path only for this
    // segue; the later tests read through the pointer.
    if (segue.identifier != kFSDetailSegue || !detail || !indexPath || indexPath->row < 0 ||
        static_cast<std::size_t>(indexPath->row) >= arrProduce.size())
        return;
    // The entry is looked up in arrProduce by row, and shownType_ goes with it because it was set
    // when those rows arrived.
    detail->dictProduce = arrProduce.at(static_cast<std::size_t>(indexPath->row));
    detail->strProduceType = shownType_;
}

}  // namespace vlm::farm
