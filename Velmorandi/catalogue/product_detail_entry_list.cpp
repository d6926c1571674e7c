/*
 * Shows the product catalogue as one table under a fixed button and leads from a row to that
 * product's detail. Loading the view builds the button and the table, then sends the request;
 * entriesOf flattens the reply into products, which the table reads by row number. A chosen row's
 * id goes into the shared module state before the detail screen is pushed, because the push itself
 * carries no data.
 */
#include "Velmorandi/catalogue/product_detail_entry_list.h"

#include "Velmorandi/api/module_state.h"
#include "Velmorandi/catalogue/get_products_request.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/product_name.h"
#include "Velmorandi/widgets/request_progress.h"
#include "Velmorandi/widgets/typography.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/weak_action.h"

namespace vlm::catalogue {
namespace {

constexpr const char* kCellId = "productEntryCell";
constexpr double kRowHeight = 60;
constexpr double kSprayButtonHeight = 48;
constexpr const char* kSpraySegue = "toSprayProgramVC";

// A missing reply or a reply without data gives an empty list, so the result can be assigned
// without a check. The order of the reply is kept.
std::vector<ProductEntry> entriesOf(const std::optional<Product>& reply) {
    std::vector<ProductEntry> entries;
    if (!reply || !reply->data)
        return entries;
    for (const auto& product : *reply->data) {
        // A product without an id could not be opened, so it gets no entry. Rows therefore count
        // the kept entries: of three products whose second has no id, row 1 is the third.
        if (!product.id)
            continue;
        entries.push_back({std::to_string(*product.id),
                           widgets::cleanProductName(product.title.value_or("")),
                           product.group.value_or("")});
    }
    return entries;
}

}  // namespace

ProductDetailEntryListViewController::ProductDetailEntryListViewController()
    : PlaceholderViewController("Bitki Koruma Ürünleri") {}

void ProductDetailEntryListViewController::viewDidLoad() {
    PlaceholderViewController::viewDidLoad();
    lblTitle->setHidden(true);
    const ui::Rect bounds = view()->bounds();
    btnSprayPrograms = ui::Button::make({0, 0, bounds.width, kSprayButtonHeight});
    btnSprayPrograms->setName("btnSprayPrograms");
    btnSprayPrograms->setTitle("İlaçlama Programları  ›");
    btnSprayPrograms->setTitleColor(ui::Color::whiteColor());
    btnSprayPrograms->setTitleFont(widgets::mediumFont(16));
    btnSprayPrograms->setBackgroundColor(widgets::vlm_ceruleanColor());
    btnSprayPrograms->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    btnSprayPrograms->addAction(
        ui::weakAction(this, &ProductDetailEntryListViewController::openSprayPrograms));
    view()->addSubview(btnSprayPrograms);
    // The table begins where the button ends: in a view 600 high it gets y 48 and height 552.
    tableView = ui::TableView::make(
        {0, kSprayButtonHeight, bounds.width, bounds.height - kSprayButtonHeight});
    tableView->setName("tableView");
    tableView->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                   ui::Autoresizing::FlexibleHeight);
    tableView->setRowHeight(kRowHeight);
    tableView->registerCell(kCellId, [](const std::string& id) {
        return ui::TableViewCell::make(ui::TableViewCell::Style::Subtitle, id);
    });
    auto self = ui::sharedOwner(this);
    tableView->setDataSource(self);
    tableView->setDelegate(self);
    view()->addSubview(tableView);
    // Comes last because the reply's handler reloads tableView, which has to exist by then.
    getProducts();
}

void ProductDetailEntryListViewController::getProducts() {
    auto progress = widgets::RequestProgress::show(view());
    // The handler holds this shared owner, so the controller is still alive if the reply comes
    // after the screen was left.
    auto self = ui::sharedOwner(this);
    GetProductsRequest().getProducts(
        progress.then([self](const std::optional<Product>& reply, const OptionalError& error) {
            // After an error products and the table stay as they were.
            if (error) {
                widgets::showWarningAlert(*self, "Bilinmeyen bir hata oluştu");
                return;
            }
            self->products = entriesOf(reply);
            self->tableView->reloadData();
        }));
}

void ProductDetailEntryListViewController::openDetail(int row) {
    // A row outside products makes at() throw; a negative one turns into a huge index through the
    // cast and throws too.
    api::moduleState().selectedProductId = products.at(static_cast<std::size_t>(row)).id;
    auto detail = widgets::instantiateViewController("ProductDetailSB", "Main");
    if (auto navigation = navigationController())
        navigation->pushViewController(detail, true);
}

void ProductDetailEntryListViewController::openSprayPrograms() {
    performSegue(kSpraySegue);
}

int ProductDetailEntryListViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(products.size());
}

std::shared_ptr<ui::TableViewCell> ProductDetailEntryListViewController::cellForRow(
    ui::TableView& table, ui::IndexPath indexPath) {
    // The cell may have shown another product before, so both texts are set each time, an empty
    // group included.
    auto cell = table.dequeueReusableCell(kCellId, indexPath);
    const auto& product = products.at(static_cast<std::size_t>(indexPath.row));
    cell->textLabel()->setText(product.name);
    cell->detailTextLabel()->setText(product.group);
    return cell;
}

void ProductDetailEntryListViewController::didSelectRow(ui::TableView&, ui::IndexPath indexPath) {
    openDetail(indexPath.row);
}

}  // namespace vlm::catalogue
