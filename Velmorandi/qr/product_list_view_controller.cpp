/*
 * Shows the basket of the open transaction and lets the user confirm the sale or end the session.
 * The rows come straight from the product list in the shared module state, so each change to that
 * list is followed by reloadRows(). loadList() empties and refills it at every appearance and pull
 * to refresh, while endSession() and confirmSale() clear it only after a successful reply.
 * Requests run through listing_ or closing_, whose begin() has to succeed before anything is sent.
 */
#include "Velmorandi/qr/product_list_view_controller.h"

#include "Velmorandi/api/module_state.h"
#include "Velmorandi/qr/code_scanner_view_controller.h"
#include "Velmorandi/qr/product_list_cells.h"
#include "Velmorandi/qr/qr_commands.h"
#include "Velmorandi/qr/sale_flow.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "Velmorandi/widgets/view_factory.h"
#include "platform/media/image_loader.h"
#include "platform/ui/alert_controller.h"
#include "platform/ui/weak_action.h"

namespace vlm::qr {
namespace {

using Style = ui::AlertController::Action::Style;

constexpr double kRowHeight = 76;
constexpr double kConfirmHeight = 56;
constexpr const char* kLoadingText = "Liste Yükleniyor...";
constexpr const char* kEmptyBasketMessage = "Listede hiç ürün yok. Lütfen ürün ekleyin";

// Returns a reference into the shared module state, not a copy, so writing through it changes what
// other users of that state see.
std::vector<api::QrProduct>& basket() {
    return api::moduleState().qrProducts;
}

}  // namespace

std::vector<api::QrProduct> basketProducts(const json::Tree& reply) {
    std::vector<api::QrProduct> products;
    const auto list = reply["data"]["list"];
    for (std::size_t index = 0; index < list.count(); ++index) {
        const auto entry = list[index];
        // Entries that are not objects are skipped without failing the whole list: an object, a
        // null and an object give two products in their original order.
        if (entry.raw() && entry.raw()->is_object())
            products.push_back({entry["id"].text(), entry["name"].text(), entry["image"].text()});
    }
    return products;
}

void ProductListViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    media::ImageLoader::shared().registerSVGDecoder();
    auto root = view();
    root->setBackgroundColor(ui::Color::whiteColor());
    const ui::Rect area = root->bounds();
    auto header = makeQrHeader(root, "topView", "topViewLabel", "Ürün Listesi");
    topView = header.band;
    topViewLabel = header.label;
    closeButton = header.closeButton;
    closeButton->addAction(ui::weakAction(this, &ProductListViewController::closeButtonTapped));
    // The table fills the space between header and button: in a view 800 high it is 800 - 84 - 56
    // = 660 high and ends at 744, where the button starts.
    tableView = ui::TableView::make(
        {0, kQrHeaderHeight, area.width, area.height - kQrHeaderHeight - kConfirmHeight});
    tableView->setName("tableView");
    tableView->setRowHeight(kRowHeight);
    tableView->registerCellClass<BarcodeProductsListTableViewCell>(
        BarcodeProductsListTableViewCell::kReuseIdentifier);
    tableView->registerCellClass<ButtonTableViewCell>(ButtonTableViewCell::kReuseIdentifier);
    tableView->setRefreshControl(refreshControl);
    refreshControl->addValueChangedAction(
        ui::weakAction(this, &ProductListViewController::loadData));
    auto self = ui::sharedOwner(this);
    tableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    tableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    completeProcessButton = widgets::makeButton(
        "completeProcessButton", {0, area.height - kConfirmHeight, area.width, kConfirmHeight},
        "İşlemi Onayla", widgets::vlm_leafColor());
    // The button spans the full width of the bottom edge, so its corners are squared.
    completeProcessButton->layer().cornerRadius = 0;
    completeProcessButton->layerDidChange();
    completeProcessButton->addAction(
        ui::weakAction(this, &ProductListViewController::completeProcessButtonTapped));
    widgets::addAll(root, {tableView, completeProcessButton});
}

void ProductListViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // Loading here and not in viewDidLoad() brings the list up to date each time the screen comes
    // back, for example after products were added or removed elsewhere.
    loadList();
}

// The basket is emptied as the list is asked for, and the table with it, so no row shows
// a product the basket no longer holds.
void ProductListViewController::loadList() {
    // This test has to stay ahead of the clearing: a call that sends no request must not empty the
    // basket.
    if (!listing_.begin(view(), kLoadingText))
        return;
    basket().clear();
    reloadRows();
    qr::loadBasket(listing_.then(ui::strongAction(this, &ProductListViewController::didLoadList)));
}

void ProductListViewController::loadData() {
    loadList();
    // The refresh control stops at once, even when no request was started; the wait itself is
    // shown by the progress that loadList() begins.
    refreshControl->endRefreshing();
}

// A basket reply without an id keeps the open transaction's.
void ProductListViewController::didLoadList(const QrReply& reply) {
    // Any other outcome leaves the basket as loadList() emptied it, so the table shows the empty
    // message and the button row.
    if (reply.outcome == Outcome::Success) {
        takeTransactionId(reply.dataText("transactionId"));
        basket() = basketProducts(reply.body);
    }
    reloadRows();
}

void ProductListViewController::reloadRows() {
    tableView->reloadData();
}

void ProductListViewController::ekleButtonTapped() {
    // Closes this screen to return to the one that presented it; no new scanner is opened.
    dismissViewController(true);
}

void ProductListViewController::eraseButtonTapped() {
    performSegue(kRemoveSegue);
}

void ProductListViewController::closeButtonTapped() {
    // Only asks; endSession() is handed over as the action to run on the answer.
    askToEndSession(*this, ui::weakAction(this, &ProductListViewController::endSession));
}

void ProductListViewController::completeProcessButtonTapped() {
    auto alert = ui::AlertController::make("İşlemi Onaylamak İstiyor Musunuz ?", "");
    alert->addAction(
        {"Onayla", Style::Default, ui::weakAction(this, &ProductListViewController::confirmSale)});
    alert->addAction({"Vazgeç", Style::Default, nullptr});
    widgets::presentAlert(*this, alert);
}

void ProductListViewController::endSession() {
    // closing_ is shared with confirmSale(), so both ways of ending the transaction go through one
    // progress.
    if (!closing_.begin(view(), "Oturum Sonlandırılıyor..."))
        return;
    endTransaction(openTransactionId(), closing_.then(ui::strongAction(
                                            this, &ProductListViewController::didEndSession)));
}

void ProductListViewController::didEndSession(const QrReply& reply) {
    if (reply.outcome == Outcome::Success) {
        basket().clear();
        reloadRows();
        presentClosingAlert(*this, kClosedMessage);
        return;
    }
    // Warning and Failed use the reply's own message text; other unsuccessful outcomes show the
    // fixed one. The basket is left untouched, so the user can try again.
    const bool refused = reply.outcome == Outcome::Warning || reply.outcome == Outcome::Failed;
    presentNotClosedAlert(*this,
                          refused ? reply.messageText(kNotClosedMessage) : kNotClosedMessage);
}

// The basket stays as it is until the server confirmed the sale.
void ProductListViewController::confirmSale() {
    // Checked before begin(), so an empty basket starts no progress that would have to be ended.
    if (basket().empty()) {
        widgets::showWarningAlert(*this, kEmptyBasketMessage);
        return;
    }
    if (!closing_.begin(view(), kLoadingText))
        return;
    // The qr:: prefix is required: inside this class the bare name finds the member confirmSale()
    // and not the function of the namespace.
    qr::confirmSale(openTransactionId(), closing_.then(ui::strongAction(
                                             this, &ProductListViewController::didConfirmSale)));
}

void ProductListViewController::didConfirmSale(const QrReply& reply) {
    if (reply.outcome == Outcome::Success) {
        // Cleared before the closing alert is presented, so the table behind it no longer lists
        // sold products.
        basket().clear();
        reloadRows();
        presentClosingAlert(*this, reply.messageText(kClosedMessage));
        return;
    }
    const bool refused = reply.outcome == Outcome::Warning || reply.outcome == Outcome::Failed;
    presentNotClosedAlert(*this,
                          refused ? reply.messageText(kNotClosedMessage) : kNotClosedMessage);
}

// ui::TableViewDataSource:

int ProductListViewController::numberOfRows(ui::TableView& table, int section) {
    (void)section;
    // The row count is asked for on a reload, so the empty message and the separators are switched
    // here and follow the basket without a separate call.
    if (basket().empty()) {
        setEmptyMessage(kEmptyMessage);
    } else {
        table.setBackgroundView(nullptr);
        table.setSeparatorStyle(ui::TableView::SeparatorStyle::SingleLine);
    }
    // The extra row holds the two buttons: three products give four rows, with the buttons at
    // index 3, and an empty basket still gives one row, from which products can be added.
    return static_cast<int>(basket().size()) + 1;
}

std::shared_ptr<ui::TableViewCell> ProductListViewController::cellForRow(ui::TableView& table,
                                                                         ui::IndexPath indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    std::shared_ptr<ui::TableViewCell> shown;
    // The first index past the products is the button row; the test also keeps basket()[row] below
    // within range.
    if (row >= basket().size()) {
        auto cell =
            table.dequeue<ButtonTableViewCell>(ButtonTableViewCell::kReuseIdentifier, indexPath);
        cell->ekleLabel->setUserInteractionEnabled(true);
        cell->eraseLabel->setUserInteractionEnabled(true);
        // Clipping keeps the labels' backgrounds inside their rounded corners.
        cell->ekleLabel->setClipsToBounds(true);
        cell->eraseLabel->setClipsToBounds(true);
        // The tag goes from 0 to 1 once the actions are attached. Without it a reused cell would
        // collect another pair at each pass, and one tap would run its action several times.
        if (cell->tag() == 0) {  // a new cell: wire its labels once
            cell->ekleLabel->addTapAction(
                ui::weakAction(this, &ProductListViewController::ekleButtonTapped));
            cell->eraseLabel->addTapAction(
                ui::weakAction(this, &ProductListViewController::eraseButtonTapped));
            cell->setTag(1);
        }
        shown = cell;
    } else {
        auto cell = table.dequeue<BarcodeProductsListTableViewCell>(
            BarcodeProductsListTableViewCell::kReuseIdentifier, indexPath);
        const api::QrProduct& product = basket()[row];
        cell->label1->setText(withoutRegisteredMark(product.product_name));
        // A reused cell may still hold another product's picture, so it is emptied before the new
        // one is loaded.
        cell->imgView->setImage({});
        media::ImageLoader::shared().loadImage(product.product_image_url, cell->imgView);
        shown = cell;
    }
    // A fully transparent selection background keeps a tapped row from being highlighted.
    auto clear = ui::View::make();
    clear->setBackgroundColor(ui::Color{0, 0, 0, 0});
    shown->setSelectedBackgroundView(clear);
    return shown;
}

void ProductListViewController::setEmptyMessage(const std::string& message) {
    // The label takes the table's current bounds and lies behind the rows, so the button row stays
    // usable over it. numberOfRows() removes it and restores the separators once there are
    // products.
    auto label = widgets::makeLabel("emptyMessageLabel", tableView->bounds(), message,
                                    {ui::Font::system(17), ui::Color::black()});
    label->setNumberOfLines(0);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBackgroundColor(ui::Color{0, 0, 0, 0});
    tableView->setBackgroundView(label);
    tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
}

}  // namespace vlm::qr
