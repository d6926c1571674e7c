#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Velmorandi/api/qr_product.h"
#include "Velmorandi/qr/qr_reply.h"
#include "Velmorandi/widgets/request_progress.h"
#include "platform/json/tree.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/refresh_control.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace vlm::qr {

// The products of a basket reply's data.list (id, name, image, each in its text form).
std::vector<api::QrProduct> basketProducts(const json::Tree& reply);

// The dealer's basket ("productListVC"): the products read into the open transaction, one
// row each and a last row to read more or remove one; the sale is confirmed or ended here.
// The list is fetched each time the basket is about to be shown, and on a pull.
class ProductListViewController : public ui::ViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
  public:
    static constexpr const char* kStoryboardIdentifier = "productListVC";
    static constexpr const char* kRemoveSegue = "rmProductVC";
    static constexpr const char* kEmptyMessage = "Ürün Listesi Boş";

    std::shared_ptr<ui::View> topView;
    std::shared_ptr<ui::Label> topViewLabel;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::RefreshControl> refreshControl = ui::RefreshControl::make();
    std::shared_ptr<ui::Button> closeButton;
    std::shared_ptr<ui::Button> completeProcessButton;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void ekleButtonTapped();
    void eraseButtonTapped();
    void closeButtonTapped();
    void completeProcessButtonTapped();
    void loadList();
    void loadData();
    void endSession();
    void confirmSale();

    // ui::TableViewDataSource:
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  ui::IndexPath indexPath) override;

  private:
    void didLoadList(const QrReply& reply);
    void didEndSession(const QrReply& reply);
    void didConfirmSale(const QrReply& reply);
    void reloadRows();
    void setEmptyMessage(const std::string& message);

    widgets::RequestProgress listing_;
    widgets::RequestProgress closing_;
};

}  // namespace vlm::qr
